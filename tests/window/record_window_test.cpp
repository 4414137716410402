#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <array>
#include <vector>

#include "app/record_list.h"
#include "assets/pictures.h"
#include "platform/screen_cursor.h"
#include "record/game_collection.h"
#include "record/pgn.h"
#include "tests/record/table.h"
#include "tests/support/board_text.h"
#include "tests/window/fakes.h"
#include "view/last_move_mark.h"
#include "view/templates.h"

namespace sorveta::testing {
namespace {

QImage Argb(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }

// Every point shows the normal picture of what stands on it.
void ExpectCellsShowBoard(TForm1& form, const char* where) {
  SCOPED_TRACE(where);
  const GameState& s = form.state();
  for (int f = 1; f <= kFiles; ++f)
    for (int r = 1; r <= kRanks; ++r) {
      const int code = s.board[f][r];
      const int picture = code == kEmpty ? TileOfPoint(f, r) : PictureOfCode(code);
      ASSERT_EQ(Argb(form.view().cellImage(f, r)->picture()), Argb(TemplatePicture(picture)))
          << f << "," << r;
    }
  // The redraw went through the clipboard, which holds the last point drawn.
  const int last = s.board[9][10] == kEmpty ? TileOfPoint(9, 10) : PictureOfCode(s.board[9][10]);
  EXPECT_EQ(Argb(QGuiApplication::clipboard()->image()), Argb(TemplatePicture(last)));
}

// Whether text row i (0 the status) of the canvas has anything but white on it.
bool RowHasInk(TForm1& form, int row) {
  const QImage& canvas = form.view().canvas();
  const int c = form.view().cellSize();
  for (int y = row * c + c / 2 + 2; y < row * c + c / 2 + c - 2; ++y)
    for (int x = 11 * c; x < canvas.width(); ++x)
      if (canvas.pixel(x, y) != qRgb(255, 255, 255)) return true;
  return false;
}

void ExpectRowsAsState(TForm1& form, const char* where) {
  SCOPED_TRACE(where);
  for (int i = 1; i <= 10; ++i)
    EXPECT_EQ(RowHasInk(form, i), !form.session().point().recordLines[i].empty()) << "row " << i;
}

class RecordWindowTest : public ::testing::Test {
 protected:
  ~RecordWindowTest() override { SetScreenCursor(ScreenCursor::crDefault); }
  // A press on a piece and on its target, and in computer mode the computer's whole turn.
  void Move(int fromFile, int fromRank, int toFile, int toRank) {
    f.Press(fromFile, fromRank);
    f.Press(toFile, toRank);
    if (form.ningen->isChecked()) return;
    ASSERT_TRUE(form.Timer2->isActive());
    ComputerTurn();
  }
  void ComputerTurn() {
    form.Timer2Timer();
    ASSERT_TRUE(form.Timer1->isActive());
    form.Timer1Timer();
    form.Timer1Timer();
    ASSERT_FALSE(form.Timer1->isActive());
  }
  FormFixture f;
  TForm1& form = f.form;
  GameState& s = form.state();
  GamePoint& p = form.session().point();
};

TEST_F(RecordWindowTest, TheMenuSitsBetweenTheConditionsAndHelp) {
  const QList<QAction*> bar = form.menuBar()->actions();
  ASSERT_EQ(bar.size(), 7);
  EXPECT_EQ(bar[1]->menu(), form.zyouken);
  EXPECT_EQ(bar[2]->menu(), form.kifu);
  EXPECT_EQ(bar[3]->menu(), form.strength);
  EXPECT_EQ(bar[4]->menu(), form.kentou);
  EXPECT_EQ(bar[5]->menu(), form.hyouji);
  EXPECT_EQ(bar[6], form.help);
  EXPECT_EQ(form.kifu->title().toStdString(), "棋譜(&K)");
  struct Item {
    const char* name;
    const char* caption;
    QKeySequence::StandardKey key;
  } const items[] = {
      {"matta", "待った(&U)", QKeySequence::Undo},
      {"yarinaosi", "やり直し(&R)", QKeySequence::Redo},
      {"itiran", "棋譜一覧(&L)", QKeySequence::UnknownKey},
      {"-", "", QKeySequence::UnknownKey},
      {"hiraku", "棋譜を開く(&O)...", QKeySequence::Open},
      {"hozon", "棋譜を保存(&S)...", QKeySequence::Save},
      {"taikyokusya", "対局者名(&N)...", QKeySequence::UnknownKey},
      {"zenkai", "前回の対局を再開(&C)", QKeySequence::UnknownKey},
      {"rireki", "対局の履歴(&H)…", QKeySequence::UnknownKey},
      {"-", "", QKeySequence::UnknownKey},
      {"kyokumenCopy", "局面をコピー(&F)", QKeySequence::Copy},
      {"kyokumenPaste", "局面を貼り付け(&P)", QKeySequence::Paste},
  };
  // The record's own items first; the tree's commands follow after a separator.
  const QList<QAction*> actions = form.kifu->actions();
  ASSERT_GT(actions.size(), static_cast<qsizetype>(std::size(items)));
  EXPECT_TRUE(actions[std::size(items)]->isSeparator());
  for (std::size_t i = 0; i < std::size(items); ++i) {
    SCOPED_TRACE(items[i].name);
    if (std::string_view(items[i].name) == "-") {
      EXPECT_TRUE(actions[i]->isSeparator());
      continue;
    }
    EXPECT_EQ(actions[i]->objectName().toStdString(), items[i].name);
    EXPECT_EQ(actions[i]->text().toStdString(), items[i].caption);
    if (items[i].key != QKeySequence::UnknownKey)
      EXPECT_EQ(actions[i]->shortcuts(), QKeySequence::keyBindings(items[i].key));
    else
      EXPECT_TRUE(actions[i]->shortcut().isEmpty());
  }
}

// Take-back and redo give back every field of the state as it was at that point, the pictures,
// the status and the rows; the computer then answers as it did the first time.
TEST_F(RecordWindowTest, TakeBackAndRedoRestoreTheWholeStateAgainstTheComputer) {
  std::vector<GamePoint> points{p};
  for (auto [ff, fr, tf, tr] : {std::array{3, 7, 3, 6}, {7, 7, 7, 6}, {2, 8, 2, 4}}) {
    Move(ff, fr, tf, tr);
    ASSERT_EQ(s.computerTurn, 0);
    points.push_back(p);
  }
  ASSERT_EQ(s.plyCount, 6);
  ASSERT_TRUE(form.matta->isEnabled());
  EXPECT_FALSE(form.yarinaosi->isEnabled());

  for (int k = 2; k >= 0; --k) {
    form.matta->trigger();
    ExpectSameState(p, points[k], ("back to the player's turn " + std::to_string(k)).c_str());
    ExpectCellsShowBoard(form, "after 待った");
    ExpectRowsAsState(form, "after 待った");
    EXPECT_TRUE(form.yarinaosi->isEnabled());
  }
  EXPECT_FALSE(form.matta->isEnabled());
  form.mattaClick();  // nothing left to take back
  ExpectSameState(p, points[0], "at the start");

  for (int k = 1; k <= 3; ++k) {
    form.yarinaosi->trigger();
    ExpectSameState(p, points[k], ("redone to " + std::to_string(k)).c_str());
    EXPECT_FALSE(form.Timer2->isActive());  // the computer does not search again
  }
  EXPECT_FALSE(form.yarinaosi->isEnabled());
  ExpectCellsShowBoard(form, "after やり直し");

  // Back one turn and the same move again: the computer's guard against repetitions is as it
  // was, so its reply and everything after it are the same.
  form.mattaClick();
  Move(2, 8, 2, 4);
  ExpectSameState(p, points[3], "the move played again");
  // A different move drops what was taken back.
  form.mattaClick();
  form.mattaClick();
  Move(1, 7, 1, 6);
  EXPECT_FALSE(form.yarinaosi->isEnabled());
  EXPECT_EQ(form.record().Size(), 4);
}

TEST_F(RecordWindowTest, TakeBackInTwoPlayerPlayIsOneHalfMove) {
  f.Click(form.ningen);
  std::vector<GamePoint> points{p};
  for (auto [ff, fr, tf, tr] :
       {std::array{3, 7, 3, 6}, {3, 4, 3, 5}, {2, 8, 5, 8}, {8, 3, 5, 3}, {3, 6, 3, 5}}) {
    Move(ff, fr, tf, tr);
    points.push_back(p);
  }
  ASSERT_EQ(s.turnSide, 1);
  for (int k = 4; k >= 0; --k) {
    form.mattaClick();
    ExpectSameState(p, points[k], ("back to " + std::to_string(k)).c_str());
  }
  ExpectCellsShowBoard(form, "at the start");
  form.yarinaosiClick();
  form.yarinaosiClick();
  ExpectSameState(p, points[2], "two half-moves redone");
  ExpectRowsAsState(form, "two half-moves redone");
  // Black to move again after the take-back, as it was.
  form.mattaClick();
  EXPECT_EQ(s.turnSide, 1);
  Move(3, 4, 3, 5);
  ExpectSameState(p, points[2], "black's move again");
}

TEST_F(RecordWindowTest, ElevenMovesTakenBackBringTheScrolledRowsBack) {
  f.Click(form.ningen);
  std::vector<GamePoint> points{p};
  const std::array<int, 4> moves[] = {{1, 10, 1, 9}, {1, 1, 1, 2}, {1, 9, 2, 9}, {1, 2, 2, 2},
                                      {2, 9, 1, 9},  {2, 2, 1, 2}, {1, 9, 2, 9}, {1, 2, 2, 2},
                                      {2, 9, 1, 9},  {2, 2, 1, 2}, {1, 9, 2, 9}, {1, 2, 2, 2}};
  for (auto [ff, fr, tf, tr] : moves) {
    Move(ff, fr, tf, tr);
    points.push_back(p);
  }
  ASSERT_EQ(p.recordLines[1].substr(0, 4), "003:");
  form.mattaClick();
  form.mattaClick();
  form.mattaClick();
  ExpectSameState(p, points[9], "nine half-moves");
  EXPECT_EQ(p.recordLines[1].substr(0, 4), "001:");
  EXPECT_TRUE(p.recordLines[10].empty());
  ExpectRowsAsState(form, "nine half-moves");
}

TEST_F(RecordWindowTest, CommandsOnlyWhenTheyCanAct) {
  auto recordItems = [this] {
    return std::vector<bool>{form.matta->isEnabled(), form.yarinaosi->isEnabled(),
                             form.hiraku->isEnabled(), form.hozon->isEnabled()};
  };
  const std::vector<bool> closed = {false, false, false, false};
  EXPECT_EQ(recordItems(), (std::vector<bool>{false, false, true, true}));

  f.Press(3, 7);
  f.Press(3, 6);  // the computer's turn begins
  EXPECT_EQ(recordItems(), closed);
  const GamePoint during = p;
  form.mattaClick();
  form.hirakuClick();
  form.hozonClick();
  ExpectSameState(p, during, "commands during the computer's turn");
  EXPECT_EQ(f.files.opened + f.files.saved, 0);
  form.Timer2Timer();
  EXPECT_EQ(recordItems(), closed);
  form.Timer1Timer();
  form.kifu->aboutToShow();
  EXPECT_EQ(recordItems(), closed);
  form.Timer1Timer();
  EXPECT_EQ(recordItems(), (std::vector<bool>{true, false, true, true}));

  // Waiting for the restart command before the computer opens.
  f.Click(form.syoki);
  f.Click(form.gote);
  ASSERT_EQ(s.plyCount, -1);
  EXPECT_EQ(recordItems(), closed);
  // The computer's opening, with computerTurn at 0, is closed too.
  f.Click(form.syoki);
  ASSERT_TRUE(form.Timer2->isActive());
  EXPECT_EQ(recordItems(), closed);
  ComputerTurn();
  // Nothing to take back: the point before the computer's opening is not the player's.
  EXPECT_EQ(recordItems(), (std::vector<bool>{false, false, true, true}));
  EXPECT_TRUE(form.itiran->isEnabled());
}

TEST_F(RecordWindowTest, TheListShowsEveryLineAndGoesWhereChosen) {
  std::vector<GamePoint> points{p};
  for (auto [ff, fr, tf, tr] : {std::array{3, 7, 3, 6}, {7, 7, 7, 6}}) {
    Move(ff, fr, tf, tr);
    points.push_back(p);
  }
  form.itiran->trigger();
  RecordList* window = form.recordList();
  ASSERT_TRUE(window->isVisible());
  RecordView* list = window->list();
  ASSERT_EQ(list->count(), 4);
  const std::vector<std::string> lines = form.record().Lines();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list->text(i).toStdString(), lines[i]);
  EXPECT_EQ(list->text(0).toStdString(), "001:兵三進一");
  EXPECT_EQ(list->currentRow(), 3);

  // The computer's first reply: the position after it.
  emit list->clicked(list->model()->index(1, 0));
  ExpectSameState(p, points[1], "after line 2");
  ExpectCellsShowBoard(form, "after line 2");
  EXPECT_EQ(list->count(), 4);  // the lines taken back stay, for やり直し
  EXPECT_EQ(list->currentRow(), 1);
  // The player's move: against the computer, back to the player's turn before it.
  emit list->clicked(list->model()->index(0, 0));
  ExpectSameState(p, points[0], "line 1 chosen");
  emit list->clicked(list->model()->index(3, 0));
  ExpectSameState(p, points[2], "forward to line 4");

  // Refused during the computer's turn.
  f.Press(1, 7);
  f.Press(1, 6);
  EXPECT_FALSE(list->isEnabled());
  EXPECT_EQ(list->count(), 5);
  const GamePoint during = p;
  emit list->clicked(list->model()->index(0, 0));
  ExpectSameState(p, during, "a line chosen during the computer's turn");
}

class RecordFileTest : public RecordWindowTest {
 protected:
};

TEST_F(RecordFileTest, SavedGamesOpenAsTheyWere) {
  struct Case {
    const char* name;
    bool twoPlayers;
    bool computerFirst;
    int handicap;  // 0 平手, 1 左車落, 2 両車落
  } const cases[] = {
      {"computer, 左車落", false, false, 1},
      {"computer opens, 平手", false, true, 0},
      {"two players, 両車落", true, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FormFixture a;
    TForm1& w = a.form;
    QAction* handicaps[] = {w.hirate, w.syaoti, w.ryousya};
    a.Click(handicaps[c.handicap]);
    if (c.twoPlayers) a.Click(w.ningen);
    auto computer = [&w] {
      w.Timer2Timer();
      w.Timer1Timer();
      w.Timer1Timer();
    };
    if (c.computerFirst) {
      a.Click(w.gote);
      a.Click(w.syoki);
      computer();
    }
    for (auto [ff, fr, tf, tr] : {std::array{3, 7, 3, 6}, {7, 7, 7, 6}, {7, 10, 5, 8}}) {
      if (w.state().turnSide == 1) {  // black's reply in two-player play
        a.Press(ff, 11 - fr);
        a.Press(tf, 11 - tr);
      }
      a.Press(ff, fr);
      a.Press(tf, tr);
      if (!c.twoPlayers) computer();
    }
    const QString path = f.PathOf(c.name) + QStringLiteral(".pgn");
    a.files.names = {path};
    w.hozon->trigger();
    EXPECT_EQ(a.files.saved, 1);
    EXPECT_TRUE(a.files.lastSuggested.endsWith(QStringLiteral(".pgn")));
    const std::string text = ReadFile(path);
    EXPECT_NE(text.find("[Variant \"xiangqi\"]"), std::string::npos);
    EXPECT_NE(text.find("{001:"), std::string::npos);

    // A new window with the other settings opens it: marks, state, pictures and rows.
    FormFixture b;
    TForm1& v = b.form;
    if (!c.twoPlayers) b.Click(v.ningen);
    b.Press(1, 7);
    b.Press(1, 6);
    if (v.Timer2->isActive()) {
      v.Timer2Timer();
      v.Timer1Timer();
      v.Timer1Timer();
    }
    b.files.names = {path};
    const MatchConditions marks = v.session().conditions();
    v.hiraku->trigger();
    // Only the question before the game under way is dropped.
    ASSERT_EQ(b.messages.shown.size(), 1u);
    EXPECT_EQ(b.messages.shown[0].text.toStdString(), "現在の局面を破棄します");
    // The game takes its mode, first mover and start from the file; the player's marks stay
    // for the next new game.
    const MatchConditions& game = v.session().gameConditions();
    EXPECT_EQ(game.twoPlayers, c.twoPlayers);
    if (!c.twoPlayers) {
      EXPECT_EQ(game.computerFirst, c.computerFirst);
    }
    EXPECT_EQ(game.handicap, static_cast<Handicap>(c.handicap));
    EXPECT_EQ(v.session().conditions(), marks);
    EXPECT_EQ(v.ningen->isChecked(), marks.twoPlayers);
    GamePoint expected = w.session().point();
    // how deep the computer looked is not kept
    expected.state.searchDepth = v.state().searchDepth;
    ExpectSameState(v.session().point(), expected, "opened");
    ExpectCellsShowBoard(v, "opened");
    ExpectRowsAsState(v, "opened");
    EXPECT_FALSE(v.Timer2->isActive());
    // Ready to play on, and to take back.
    EXPECT_TRUE(v.matta->isEnabled());
    v.mattaClick();
    EXPECT_LT(v.state().plyCount, expected.state.plyCount);
  }
}

TEST_F(RecordFileTest, AFileEndingOnTheComputersTurnStartsIt) {
  const QString path = f.PathOf("turn.pgn");
  WriteFile(path,
            "[Game \"Chinese Chess\"]\n[Variant \"xiangqi\"]\n[Mode \"computer\"]\n"
            "[FEN \"rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1\"]\n\n"
            "1. h2e2 *\n");
  ASSERT_TRUE(form.OpenGameFile(path));
  EXPECT_EQ(s.plyCount, 1);
  EXPECT_EQ(s.computerTurn, 1);
  EXPECT_EQ(s.board[5][8], kRedCannon);
  EXPECT_EQ(p.recordLines[1], "001:炮八平五    ");
  EXPECT_TRUE(form.Timer2->isActive());
  EXPECT_FALSE(form.matta->isEnabled());
  ComputerTurn();
  EXPECT_EQ(s.plyCount, 2);
  EXPECT_EQ(p.recordLines[2].substr(0, 4), "002:");
  EXPECT_TRUE(form.matta->isEnabled());
}

TEST_F(RecordFileTest, BadFilesAreNamedAndChangeNothing) {
  Move(3, 7, 3, 6);
  const GamePoint before = p;
  const std::string kStart =
      "[Game \"Chinese Chess\"]\n[Variant \"xiangqi\"]\n"
      "[FEN \"rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1\"]\n\n";
  struct Case {
    const char* name;
    QByteArray content;  // empty: no such file
    std::string message;
  } const cases[] = {
      {"illegal.pgn", QByteArray::fromStdString(kStart + "1. A0-A5 *\n"),
       "illegal.pgn: 1手目の指し手 A0-A5 は指せません"},
      {"truncated.pgn", QByteArray::fromStdString(kStart + "1. H2-E2 {001:炮二"),
       "truncated.pgn: 途中で切れています"},
      {"notes.txt", "just some words\n", "notes.txt: PGN ではありません"},
      {"garbage.pgn", QByteArray("\x00\x01\xff\xfe PK\x03\x04", 10),
       "garbage.pgn: PGN ではありません"},
      {"unknown.pgn", QByteArray("\x81\x20\xff\x80\x7f\x9f\xa0", 7),
       "unknown.pgn: 文字コードが分かりません"},
      {"huge.pgn", "x", "huge.pgn: ファイルが大きすぎます"},  // made larger below
      {"missing.pgn", {}, "missing.pgn: ファイルを開けません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = f.PathOf(c.name);
    if (!c.content.isEmpty()) WriteFile(path, c.content);
    // Past the largest collection read, without writing it: the size is looked at first.
    if (c.message.find("大きすぎ") != std::string::npos)
      QFile(path).resize(static_cast<qint64>(kMaxCollectionBytes) + 1);
    f.messages.shown.clear();
    f.files.names = {path};
    form.hirakuClick();
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_EQ(f.messages.shown[0].text.toStdString(), c.message);
    EXPECT_EQ(f.messages.shown[0].caption.toStdString(), "Sorveta Ver2");
    ExpectSameState(p, before, c.name);
    EXPECT_TRUE(form.sente->isChecked());
  }
  // From the command line too; the game stays.
  f.messages.shown.clear();
  EXPECT_FALSE(form.OpenGameFile(f.PathOf("illegal.pgn")));
  EXPECT_EQ(f.messages.shown.size(), 1u);
  ExpectSameState(p, before, "command line");
  // A good file asks before the game under way is dropped; Cancel keeps it.
  const QString good = f.PathOf("good.pgn");
  WriteFile(good, QByteArray::fromStdString(kStart + "1. H2-E2 H9-G7 *\n"));
  f.messages.shown.clear();
  f.messages.answers = {IDCANCEL};
  f.files.names = {good};
  form.hirakuClick();
  ASSERT_EQ(f.messages.shown.size(), 1u);
  EXPECT_EQ(f.messages.shown[0].text.toStdString(), "現在の局面を破棄します");
  ExpectSameState(p, before, "cancelled");
}

TEST_F(RecordFileTest, TheGameInProgressIsKeptAndResumedNextTime) {
  EXPECT_FALSE(QFile::exists(form.AutosavePath()));
  Move(3, 7, 3, 6);
  Move(2, 8, 5, 8);
  {
    const std::string text = ReadFile(form.AutosavePath());
    PgnReadResult read = ReadPgn(text, WindowTexts());
    ASSERT_TRUE(read.record);
    EXPECT_EQ(read.record->Size(), 4);
  }
  form.mattaClick();  // nothing taken back is lost from what is kept
  EXPECT_EQ(ReadPgn(ReadFile(form.AutosavePath())).record->Size(), 4);
  form.yarinaosiClick();
  const GamePoint played = p;

  // The next start: a new game, with the last one to resume.
  FormFixture again(f.dataFolder.path());
  TForm1& next = again.form;
  EXPECT_EQ(FormatBoard(next.state().board), kStartBoard);
  EXPECT_EQ(next.state().plyCount, 0);
  EXPECT_FALSE(QFile::exists(next.AutosavePath()));
  EXPECT_TRUE(QFile::exists(next.PreviousGamePath()));
  EXPECT_TRUE(next.zenkai->isEnabled());
  next.zenkai->trigger();
  GamePoint expected = played;
  expected.state.searchDepth = next.state().searchDepth;
  ExpectSameState(next.session().point(), expected, "resumed");
  EXPECT_TRUE(again.messages.shown.empty());
  EXPECT_TRUE(QFile::exists(next.AutosavePath()));
}

TEST_F(RecordWindowTest, TheLastMoveMarkLiesOverThePicturesAndIsRemembered) {
  const LastMoveMark* mark = form.lastMoveMark();
  Move(3, 7, 3, 6);
  EXPECT_FALSE(mark->IsShown());
  auto pictures = [this] {
    std::vector<QImage> all;
    for (int fl = 1; fl <= kFiles; ++fl)
      for (int r = 1; r <= kRanks; ++r)
        all.push_back(Argb(form.view().cellImage(fl, r)->picture()));
    all.push_back(Argb(QGuiApplication::clipboard()->image()));
    return all;
  };
  const std::vector<QImage> before = pictures();
  const QImage plain = form.clientArea()->grab().toImage();

  form.saigo->trigger();
  EXPECT_TRUE(form.saigo->isChecked());
  ASSERT_TRUE(mark->IsShown());
  EXPECT_EQ(pictures(), before);
  const QImage marked = form.clientArea()->grab().toImage();
  // The computer's move is framed on the screen; the rest of the board is as it was.
  const int c = form.view().cellSize();
  const sorveta::Move last = form.record().Moves().back().move;
  const QRect target(last.toFile * c, last.toRank * c, c, c);
  EXPECT_NE(marked.copy(target), plain.copy(target));
  const QRect untouched(1 * c, 10 * c, c, c);
  EXPECT_EQ(marked.copy(untouched), plain.copy(untouched));

  // Remembered by the next start.
  {
    ScriptedMessages messages;
    RecordingSound sound;
    CountingHelp help;
    ScriptedFiles files;
    TForm1 next(Services{messages, sound, help, nullptr, &files, f.dataFolder.path()});
    EXPECT_TRUE(next.saigo->isChecked());
  }
  f.Click(form.syoki);  // a new game has no last move
  EXPECT_FALSE(mark->IsShown());
  Move(1, 7, 1, 6);
  EXPECT_TRUE(mark->IsShown());
  form.saigo->trigger();
  EXPECT_FALSE(mark->IsShown());
  EXPECT_FALSE(form.saigo->isChecked());
}

}  // namespace
}  // namespace sorveta::testing
