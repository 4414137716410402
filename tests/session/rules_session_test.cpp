// The game under each rule choice, and the player on black's side against the computer.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <algorithm>
#include <string>
#include <vector>

#include "record/pgn.h"
#include "rules/official_rules.h"
#include "session/game_files.h"
#include "session/game_history.h"
#include "session/texts.h"
#include "tests/session/session_fixture.h"

namespace sorveta {
namespace {

// Red to move mates with the chariot from file 9: rank 2 is the other chariot's.
constexpr char kChariotMate[] =
    "....k....\n"
    "R........\n"
    "........R\n"
    ".........\n"
    ".........\n"
    ".........\n"
    ".........\n"
    ".........\n"
    ".........\n"
    "...K.....\n";
// Black's general has no move once red has moved: the soldier holds two points, the red
// general's file the third; nothing gives check.
constexpr char kStalemate[] =
    "....k....\n"
    "...P.....\n"
    ".........\n"
    ".........\n"
    ".........\n"
    ".........\n"
    ".........\n"
    ".........\n"
    "R........\n"
    ".....K...\n";
// Red's chariot checks on file 4, then 5, as black's general steps between them.
constexpr char kPerpetualCheck[] =
    "...k.....\n"
    ".........\n"
    ".........\n"
    ".........\n"
    "....R....\n"
    ".........\n"
    ".........\n"
    ".........\n"
    ".........\n"
    ".....K...\n";
const std::vector<Move> kCheckCycle = {{5, 5, 4, 5}, {4, 1, 5, 1}, {4, 5, 5, 5}, {5, 1, 4, 1}};
// Both sides shuffle, attacking nothing.
constexpr char kIdle[] =
    "...k.....\n"
    ".........\n"
    ".........\n"
    ".........\n"
    "R........\n"
    ".........\n"
    ".........\n"
    ".........\n"
    ".........\n"
    ".....K...\n";
const std::vector<Move> kIdleCycle = {{1, 5, 2, 5}, {4, 1, 4, 2}, {2, 5, 1, 5}, {4, 2, 4, 1}};
// Red's general takes black's last soldier, which checks it: generals alone.
constexpr char kLastSoldier[] =
    "...k.....\n"
    ".........\n"
    ".........\n"
    ".........\n"
    ".........\n"
    ".........\n"
    ".........\n"
    "....p....\n"
    "....K....\n"
    ".........\n";
// Red's general may not step onto the chariot's file.
constexpr char kGuardedFile[] =
    "...k.....\n"
    ".........\n"
    ".....r...\n"
    ".........\n"
    ".........\n"
    ".........\n"
    ".........\n"
    ".........\n"
    ".........\n"
    "....K....\n";

class RulesSessionTest : public SessionTest {
 protected:
  // A new game by these rules in the given mode from a position of its own, red to move.
  void NewGameFrom(bool twoPlayers, RuleSet rules, const char* board) {
    session.SetConditions({.twoPlayers = twoPlayers, .rules = rules});
    session.NewGame();
    session.state().board = ParseBoard(board);
    for (int f = 1; f <= kFiles; ++f)
      for (int r = 1; r <= kRanks; ++r) out.ShowCell(f, r, session.state().board[f][r]);
  }
  bool Told(const std::string& text) const {
    return std::find(out.log.begin(), out.log.end(), "tell " + text) != out.log.end();
  }
  // The computer's turn played out on its beats.
  void ComputerMoves() {
    ASSERT_TRUE(RunUntil([&] { return session.Phase() != TurnPhase::kComputerThinking; }));
    ASSERT_TRUE(RunUntil([&] { return session.Phase() != TurnPhase::kComputerMoving; }));
  }
  // The kept game of the end just told, newest first.
  KeptGame LastKept() const {
    const std::vector<KeptGame> games = ListKeptGames(session.GamesFolder());
    EXPECT_FALSE(games.empty());
    return games.empty() ? KeptGame{} : games.front();
  }
};

// Each end the Asian rules add, played by two players: the message, the result kept with its
// reason; under the game's own rules the same moves leave the game going on.
TEST_F(RulesSessionTest, EachEndOfTheRulesEndsTheGameOnlyUnderThem) {
  struct Case {
    const char* what;
    const char* board;
    std::vector<Move> moves;
    const char* message;
    GameResult result;
    const char* token;
  };
  std::vector<Move> perpetual = kCheckCycle;
  perpetual.insert(perpetual.end(), kCheckCycle.begin(), kCheckCycle.end());
  std::vector<Move> idle = kIdleCycle;
  idle.insert(idle.end(), kIdleCycle.begin(), kIdleCycle.end());
  const Case cases[] = {
      {"checkmate", kChariotMate, {{9, 3, 9, 1}}, texts::kMateRedWins, GameResult::kRedWins,
       "1-0"},
      {"no move left", kStalemate, {{1, 9, 1, 8}}, texts::kNoMoveRedWins, GameResult::kRedWins,
       "1-0"},
      {"perpetual check", kPerpetualCheck, perpetual, texts::kPerpetualCheckRedLoses,
       GameResult::kBlackWins, "0-1"},
      {"repetition", kIdle, idle, texts::kRepetitionDraw, GameResult::kDraw, "1/2-1/2"},
      {"bare generals", kLastSoldier, {{5, 9, 5, 8}}, texts::kBareMaterialDraw,
       GameResult::kDraw, "1/2-1/2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewGameFrom(true, RuleSet::kTakeTheGeneral, c.board);
    for (const Move& m : c.moves) MakeMove(m);
    EXPECT_EQ(session.record().Size(), static_cast<int>(c.moves.size())) << "plays on";
    EXPECT_FALSE(Told(c.message));

    NewGameFrom(true, RuleSet::kAsian, c.board);
    for (std::size_t i = 0; i + 1 < c.moves.size(); ++i) MakeMove(c.moves[i]);
    EXPECT_EQ(session.record().Size(), static_cast<int>(c.moves.size()) - 1);
    MakeMove(c.moves.back());
    EXPECT_TRUE(Told(c.message));
    EXPECT_EQ(session.record().Size(), 0) << "a new game follows";
    const KeptGame kept = LastKept();
    EXPECT_EQ(kept.reason.toStdString(), c.message);
    EXPECT_EQ(kept.halfMoves, static_cast<int>(c.moves.size()));
    QString error;
    const PgnReadResult read = ReadPgnFile(kept.path, &error);
    ASSERT_TRUE(read.record) << error.toStdString();
    EXPECT_EQ(read.record->Result(), c.result);
    EXPECT_EQ(read.tags.at("Result"), c.token);
  }
}

// Before the third time, the status row says what a repetition is coming to; the point keeps
// its own status for take-back and the file.
TEST_F(RulesSessionTest, TheStatusWarnsOfARepetitionAndOfAPerpetual) {
  NewGameFrom(true, RuleSet::kAsian, kIdle);
  for (const Move& m : kIdleCycle) MakeMove(m);
  EXPECT_EQ(out.status, texts::kSecondOccurrence);
  EXPECT_EQ(session.point().statusText, texts::kRedToMove);
  MakeMove(kIdleCycle[0]);
  EXPECT_EQ(out.status, texts::kSecondOccurrence) << "the next point stands a second time too";

  NewGameFrom(true, RuleSet::kAsian, kPerpetualCheck);
  for (const Move& m : kCheckCycle) MakeMove(m);
  EXPECT_EQ(out.status, texts::kPerpetualCheckWarning);
  ASSERT_TRUE(session.Undo());
  EXPECT_EQ(out.status, session.point().statusText) << "a step shows the point's own status";

  NewGameFrom(true, RuleSet::kTakeTheGeneral, kPerpetualCheck);
  for (const Move& m : kCheckCycle) MakeMove(m);
  EXPECT_EQ(out.status, texts::kRedToMove);
}

// A move into check is refused with a word in the status row under the rules, and played under
// the game's own; the dots ask the same question.
TEST_F(RulesSessionTest, AMoveIntoCheckIsRefusedOnlyUnderTheRules) {
  const Move into{5, 10, 6, 10};
  NewGameFrom(true, RuleSet::kAsian, kGuardedFile);
  EXPECT_FALSE(session.MoveAllowed(into));
  EXPECT_TRUE(session.MoveAllowed({5, 10, 5, 9}));
  MakeMove(into);
  EXPECT_EQ(out.status, texts::kMoveRefused);
  EXPECT_EQ(session.record().Size(), 0);
  EXPECT_EQ(session.state().selFile, 5) << "the piece stays chosen";
  session.Press(5, 9);
  EXPECT_EQ(session.record().Size(), 1);

  NewGameFrom(true, RuleSet::kTakeTheGeneral, kGuardedFile);
  EXPECT_TRUE(session.MoveAllowed(into));
  MakeMove(into);
  EXPECT_EQ(session.record().Size(), 1);
}

// The rules of the game in progress change only before its first move.
TEST_F(RulesSessionTest, TheRulesChosenHoldFromTheNextGameOnceAMoveIsMade) {
  session.ChooseRules(RuleSet::kAsian);
  EXPECT_EQ(session.gameConditions().rules, RuleSet::kAsian);
  session.ChooseTwoPlayers();
  MakeMove({2, 8, 5, 8});
  session.ChooseRules(RuleSet::kTakeTheGeneral);
  EXPECT_EQ(session.conditions().rules, RuleSet::kTakeTheGeneral);
  EXPECT_EQ(session.gameConditions().rules, RuleSet::kAsian);
  session.NewGame();
  EXPECT_EQ(session.gameConditions().rules, RuleSet::kTakeTheGeneral);
}

// A draw offered: the other player is asked; the computer takes it when it stands worse and
// says no when it stands better. Only under the rules, after a move, on a turn by hand.
TEST_F(RulesSessionTest, ADrawOfferIsAnsweredAsTheOtherSideJudgesIt) {
  NewGameFrom(true, RuleSet::kTakeTheGeneral, kIdle);
  MakeMove(kIdleCycle[0]);
  EXPECT_FALSE(session.OfferDrawOpen());

  NewGameFrom(true, RuleSet::kAsian, kIdle);
  EXPECT_FALSE(session.OfferDrawOpen()) << "before the first move";
  MakeMove(kIdleCycle[0]);
  ASSERT_TRUE(session.OfferDrawOpen());
  out.answers = {false};
  session.OfferDraw();
  EXPECT_EQ(out.log.back(), std::string("ask ") + texts::kDrawQuestion);
  EXPECT_EQ(session.record().Size(), 1);
  session.OfferDraw();
  EXPECT_TRUE(Told(texts::kAgreedDraw));
  EXPECT_EQ(LastKept().reason.toStdString(), texts::kAgreedDraw);
  EXPECT_EQ(LastKept().result.toStdString(), texts::kDrawn);

  struct Case {
    const char* what;
    const char* board;
    Move move;
    bool accepted;
  } const cases[] = {
      {"two chariots against a bare general",
       "...k.....\n.........\n.........\n.........\n.........\n"
       "R........\n........R\n.........\n.........\n....K....\n",
       {1, 6, 1, 5}, true},
      {"a bare general against two chariots",
       "r..k....r\n.........\n.........\n.........\n.........\n"
       ".........\n.........\n.........\n.........\n...AK....\n",
       {4, 10, 5, 9}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewGameFrom(false, RuleSet::kAsian, c.board);
    out.log.clear();
    MakeMove(c.move);
    ComputerMoves();
    ASSERT_TRUE(session.OfferDrawOpen());
    session.OfferDraw();
    EXPECT_FALSE(session.PressOpen()) << "the board waits for the answer";
    ASSERT_TRUE(RunUntil([&] { return Told(texts::kAgreedDraw) || Told(texts::kDrawDeclined); }));
    EXPECT_EQ(Told(texts::kAgreedDraw), c.accepted);
    EXPECT_EQ(session.record().Size(), c.accepted ? 0 : 2);
    EXPECT_FALSE(out.busy);
    if (!c.accepted) {
      EXPECT_TRUE(session.PressOpen());
    }
  }
}

// With 黒を持つ the computer plays red: it opens at 対局再開 when it moves first, answers the
// player's black moves, and the game's file says who had which side.
TEST_F(RulesSessionTest, ThePlayerTakesBlackAndTheComputerPlaysRed) {
  session.SetConditions({.computerFirst = true, .playerBlack = true});
  session.NewGame();
  EXPECT_EQ(out.status, texts::kWaitForRestart);
  session.Restart();
  ComputerMoves();
  ASSERT_EQ(session.record().Size(), 1);
  EXPECT_TRUE(IsRed(session.record().Moves()[0].moving));
  EXPECT_TRUE(session.record().Moves()[0].byComputer);
  EXPECT_TRUE(session.PressOpen());
  EXPECT_TRUE(session.BlackToMove());
  EXPECT_EQ(session.point().statusText.rfind(texts::kYourTurnAfterComputer, 0), 0u);

  // A red piece does not answer the press; a black one does, and its move is played.
  session.Press(1, 7);
  EXPECT_EQ(session.state().selFile, 0);
  MakeMove({1, 4, 1, 5});
  ASSERT_GE(session.record().Size(), 2);
  EXPECT_TRUE(IsBlack(session.record().Moves()[1].moving));
  EXPECT_FALSE(session.record().Moves()[1].byComputer);
  ComputerMoves();
  EXPECT_EQ(session.record().Size(), 3);
  EXPECT_TRUE(session.record().IsPlayerPoint(3));
  EXPECT_FALSE(session.record().IsPlayerPoint(2));

  // Take-back goes to the player's turn; the file names the computer as red.
  ASSERT_TRUE(session.Undo());
  EXPECT_EQ(session.record().Cursor(), 1);
  const QString path = folder.filePath(QStringLiteral("black.pgn"));
  ASSERT_TRUE(session.WriteGame(path, nullptr));
  QString error;
  const PgnReadResult read = ReadPgnFile(path, &error);
  ASSERT_TRUE(read.record) << error.toStdString();
  EXPECT_EQ(read.tags.at("Mode"), kPgnComputerRedMode);
  EXPECT_EQ(read.tags.at("Red"), texts::kComputerName);
  EXPECT_EQ(read.tags.at("Black"), texts::kPlayerName);
  EXPECT_TRUE(read.record->Start().playerBlack);

  // Read back into a game with the player on red's side by choice: the file's sides hold, and
  // the rules are those chosen now.
  session.SetConditions({});
  session.NewGame();
  session.ChooseRules(RuleSet::kAsian);
  session.ChooseTwoPlayers();
  MakeMove({2, 8, 5, 8});
  ASSERT_EQ(session.gameConditions().rules, RuleSet::kAsian);
  session.ChooseRules(RuleSet::kTakeTheGeneral);
  GameRecord record = *read.record;
  session.Adopt(std::move(record));
  EXPECT_EQ(session.gameConditions().rules, RuleSet::kTakeTheGeneral);
  EXPECT_TRUE(session.gameConditions().playerBlack);
  EXPECT_TRUE(session.gameConditions().computerFirst);
  EXPECT_TRUE(session.PressOpen());
  EXPECT_EQ(session.state().turnSide, 1);

  // The player resigns as black.
  MakeMove({3, 4, 3, 5});
  ComputerMoves();
  session.Resign();
  EXPECT_TRUE(Told(texts::kBlackResigns));
}

// 黒を持つ with the player first: black opens, and the computer replies with red.
TEST_F(RulesSessionTest, ThePlayerOnBlacksSideMayOpen) {
  session.Press(2, 8);
  ASSERT_EQ(session.state().selFile, 2);
  out.log.clear();
  session.ChoosePlayerBlack(true);
  EXPECT_EQ(session.state().selFile, 0) << "red's piece is put down";
  EXPECT_EQ(out.log.front(), "cell 2,8=" + std::to_string(kRedCannon));
  EXPECT_TRUE(session.gameConditions().playerBlack) << "before the first move it holds at once";
  EXPECT_EQ(out.status, texts::kYourTurnNewGame);
  MakeMove({1, 4, 1, 5});
  EXPECT_EQ(session.record().Size(), 1);
  EXPECT_TRUE(session.record().Start().blackFirst);
  ComputerMoves();
  ASSERT_EQ(session.record().Size(), 2);
  EXPECT_TRUE(IsRed(session.record().Moves()[1].moving));
  session.ChoosePlayerBlack(false);
  EXPECT_TRUE(session.gameConditions().playerBlack) << "the game in progress keeps its sides";
  EXPECT_FALSE(session.conditions().playerBlack);
}

}  // namespace
}  // namespace sorveta
