/*
 * Takes the computer's turn apart into its timer steps and checks board, record, status line,
 * cursor and sound between them. Most tests call the handlers by hand in the order the timers
 * would: Timer2Timer searches and stages the chosen move in history1, the first Timer1Timer
 * changes only the picture of the piece about to move, and the second puts the move on the board,
 * writes its record line and hands the turn back. Positions are either reached by presses or
 * written straight into the form's state, which the tests share by reference.
 */
#include <QAction>
#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include "assets/pictures.h"
#include "platform/screen_cursor.h"
#include "tests/support/board_text.h"
#include "tests/window/fakes.h"

namespace sorveta::testing {
namespace {

// Both pictures are brought to one pixel format first, since QImage counts images of different
// formats as unequal.
bool Shows(TForm1& form, int file, int rank, int picture) {
  return form.view().cellImage(file, rank)->picture().convertToFormat(QImage::Format_ARGB32) ==
         TemplatePicture(picture).convertToFormat(QImage::Format_ARGB32);
}

const std::string kThinking = "コンピュータ思考中" + std::string(8, ' ');
// The padding is part of the text compared. This is the line after the computer's move; a restart
// pads the same words with eleven plain spaces instead.
const std::string kYourTurn = "あなたの番です   \u3000\u3000";

class ComputerTurnTest : public ::testing::Test {
 protected:
  // The screen cursor belongs to the whole process, so a test that stops during a turn must not
  // leave its hourglass to the next.
  ~ComputerTurnTest() override { SetScreenCursor(ScreenCursor::crDefault); }
  // A red move that hands the turn over, then the thinking tick.
  void HumanMoveThenThink() {
    f.Press(3, 7);
    f.Press(3, 6);
    ASSERT_EQ(s.computerTurn, 1);
    ASSERT_TRUE(form.Timer2->isActive());
    form.Timer2Timer();
  }
  // Rows of the text are ranks 1 to 10 from the top, columns are files 1 to 9. With a count of 8
  // the computer's move becomes number 9 and lands in recordLines[9]. The histories are left as
  // they were.
  void PutPosition(std::string_view text) {
    s.board = ParseBoard(text);
    s.computerTurn = 1;
    s.plyCount = 8;
  }
  // Must stay ahead of the three references, which are bound in declaration order to parts of it.
  FormFixture f;
  TForm1& form = f.form;
  GameState& s = form.state();
  GamePoint& p = form.session().point();
};

TEST_F(ComputerTurnTest, OneTurnInThreeBeats) {
  std::string statusWhileSearching;
  ScreenCursor cursorWhileSearching = ScreenCursor::crDefault;
  // Timer2Timer returns only after the search, so the thinking state is sampled from a random draw
  // made during it. If no draw came, the samples would keep values that fail the checks.
  f.random.onDraw = [&] {
    statusWhileSearching = p.statusText;
    cursorWhileSearching = CurrentScreenCursor();
  };
  HumanMoveThenThink();
  EXPECT_EQ(statusWhileSearching, kThinking);
  EXPECT_EQ(cursorWhileSearching, ScreenCursor::crHourGlass);
  // The function writes to locals of this test, and the fixture outlives them.
  f.random.onDraw = nullptr;

  // Chosen, counted and staged; the board still shows the position before it.
  EXPECT_FALSE(form.Timer2->isActive());
  EXPECT_TRUE(form.Timer1->isActive());
  EXPECT_EQ(s.plyCount, 2);
  EXPECT_EQ(form.session().animTick(), 0);
  const Grid before = s.board;
  const int from = s.board[s.compFromFile][s.compFromRank];
  ASSERT_TRUE(IsBlack(from));
  EXPECT_EQ(s.history1[s.compToFile][s.compToRank], from);
  EXPECT_EQ(CurrentScreenCursor(), ScreenCursor::crHourGlass);

  form.Timer1Timer();
  EXPECT_TRUE(Shows(form, s.compFromFile, s.compFromRank, from - 10 + 37 + 7));
  EXPECT_TRUE(SamePosition(s.board, before));
  // The count is already 2, but the record line waits for the second tick together with the board.
  EXPECT_EQ(p.recordLines[2], "");
  EXPECT_EQ(s.computerTurn, 1);

  form.Timer1Timer();
  EXPECT_EQ(s.board[s.compToFile][s.compToRank], from);
  EXPECT_EQ(s.board[s.compFromFile][s.compFromRank], kEmpty);
  EXPECT_TRUE(SamePosition(s.board, s.history1));
  // Only the number is compared, as the computer's choice can vary.
  EXPECT_EQ(p.recordLines[1].substr(0, 4), "001:");
  EXPECT_EQ(p.recordLines[2].substr(0, 4), "002:");
  EXPECT_EQ(s.plyCount, 2);
  EXPECT_EQ(s.computerTurn, 0);
  EXPECT_FALSE(form.Timer1->isActive());
  EXPECT_EQ(CurrentScreenCursor(), ScreenCursor::crDefault);
  EXPECT_EQ(p.statusText, kYourTurn);
  // One sound for the red move and one for the reply.
  EXPECT_EQ(f.sound.played, (std::vector<QString>{"QUELMO20.WAV", "QUELMO20.WAV"}));

  // A third tick would change nothing; presses are accepted again.
  f.Press(5, 7);
  EXPECT_EQ(s.selFile, 5);
}

TEST_F(ComputerTurnTest, TheTimersRunTheTurnByThemselves) {
  f.Press(3, 7);
  f.Press(3, 6);
  // Ticks come from the timers themselves; the loop ends well before its bound in practice.
  for (int i = 0; i < 3000 && (s.computerTurn == 1 || form.Timer1->isActive()); ++i)
    RunEventsFor(20);
  // computerTurn stays 1 from the red move to the last tick, so the loop above covers the thinking
  // as well as the display.
  EXPECT_EQ(s.computerTurn, 0);
  EXPECT_EQ(p.recordLines[2].substr(0, 4), "002:");
  EXPECT_EQ(p.statusText, kYourTurn);
}

TEST_F(ComputerTurnTest, ACheckIsAnnouncedWithItsOwnSound) {
  // Taking the advisor beside the general is black's best move, and it gives check.
  PutPosition(
      "...k.....\n"
      ".........\n"
      ".........\n"
      ".........\n"
      ".........\n"
      ".........\n"
      ".........\n"
      ".........\n"
      "...p.....\n"
      "...AK....\n");
  form.Timer2Timer();
  form.Timer1Timer();
  form.Timer1Timer();
  // The soldier steps from file 4, rank 9 onto the advisor and attacks the general on file 5
  // sideways. The general cannot take it back, for it would then face the black general down the
  // open file 4.
  EXPECT_EQ(s.board[4][10], kBlackSoldier);
  EXPECT_EQ(p.statusText, "ジャン（王手）！！    ");
  EXPECT_EQ(f.sound.played, std::vector<QString>{"QUELMO21.WAV"});
  EXPECT_EQ(p.recordLines[9], "009:卒４進１    ");
}

TEST_F(ComputerTurnTest, AnnouncementsAreSilentWithSoundOff) {
  f.Click(form.oto);
  HumanMoveThenThink();
  form.Timer1Timer();
  form.Timer1Timer();
  // Shows that the turn ran to its end, so the empty sound list is not just a turn that never
  // happened.
  EXPECT_EQ(p.statusText, kYourTurn);
  EXPECT_TRUE(f.sound.played.empty());
}

TEST_F(ComputerTurnTest, TakingTheRedGeneralEndsTheGameWithoutSound) {
  PutPosition(
      "...k.....\n"
      ".........\n"
      ".........\n"
      ".........\n"
      "....r....\n"
      ".........\n"
      ".........\n"
      ".........\n"
      ".........\n"
      "....K....\n");
  form.Timer2Timer();
  form.Timer1Timer();
  std::array<std::string, 11> recordAtEnd;
  // Copied while the message is up, because the new game that follows it resets the position. The
  // chariot goes from rank 5 to rank 10 on file 5, hence 進５.
  f.messages.onShow = [&] { recordAtEnd = p.recordLines; };
  form.Timer1Timer();
  ASSERT_EQ(f.messages.shown.size(), 1u);
  EXPECT_EQ(f.messages.shown[0].text.toStdString(), "黒方勝ちです");
  EXPECT_EQ(f.messages.shown[0].caption.toStdString(), "Sorveta Ver2");
  EXPECT_EQ(recordAtEnd[9], "009:車５進５    ");
  EXPECT_TRUE(f.sound.played.empty());
  EXPECT_EQ(FormatBoard(s.board), kStartBoard);
  EXPECT_EQ(CurrentScreenCursor(), ScreenCursor::crDefault);
}

TEST_F(ComputerTurnTest, ResignationStartsANewGameWithTheNormalCursor) {
  // The general's only steps face the red general or repeat the computer's last position.
  PutPosition(
      "...k.....\n"
      ".........\n"
      ".........\n"
      ".........\n"
      ".........\n"
      ".........\n"
      ".........\n"
      ".........\n"
      ".........\n"
      "....K....\n");
  // From file 4, rank 1 the general can step to file 5, where it faces the red general, or to rank
  // 2. Putting it on rank 2 in history1 makes that second step the repetition, so no move is left.
  s.history1 = s.board;
  s.history1[4][1] = kEmpty;
  s.history1[4][2] = kBlackGeneral;
  const Grid history2 = s.history2;
  form.Timer2Timer();
  ASSERT_EQ(f.messages.shown.size(), 1u);
  EXPECT_EQ(f.messages.shown[0].text.toStdString(), "黒方投了です");
  EXPECT_FALSE(form.Timer1->isActive());
  EXPECT_EQ(CurrentScreenCursor(), ScreenCursor::crDefault);
  EXPECT_EQ(FormatBoard(s.board), kStartBoard);
  EXPECT_EQ(s.plyCount, 0);
  // The new game resets board and count but leaves both histories alone.
  EXPECT_EQ(s.history1[4][2], kBlackGeneral);
  EXPECT_TRUE(SamePosition(s.history2, history2));
}

TEST_F(ComputerTurnTest, RestartDuringTheDisplay) {
  HumanMoveThenThink();
  form.Timer1Timer();

  // The move is shown but not yet on the board. Declining must leave the turn running, and
  // accepting must drop the staged move along with the timer.
  f.messages.answers = {IDCANCEL};
  form.syokiClick();
  ASSERT_EQ(f.messages.shown.size(), 1u);
  EXPECT_EQ(f.messages.shown[0].text.toStdString(), "現在の局面を破棄します");
  EXPECT_EQ(f.messages.shown[0].buttons, MessageButtons::kOkCancel);
  EXPECT_TRUE(form.Timer1->isActive());
  EXPECT_EQ(s.computerTurn, 1);
  EXPECT_EQ(CurrentScreenCursor(), ScreenCursor::crHourGlass);

  f.messages.answers = {IDOK};
  form.syokiClick();
  EXPECT_FALSE(form.Timer1->isActive());
  EXPECT_EQ(s.computerTurn, 0);
  EXPECT_EQ(FormatBoard(s.board), kStartBoard);
  EXPECT_EQ(p.recordLines[1], "");
  EXPECT_EQ(p.recordLines[2], "");
  EXPECT_EQ(CurrentScreenCursor(), ScreenCursor::crDefault);
  EXPECT_EQ(p.statusText, "あなたの番です" + std::string(11, ' '));
}

TEST_F(ComputerTurnTest, TheComputersOpeningIsNumberedOne) {
  f.Click(form.gote);
  // A count of -1 means the game has not begun: presses are refused until syokiClick sets it to 0
  // and starts Timer2. With nothing played there is nothing to discard, so no question is asked.
  ASSERT_EQ(s.plyCount, -1);
  f.Press(3, 7);
  EXPECT_EQ(s.selFile, 0);
  form.syokiClick();
  EXPECT_TRUE(f.messages.shown.empty());
  EXPECT_EQ(s.plyCount, 0);
  EXPECT_EQ(s.computerTurn, 0);
  EXPECT_TRUE(form.Timer2->isActive());
  f.Press(3, 7);  // refused only because a timer runs
  EXPECT_EQ(s.selFile, 0);
  form.Timer2Timer();
  form.Timer1Timer();
  form.Timer1Timer();
  EXPECT_EQ(p.recordLines[1].substr(0, 4), "001:");
  EXPECT_EQ(s.plyCount, 1);
  EXPECT_EQ(p.statusText, kYourTurn);
}

}  // namespace
}  // namespace sorveta::testing
