// 検討 with the built-in search: the hint's arrow and words, the analysis line under the board,
// and the analysis of a whole game in the record list.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>

#include "app/eval_graph.h"
#include "app/record_list.h"
#include "app/texts.h"
#include "record/fen.h"
#include "tests/window/fakes.h"
#include "view/hint_arrow.h"

namespace sorveta {
namespace {

using testing::FormFixture;
using testing::RunEventsUntil;

// Red to move mates with the chariot from file 9 to black's back rank (I5-I9): the other
// chariot shuts the general in and red's general guards the open file.
constexpr char kMateInOne[] = "4k4/R8/9/9/8R/9/9/9/9/3K5 w - - 0 1";

void StartFrom(TForm1& form, const char* fen) {
  const FenPosition position = *ReadFen(fen);
  ASSERT_TRUE(form.session().BeginSetup(position.board, position.blackToMove));
  form.session().SetSetupMode(false);
  ASSERT_TRUE(form.session().StartFromSetup());
}

TEST(Hint, ShowsTheMateAsAnArrowAndWordsAndMovesNothing) {
  FormFixture f;
  TForm1& form = f.form;
  StartFrom(form, kMateInOne);
  const Grid before = form.state().board;
  // The point pictures, which the clipboard carries; only the status row may change.
  const auto pictures = [&form] {
    std::vector<QImage> all;
    for (int file = 1; file <= kFiles; ++file)
      for (int rank = 1; rank <= kRanks; ++rank)
        all.push_back(form.view().cellImage(file, rank)->picture().copy());
    return all;
  };
  const std::vector<QImage> before_pictures = pictures();
  form.kentouOpened();
  ASSERT_TRUE(form.hint->isEnabled());
  f.Click(form.hint);
  ASSERT_TRUE(RunEventsUntil([&] { return form.hintArrow()->HasMove(); }));
  // I5-I9: screen file 9 from rank 5 to rank 1.
  EXPECT_EQ(form.view().statusText().rfind(texts::kHintPrefix, 0), 0u) << form.view().statusText();
  EXPECT_NE(form.view().statusText().find("車九進四"), std::string::npos)
      << form.view().statusText();
  EXPECT_TRUE(form.hintArrow()->isVisible());
  EXPECT_TRUE(SamePosition(form.state().board, before));
  EXPECT_EQ(form.record().Size(), 0);
  EXPECT_TRUE(pictures() == before_pictures);

  // The mate played, the arrow goes: it belonged to the position before.
  f.Press(9, 5);
  f.Press(9, 1);
  EXPECT_FALSE(form.hintArrow()->HasMove());
}

TEST(Hint, IsOnlyForThePlayersTurn) {
  FormFixture f;
  TForm1& form = f.form;
  f.Press(8, 8);
  f.Press(5, 8);
  ASSERT_TRUE(form.session().TimerRunning());
  form.kentouOpened();
  EXPECT_FALSE(form.hint->isEnabled());
  form.hintClick();
  EXPECT_FALSE(form.study().HintPending());
}

TEST(AnalysisLine, FollowsThePositionAndKeepsTheBoardsSize) {
  FormFixture f;
  TForm1& form = f.form;
  form.show();
  const QSize client = form.clientArea()->size();
  EXPECT_FALSE(form.statusBar()->isVisible());
  f.Click(form.kentouMode);
  EXPECT_TRUE(form.kentouMode->isChecked());
  EXPECT_TRUE(form.analysisLine->isVisible());
  ASSERT_TRUE(RunEventsUntil([&] { return form.analysisLine->text().contains("深さ"); }));
  EXPECT_EQ(form.clientArea()->size(), client);
  // The line's first move is red's, written as the record writes it: a kanji numeral for its
  // file.
  const auto firstFile = [&form] {
    const QString move = form.analysisLine->text().section(QChar(0x3000), 2).section(' ', 0, 0);
    return move.size() >= 2 ? move[1] : QChar();
  };
  ASSERT_TRUE(RunEventsUntil([&] { return QStringLiteral("一二三四五六七八九").contains(firstFile()); }))
      << form.analysisLine->text().toStdString();

  // Two players: after red's move the line speaks of black's, with full-width digits.
  f.Click(form.ningen);
  f.Press(8, 8);
  f.Press(5, 8);
  ASSERT_EQ(form.record().Size(), 1);
  ASSERT_TRUE(RunEventsUntil([&] { return firstFile() >= QChar(0xFF11) && firstFile() <= QChar(0xFF19); }))
      << form.analysisLine->text().toStdString();

  f.Click(form.kentouMode);
  EXPECT_FALSE(form.statusBar()->isVisible());
  EXPECT_FALSE(form.study().Analysing());
  EXPECT_EQ(form.clientArea()->size(), client);
}

// Left on, the line comes back at the next start below a board of the usual size.
TEST(AnalysisLine, IsRememberedAndLeavesTheClientAreaAsItWas) {
  FormFixture f;
  f.Click(f.form.kentouMode);
  ASSERT_TRUE(f.form.study().Analysing());
  TForm1 next(Services{f.messages, f.sound, f.help, &f.random, &f.files, f.dataFolder.path()});
  next.show();
  EXPECT_TRUE(next.study().Analysing());
  EXPECT_TRUE(next.kentouMode->isChecked());
  EXPECT_TRUE(next.analysisLine->isVisible());
  EXPECT_EQ(next.clientArea()->size(), QSize(536, 327));
  next.kentouModeClick();
  f.Click(f.form.kentouMode);
}

TEST(GameAnalysis, ShowsTheGraphAndMarksInTheRecordList) {
  FormFixture f;
  TForm1& form = f.form;
  f.Click(form.ningen);
  for (const Move& m : {Move{2, 8, 5, 8}, Move{2, 1, 3, 3}, Move{1, 10, 1, 8},
                            Move{8, 1, 7, 3}})
    f.Press(m.fromFile, m.fromRank), f.Press(m.toFile, m.toRank);
  ASSERT_EQ(form.record().Size(), 4);
  form.kentouOpened();
  ASSERT_TRUE(form.kaiseki->isEnabled());
  f.Click(form.kaiseki);
  ASSERT_NE(form.analysisProgress, nullptr);
  EXPECT_EQ(form.analysisProgress->maximum(), 5);
  ASSERT_TRUE(RunEventsUntil([&] { return form.recordList()->isVisible(); }));
  const auto& evals = form.record().Evals();
  ASSERT_EQ(evals.size(), 5u);
  for (const auto& eval : evals) EXPECT_TRUE(eval.has_value());
  EvalGraph* graph = form.recordList()->graph();
  EXPECT_TRUE(graph->isVisible());
  EXPECT_EQ(graph->lastPoint(), 4);
  // The marks beside the lines are those of the verdicts.
  const std::vector<MoveMark> marks = MarkMoves(evals, true);
  for (int i = 0; i < 4; ++i) {
    const QString line = form.recordList()->list()->text(i);
    EXPECT_EQ(line.contains(QString::fromUtf8(texts::kBlunder)), marks[i] == MoveMark::kBlunder)
        << line.toStdString();
    EXPECT_EQ(line.contains(QString::fromUtf8(texts::kDubious)), marks[i] == MoveMark::kDubious)
        << line.toStdString();
  }
  // A click on the graph goes to that point, as a line of the list does.
  graph->onChosen(2);
  EXPECT_EQ(form.record().Cursor(), 2);
  EXPECT_EQ(graph->current(), 2);
}

TEST(GameAnalysis, IsCancelledWithTheGameUnchanged) {
  FormFixture f;
  TForm1& form = f.form;
  f.Click(form.ningen);
  f.Press(8, 8);
  f.Press(5, 8);
  f.Click(form.kaiseki);
  ASSERT_NE(form.analysisProgress, nullptr);
  // As the player presses 中止.
  form.analysisProgress->findChild<QPushButton*>()->click();
  ASSERT_TRUE(RunEventsUntil([&] { return form.analysisProgress == nullptr; }));
  testing::RunEventsFor(200);
  EXPECT_EQ(form.record().Size(), 1);
  for (const auto& eval : form.record().Evals()) EXPECT_FALSE(eval.has_value());
  EXPECT_FALSE(form.recordList()->isVisible());
}

// The verdicts a saved game carries come back with it, graph and all.
TEST(GameAnalysis, SavedVerdictsOpenWithTheGame) {
  FormFixture f;
  TForm1& form = f.form;
  const QString path = f.dataFolder.filePath("analysed.pgn");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[Game \"Chinese Chess\"]\n\n"
             "1. h2e2 {[%eval 0.30]} h9g7 {[%eval 0.25]} 2. h0g2 {[%eval -4.10]} *\n");
  file.close();
  ASSERT_TRUE(form.OpenGameFile(path));
  f.Click(form.itiran);
  EXPECT_TRUE(form.recordList()->graph()->isVisible());
  ASSERT_EQ(form.record().Evals().size(), 4u);
  EXPECT_EQ(form.record().Evals()[3]->centipawns, -410);
  EXPECT_TRUE(form.recordList()->list()->text(2).contains(QString::fromUtf8(texts::kBlunder)));
}

}  // namespace
}  // namespace sorveta
