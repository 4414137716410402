#include "session/game_session.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "record/fen.h"
#include "record/pgn.h"
#include "rules/notation.h"
#include "session/game_files.h"
#include "session/game_history.h"
#include "session/texts.h"
#include "tests/support/kept_point.h"
#include "tests/support/board_text.h"
#include "tests/session/session_fixture.h"

namespace sorveta {
namespace {

// The player's move and the computer's reply, each step shown in the order the player sees it:
// the record's row before the points, the origin last for a press and first for the computer.
TEST_F(SessionTest, APlayersMoveAndTheComputersReplyShowInTheirOrder) {
  EXPECT_EQ(FormatBoard(out.shown), kStartBoard);
  EXPECT_EQ(out.status, texts::kYourTurnNewGame);
  out.log.clear();

  session.Press(3, 7);
  EXPECT_EQ(out.log, std::vector<std::string>{"select 3,7=7"});
  out.log.clear();
  session.Press(3, 6);
  EXPECT_EQ(out.log, (std::vector<std::string>{"row 1 001:兵三進一    ", "cell 3,6=7", "cell 3,7=0",
                                               "last 3,7 3,6", "sound QUELMO20.WAV", "commands"}));
  EXPECT_TRUE(session.Timer2->isActive());
  EXPECT_FALSE(session.PressOpen());
  EXPECT_FALSE(session.RecordCommandsOpen());
  out.log.clear();
  session.Press(7, 7);  // the computer's turn: nothing happens
  EXPECT_TRUE(out.log.empty());

  session.Timer2Timer();
  EXPECT_EQ(out.log, (std::vector<std::string>{"busy", std::string("status ") + texts::kThinking}));
  EXPECT_FALSE(session.Timer2->isActive());
  ASSERT_TRUE(session.Timer1->isActive());
  const GameState& s = session.state();
  const int from = s.board[s.compFromFile][s.compFromRank];
  ASSERT_TRUE(IsBlack(from));
  out.log.clear();
  session.Timer1Timer();
  EXPECT_EQ(out.log, std::vector<std::string>{"select " + Point(s.compFromFile, s.compFromRank) +
                                              "=" + std::to_string(from)});
  const Move reply{s.compFromFile, s.compFromRank, s.compToFile, s.compToRank};
  out.log.clear();
  session.Timer1Timer();
  ASSERT_EQ(session.record().Size(), 2);
  const std::string line = session.record().Lines()[1];
  EXPECT_EQ(line.substr(0, 4), "002:");
  EXPECT_EQ(out.log,
            (std::vector<std::string>{
                "row 1 001:兵三進一    ", "row 2 " + line + "    ",
                "cell " + Point(reply.fromFile, reply.fromRank) + "=0",
                "cell " + Point(reply.toFile, reply.toRank) + "=" + std::to_string(from),
                "last " + Point(reply.fromFile, reply.fromRank) + " " +
                    Point(reply.toFile, reply.toRank),
                "idle", "sound QUELMO20.WAV",
                std::string("status ") + texts::kYourTurnAfterComputer, "commands"}));
  EXPECT_FALSE(session.Timer1->isActive());
  EXPECT_TRUE(session.PressOpen());
  ExpectShownAsState("after the reply");

  // Kept on disk after every move.
  QFile kept(session.AutosavePath());
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  const PgnReadResult read = ReadPgn(kept.readAll().toStdString());
  ASSERT_TRUE(read.record) << PgnErrorText(*read.error);
  EXPECT_EQ(read.record->Lines(), session.record().Lines());
}

// On Qt Core alone the timers play the computer's turn, at every level; the stronger ones think
// on their thread and hand the move back through the event loop.
TEST_F(SessionTest, TheBeatsRunOnTheEventLoopAtEveryLevel) {
  for (Level level : {Level::kNovice, Level::kBeginner}) {
    SCOPED_TRACE(static_cast<int>(level));
    session.ChooseLevel(level);
    const int before = session.record().Size();
    const Move m = before == 0 ? Move{3, 7, 3, 6} : Move{7, 7, 7, 6};
    session.Press(m.fromFile, m.fromRank);
    session.Press(m.toFile, m.toRank);
    ASSERT_EQ(session.record().Size(), before + 1);
    ASSERT_TRUE(RunUntil([&] { return session.PressOpen(); }));
    EXPECT_EQ(session.record().Size(), before + 2);
    EXPECT_TRUE(session.record().Moves().back().byComputer);
    EXPECT_FALSE(out.busy);
    EXPECT_EQ(FormatBoard(Replayed()), FormatBoard(session.state().board));
    ExpectShownAsState("after the computer's turn");
  }
}

// Taking a general or leaving the generals facing ends the game: the message, then a new game
// at once, with a new record.
TEST_F(SessionTest, AGameEndsWithItsMessageAndANewGameFollows) {
  struct Case {
    const char* board;
    Move move;
    const char* message;
  } const cases[] = {
      {"...k.....\n"
       ".........\n"
       ".........\n"
       ".........\n"
       "...R.....\n"
       ".........\n"
       ".........\n"
       ".........\n"
       ".........\n"
       "....K....\n",
       {4, 5, 4, 1}, texts::kRedWins},
      {"....k....\n"
       ".........\n"
       ".........\n"
       ".........\n"
       ".........\n"
       ".........\n"
       ".........\n"
       ".........\n"
       "....C....\n"
       "....K....\n",
       {5, 9, 1, 9}, texts::kFacingBlackWins},
  };
  session.ChooseTwoPlayers();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    session.NewGame();
    session.state().board = ParseBoard(c.board);
    session.Press(c.move.fromFile, c.move.fromRank);
    out.log.clear();
    session.Press(c.move.toFile, c.move.toRank);
    EXPECT_NE(std::find(out.log.begin(), out.log.end(), std::string("tell ") + c.message),
              out.log.end());
    EXPECT_EQ(FormatBoard(session.state().board), kStartBoard);
    EXPECT_EQ(session.record().Size(), 0);
    EXPECT_EQ(out.status, texts::kRedToMove);
    ExpectShownAsState("the new game");
  }
}

// Take-back, redo and a step in the record give back each point as it was and show it whole;
// none of them acts during the computer's turn.
TEST_F(SessionTest, TakeBackRedoAndStepsShowThePointReached) {
  session.ChooseTwoPlayers();
  const Move moves[] = {{3, 7, 3, 6}, {3, 4, 3, 5}, {7, 7, 7, 6}, {7, 4, 7, 5}};
  std::vector<GamePoint> points{testing::Kept(session.point())};
  for (const Move& m : moves) {
    session.Press(m.fromFile, m.fromRank);
    session.Press(m.toFile, m.toRank);
    points.push_back(testing::Kept(session.point()));
  }
  ASSERT_EQ(session.record().Size(), 4);

  struct Step {
    const char* what;
    std::function<bool()> act;
    int cursor;
  } const steps[] = {
      {"take-back", [&] { return session.Undo(); }, 3},
      {"take-back", [&] { return session.Undo(); }, 2},
      {"redo", [&] { return session.Redo(); }, 3},
      {"to the start", [&] { return session.GoTo(0); }, 0},
      {"to the end", [&] { return session.GoTo(4); }, 4},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    ASSERT_TRUE(step.act());
    EXPECT_EQ(session.record().Cursor(), step.cursor);
    EXPECT_EQ(testing::Kept(session.point()), points[step.cursor]);
    EXPECT_EQ(FormatBoard(Replayed()), FormatBoard(session.state().board));
    ExpectShownAsState(step.what);
  }
  EXPECT_FALSE(session.Redo());

  // Against the computer, nothing is taken back while it has the turn.
  session.ChooseComputer();
  session.NewGame();
  session.Press(3, 7);
  session.Press(3, 6);
  ASSERT_TRUE(session.Timer2->isActive());
  EXPECT_FALSE(session.Undo());
  EXPECT_FALSE(session.GoTo(0));
  EXPECT_EQ(session.record().Cursor(), 1);
}

// A step to the point already shown leaves nothing selected, as every step does: the cells are
// all drawn plain again.
TEST_F(SessionTest, AStepToThePointShownDropsTheSelection) {
  session.ChooseTwoPlayers();
  session.Press(3, 7);
  session.Press(3, 6);
  session.Press(3, 4);
  ASSERT_EQ(session.state().selFile, 3);
  ASSERT_TRUE(session.GoTo(1));
  EXPECT_EQ(session.state().selFile, 0);
  EXPECT_EQ(out.shown[3][4], kBlackSoldier);
  session.Press(3, 5);  // no move: nothing was selected
  EXPECT_EQ(session.record().Size(), 1);
}

// The mode and the first mover chosen from drop-downs opened before the computer moved, while its
// opening is on its beats: the opening lands in a two-player game, and taking it back gives a
// game black can play on, not one that waits for a restart no one can give.
TEST_F(SessionTest, TakingBackAnOpeningThatLandedAfterTheModeChangedGivesAPlayableGame) {
  session.ChooseComputerFirst();
  session.Restart();
  ASSERT_TRUE(session.Timer2->isActive());
  session.ChooseTwoPlayers();
  session.Timer2Timer();
  session.ChooseHumanFirst();
  session.Timer1Timer();
  session.Timer1Timer();
  ASSERT_EQ(session.record().Size(), 1);
  ASSERT_TRUE(session.record().Start().blackFirst);

  ASSERT_TRUE(session.Undo());
  EXPECT_EQ(FormatBoard(session.state().board), kStartBoard);
  EXPECT_TRUE(session.PressOpen());
  EXPECT_EQ(session.state().turnSide, 1);
  session.Press(3, 4);
  session.Press(3, 5);
  EXPECT_EQ(session.record().Size(), 1);
  EXPECT_EQ(session.state().board[3][5], kBlackSoldier);
}

// The computer opens only at the restart command; a new game asks first once moves are made.
TEST_F(SessionTest, TheComputerOpensAtTheRestartCommand) {
  session.ChooseComputerFirst();
  EXPECT_EQ(session.state().plyCount, -1);
  EXPECT_EQ(out.status, texts::kWaitForRestart);
  session.Press(3, 7);
  EXPECT_EQ(session.state().selFile, 0);
  session.Restart();
  EXPECT_TRUE(session.Timer2->isActive());
  ASSERT_TRUE(RunUntil([&] { return session.PressOpen(); }));
  ASSERT_EQ(session.record().Size(), 1);
  EXPECT_EQ(session.record().Lines()[0].substr(0, 4), "001:");
  EXPECT_TRUE(session.record().Start().blackFirst);

  session.Press(3, 7);
  session.Press(3, 6);
  ASSERT_TRUE(RunUntil([&] { return session.PressOpen(); }));
  session.ChooseHandicap(Handicap::kNone);  // the same: nothing happens
  EXPECT_EQ(session.record().Size(), 3);
  out.answers = {false};
  session.Restart();
  EXPECT_EQ(out.log.back(), std::string("ask ") + texts::kDiscardPosition);
  EXPECT_EQ(session.record().Size(), 3);
  session.Restart();  // OK this time
  EXPECT_EQ(session.record().Size(), 0);
  EXPECT_EQ(session.state().plyCount, -1);
}

// A game written to a file and read back is played on from its end; one that ends on the
// computer's turn has the computer take it.
TEST_F(SessionTest, AGameReadFromAFileIsPlayedOn) {
  session.Press(3, 7);
  session.Press(3, 6);
  const QString path = folder.filePath(QStringLiteral("one-move.pgn"));
  QString error;
  ASSERT_TRUE(session.WriteGame(path, &error)) << error.toStdString();
  session.Stop();
  session.NewGame();

  GameFileRead read = ReadGameFile(path);
  ASSERT_TRUE(read.record) << read.error.toStdString();
  session.Adopt(std::move(*read.record));
  EXPECT_EQ(session.record().Size(), 1);
  EXPECT_EQ(session.state().board[3][6], kRedSoldier);
  EXPECT_TRUE(session.Timer2->isActive());
  ASSERT_TRUE(RunUntil([&] { return session.PressOpen(); }));
  EXPECT_EQ(session.record().Size(), 2);
  ExpectShownAsState("played on");

  const GameFileRead missing = ReadGameFile(folder.filePath(QStringLiteral("none.pgn")));
  EXPECT_FALSE(missing.record);
  EXPECT_EQ(missing.error.toStdString(), texts::kCannotOpenFile);
}

// 棋書と同じ writes again the lines of every point, the one shown and those take-back and redo
// bring back, and the moves after it follow it, as does a game read from a file. Back on the
// screen's files, every line and row is what a game never switched writes.
TEST_F(SessionTest, TheNotationRewritesEveryPointAndChangesBackExactly) {
  session.ChooseTwoPlayers();
  const std::vector<Move> moves = {
      {8, 8, 5, 8}, {2, 1, 3, 3}, {8, 10, 7, 8}, {8, 1, 7, 3}, {7, 7, 7, 6}};
  for (const Move& m : moves) MakeMove(m);
  ASSERT_TRUE(session.Undo());
  ASSERT_TRUE(session.Undo());
  ASSERT_EQ(session.record().Cursor(), 3);

  session.ChooseNotation(RecordNotation::kBook);
  EXPECT_EQ(session.record().Lines(),
            (std::vector<std::string>{"001:炮二平五", "002:馬２進３", "003:馬二進三",
                                      "004:馬８進７", "005:兵三進一"}));
  EXPECT_EQ(out.Row(1), "001:炮二平五    ");
  EXPECT_EQ(out.Row(4), "");
  ExpectShownAsState("switched");
  ASSERT_TRUE(session.Redo());
  EXPECT_EQ(out.Row(3), "003:馬二進三    ");
  EXPECT_EQ(out.Row(4), "004:馬８進７    ");
  ExpectShownAsState("redone");
  ASSERT_TRUE(session.GoTo(0));
  ASSERT_TRUE(session.GoTo(5));
  EXPECT_EQ(out.Row(5), "005:兵三進一    ");
  ExpectShownAsState("stepped");
  MakeMove({2, 3, 2, 7});
  EXPECT_EQ(out.Row(6), "006:炮２進４    ");

  const QString path = folder.filePath(QStringLiteral("book.pgn"));
  QString error;
  ASSERT_TRUE(session.WriteGame(path, &error)) << error.toStdString();
  GameFileRead read = ReadGameFile(path);
  ASSERT_TRUE(read.record) << read.error.toStdString();
  session.Adopt(std::move(*read.record));
  EXPECT_EQ(session.record().Lines().front(), "001:炮二平五");
  EXPECT_EQ(out.Row(1), "001:炮二平五    ");

  session.ChooseNotation(RecordNotation::kScreen);
  std::vector<Move> played = moves;
  played.push_back({2, 3, 2, 7});
  std::optional<ReplayError> replayError;
  const GameRecord plain =
      GameRecord::Replay(session.record().Start(), played, SessionStatusTexts(), &replayError);
  ASSERT_FALSE(replayError);
  EXPECT_EQ(session.record().Lines(), plain.Lines());
  for (int k = 0; k <= plain.Size(); ++k)
    EXPECT_EQ(session.record().RowsAt(k), plain.RowsAt(k)) << k;
  EXPECT_EQ(out.Row(1), "001:炮八平五    ");
  ExpectShownAsState("switched back");
}

// A position set up by presses and drags, refused while it breaks a rule, then played against
// the computer, which opens as black; the record begins at the position.
TEST_F(SessionTest, APositionSetUpIsCheckedAndPlayedFrom) {
  session.Press(3, 7);
  session.Press(3, 6);
  ASSERT_TRUE(RunUntil([&] { return session.PressOpen(); }));
  const GamePoint game = session.point();

  ASSERT_TRUE(session.BeginSetup());
  EXPECT_FALSE(session.PressOpen());
  EXPECT_FALSE(session.RecordCommandsOpen());
  EXPECT_FALSE(session.ModeOpen());  // the set-up has its own
  EXPECT_EQ(FormatBoard(out.shown), FormatBoard(game.state.board));
  session.ClearSetup();
  session.ChooseSetupTool(kRedGeneral);
  session.SetupPress(6, 10);
  session.ChooseSetupTool(kBlackGeneral);
  session.SetupPress(4, 1);
  session.ChooseSetupTool(kRedChariot);
  session.SetupPress(1, 1);
  session.SetupPress(2, 2);
  session.SetupPress(2, 2);  // the same piece again takes it away
  session.ChooseSetupTool(kBlackSoldier);
  session.SetupPress(9, 9);
  session.ChooseSetupTool(kSetupEraser);
  session.SetupPress(9, 9);
  session.SetupMove(1, 1, 1, 2);  // dragged
  const Grid expected = ParseBoard(
      "...k.....\n"
      "R........\n"
      ".........\n"
      ".........\n"
      ".........\n"
      ".........\n"
      ".........\n"
      ".........\n"
      ".........\n"
      ".....K...\n");
  EXPECT_EQ(FormatBoard(session.setup()->board), FormatBoard(expected));
  EXPECT_EQ(FormatBoard(out.shown), FormatBoard(expected));
  // The game behind the set-up is untouched.
  EXPECT_EQ(testing::Kept(session.point()), testing::Kept(game));

  // Black to move with red's chariot on the general's rank is fine; with red to move, black's
  // general could be taken.
  session.SetSetupSide(false);
  session.SetupMove(1, 2, 1, 1);
  EXPECT_FALSE(session.StartFromSetup());
  EXPECT_EQ(out.log.back().substr(0, 5), "tell ");
  EXPECT_TRUE(session.InSetup());
  session.SetSetupSide(true);
  EXPECT_EQ(out.status, texts::kSetupBlackToMove);
  ASSERT_TRUE(session.StartFromSetup());
  EXPECT_FALSE(session.InSetup());
  EXPECT_FALSE(session.ModeOpen());
  EXPECT_TRUE(SamePosition(session.record().Start().board, session.state().board));
  EXPECT_TRUE(session.record().Start().blackFirst);
  ASSERT_TRUE(RunUntil([&] { return session.PressOpen(); }));
  ASSERT_EQ(session.record().Size(), 1);
  EXPECT_EQ(session.record().Lines()[0].substr(0, 4), "001:");
  EXPECT_TRUE(IsBlack(session.record().Moves()[0].moving));
  EXPECT_EQ(FormatBoard(Replayed()), FormatBoard(session.state().board));
  ExpectShownAsState("after the computer's opening");

  // A game from a position keeps its mode; the next new game is the usual one.
  session.ChooseTwoPlayers();
  EXPECT_FALSE(session.conditions().twoPlayers);
  session.Restart();
  EXPECT_TRUE(session.ModeOpen());
  EXPECT_EQ(FormatBoard(session.state().board), std::string(kStartBoard));
}

// Cancelling shows the game as it was, in its own mode whatever the set-up chose.
TEST_F(SessionTest, CancellingASetUpShowsTheGameAsItWas) {
  session.Press(2, 8);
  session.Press(5, 8);
  ASSERT_TRUE(RunUntil([&] { return session.PressOpen(); }));
  const GamePoint before = testing::Kept(session.point());
  ASSERT_TRUE(session.BeginSetup());
  EXPECT_FALSE(session.BeginSetup());
  session.ClearSetup();
  session.SetSetupMode(true);
  session.ChooseTwoPlayers();  // a stale menu's choice changes nothing
  EXPECT_TRUE(session.setup()->twoPlayers);
  EXPECT_FALSE(session.conditions().twoPlayers);  // the game behind keeps its mode
  session.CancelSetup();
  EXPECT_FALSE(session.conditions().twoPlayers);
  EXPECT_FALSE(session.InSetup());
  EXPECT_EQ(testing::Kept(session.point()), before);
  ExpectShownAsState("cancelled");
  EXPECT_TRUE(session.PressOpen());
}

// The position shown as FEN, with its counters, read back into a set-up and started from as
// two players with black to move; the game written and read back is the same game.
TEST_F(SessionTest, APositionCopiedPastedPlayedSavedAndOpenedComesBackTheSame) {
  session.SetConditions({.twoPlayers = true});
  session.NewGame();
  session.Press(8, 8);  // 炮二平五
  session.Press(5, 8);
  session.Press(2, 3);  // black's cannon takes the horse over red's cannon
  session.Press(2, 10);
  session.Press(1, 10);  // red's chariot
  session.Press(1, 9);
  EXPECT_EQ(session.PositionFen(),
            "rnbakabnr/9/7c1/p1p1p1p1p/9/9/P1P1P1P1P/1C2C4/R8/1cBAKABNR b - - 1 2");

  const std::optional<FenPosition> pasted =
      FindFen("見てください: " + session.PositionFen() + " （序盤）");
  ASSERT_TRUE(pasted);
  ASSERT_TRUE(session.BeginSetup(pasted->board, pasted->blackToMove));
  EXPECT_EQ(session.PositionFen(),
            "rnbakabnr/9/7c1/p1p1p1p1p/9/9/P1P1P1P1P/1C2C4/R8/1cBAKABNR b - - 0 1");
  ASSERT_TRUE(session.StartFromSetup());
  EXPECT_EQ(session.state().turnSide, 1);
  EXPECT_EQ(out.status, texts::kBlackToMove);
  session.Press(2, 10);  // black's cannon steps back
  session.Press(2, 9);
  session.Press(5, 7);
  session.Press(5, 6);
  ASSERT_EQ(session.record().Size(), 2);
  EXPECT_EQ(session.record().Lines()[0].substr(0, 4), "001:");

  const QString path = folder.filePath(QStringLiteral("from-position.pgn"));
  QString error;
  ASSERT_TRUE(session.WriteGame(path, &error)) << error.toStdString();
  GameFileRead read = ReadGameFile(path);
  ASSERT_TRUE(read.record) << read.error.toStdString();
  EXPECT_EQ(FormatBoard(read.record->Start().board), FormatBoard(pasted->board));
  EXPECT_EQ(read.record->Start().blackFirst, true);
  EXPECT_EQ(read.record->Start().mode, GameMode::kTwoPlayers);
  EXPECT_EQ(read.record->Lines(), session.record().Lines());
  EXPECT_EQ(read.record->PositionAt(2), session.record().PositionAt(2));
}

// Red's chariot on the file of black's general, nothing between them.
constexpr char kChariotInFront[] =
    "...k.....\n"
    ".........\n"
    ".........\n"
    ".........\n"
    "...R.....\n"
    ".........\n"
    "P........\n"
    ".........\n"
    ".........\n"
    "....K....\n";

// Black's chariot beside the point in front of red's general.
constexpr char kChariotBeside[] =
    "...k.....\n"
    ".........\n"
    ".........\n"
    ".........\n"
    ".........\n"
    ".........\n"
    "P........\n"
    ".........\n"
    ".....r...\n"
    "....K....\n";

// Every end of a game, however it came, is kept before the message is shown, as one file in the
// games folder: it replays to the final position and carries the result, the message as its
// reason, and the level. The list of kept games shows it first.
TEST_F(SessionTest, EveryEndIsKeptWithItsResultAndReason) {
  struct Case {
    const char* what;
    bool twoPlayers;
    const char* board;
    Move move;  // red's, after which the game ends as `then` says
    // At once, on the computer's beats, or by 投了 (against the computer while it thinks).
    enum { kAtOnce, kComputerTurn, kResign } then;
    const char* message;
    GameResult result;
    int halfMoves;
  } const cases[] = {
      {"red takes the general", true, kChariotInFront, {4, 5, 4, 1}, Case::kAtOnce,
       texts::kRedWins, GameResult::kRedWins, 1},
      {"red leaves the generals facing", true,
       "....k....\n.........\n.........\n.........\n.........\n"
       ".........\n.........\n.........\n....C....\n....K....\n",
       {5, 9, 1, 9}, Case::kAtOnce, texts::kFacingBlackWins, GameResult::kBlackWins, 1},
      {"black resigns in two-player play", true, kChariotBeside, {1, 7, 1, 6}, Case::kResign,
       texts::kBlackResigns, GameResult::kRedWins, 1},
      {"the computer takes the general", false, kChariotBeside, {5, 10, 5, 9},
       Case::kComputerTurn, texts::kBlackWins, GameResult::kBlackWins, 2},
      {"the player resigns while the computer thinks", false, kChariotBeside, {1, 7, 1, 6},
       Case::kResign, texts::kRedResigns, GameResult::kBlackWins, 1},
      {"the computer resigns", false,
       "...k.....\n.........\n.........\n.........\n.........\n"
       ".........\nP........\n.........\n.........\n....K....\n",
       {1, 7, 1, 6}, Case::kComputerTurn, texts::kBlackResigns, GameResult::kRedWins, 1},
  };
  int kept = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewGameFrom(c.twoPlayers, c.board);
    if (c.then == Case::kComputerTurn && c.result == GameResult::kRedWins) {
      // The general's one step that does not face red's repeats a position the computer made.
      Grid repeated = session.state().board;
      repeated[1][7] = kEmpty;
      repeated[1][6] = kRedSoldier;
      repeated[4][1] = kEmpty;
      repeated[4][2] = kBlackGeneral;
      session.state().history1 = repeated;
    }
    Grid final{};
    int filesAtMessage = -1;
    out.onMessage = [&] {
      if (out.log.back().starts_with("ask ")) return;
      final = out.shown;
      filesAtMessage = static_cast<int>(ListKeptGames(session.GamesFolder()).size());
    };
    MakeMove(c.move);
    const bool thinks = !c.twoPlayers && c.then == Case::kResign;
    session.SetLevel(thinks ? Level::kBeginner : Level::kNovice);
    if (c.then == Case::kComputerTurn) {
      ASSERT_TRUE(session.Timer2->isActive());
      session.Timer2Timer();
      if (session.Timer1->isActive()) {
        session.Timer1Timer();
        session.Timer1Timer();
      }
    } else if (c.then == Case::kResign) {
      if (thinks) {
        session.Timer2Timer();
        EXPECT_TRUE(session.Thinking());
      }
      ASSERT_TRUE(session.ResignOpen());
      out.answers = {false};
      session.Resign();
      EXPECT_EQ(out.log.back(), std::string("ask ") + texts::kResignQuestion);
      EXPECT_EQ(session.record().Size(), 1);
      session.Resign();  // OK this time
      EXPECT_FALSE(out.busy);
    }
    out.onMessage = nullptr;
    EXPECT_NE(std::find(out.log.begin(), out.log.end(), std::string("tell ") + c.message),
              out.log.end());
    ++kept;
    EXPECT_EQ(filesAtMessage, kept) << "kept before the message";
    EXPECT_EQ(session.record().Size(), 0) << "a new game follows";
    EXPECT_FALSE(session.TimerRunning());
    EXPECT_FALSE(session.ResignOpen());

    const std::vector<KeptGame> games = ListKeptGames(session.GamesFolder());
    ASSERT_EQ(static_cast<int>(games.size()), kept);
    const KeptGame& game = games.front();
    EXPECT_TRUE(game.readable);
    EXPECT_EQ(game.reason.toStdString(), c.message);
    EXPECT_EQ(game.twoPlayers, c.twoPlayers);
    EXPECT_EQ(game.level.toStdString(), c.twoPlayers ? "" : thinks ? "初級" : "入門");
    EXPECT_EQ(game.halfMoves, c.halfMoves);
    EXPECT_TRUE(QFileInfo(game.path).fileName().startsWith(
        game.when.toString(QStringLiteral("yyyyMMdd-HHmmss"))));

    QString error;
    const PgnReadResult read = ReadPgnFile(game.path, &error);
    ASSERT_TRUE(read.record) << error.toStdString();
    EXPECT_EQ(FormatBoard(read.record->PositionAt(read.record->Size()).board), FormatBoard(final));
    EXPECT_EQ(read.record->Result(), c.result);
    EXPECT_EQ(read.tags.at("Result"), c.result == GameResult::kRedWins ? "1-0" : "0-1");
    EXPECT_EQ(read.tags.at("Termination"), c.message);
    EXPECT_EQ(read.tags.at("White"), c.twoPlayers ? "赤" : "あなた");
    EXPECT_EQ(read.tags.at("Black"), c.twoPlayers ? "黒" : "コンピュータ");
  }

  // A file in the folder that is not a game is listed as such, with what is wrong with it.
  QFile bad(QDir(session.GamesFolder()).filePath(QStringLiteral("bad.pgn")));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("\x89PNG\r\n");
  bad.close();
  const std::vector<KeptGame> games = ListKeptGames(session.GamesFolder());
  ASSERT_EQ(static_cast<int>(games.size()), kept + 1);
  const auto listed = std::find_if(games.begin(), games.end(), [](const KeptGame& g) {
    return g.path.endsWith(QStringLiteral("bad.pgn"));
  });
  ASSERT_NE(listed, games.end());
  EXPECT_FALSE(listed->readable);
  EXPECT_EQ(listed->result.toStdString(), texts::kUnreadable);
  EXPECT_FALSE(listed->reason.isEmpty());
  EXPECT_TRUE(ListKeptGames(folder.filePath(QStringLiteral("none"))).empty());
}

// Names given for two players go into the games written; empty ones give 赤 and 黒 again.
TEST_F(SessionTest, TwoPlayersGoByTheNamesGiven) {
  session.ChooseTwoPlayers();
  MakeMove({3, 7, 3, 6});
  const QString path = folder.filePath(QStringLiteral("named.pgn"));
  auto names = [&] {
    QString error;
    EXPECT_TRUE(session.WriteGame(path, &error)) << error.toStdString();
    const PgnReadResult read = ReadPgnFile(path, &error);
    return read.tags.at("White") + "/" + read.tags.at("Black");
  };
  EXPECT_EQ(names(), "赤/黒");
  session.SetPlayerNames(QStringLiteral("太郎"), QStringLiteral("花子"));
  EXPECT_EQ(names(), "太郎/花子");
  session.SetPlayerNames(QString(), QString());
  EXPECT_EQ(names(), "赤/黒");
}

// Lost on purpose: red's general steps beside black's chariot and the computer takes it.
// Take-back in the new game brings the game back before the losing move, in its own
// conditions, and play goes on from there.
TEST_F(SessionTest, TakeBackAfterTheEndBringsTheFinishedGameBack) {
  NewGameFrom(false, kChariotBeside);
  const Grid before = session.state().board;
  EXPECT_FALSE(session.UndoOpen());
  MakeMove({5, 10, 5, 9});
  ASSERT_TRUE(RunUntil([&] { return !session.TimerRunning(); }));
  EXPECT_NE(std::find(out.log.begin(), out.log.end(), std::string("tell ") + texts::kBlackWins),
            out.log.end());
  EXPECT_EQ(FormatBoard(session.state().board), kStartBoard);

  // The new game waits for the restart command against the computer with 後手: still open.
  session.ChooseComputerFirst();
  ASSERT_EQ(session.state().plyCount, -1);
  EXPECT_FALSE(session.RecordCommandsOpen());
  ASSERT_TRUE(session.UndoOpen());
  ASSERT_TRUE(session.Undo());
  EXPECT_EQ(FormatBoard(session.state().board), FormatBoard(before));
  EXPECT_EQ(session.conditions(), MatchConditions{});
  EXPECT_EQ(session.record().Result(), GameResult::kOngoing);
  EXPECT_EQ(session.record().Cursor(), 0);
  EXPECT_TRUE(session.PressOpen());
  EXPECT_FALSE(session.UndoOpen());
  ExpectShownAsState("brought back");
  {
    QFile autosaved(session.AutosavePath());
    ASSERT_TRUE(autosaved.open(QIODevice::ReadOnly));
    const PgnReadResult read = ReadPgn(autosaved.readAll().toStdString());
    ASSERT_TRUE(read.record);
    EXPECT_EQ(read.record->Result(), GameResult::kOngoing);
    EXPECT_EQ(FormatBoard(read.record->Start().board), FormatBoard(before));
  }
  EXPECT_EQ(ListKeptGames(session.GamesFolder()).size(), 1u);

  // Play goes on: the soldier steps and the computer answers.
  MakeMove({1, 7, 1, 6});
  ASSERT_TRUE(RunUntil([&] { return session.PressOpen(); }));
  EXPECT_EQ(session.record().Size(), 2);
  EXPECT_EQ(session.state().board[1][6], kRedSoldier);
  ExpectShownAsState("played on");
}

// Two players: back to the point before the ending move, in two-player play again though the
// new game went over to the computer. The first move of a new game forgets the finished one.
TEST_F(SessionTest, TakeBackAfterATwoPlayerEndGoesBackOneHalfMove) {
  NewGameFrom(true, kChariotInFront);
  MakeMove({5, 10, 6, 10});
  MakeMove({4, 1, 4, 2});
  const GamePoint beforeEnd = testing::Kept(session.point());
  MakeMove({4, 5, 4, 2});
  ASSERT_EQ(session.record().Size(), 0);
  session.ChooseComputer();
  ASSERT_FALSE(session.conditions().twoPlayers);
  ASSERT_TRUE(session.Undo());
  EXPECT_TRUE(session.conditions().twoPlayers);
  EXPECT_EQ(testing::Kept(session.point()), beforeEnd);
  EXPECT_EQ(session.record().Cursor(), 2);
  EXPECT_EQ(out.status, texts::kRedToMove);
  ExpectShownAsState("brought back");

  MakeMove({4, 5, 4, 2});  // the same end again
  ASSERT_EQ(session.record().Size(), 0);
  EXPECT_EQ(ListKeptGames(session.GamesFolder()).size(), 2u);
  MakeMove({1, 7, 1, 6});
  ASSERT_TRUE(session.Undo());  // the new game's own move, not the finished game
  EXPECT_EQ(FormatBoard(session.state().board), kStartBoard);
  EXPECT_FALSE(session.UndoOpen());

  // Opening a file forgets it too.
  NewGameFrom(true, kChariotInFront);
  MakeMove({4, 5, 4, 1});
  ASSERT_TRUE(session.UndoOpen());
  GameFileRead read = ReadGameFile(ListKeptGames(session.GamesFolder()).back().path);
  ASSERT_TRUE(read.record) << read.error.toStdString();
  session.Adopt(std::move(*read.record));
  EXPECT_FALSE(session.HasFinishedGame());
}

}  // namespace
}  // namespace sorveta

namespace sorveta {
namespace {

// Where the game is, through a turn against the computer, a set-up, the computer's opening and
// the end; what may be done now follows it.
TEST_F(SessionTest, ThePhaseFollowsTheTurnAndTheCommandsFollowThePhase) {
  struct Open {
    TurnPhase phase;
    bool press, record, undo, setup, resign;
  };
  auto expect = [this](const Open& o, const char* where) {
    SCOPED_TRACE(where);
    EXPECT_EQ(session.Phase(), o.phase);
    EXPECT_EQ(session.PressOpen(), o.press);
    EXPECT_EQ(session.RecordCommandsOpen(), o.record);
    EXPECT_EQ(session.UndoOpen(), o.undo);
    EXPECT_EQ(session.SetupOpen(), o.setup);
    EXPECT_EQ(session.ResignOpen(), o.resign);
  };
  expect({TurnPhase::kByHand, true, true, false, true, false}, "a new game");
  MakeMove({3, 7, 3, 6});
  expect({TurnPhase::kComputerThinking, false, false, false, false, true}, "Timer2's beat");
  session.Timer2Timer();
  expect({TurnPhase::kComputerMoving, false, false, false, false, true}, "Timer1's beats");
  session.Timer1Timer();
  session.Timer1Timer();
  expect({TurnPhase::kByHand, true, true, true, true, true}, "the player's turn again");
  ASSERT_TRUE(session.BeginSetup());
  expect({TurnPhase::kSettingUp, false, false, false, false, false}, "a set-up");
  session.CancelSetup();

  std::optional<TurnPhase> whileTold;
  bool pressWhileTold = true;
  out.onMessage = [&] {
    whileTold = session.Phase();
    pressWhileTold = session.PressOpen();
  };
  session.Resign();
  EXPECT_EQ(whileTold, TurnPhase::kOver);
  EXPECT_FALSE(pressWhileTold);
  out.onMessage = nullptr;

  session.SetConditions({.computerFirst = true});
  session.NewGame();
  // The finished game can still be taken back to while the computer waits to open.
  expect({TurnPhase::kWaitingForRestart, false, false, true, true, false}, "waiting to open");
}

// A game thrown away for a new one is not the one a later run offers to resume.
TEST_F(SessionTest, ANewGameReplacesTheGameKeptForTheNextRun) {
  MakeMove({3, 7, 3, 6});
  session.Stop();
  session.NewGame();
  RecordingOutput later;
  ClockRandom laterRandom;
  GameSession next(later, laterRandom, folder.path());
  const GameFileRead read = ReadGameFile(next.PreviousGamePath());
  ASSERT_TRUE(read.record.has_value()) << read.error.toStdString();
  EXPECT_EQ(read.record->Size(), 0);
}

// A game read from a file plays by its own mode and first mover, and the next new game by the
// conditions the player chose.
TEST_F(SessionTest, AGameFromAFileLeavesTheConditionsForTheNextGame) {
  RecordStart start;
  PlaceStartPosition(start.board, Handicap::kLeftChariot);
  start.blackFirst = true;
  std::optional<ReplayError> error;
  session.Adopt(GameRecord::Replay(start, {{2, 3, 5, 3}}, SessionStatusTexts(), &error));
  ASSERT_FALSE(error.has_value());
  EXPECT_TRUE(session.gameConditions().computerFirst);
  EXPECT_EQ(session.gameConditions().handicap, Handicap::kLeftChariot);
  EXPECT_EQ(session.conditions(), MatchConditions{});
  EXPECT_TRUE(session.PressOpen());

  session.NewGame();
  EXPECT_EQ(session.state().plyCount, 0);
  EXPECT_TRUE(session.RecordCommandsOpen());
  EXPECT_EQ(session.gameConditions(), MatchConditions{});
  EXPECT_EQ(session.state().board[1][10], kRedChariot);
}

}  // namespace
}  // namespace sorveta
