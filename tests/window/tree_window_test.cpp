#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <string>
#include <vector>

#include "app/record_dialogs.h"
#include "app/record_list.h"
#include "tests/window/fakes.h"

namespace sorveta::testing {
namespace {

void ClickOk(QDialog& dialog) {
  dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

class TreeWindowTest : public ::testing::Test {
 protected:
  TreeWindowTest() { f.Click(form.ningen); }
  void Play(int fromFile, int fromRank, int toFile, int toRank) {
    f.Press(fromFile, fromRank);
    f.Press(toFile, toRank);
  }
  const GameRecord& record() const { return form.record(); }
  const GameTree& tree() const { return form.record().Tree(); }
  int Current() const { return record().CurrentNode(); }
  const MoveNotes& NotesShown() const { return tree().Node(Current()).notes; }
  std::string Save(const char* name) {
    const QString path = f.PathOf(name);
    f.files.names = {path};
    form.hozon->trigger();
    return ReadFile(path);
  }
  // Red's soldier, black's answer; taken back, black's other answer: two lines after red's move.
  void PlayTwoAnswers() {
    Play(3, 7, 3, 6);
    red_ = Current();
    Play(3, 4, 3, 5);
    first_ = Current();
    form.matta->trigger();
    Play(7, 4, 7, 5);
    second_ = Current();
  }

  FormFixture f;
  TForm1& form = f.form;
  int red_ = -1, first_ = -1, second_ = -1;
};

TEST_F(TreeWindowTest, TheCommandsFollowTheRecordsItemsAndSitInTheListsMenu) {
  const QList<QAction*> actions = form.kifu->actions();
  const qsizetype paste = actions.indexOf(form.kyokumenPaste);
  ASSERT_GE(paste, 0);
  const std::vector<QAction*> expected = {nullptr,
                                          form.henka,
                                          form.honpu,
                                          form.syoukaku,
                                          form.henkaSakuzyo,
                                          form.ikouSakuzyo,
                                          form.sakuzyoModosi,
                                          form.komento,
                                          form.kigou->menuAction(),
                                          form.taikyokuZyouhou};
  ASSERT_EQ(actions.size(), paste + 1 + static_cast<qsizetype>(expected.size()));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    QAction* a = actions[paste + 1 + static_cast<qsizetype>(i)];
    if (!expected[i])
      EXPECT_TRUE(a->isSeparator());
    else
      EXPECT_EQ(a, expected[i]) << a->text().toStdString();
  }
  EXPECT_EQ(form.henka->text().toStdString(), "変化に入る(&V)");
  EXPECT_EQ(form.taikyokuZyouhou->text().toStdString(), "対局情報(&I)…");

  // The symbols and their keys, ! to ?! then none.
  const QList<QAction*> symbols = form.kigou->actions();
  const char* const captions[] = {"!", "?", "!!", "??", "!?", "?!", "記号なし"};
  const char* const keys[] = {"Ctrl+1", "Ctrl+2", "Ctrl+3", "Ctrl+4", "Ctrl+5", "Ctrl+6", "Ctrl+0"};
  ASSERT_EQ(symbols.size(), 7);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(symbols[i]->text().toStdString(), captions[i]);
    EXPECT_EQ(symbols[i]->shortcut(), QKeySequence(QString::fromLatin1(keys[i])));
  }

  // The list's menu holds the very same actions.
  QMenu* menu = form.recordList()->commandMenu();
  for (QAction* a : expected) {
    if (a) {
      EXPECT_TRUE(menu->actions().contains(a)) << a->text().toStdString();
    }
  }

  // No key stands for two actions of the window (its menus) or of the list (its own actions).
  const auto expectKeysApart = [](const QList<QAction*>& top, const char* where) {
    SCOPED_TRACE(where);
    QMap<QKeySequence, QString> owners;
    QList<QAction*> pending = top;
    while (!pending.isEmpty()) {
      QAction* a = pending.takeFirst();
      if (a->menu()) pending += a->menu()->actions();
      for (const QKeySequence& key : a->shortcuts()) {
        EXPECT_FALSE(owners.contains(key) && owners.value(key) != a->objectName())
            << key.toString().toStdString() << ": " << owners.value(key).toStdString() << " and "
            << a->objectName().toStdString();
        owners.insert(key, a->objectName());
      }
    }
    return owners.size();
  };
  EXPECT_GE(expectKeysApart(form.menuBar()->actions(), "the window"), 13);
  EXPECT_GE(expectKeysApart(form.recordList()->actions(), "the list"), 13);
}

// 待った and another move make a variation; the menu goes into it and back, makes it the main
// line, deletes it or what follows, and puts a deletion back.
TEST_F(TreeWindowTest, VariationsThroughTheMenu) {
  EXPECT_FALSE(form.henka->isEnabled());
  EXPECT_FALSE(form.sakuzyoModosi->isEnabled());
  PlayTwoAnswers();
  // The move played last goes on the main line; the one taken back is its variation.
  ASSERT_EQ(tree().Node(red_).children, (std::vector<int>{second_, first_}));
  EXPECT_TRUE(tree().OnMainLine(second_));
  EXPECT_FALSE(tree().OnMainLine(first_));

  form.matta->trigger();
  ASSERT_EQ(Current(), red_);
  ASSERT_TRUE(form.henka->isEnabled());
  form.henka->trigger();
  EXPECT_EQ(Current(), first_);
  EXPECT_EQ(form.state().board[3][5], kBlackSoldier);
  ASSERT_TRUE(form.honpu->isEnabled());
  form.honpu->trigger();
  EXPECT_TRUE(tree().OnMainLine(Current()));
  EXPECT_EQ(record().Line()[2], second_);

  form.recordList()->onNodeChosen(first_);
  ASSERT_EQ(Current(), first_);
  ASSERT_TRUE(form.syoukaku->isEnabled());
  form.syoukaku->trigger();
  EXPECT_TRUE(tree().OnMainLine(first_));
  EXPECT_EQ(Current(), first_);
  EXPECT_FALSE(form.syoukaku->isEnabled());

  // The other answer is the variation now: deleted, and back again.
  form.recordList()->onNodeChosen(second_);
  ASSERT_TRUE(form.henkaSakuzyo->isEnabled());
  form.henkaSakuzyo->trigger();
  EXPECT_EQ(tree().Node(red_).children, (std::vector<int>{first_}));
  EXPECT_EQ(Current(), red_);
  EXPECT_EQ(form.state().board[7][5], kEmpty);
  ASSERT_TRUE(form.sakuzyoModosi->isEnabled());
  form.sakuzyoModosi->trigger();
  EXPECT_EQ(tree().Node(red_).children, (std::vector<int>{first_, second_}));
  EXPECT_EQ(Current(), second_);
  EXPECT_EQ(form.state().board[7][5], kBlackSoldier);

  // From red's move on, everything goes.
  form.recordList()->onNodeChosen(red_);
  ASSERT_TRUE(form.ikouSakuzyo->isEnabled());
  form.ikouSakuzyo->trigger();
  EXPECT_TRUE(tree().Node(GameTree::kRoot).children.empty());
  EXPECT_EQ(record().Size(), 0);
  form.sakuzyoModosi->trigger();
  EXPECT_EQ(tree().Node(GameTree::kRoot).children, (std::vector<int>{red_}));
}

// The list's steps: first and last point, back and on along the line, and the neighbouring
// variation.
TEST_F(TreeWindowTest, TheListsStepsMoveAlongTheTree) {
  PlayTwoAnswers();
  RecordList& list = *form.recordList();
  list.onStep(RecordStep::kFirst);
  EXPECT_EQ(Current(), GameTree::kRoot);
  list.onStep(RecordStep::kNext);
  EXPECT_EQ(Current(), red_);
  list.onStep(RecordStep::kLast);
  EXPECT_EQ(Current(), second_);
  list.onStep(RecordStep::kVariationDown);
  EXPECT_EQ(Current(), first_);
  list.onStep(RecordStep::kVariationUp);
  EXPECT_EQ(Current(), second_);
  list.onStep(RecordStep::kPrevious);
  EXPECT_EQ(Current(), red_);
}

TEST_F(TreeWindowTest, SymbolKeysMarkTheMoveShown) {
  form.activateWindow();
  ASSERT_TRUE(RunEventsUntil([&] { return QApplication::activeWindow() == &form; }));
  EXPECT_FALSE(form.kigou2->isEnabled());  // no move yet
  Play(3, 7, 3, 6);
  ASSERT_TRUE(form.kigou2->isEnabled());
  EXPECT_TRUE(form.kigouNasi->isChecked());
  QTest::keyClick(form.clientArea(), Qt::Key_2, Qt::ControlModifier);
  EXPECT_EQ(NotesShown().nags, (std::vector<std::uint8_t>{2}));
  EXPECT_TRUE(form.kigou2->isChecked());
  EXPECT_FALSE(form.kigouNasi->isChecked());
  // Another symbol takes its place, from the menu as well.
  f.Click(form.kigou5);
  EXPECT_EQ(NotesShown().nags, (std::vector<std::uint8_t>{5}));
  EXPECT_TRUE(form.kigou5->isChecked());
  EXPECT_FALSE(form.kigou2->isChecked());
  QTest::keyClick(form.clientArea(), Qt::Key_0, Qt::ControlModifier);
  EXPECT_TRUE(NotesShown().nags.empty());
  EXPECT_TRUE(form.kigouNasi->isChecked());
}

// The record's keys work in the list window, whose own Escape still closes it.
TEST_F(TreeWindowTest, RecordKeysWorkWhileTheListIsActive) {
  Play(3, 7, 3, 6);
  Play(3, 4, 3, 5);
  form.itiran->trigger();
  RecordList* list = form.recordList();
  // Activation reaches the application a moment after the window's own.
  ASSERT_TRUE(RunEventsUntil([&] { return QApplication::activeWindow() == list; }));
  QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(record().Cursor(), 1);
  QTest::keyClick(list, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(record().Cursor(), 2);
  QTest::keyClick(list, Qt::Key_1, Qt::ControlModifier);
  EXPECT_EQ(NotesShown().nags, (std::vector<std::uint8_t>{1}));
  QTest::keyClick(list, Qt::Key_Escape);
  EXPECT_FALSE(list->isVisible());
}

// The comment after the move shown, and before the first move at the start, kept in the file.
TEST_F(TreeWindowTest, CommentsAreEditedAndSaved) {
  Play(3, 7, 3, 6);
  ASSERT_TRUE(form.komento->isEnabled());
  form.komento->trigger();
  CommentDialog* dialog = form.commentDialog();
  ASSERT_TRUE(dialog && dialog->isVisible());
  EXPECT_TRUE(dialog->isModal());
  EXPECT_EQ(dialog->node(), Current());
  dialog->text()->setPlainText(QStringLiteral("兵を進める"));
  ClickOk(*dialog);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(NotesShown().after, "兵を進める");

  // Cancel keeps what was there; the dialog opens with it.
  form.komento->trigger();
  EXPECT_EQ(dialog->text()->toPlainText(), QStringLiteral("兵を進める"));
  dialog->text()->setPlainText(QStringLiteral("別の"));
  dialog->reject();
  EXPECT_EQ(NotesShown().after, "兵を進める");

  form.matta->trigger();
  ASSERT_EQ(Current(), GameTree::kRoot);
  form.komento->trigger();
  EXPECT_TRUE(dialog->text()->toPlainText().isEmpty());
  dialog->text()->setPlainText(QStringLiteral("練習対局"));
  ClickOk(*dialog);
  EXPECT_EQ(tree().Node(GameTree::kRoot).notes.after, "練習対局");

  form.yarinaosi->trigger();  // the file holds the game up to the point shown
  const std::string text = Save("comments.pgn");
  EXPECT_NE(text.find("兵を進める"), std::string::npos) << text;
  EXPECT_NE(text.find("練習対局"), std::string::npos) << text;
}

// 対局情報 lists the tags in order; a row added and one removed reach the file saved.
TEST_F(TreeWindowTest, GameInfoEditsTheTagsTheFileHolds) {
  const QString path = f.PathOf("tags.pgn");
  WriteFile(
      path,
      "[Event \"春季大会\"]\n[Round \"3\"]\n[Red \"林\"]\n[Black \"呉\"]\n\n1. h2e2 h9g7 *\n");
  ASSERT_TRUE(form.OpenGameFile(path));
  ASSERT_TRUE(form.taikyokuZyouhou->isEnabled());
  form.taikyokuZyouhou->trigger();
  GameInfoDialog* dialog = form.gameInfoDialog();
  ASSERT_TRUE(dialog && dialog->isVisible());
  QTableWidget* table = dialog->table();
  const GameTags shown = dialog->Tags();
  EXPECT_EQ(shown, record().Tags());
  ASSERT_NE(FindTag(shown, "Round"), nullptr);
  int round = -1;
  for (int row = 0; row < table->rowCount(); ++row)
    if (table->item(row, 0)->text() == QStringLiteral("Round")) round = row;
  table->setCurrentCell(round, 0);
  dialog->RemoveRow();
  table->setCurrentCell(table->rowCount() - 1, 0);
  dialog->AddRow();
  const int added = table->currentRow();
  table->item(added, 0)->setText(QStringLiteral(" Site "));
  table->item(added, 1)->setText(QStringLiteral("東京"));
  dialog->AddRow();  // left without a name: not a tag
  ClickOk(*dialog);

  GameTags expected = shown;
  std::erase_if(expected, [](const auto& tag) { return tag.first == "Round"; });
  expected.emplace_back("Site", "東京");
  EXPECT_EQ(record().Tags(), expected);
  const std::string text = Save("tags-saved.pgn");
  EXPECT_NE(text.find("[Site \"東京\"]"), std::string::npos) << text;
  EXPECT_NE(text.find("[Event \"春季大会\"]"), std::string::npos) << text;
  EXPECT_EQ(text.find("[Round "), std::string::npos) << text;
}

// Opening a game whose variations have a faulty move asks first: Cancel keeps the game under
// way, OK opens it without them.
TEST_F(TreeWindowTest, AFileWithDroppedVariationsAsksBeforeOpening) {
  const QString path = f.PathOf("dropped.pgn");
  // The chariot's variation runs through its own soldier.
  WriteFile(path, "[Game \"Chinese Chess\"]\n\n1. h2e2 (1. a0a5) h9g7 *\n");
  Play(3, 7, 3, 6);
  f.messages.answers = {IDCANCEL};
  f.files.names = {path};
  form.hiraku->trigger();
  ASSERT_EQ(f.messages.shown.size(), 1u);
  EXPECT_EQ(f.messages.shown[0].buttons, MessageButtons::kOkCancel);
  EXPECT_EQ(record().Size(), 1);
  EXPECT_EQ(form.state().board[3][6], kRedSoldier);

  f.messages.shown.clear();
  f.messages.answers = {IDOK, IDOK};  // without them; then the game under way goes
  f.files.names = {path};
  form.hiraku->trigger();
  ASSERT_EQ(f.messages.shown.size(), 2u);
  EXPECT_EQ(f.messages.shown[0].buttons, MessageButtons::kOkCancel);
  EXPECT_EQ(record().Size(), 2);
  EXPECT_EQ(tree().Node(GameTree::kRoot).children.size(), 1u);
  EXPECT_EQ(tree().VariationMoves(), 0);
}

// A file's verdicts: the analysis's marks become symbols, a move's own symbol kept.
TEST_F(TreeWindowTest, AnalysisMarksBecomeSymbols) {
  const QString path = f.PathOf("analysed.pgn");
  WriteFile(path,
            "[Game \"Chinese Chess\"]\n\n"
            "1. h2e2 {[%eval 0.30]} h9g7 {[%eval 0.25]} 2. h0g2 {[%eval -4.10]} "
            "h7h3 $1 {[%eval 1.50]} *\n");
  ASSERT_TRUE(form.OpenGameFile(path));
  const std::vector<MoveMark> marks = MarkMoves(record().Evals(), true);
  ASSERT_EQ(marks[2], MoveMark::kBlunder);
  ASSERT_NE(marks[3], MoveMark::kNone);
  form.kentouOpened();
  ASSERT_TRUE(form.sirusi->isEnabled());
  f.Click(form.sirusi);
  EXPECT_EQ(tree().Node(record().NodeAt(3)).notes.nags, (std::vector<std::uint8_t>{2}));
  EXPECT_EQ(tree().Node(record().NodeAt(4)).notes.nags, (std::vector<std::uint8_t>{1}));
  EXPECT_TRUE(tree().Node(record().NodeAt(1)).notes.nags.empty());
}

// The whole-game analysis weighs the main line, even while a variation is shown.
TEST_F(TreeWindowTest, TheAnalysisWeighsTheMainLine) {
  const QString path = f.PathOf("variation.pgn");
  WriteFile(path, "[Game \"Chinese Chess\"]\n\n1. h2e2 h9g7 (1... b9c7 2. b0c2 a9a8) 2. h0g2 *\n");
  ASSERT_TRUE(form.OpenGameFile(path));
  ASSERT_EQ(record().Size(), 3);
  form.matta->trigger();
  form.matta->trigger();
  form.henka->trigger();
  form.recordList()->onStep(RecordStep::kLast);
  ASSERT_EQ(record().Size(), 4);
  ASSERT_FALSE(tree().OnMainLine(Current()));
  f.Click(form.kaiseki);
  ASSERT_NE(form.analysisProgress, nullptr);
  EXPECT_EQ(form.analysisProgress->maximum(), 4);
  ASSERT_TRUE(RunEventsUntil([&] { return form.analysisProgress == nullptr; }));
  form.honpu->trigger();
  form.recordList()->onStep(RecordStep::kLast);
  ASSERT_TRUE(tree().OnMainLine(Current()));
  const std::vector<std::optional<PositionEval>> evals = record().Evals();
  ASSERT_EQ(evals.size(), 4u);
  for (const auto& eval : evals) EXPECT_TRUE(eval.has_value());
}

}  // namespace
}  // namespace sorveta::testing
