/*
 * Sends presses to the window and checks how they become selections, moves, record lines, sounds
 * and status texts. A first press on a piece of the side to move selects it; a second press either
 * plays the move, releases the piece if it lands on the same point, or is refused and leaves the
 * selection standing. After a human move the turn goes to the computer through Timer2, or to the
 * other player in two-player mode. The parameterised test at the end plays whole games up to the
 * message that ends them and on into the new game that follows.
 */
#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <gtest/gtest.h>

#include "assets/pictures.h"
#include "tests/support/board_text.h"
#include "tests/window/fakes.h"

namespace sorveta::testing {
namespace {

// The cast is needed to reach view() from a const form; the picture is only read. Both images are
// brought to ARGB32, since QImage equality also compares formats. In the tests below, 6 is the red
// cannon at rest and 43 the same cannon selected.
bool Shows(const TForm1& form, int file, int rank, int picture) {
  return const_cast<TForm1&>(form).view().cellImage(file, rank)->picture().convertToFormat(
             QImage::Format_ARGB32) == TemplatePicture(picture).convertToFormat(QImage::Format_ARGB32);
}

struct Move {
  int fromFile, fromRank, toFile, toRank;
};

// GoogleTest builds a new object of this class for each test, so every test starts with its own
// window and start position.
class InputTest : public ::testing::Test {
 protected:
  void TwoPlayers() { f.Click(form.ningen); }
  // The first press selects and the second moves. If the move is refused the piece stays selected,
  // and the first press of a following Play would then be taken as a target.
  void Play(const Move& m) {
    f.Press(m.fromFile, m.fromRank);
    f.Press(m.toFile, m.toRank);
  }
  // Must be declared before the references below, which are bound to parts of it in order of
  // declaration. They are still read after a new game has begun, so the state has to be reset in
  // place.
  FormFixture f;
  TForm1& form = f.form;
  GameState& s = form.state();
  GamePoint& p = form.session().point();
};

TEST_F(InputTest, PixelToPointAtCellSize30) {
  // A client height of 360 divided by 12 gives cells of 30 pixels. A press at (59, 239) then lies
  // in column 59 / 30 = 1 and row 239 / 30 = 7.
  f.SetClientSize(536, 360);
  ASSERT_EQ(form.view().cellSize(), 30);
  struct Case {
    int x, y, selFile, selRank;
  } const cases[] = {
      {29, 215, 0, 0},   // file 0: the label column
      {30, 210, 1, 7},   // the first pixel of file 1 on the red soldier
      {59, 239, 1, 7},   // its last pixel
      {45, 330, 0, 0},   // rank 11, under the board
      {300, 215, 0, 0},  // file 10, the text column
      {135, 15, 0, 0},   // rank 0, the label row
  };
  for (const Case& c : cases) {
    // Two cases in a row press the soldier at (1, 7); without clearing the selection, the second
    // of them would release it instead of selecting it.
    s.selFile = s.selRank = 0;
    form.FormMouseDown(c.x, c.y);
    EXPECT_EQ(s.selFile, c.selFile) << c.x << "," << c.y;
    EXPECT_EQ(s.selRank, c.selRank) << c.x << "," << c.y;
  }
}

TEST_F(InputTest, EveryButtonAndTheSecondPressOfADoubleClickCount) {
  const int c = form.view().cellSize();
  // Five pixels inside the cell of (3, 7): with cells of 27 pixels that is (86, 194).
  const QPointF soldier(3 * c + 5, 7 * c + 5);
  for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
    QMouseEvent press(QEvent::MouseButtonPress, soldier, soldier, button, button, Qt::NoModifier);
    QApplication::sendEvent(form.clientArea(), &press);
    EXPECT_EQ(s.selFile, 3) << button;
    // Qt delivers the second press of a double click as MouseButtonDblClick in place of a
    // MouseButtonPress. It has to count as a press of its own, so it releases the soldier, which
    // also leaves nothing selected for the next button.
    QMouseEvent again(QEvent::MouseButtonDblClick, soldier, soldier, button, button,
                      Qt::NoModifier);
    QApplication::sendEvent(form.clientArea(), &again);
    EXPECT_EQ(s.selFile, 0) << button;
  }
}

TEST_F(InputTest, SelectTakeBackAndSelectAgain) {
  f.Press(5, 5);  // empty
  f.Press(5, 4);  // black soldier: not red's
  EXPECT_EQ(s.selFile, 0);
  f.Press(2, 8);
  EXPECT_EQ(s.selFile, 2);
  EXPECT_EQ(s.selRank, 8);
  EXPECT_TRUE(Shows(form, 2, 8, 43));
  f.Press(2, 8);
  EXPECT_EQ(s.selFile, 0);
  EXPECT_TRUE(Shows(form, 2, 8, 6));
  f.Press(2, 8);
  EXPECT_EQ(s.selFile, 2);
  EXPECT_TRUE(f.sound.played.empty());
  EXPECT_EQ(p.statusText, "あなたの番です" + std::string(11, ' '));
}

// Pressing another red piece does not move the selection to it; the selected piece must first be
// released by a press on its own point. Refused presses leave no trace on the board, ply count,
// record or sound.
TEST_F(InputTest, OwnPieceAndIllegalTargetsKeepTheSelection) {
  f.Press(2, 8);
  f.Press(8, 8);  // another red piece
  f.Press(2, 3);  // the cannon may not take a cannon without a screen
  f.Press(3, 6);  // nor jump sideways
  EXPECT_EQ(s.selFile, 2);
  EXPECT_EQ(s.selRank, 8);
  EXPECT_TRUE(Shows(form, 2, 8, 43));
  EXPECT_TRUE(Shows(form, 8, 8, 6));
  EXPECT_EQ(FormatBoard(s.board), kStartBoard);
  EXPECT_EQ(s.plyCount, 0);
  EXPECT_TRUE(f.sound.played.empty());
  EXPECT_EQ(p.recordLines[1], "");
}

TEST_F(InputTest, ACaptureLeavesOnlyTheMoverAndHandsTheTurnToTheComputer) {
  const std::string before = p.statusText;
  // The black cannon on (2, 3) is the single piece between, which the cannon needs in order to
  // capture.
  Play({2, 8, 2, 1});  // the cannon takes the horse over the black cannon
  EXPECT_EQ(s.board[2][1], kRedCannon);
  EXPECT_EQ(s.board[2][8], kEmpty);
  EXPECT_TRUE(Shows(form, 2, 1, 6));
  EXPECT_TRUE(Shows(form, 2, 8, 27));  // the cannon's point, with its marks
  // File 2, forward 8 - 1 = 7 ranks. Red's record uses Chinese numerals, and four spaces end the
  // line.
  EXPECT_EQ(p.recordLines[1], "001:炮二進七    ");
  EXPECT_EQ(s.plyCount, 1);
  EXPECT_EQ(s.selFile, 0);
  EXPECT_EQ(s.computerTurn, 1);
  EXPECT_TRUE(form.Timer2->isActive());
  // The move only hands the turn over: computerTurn is set and Timer2 is running, while the status
  // text is still the one from before the move.
  EXPECT_EQ(p.statusText, before);
  EXPECT_EQ(f.sound.played, std::vector<QString>{"QUELMO20.WAV"});
  f.Press(3, 7);  // the computer's turn: refused
  EXPECT_EQ(s.selFile, 0);
}

TEST_F(InputTest, PressesAreRefusedWhileBlocked) {
  struct Case {
    const char* why;
    // Sets one blocking condition on the form it is given; the parameter f in the lambdas below is
    // that form, not the fixture member of the same name.
    std::function<void(TForm1&)> block;
  } const cases[] = {
      {"computer's turn", [](TForm1& f) { f.state().computerTurn = 1; }},
      {"waiting for restart", [](TForm1& f) { f.state().plyCount = -1; }},
      {"Timer1 running", [](TForm1& f) { f.Timer1->start(); }},
      {"Timer2 running", [](TForm1& f) { f.Timer2->start(); }},
  };
  for (const Case& c : cases) {
    // Each condition gets a fresh window, so it alone can be the reason why a press that would
    // otherwise select the soldier is refused.
    FormFixture fixture;
    c.block(fixture.form);
    fixture.Press(3, 7);
    EXPECT_EQ(fixture.form.state().selFile, 0) << c.why;
  }
}

TEST_F(InputTest, InComputerModeBlackIsNeverSelectable) {
  f.Press(2, 3);
  EXPECT_EQ(s.selFile, 0);
}

TEST_F(InputTest, SoundFollowsItsCheckMark) {
  // With two players the second move can be black's, made by presses; against the computer they
  // would be refused after red's first move.
  TwoPlayers();
  f.Click(form.oto);
  ASSERT_FALSE(form.oto->isChecked());
  Play({3, 7, 3, 6});
  EXPECT_TRUE(f.sound.played.empty());
  f.Click(form.oto);
  Play({3, 4, 3, 5});
  EXPECT_EQ(f.sound.played, std::vector<QString>{"QUELMO20.WAV"});
}

TEST_F(InputTest, ASelectedPieceTakenByTheComputersOpeningCanOnlyBeReleased) {
  f.Press(2, 8);
  // Changes only the board array, so the cell still shows the selected cannon until the release
  // redraws it.
  s.board[2][8] = kBlackChariot;  // as if the computer's opening move had taken it
  // Both points are empty and in clear line with (2, 8), so a chariot or a cannon could go there;
  // the moves are refused because the piece now standing there is not red's.
  f.Press(2, 7);
  f.Press(5, 8);
  EXPECT_EQ(s.selFile, 2);
  EXPECT_EQ(s.board[2][8], kBlackChariot);
  f.Press(2, 8);
  EXPECT_EQ(s.selFile, 0);
  // The release draws what the board holds now, the black chariot, and not the cannon that was
  // selected.
  EXPECT_TRUE(Shows(form, 2, 8, 12));
}

struct Ending {
  const char* name;
  std::vector<Move> moves;
  // Taking the general wins for the side that moved. Opening the file between the two generals
  // loses for it: in RedOpensTheFile red makes the seventh and last half-move and black wins.
  const char* message;
  std::vector<std::string> lastLines;  // the record as the message box shows
};

class TwoPlayerGameTest : public InputTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(TwoPlayerGameTest, PlaysToItsEnding) {
  const Ending& e = GetParam();
  TwoPlayers();
  EXPECT_EQ(p.statusText, "紅方の番です\u3000   \u3000\u3000");
  std::array<std::string, 11> recordAtEnd;
  // The record has to be copied while the message is up, because the new game that follows clears
  // it before Play returns.
  f.messages.onShow = [&] { recordAtEnd = p.recordLines; };
  for (size_t i = 0; i < e.moves.size(); ++i) {
    ASSERT_TRUE(f.messages.shown.empty()) << "ended early at half-move " << i;
    Play(e.moves[i]);
    // The last half-move is left out, since by then the new game has already set plyCount back to
    // 0.
    if (i + 1 < e.moves.size()) {
      ASSERT_EQ(s.plyCount, static_cast<int>(i) + 1) << "half-move " << i + 1 << " refused";
      // Half-moves count from 0 here, so after an even one red has just moved and black is to
      // move, with turnSide at 1.
      EXPECT_EQ(p.statusText, i % 2 == 0 ? "黒方の番です" + std::string(14, ' ') : "紅方の番です");
      EXPECT_EQ(s.turnSide, i % 2 == 0 ? 1 : 0);
    }
  }
  ASSERT_EQ(f.messages.shown.size(), 1u);
  EXPECT_EQ(f.messages.shown[0].text.toStdString(), e.message);
  EXPECT_EQ(f.messages.shown[0].caption.toStdString(), "Sorveta Ver2");
  EXPECT_EQ(f.messages.shown[0].buttons, MessageButtons::kOk);
  // The record keeps the last ten half-moves, and lastLines is matched against its end. For 14
  // half-moves and three expected lines, first is 10 - 3 + 1 = 8, so elements 8 to 10 hold moves
  // 012 to 014. For 8 half-moves and two lines it is 8 - 2 + 1 = 7.
  const size_t shownLines = std::min<size_t>(e.moves.size(), 10);
  const size_t first = shownLines - e.lastLines.size() + 1;
  for (size_t i = 0; i < e.lastLines.size(); ++i)
    EXPECT_EQ(recordAtEnd[first + i], e.lastLines[i] + "    ");
  // The end of a game plays no sound; every other move played one.
  EXPECT_EQ(f.sound.played.size(), e.moves.size() - 1);
  // A new game follows at once, red to move.
  EXPECT_EQ(FormatBoard(s.board), kStartBoard);
  EXPECT_EQ(s.plyCount, 0);
  EXPECT_EQ(s.turnSide, 0);
  EXPECT_EQ(p.recordLines[1], "");
  EXPECT_EQ(p.statusText, "紅方の番です");
}

INSTANTIATE_TEST_SUITE_P(
    Endings, TwoPlayerGameTest,
    ::testing::Values(
        Ending{"RedTakesTheGeneral",
               {{3, 7, 3, 6}, {1, 4, 1, 5}, {2, 10, 3, 8}, {1, 5, 1, 6}, {3, 8, 4, 6},
                {1, 6, 1, 7}, {4, 6, 5, 4}, {1, 7, 1, 8}, {5, 4, 6, 2}, {1, 8, 1, 9},
                {6, 2, 4, 3}, {1, 9, 2, 9}, {4, 3, 5, 1}},
               "紅方勝ちです",
               {"004:卒１進１", "005:馬三進四", "006:卒１進１", "007:馬四進五", "008:卒１進１",
                "009:馬五進六", "010:卒１進１", "011:馬六退四", "012:卒１平２", "013:馬四進五"}},
        Ending{"BlackTakesTheGeneral",
               {{9, 7, 9, 6}, {3, 4, 3, 5}, {9, 6, 9, 5}, {2, 1, 3, 3}, {9, 5, 9, 4},
                {3, 3, 4, 5}, {9, 4, 9, 3}, {4, 5, 5, 7}, {9, 3, 9, 2}, {5, 7, 6, 9},
                {9, 2, 8, 2}, {6, 9, 4, 8}, {8, 2, 7, 2}, {4, 8, 5, 10}},
               "黒方勝ちです",
               {"012:馬６退４", "013:兵八平七", "014:馬４進５"}},
        Ending{"RedOpensTheFile",
               {{5, 7, 5, 6}, {1, 4, 1, 5}, {5, 6, 5, 5}, {1, 5, 1, 6}, {5, 5, 5, 4},
                {1, 6, 1, 7}, {5, 4, 4, 4}},
               "対面将で黒方勝ちです",
               {"001:兵五進一", "002:卒１進１", "003:兵五進一", "004:卒１進１", "005:兵五進一",
                "006:卒１進１", "007:兵五平四"}},
        Ending{"BlackOpensTheFile",
               {{1, 7, 1, 6}, {5, 4, 5, 5}, {1, 6, 1, 5}, {5, 5, 5, 6}, {1, 5, 1, 4},
                {5, 6, 5, 7}, {1, 4, 1, 3}, {5, 7, 4, 7}},
               "対面将で紅方勝ちです",
               {"007:兵一進一", "008:卒５平４"}}),
    [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sorveta::testing
