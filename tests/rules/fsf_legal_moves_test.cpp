/*
 * Compares our legal moves with Fairy-Stockfish's over positions taken from steered games. The
 * positions are collected first and sent to the engine in a single run, and the answers are
 * matched by index, so one answer per position in the same order is essential. Moves are held as
 * sets of UCI texts, which makes the order of generation irrelevant. Mate and stalemate need no
 * test of their own, since both show as an empty set.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "record/fen.h"
#include "record/uci.h"
#include "rules/official_rules.h"
#include "tests/rules/rule_games.h"
#include "tests/support/scale.h"

// The moves the Asian rules allow, and so mate and stalemate, against Fairy-Stockfish's xiangqi
// (the Debian fairy-stockfish that tools/install-deps.sh installs).
namespace sorveta {
namespace {

struct Position {
  Grid board{};
  bool redToMove = true;
};

// Fairy-Stockfish's legal moves of every position, from one run: "go perft 1" lists them.
std::vector<std::set<std::string>> FsfLegalMoves(const std::vector<Position>& positions) {
  std::string path;
  // The loop does not stop at a hit, so /usr/bin wins when both programs exist.
  for (const char* p : {"/usr/games/fairy-stockfish", "/usr/bin/fairy-stockfish"})
    if (access(p, X_OK) == 0) path = p;
  if (path.empty()) {
    ADD_FAILURE() << "fairy-stockfish is not installed (tools/install-deps.sh installs it)";
    return {};
  }
  char input[] = "/tmp/sorveta_fsf_XXXXXX";
  const int fd = mkstemp(input);
  if (fd < 0) return {};
  close(fd);
  {
    std::ofstream out(input);
    out << "uci\nsetoption name UCI_Variant value xiangqi\n";
    // WriteFen's flag says that black moves, the opposite of redToMove, hence the negation.
    for (const Position& p : positions)
      out << "position fen " << WriteFen(p.board, !p.redToMove) << "\ngo perft 1\n";
    out << "isready\nquit\n";
  }
  std::vector<std::set<std::string>> lists;
  if (FILE* pipe = popen((path + " < " + input).c_str(), "r")) {
    std::set<std::string> moves;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
      const std::string line(buffer);
      // This line closes a position even when no move came before it, so a mated side yields an
      // empty set and the indexes stay aligned. At depth 1 the node count equals the number of
      // moves, which exposes a move line the parser lost. The prefix is 15 characters long.
      if (line.rfind("Nodes searched:", 0) == 0) {
        EXPECT_EQ(std::stoul(line.substr(15)), moves.size());
        lists.push_back(moves);
        moves.clear();
      } else if (const std::size_t colon = line.find(": 1");
                 colon != std::string::npos && line.find(' ') == colon + 1) {
        // A move line looks like "h2e2: 1", its first space right after the colon. Text with an
        // earlier space fails that test and is ignored.
        moves.insert(line.substr(0, colon));
      }
    }
    pclose(pipe);
  }
  std::remove(input);
  return lists;
}

// Over the positions of games steered to captures and checks, down to bare boards, mates and
// stalemates: our legal moves are Fairy-Stockfish's, so a side has none exactly when it has none.
TEST(FsfLegalMoves, SameMovesSoSameMatesAndStalemates) {
  std::vector<Position> positions;
  const int games = testing::Scaled(120, "games");
  for (int i = 0; i < games; ++i) {
    const testing::Steer steer = i % 2 ? testing::Steer::kTake : testing::Steer::kCheck;
    const testing::RuleGame game =
        testing::SteeredGame(9100 + i, steer, testing::Steer::kTake, 200);
    Grid board = game.start;
    // The bound includes the position after the last move, where a mate or stalemate would stand.
    for (std::size_t k = 0; k <= game.moves.size(); ++k) {
      if (k > 0) PlayMove(board, game.moves[k - 1]);
      positions.push_back({board, (k % 2 == 0) != game.blackFirst});
    }
  }
  const std::vector<std::set<std::string>> theirs = FsfLegalMoves(positions);
  ASSERT_EQ(theirs.size(), positions.size()) << "Fairy-Stockfish did not answer every position";
  int without = 0, mismatches = 0;
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const Position& p = positions[i];
    std::set<std::string> ours;
    for (const Move& m : RuleLegalMoves(p.board, p.redToMove)) ours.insert(UciMoveText(m, 1));
    // The yes-or-no routine is held to the full list, so the two cannot drift apart unnoticed.
    EXPECT_EQ(HasRuleLegalMove(p.board, p.redToMove), !ours.empty());
    without += ours.empty();
    if (ours != theirs[i] && ++mismatches <= 5)
      ADD_FAILURE() << WriteFen(p.board, !p.redToMove) << ": ours " << ours.size()
                    << " moves, Fairy-Stockfish " << theirs[i].size();
  }
  EXPECT_EQ(mismatches, 0) << "of " << positions.size() << " positions";
  if (testing::TestScale() >= 1) {
    // Agreement on mates means little if few occur, so a full-size run must contain more than ten
    // positions without a move.
    EXPECT_GT(without, 10) << "few positions without a move: the steering no longer reaches mates";
  }
}

}  // namespace
}  // namespace sorveta
