/*
 * Compares the program's own verdicts on generated games with those of ffish. All games are made
 * first; FfishVerdicts then writes them to one temporary file, runs the referee script once and
 * reads its output back. Results are matched purely by place: line g belongs to game g, and word k
 * on it to the position after k half-moves, so word 0 judges the start. A verdict is a result
 * token, with a plus sign added when the side to move is in check.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "record/fen.h"
#include "record/pgn.h"
#include "record/uci.h"
#include "rules/official_rules.h"
#include "tests/rules/rule_games.h"
#include "tests/support/scale.h"

// Our judgement of a game after every half-move against ffish's xiangqi (Fairy-Stockfish with
// its chasing rule, under Node), which tools/install-deps.sh installs.
namespace sorveta {
namespace {

using testing::Steer;

// SORVETA_FFISH_DIR wins when set and not empty, then XDG_CACHE_HOME, then .cache under HOME. A
// std::string must not be built from a null pointer, so an unset HOME is replaced by an empty
// text.
std::string FfishDir() {
  if (const char* dir = std::getenv("SORVETA_FFISH_DIR"); dir && *dir) return dir;
  const char* cache = std::getenv("XDG_CACHE_HOME");
  const std::string base =
      cache && *cache ? cache
                      : std::string(std::getenv("HOME") ? std::getenv("HOME") : "") + "/.cache";
  return base + "/sorveta/ffish-0.7.10";
}

// The referee script, copied beside this test program by the build.
std::string RefereeScript() {
  // readlink writes no terminating zero, so the string is built from the returned length. An error
  // (-1) or an empty result gives an empty path.
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return {};
  std::string path(self, static_cast<std::size_t>(n));
  return path.substr(0, path.rfind('/') + 1) + "ffish_referee.js";
}

// The test below uses these texts as keys when it counts endings and names the ones it requires,
// so a changed spelling has to change there too.
const char* ReasonName(EndReason reason) {
  switch (reason) {
    case EndReason::kCheckmate:
      return "checkmate";
    case EndReason::kStalemate:
      return "stalemate";
    case EndReason::kPerpetualCheck:
      return "perpetual check";
    case EndReason::kPerpetualChase:
      return "perpetual chase";
    case EndReason::kRepetition:
      return "repetition";
    case EndReason::kMoveLimit:
      return "50 moves";
    case EndReason::kBareMaterial:
      return "bare material";
    default:
      return "other";
  }
}

// Takes the first count moves, which must not exceed the list, so a failure can show the game just
// up to the half-move in dispute.
std::string MovesText(const std::vector<Move>& moves, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += (i ? " " : "") + UciMoveText(moves[i], 1);
  return text;
}

// Every game through one Node run; a line of verdicts per game.
std::vector<std::string> FfishVerdicts(const std::vector<testing::RuleGame>& games) {
  const std::string dir = FfishDir();
  if (access((dir + "/node_modules/ffish/ffish.js").c_str(), R_OK) != 0) {
    // An absent ffish is a failure, not a skipped test. The empty list returned here also trips
    // the caller's size check.
    ADD_FAILURE() << "ffish 0.7.10 is not installed in " << dir
                  << " (tools/install-deps.sh installs it; SORVETA_FFISH_DIR names another place)";
    return {};
  }
  // mkstemp writes the chosen name over the X's, so this has to be a writable array and not a
  // pointer to a literal.
  char input[] = "/tmp/sorveta_ffish_XXXXXX";
  const int fd = mkstemp(input);
  if (fd < 0) {
    ADD_FAILURE() << "no temporary file";
    return {};
  }
  close(fd);
  {
    // The enclosing block closes the stream, and so flushes it, before node opens the file. A tab
    // parts the position from the moves because both contain spaces.
    std::ofstream out(input);
    for (const testing::RuleGame& game : games)
      out << WriteFen(game.start, game.blackFirst) << '\t'
          << MovesText(game.moves, game.moves.size()) << '\n';
  }
  const std::string command = "node '" + RefereeScript() + "' '" + dir + "' < " + input;
  std::vector<std::string> lines;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::string text;
    char buffer[65536];
    // Reading up to the end of the output before pclose keeps node from blocking on a full pipe.
    // Blocks are gathered first and split later, since a line of verdicts can be longer than the
    // buffer.
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      text.append(buffer, got);
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0) << command;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  std::remove(input);
  return lines;
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Random games, and games steered into repetitions, perpetual checks and chases, long stretches
// without a capture and bare boards: after every half-move our result and check agree with
// ffish's result(true) and isCheck().
TEST(FfishReferee, EveryHalfMoveJudgedAsFfishJudgesIt) {
  static constexpr Steer kPairs[][2] = {
      {Steer::kRandom, Steer::kRandom}, {Steer::kShuffle, Steer::kShuffle},
      {Steer::kCheck, Steer::kShuffle}, {Steer::kShuffle, Steer::kCheck},
      {Steer::kChase, Steer::kShuffle}, {Steer::kShuffle, Steer::kChase},
      {Steer::kChase, Steer::kChase},   {Steer::kQuiet, Steer::kQuiet},
      {Steer::kCheck, Steer::kCheck},   {Steer::kTake, Steer::kTake},
      {Steer::kQuiet, Steer::kShuffle}, {Steer::kChase, Steer::kCheck},
      {Steer::kTake, Steer::kQuiet},    {Steer::kCheck, Steer::kChase},
      {Steer::kHound, Steer::kShuffle}, {Steer::kShuffle, Steer::kHound},
      {Steer::kHound, Steer::kHound},   {Steer::kHound, Steer::kQuiet},
      {Steer::kQuiet, Steer::kHound},   {Steer::kHound, Steer::kShuffle},
  };
  constexpr int kPairCount = sizeof kPairs / sizeof kPairs[0];
  const int count = testing::Scaled(1400, "games");
  std::vector<testing::RuleGame> games;
  for (int i = 0; i < count; ++i) {
    const auto& pair = kPairs[i % kPairCount];
    // The product groups from the left, (i % 6) * 14, so the last argument runs through 0, 14, 28,
    // 42, 56 and 70; game 8 gets 28. With 20 pairs, a pair meets the same last argument again
    // after 60 games.
    games.push_back(testing::SteeredGame(7001 + i, pair[0], pair[1], 260, i % 6 * 14));
  }
  const std::vector<std::string> lines = FfishVerdicts(games);
  // Both size checks come before the indexing by g and k that relies on them; a game of n moves
  // needs n + 1 verdicts.
  ASSERT_EQ(lines.size(), games.size()) << "ffish did not judge every game";

  std::map<std::string, int> ends;
  int compared = 0, mismatches = 0;
  for (std::size_t g = 0; g < games.size(); ++g) {
    const testing::RuleGame& game = games[g];
    const std::vector<std::string> verdicts = Words(lines[g]);
    ASSERT_EQ(verdicts.size(), game.moves.size() + 1) << "game " << g << ": " << lines[g];
    Grid board = game.start;
    for (std::size_t k = 0; k <= game.moves.size(); ++k) {
      if (k > 0) PlayMove(board, game.moves[k - 1]);
      const std::vector<Move> line(game.moves.begin(), game.moves.begin() + k);
      // JudgeGame gets the start and the whole line up to here, because repetitions, perpetual
      // checks and the move limit depend on history. InCheck needs only the board, which is
      // advanced one move per pass.
      const RuleJudgement judged = JudgeGame(game.start, game.blackFirst, line);
      // With red first, k = 0 gives true != false, red to move. With black first, k = 0 gives
      // false and k = 1 gives true.
      const bool redToMove = (k % 2 == 0) != game.blackFirst;
      const std::string ours =
          std::string(PgnResultToken(judged.end.result)) + (InCheck(board, redToMove) ? "+" : "");
      ++compared;
      // The counter rises only when the verdicts differ, and only the first ten differences are
      // printed; the total is still checked at the end.
      if (ours != verdicts[k] && ++mismatches <= 10)
        ADD_FAILURE() << "game " << g << " after " << k << " half-moves: ours " << ours << " ("
                      << ReasonName(judged.end.reason) << "), ffish " << verdicts[k] << "\nfen "
                      << WriteFen(game.start, game.blackFirst) << " moves "
                      << MovesText(game.moves, k);
      // This counts positions judged as over, not games, so a game that goes on after such a
      // verdict can add more than one.
      if (judged.end.Over()) ++ends[ReasonName(judged.end.reason)];
      if (judged.end.Over() && (judged.redChasing || judged.blackChasing)) ++ends["chase seen"];
    }
  }
  EXPECT_EQ(mismatches, 0) << "of " << compared << " half-moves";
  for (const auto& [reason, n] : ends) std::printf("[ ends     ] %s: %d\n", reason.c_str(), n);
  // The steering reaches the rules' edges; a thinner run may miss some.
  if (testing::TestScale() >= 1) {
    for (const char* reason : {"checkmate", "perpetual check", "perpetual chase", "repetition",
                               "50 moves", "bare material", "chase seen"})
      EXPECT_GT(ends[reason], 0) << "no game ended by " << reason;
  }
}

}  // namespace
}  // namespace sorveta
