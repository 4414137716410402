// Plays seeded games between two levels, or between a level and Fairy-Stockfish at a fixed
// depth, refereed by this program's rules or the Asian rules, and prints the result with an Elo
// difference and how the games ended.
//
//   match --a 3 --b 0 --games 200 --seed 1
//   match --a 3 --b 2 --games 100 --rules asian
//   match --a 3 --fsf-depth 2 --games 20 [--fsf /usr/games/fairy-stockfish]
//   match --a 3 --b fsf --tc 60+1 --games 10
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/level_search.h"
#include "engine/movegen.h"
#include "engine/position.h"
#include "record/clock_text.h"
#include "record/fen.h"
#include "record/uci.h"
#include "rules/game_clock.h"
#include "rules/game_end.h"
#include "rules/game_state.h"
#include "rules/official_rules.h"
#include "rules/position_checks.h"

namespace sorveta {
namespace {

// Plays a match: main turns the arguments into these options, Run pairs two Players over the
// requested games and sums up the results, and PlayGame referees each game. The referee holds the
// board and the clocks, asks the side to move through Choose, checks the answer against its own
// move generator, plays it and passes it to both players through Moved. A player therefore needs
// NewGame first and then every move in order, since its own picture of the game rests on them. A
// failure of the engine process is thrown and ends the whole run in main.
struct Options {
  int levelA = 3;
  int levelB = 0;
  bool fsf = false;  // B is Fairy-Stockfish
  int fsfDepth = 4;  // its depth off the clock
  // Debian installs it among the games, which PATH often leaves out.
  std::string fsfPath = access("/usr/games/fairy-stockfish", X_OK) == 0
                            ? "/usr/games/fairy-stockfish"
                            : "fairy-stockfish";
  int games = 20;
  unsigned seed = 1;
  int openingPlies = 4;
  int maxPlies = 300;
  bool verbose = false;
  RuleSet rules = RuleSet::kTakeTheGeneral;
  std::optional<TimeControl> clock;  // both sides on it; a side whose flag falls loses
  Millis overhead = ThinkingClock{}.overhead;
};

// Indexed by level number, which main has limited to 0..3.
const char* const kLevelNames[] = {"入門", "初級", "中級", "上級"};

// The board and the side to move, without the counters that Fairy-Stockfish keeps its own way.
std::string Fen(const Grid& board, bool redToMove) {
  // WriteFen is told whether Black is to move, hence the negation. Cutting at the first " -" turns
  // an ending such as "w - - 0 1" into "w".
  const std::string fen = WriteFen(board, !redToMove);
  return fen.substr(0, fen.find(" -"));
}

// Fairy-Stockfish counts ranks 1..10.
constexpr int kFsfRankBase = 1;

Move ToHalfMove(const Move& m) { return {m.fromFile, m.fromRank, m.toFile, m.toRank}; }

std::string Uci(const Move& m) { return UciMoveText(ToHalfMove(m), kFsfRankBase); }

// One object serves the whole match. NewGame does not reset millis and moves, so they add up over
// all games and give Run its average time per move.
class Player {
 public:
  virtual ~Player() = default;
  virtual void NewGame(unsigned seed, const Grid& start, bool startRedToMove) = 0;
  // The move for the side to move, or nothing to resign; on the clock, within it.
  virtual std::optional<Move> Choose(const Grid& board, bool red,
                                     const std::optional<ThinkingClock>& clock) = 0;
  // Told every move of the game, its own included.
  virtual void Moved(const Move&, const Grid&, bool) {}
  virtual std::string Name() const = 0;
  double millis = 0;
  int moves = 0;
};

// Plays with the program's own search. The position comes from the board given to Choose, while
// game_ collects the moves through Moved, for ChooseRuleMove to see the game so far.
class LevelPlayer final : public Player {
 public:
  LevelPlayer(int level, RuleSet rules) : level_(level), rules_(rules) {}
  void NewGame(unsigned seed, const Grid& start, bool startRedToMove) override {
    // Reseeding and emptying both histories keeps one game from influencing the next. During a
    // game neither is reset again, so they carry over from move to move.
    random_.Seed(seed);
    state_.history1 = Grid{};
    state_.history2 = Grid{};
    game_ = {start, !startRedToMove, {}};
  }
  void Moved(const Move& m, const Grid&, bool) override { game_.moves.push_back(m); }
  std::optional<Move> Choose(const Grid& board, bool red,
                             const std::optional<ThinkingClock>& clock) override {
    state_.board = board;
    state_.plyCount = 0;
    const Level level = static_cast<Level>(level_);
    // 入門 plays as it always has; on the clock it is only timed.
    const bool timed = clock && level != Level::kNovice;
    SearchLimits limits = timed ? ClockLimits(level, *clock) : LevelLimits(level, false);
    limits.playsRed = red;
    // Nothing ever sets this flag, so the search ends by its limits alone.
    const std::atomic<bool> stop{false};
    const auto start = std::chrono::steady_clock::now();
    const int played = rules_ == RuleSet::kAsian
                           ? ChooseRuleMove(state_, random_, level, stop, limits, game_)
                           : ChooseLevelMove(state_, random_, level, stop, limits);
    millis +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    ++moves;
    // Zero means that the search found no move to play; PlayGame counts the empty answer as
    // resigning.
    if (!played) return std::nullopt;
    // The search leaves its choice in the comp fields of the state, so they are read here, before
    // the next call can overwrite them.
    Move m;
    m.fromFile = static_cast<std::int8_t>(state_.compFromFile);
    m.fromRank = static_cast<std::int8_t>(state_.compFromRank);
    m.toFile = static_cast<std::int8_t>(state_.compToFile);
    m.toRank = static_cast<std::int8_t>(state_.compToRank);
    return m;
  }
  std::string Name() const override { return kLevelNames[level_]; }

 private:
  int level_;
  RuleSet rules_;
  GameState state_;
  ClockRandom random_;
  RuleGame game_;  // the whole game, which the Asian rules judge
};

// Fairy-Stockfish over pipes. It is sent the whole game from the first position after the
// opening, and after every move its own view of the position is checked against ours, since it
// passes over a move it cannot read without a word.
class FairyPlayer final : public Player {
 public:
  FairyPlayer(const std::string& path, int depth, bool timed) : depth_(depth), timed_(timed) {
    // Two one-way pipes: the engine reads its commands from toChild and writes its answers to
    // fromChild. Index 0 is the reading end of each, index 1 the writing end.
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      dup2(toChild[0], STDIN_FILENO);
      dup2(fromChild[1], STDOUT_FILENO);
      // The copies on standard input and output are enough. If the child kept toChild[1], it would
      // hold its own input open and never see its end when the parent closes the pipe.
      close(toChild[0]);
      close(toChild[1]);
      close(fromChild[0]);
      close(fromChild[1]);
      // A name without a slash is looked up in PATH. The call returns only when it fails; _exit
      // then leaves without flushing output buffers copied from the parent, and the parent notices
      // through the closed pipe.
      execlp(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    // The parent must drop the child's ends. With fromChild[1] still open here, read would wait
    // forever after the engine's end instead of reporting it.
    close(toChild[0]);
    close(fromChild[1]);
    in_ = toChild[1];
    out_ = fromChild[0];
    Send("uci");
    WaitFor("uciok");
    // Options may be set only after uciok, and the answer to isready shows that the engine has
    // taken in the variant before any game starts.
    Send("setoption name UCI_Variant value xiangqi");
    Send("isready");
    WaitFor("readyok");
  }
  ~FairyPlayer() override {
    Send("quit");
    close(in_);
    close(out_);
    int status = 0;
    // Gives the engine about one second to quit, 50 tries 20 ms apart. After that it is killed,
    // and the blocking wait collects it so that no zombie process remains.
    for (int i = 0; i < 50; ++i) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) return;
      usleep(20000);
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
  }
  void NewGame(unsigned, const Grid& start, bool startRedToMove) override {
    start_ = start;
    startBlack_ = !startRedToMove;
    // SendPosition always sends the start and all of these moves, so moves left from the last game
    // would corrupt the new one.
    moves_.clear();
    Send("ucinewgame");
    Send("isready");
    WaitFor("readyok");
  }
  // The board and side passed in are ignored: the engine is asked about start_ plus moves_, which
  // is the same position only if Moved was called for every move so far.
  std::optional<Move> Choose(const Grid&, bool,
                             const std::optional<ThinkingClock>& clock) override {
    const auto start = std::chrono::steady_clock::now();
    SendPosition();
    // It reads the byoyomi in go.
    Send(clock ? UciGoCommand(*clock, true) : UciGoCommand(0, depth_, false));
    std::string line;
    std::optional<std::string_view> said;
    // Skips the info lines that come before the best move. The word found is a view, so line lives
    // outside the loop and is left alone until the move has been read.
    do {
      line = ReadLine();
      said = UciBestMoveWord(line);
    } while (!said);
    millis +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    ++moves;
    if (UciNoMove(*said)) return std::nullopt;
    const std::optional<Move> m = ReadUciMove(*said, kFsfRankBase);
    if (!m) throw std::runtime_error("cannot read Fairy-Stockfish's move " + std::string(*said));
    Move move;
    move.fromFile = static_cast<std::int8_t>(m->fromFile);
    move.fromRank = static_cast<std::int8_t>(m->fromRank);
    move.toFile = static_cast<std::int8_t>(m->toFile);
    move.toRank = static_cast<std::int8_t>(m->toRank);
    return move;
  }
  // Runs after every move of either side, so a disagreement is caught at the move that caused it.
  // The exception stops the match, not just this game.
  void Moved(const Move& m, const Grid& after, bool redToMove) override {
    moves_.push_back(ToHalfMove(m));
    SendPosition();
    Send("d");
    std::string line;
    // The "d" command prints a diagram in which one line starts with "Fen: ".
    do line = ReadLine();
    while (line.rfind("Fen: ", 0) != 0);
    const std::string want = Fen(after, redToMove);
    // Compares from offset 5, just past "Fen: ", and only over the length of our text, so the
    // counters that follow the side to move in the engine's line play no part.
    if (line.compare(5, want.size(), want) != 0)
      throw std::runtime_error("Fairy-Stockfish's position differs after " + Uci(m) + ": " + line +
                               " against ours " + want);
    // Let the rest of the diagram go by.
    Send("isready");
    // Reading up to readyok empties the diagram from the pipe, so the next search starts with no
    // old lines waiting.
    WaitFor("readyok");
  }
  std::string Name() const override {
    return timed_ ? "Fairy-Stockfish" : "Fairy-Stockfish depth " + std::to_string(depth_);
  }

 private:
  void SendPosition() { Send(UciPositionCommand(start_, startBlack_, moves_, kFsfRankBase)); }
  void Send(const std::string& line) {
    const std::string text = line + "\n";
    // A short write counts as failure too, since half a command would leave the two sides out of
    // step.
    if (write(in_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
      throw std::runtime_error("Fairy-Stockfish does not listen");
  }
  // Returns one line without its newline. A read may bring several lines or part of one, so the
  // rest waits in buffer_: after "id x\nuciok\n" arrives at once, the second call returns "uciok"
  // without reading. It blocks while the engine is silent and throws once the pipe is closed.
  std::string ReadLine() {
    for (;;) {
      const std::size_t end = buffer_.find('\n');
      if (end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return line;
      }
      char chunk[4096];
      const ssize_t n = read(out_, chunk, sizeof chunk);
      if (n <= 0) throw std::runtime_error("Fairy-Stockfish ended");
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }
  // Discards lines until one begins with the word. There is no time limit; if the engine exits
  // first, ReadLine throws.
  void WaitFor(const std::string& word) {
    while (ReadLine().rfind(word, 0) != 0) {
    }
  }

  int depth_;
  bool timed_;
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  std::string buffer_;
  Grid start_{};
  bool startBlack_ = false;
  std::vector<Move> moves_;
};

// A few random plies that neither end the game nor leave a general to be taken.
Grid Opening(unsigned seed, int plies) {
  // The standard fixes this generator's sequence, so a seed and a number of plies name the same
  // opening on every run.
  std::mt19937 rng(seed);
  Grid board{};
  PlaceStartPosition(board, Handicap::kNone);
  for (int ply = 0; ply < plies; ++ply) {
    // Red makes the even plies, so an odd number of plies leaves Black to move; PlayGame works out
    // the first side from the same parity.
    const bool red = ply % 2 == 0;
    MoveList list;
    GenerateMoves(board, red, list);
    std::vector<Move> safe;
    for (int i = 0; i < list.size; ++i) {
      // Each candidate is tried on a copy. It is kept only if both generals still stand as the
      // rules want and the opponent, !red, cannot take the mover's general in reply.
      Grid after = board;
      PlayMove(after, list.moves[i]);
      if (CheckGenerals(after) == kPlayOn && !CanTakeGeneral(after, !red))
        safe.push_back(list.moves[i]);
    }
    PlayMove(board, safe[rng() % safe.size()]);
  }
  return board;
}

enum class Outcome { kRedWins, kBlackWins, kDraw };

// The result of one game as Run counts and prints it. The plies leave out the opening, and when a
// general is left to be taken they include the capture, although it is not played on the board:
// hence ply + 2 there and the last position before the capture.
struct GameRecord {
  Outcome outcome;
  int plies;
  std::string why;
  std::string fen;                     // the last position
  std::optional<ClockReading> clocks;  // as the game ended, on the clock
};

GameRecord Ended(Outcome outcome, int plies, std::string why, const Grid& board, bool redToMove) {
  return {outcome, plies, std::move(why), Fen(board, redToMove), std::nullopt};
}

// Why the Asian rules ended the game, in the summary's words.
std::string RuleEndText(const GameEnd& end, const Player& red, const Player& black) {
  // In a drawn game these names mean nothing, as Black's player comes out as the winner; the texts
  // for repetition, the move limit and bare material do not use them.
  const std::string winner = (end.result == GameResult::kRedWins ? red : black).Name();
  const std::string loser = (end.result == GameResult::kRedWins ? black : red).Name();
  switch (end.reason) {
    case EndReason::kCheckmate:
      return winner + " mates";
    case EndReason::kStalemate:
      return winner + " stalemates";
    case EndReason::kPerpetualCheck:
      return loser + " loses by perpetual check";
    case EndReason::kPerpetualChase:
      return loser + " loses by perpetual chase";
    case EndReason::kRepetition:
      return "repetition";
    case EndReason::kMoveLimit:
      return "50 moves without a capture";
    case EndReason::kBareMaterial:
      return "bare material";
    default:
      return "another end";
  }
}

// Referees one game from the position after the opening. Each turn goes in a fixed order: choice,
// clock, resignation, legality, the move itself, and then the end conditions of the rules in
// force.
GameRecord PlayGame(Player& red, Player& black, const Grid& start, unsigned seed,
                    const Options& options) {
  // Four opening plies leave Red to move, five leave Black.
  bool redToMove = options.openingPlies % 2 == 0;
  red.NewGame(seed, start, redToMove);
  // The offset gives the two sides different seeds, so two level players do not draw the same
  // random numbers.
  black.NewGame(seed + 7919, start, redToMove);
  Grid board = start;
  const bool asian = options.rules == RuleSet::kAsian;
  std::vector<Move> moves;  // since the start, for the Asian rules' judgement
  std::map<std::uint64_t, int> seen;
  // The start counts as its own first occurrence, so coming back to it twice already makes a
  // threefold repetition.
  ++seen[ComputeKey(board, redToMove)];
  std::optional<ClockReading> clocks;
  if (options.clock) clocks = StartingClocks(*options.clock);
  // Captures by reference: the record gets the board, side to move and clocks as they stand when
  // the game ends, not as they were here.
  auto ended = [&](Outcome outcome, int plies, std::string why) {
    GameRecord record = Ended(outcome, plies, std::move(why), board, redToMove);
    record.clocks = clocks;
    return record;
  };
  for (int ply = 0; ply < options.maxPlies; ++ply) {
    Player& mover = redToMove ? red : black;
    const Outcome win = redToMove ? Outcome::kRedWins : Outcome::kBlackWins;
    const Outcome loss = redToMove ? Outcome::kBlackWins : Outcome::kRedWins;
    std::optional<ThinkingClock> thinking;
    if (clocks) thinking = ThinkingClock{*options.clock, *clocks, redToMove, 0, options.overhead};
    const auto asked = std::chrono::steady_clock::now();
    const std::optional<Move> m = mover.Choose(board, redToMove, thinking);
    if (clocks) {
      // The clock is charged the whole wall time of the choice, the pipe to an engine included.
      const int side = redToMove ? 0 : 1;
      const Millis spent = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now() - asked)
                               .count();
      // Charge gives the clock after the move, or nothing when the time has run out. This comes
      // before any look at the move, so a late answer loses on time even if it is a resignation or
      // an illegal move. The move is not played, so the count stays at ply.
      const std::optional<SideClock> after =
          Charge(options.clock->sides[side], (*clocks)[side], spent);
      if (!after) {
        const GameEnd end = TimeRanOut(redToMove, options.rules, board);
        return ended(
            end.result == GameResult::kDraw ? Outcome::kDraw : loss, ply,
            mover.Name() +
                (end.result == GameResult::kDraw ? " flags, but the other cannot mate" : " flags"));
      }
      (*clocks)[side] = *after;
    }
    if (!m) return ended(loss, ply, mover.Name() + " resigns");
    MoveList legal;
    // The generated list also holds moves that leave one's own general to be taken. The Asian
    // rules refuse them through IsLegalUnderRules; under the other rules they are played and
    // punished below.
    GenerateMoves(board, redToMove, legal);
    bool listed = false;
    for (int i = 0; i < legal.size; ++i) listed = listed || legal.moves[i] == *m;
    if (!listed || (asian && !IsLegalUnderRules(board, *m, redToMove)))
      return ended(loss, ply, mover.Name() + " plays an illegal move " + Uci(*m));
    PlayMove(board, *m);
    if (asian) {
      moves.push_back(*m);
      // The side changes before the players are told, because Moved expects the side to move in
      // the new position; the engine's check compares exactly that.
      redToMove = !redToMove;
      red.Moved(*m, board, redToMove);
      black.Moved(*m, board, redToMove);
      // The whole game is judged again from the start after each move, since repetition, perpetual
      // check and chase depend on earlier moves. The second argument says whether Black moved
      // first.
      const GameEnd end = JudgeGame(start, options.openingPlies % 2 != 0, moves).end;
      // Going on to the next turn here keeps Asian games away from the checks below, which belong
      // to the other rules.
      if (!end.Over()) continue;
      const Outcome outcome = end.result == GameResult::kDraw      ? Outcome::kDraw
                              : end.result == GameResult::kRedWins ? Outcome::kRedWins
                                                                   : Outcome::kBlackWins;
      return ended(outcome, ply + 1, RuleEndText(end, red, black));
    }
    // redToMove still names the side that has just moved; it changes only after these checks,
    // which is why win and loss are still the mover's.
    const GameEnd end = EndAfterMove(board, redToMove);
    if (end.reason == EndReason::kGeneralTaken)
      return ended(win, ply + 1, mover.Name() + " takes the general");
    if (end.reason == EndReason::kGeneralsFacing)
      return ended(loss, ply + 1, mover.Name() + " faces the generals");
    // A move that leaves one's general to be taken is ours to allow but a UCI engine's to
    // refuse: the other side takes the general at once.
    if (CanTakeGeneral(board, !redToMove))
      return ended(loss, ply + 2, mover.Name() + " leaves its general to be taken");
    redToMove = !redToMove;
    red.Moved(*m, board, redToMove);
    black.Moved(*m, board, redToMove);
    // The key takes in the side to move, so the same placement with the other side to move is
    // counted separately. Here a third occurrence is a draw whatever led to it.
    if (++seen[ComputeKey(board, redToMove)] >= 3)
      return ended(Outcome::kDraw, ply + 1, "threefold");
  }
  if (asian) {
    // How far the rules were from a draw: what the cap cut short.
    const RuleJudgement judged = JudgeGame(start, options.openingPlies % 2 != 0, moves);
    return ended(
        Outcome::kDraw, options.maxPlies,
        "move limit, " + std::to_string(judged.quietHalfMoves) + " half-moves since a capture");
  }
  return ended(Outcome::kDraw, options.maxPlies, "move limit");
}

// The rating difference that predicts this score: 0.5 gives 0, and 0.75 gives -400 * log10(1/3),
// about +191. At 0 and 1 the difference is infinite, so the caller handles those scores itself.
double Elo(double score) { return -400.0 * std::log10(1.0 / score - 1.0); }

int Run(const Options& options) {
  std::unique_ptr<Player> a = std::make_unique<LevelPlayer>(options.levelA, options.rules);
  std::unique_ptr<Player> b;
  if (options.fsf)
    b = std::make_unique<FairyPlayer>(options.fsfPath, options.fsfDepth, options.clock.has_value());
  else
    b = std::make_unique<LevelPlayer>(options.levelB, options.rules);
  int wins = 0, losses = 0, draws = 0;
  std::map<std::string, int> reasons;
  for (int game = 0; game < options.games; ++game) {
    // Games 2k and 2k + 1 share a seed and thus an opening, with colours changed, so an opening
    // that favours one side helps both players alike. With --seed 1, games 0 and 1 use 100003 and
    // games 2 and 3 use 100004. An odd number of games leaves the last one without its partner.
    const unsigned seed = options.seed * 100003u + static_cast<unsigned>(game / 2);
    const Grid start = Opening(seed, options.openingPlies);
    const bool aIsRed = game % 2 == 0;
    const GameRecord record =
        aIsRed ? PlayGame(*a, *b, start, seed, options) : PlayGame(*b, *a, start, seed, options);
    const bool aWins = record.outcome == (aIsRed ? Outcome::kRedWins : Outcome::kBlackWins);
    if (record.outcome == Outcome::kDraw)
      ++draws;
    else if (aWins)
      ++wins;
    else
      ++losses;
    // Grouped by the exact text, which often carries a player's name, so the same kind of end is
    // listed separately for each player.
    ++reasons[record.why];
    if (options.verbose) {
      std::printf("game %d: %s as %s, %s after %d plies (%s), last position %s", game + 1,
                  a->Name().c_str(), aIsRed ? "red" : "black",
                  record.outcome == Outcome::kDraw ? "draw"
                  : aWins                          ? "wins"
                                                   : "loses",
                  record.plies, record.why.c_str(), record.fen.c_str());
      if (record.clocks)
        std::printf(", clocks red %s black %s", ClockText((*record.clocks)[0].main).c_str(),
                    ClockText((*record.clocks)[1].main).c_str());
      std::printf("\n");
    }
    std::fflush(stdout);  // a run cut short keeps the games it has played
  }
  const int n = wins + losses + draws;
  const double score = (wins + 0.5 * draws) / n;
  // The spread of single results 1, 0.5 and 0 around the mean. With 6 wins, 2 draws and 2 losses
  // the score is 0.7 and the variance (0.54 + 0.08 + 0.98) / 10 = 0.16.
  const double variance = (wins * std::pow(1 - score, 2) + draws * std::pow(0.5 - score, 2) +
                           losses * std::pow(score, 2)) /
                          n;
  // Half the width of a 95% interval by the normal approximation. The 10 games above give 1.96 *
  // sqrt(0.016), about 0.25, so short matches say little.
  const double margin = 1.96 * std::sqrt(variance / n);
  std::printf("%s vs %s: %d games, +%d -%d =%d, score %.1f%%", a->Name().c_str(), b->Name().c_str(),
              n, wins, losses, draws, 100 * score);
  if (score <= 0 || score >= 1) {
    std::printf(", Elo %s (no game the other way)\n", score >= 1 ? "+inf" : "-inf");
  } else {
    // The interval can reach past 0 or 1, where Elo has no finite value. With 9 wins and 1 loss,
    // 0.9 + 0.186 is cut to 0.999999, which prints as about +2400.
    const double lo = Elo(std::max(score - margin, 1e-6));
    const double hi = Elo(std::min(score + margin, 1 - 1e-6));
    // Elo is not linear in the score, so the interval is not centred on the estimate; the +-
    // figure is half its width, and both ends are printed as well.
    std::printf(", Elo %+.0f +- %.0f (95%%: %+.0f .. %+.0f)\n", Elo(score), (hi - lo) / 2, lo, hi);
  }
  std::printf("  ms per move: %s %.1f, %s %.1f\n", a->Name().c_str(),
              a->moves ? a->millis / a->moves : 0.0, b->Name().c_str(),
              b->moves ? b->millis / b->moves : 0.0);
  for (const auto& [why, count] : reasons) std::printf("  %4d  %s\n", count, why.c_str());
  return 0;
}

}  // namespace
}  // namespace sorveta

int main(int argc, char** argv) {
  sorveta::Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the argument after the option and moves i past it, so the loop does not read it as an
    // option. Each branch must call it no more than once per value.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs a value\n", arg.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--a")
      options.levelA = std::stoi(value());
    else if (arg == "--b") {
      const std::string b = value();
      if (b == "fsf")
        options.fsf = true;
      else
        options.levelB = std::stoi(b);
    } else if (arg == "--fsf-depth") {
      // Asking for a depth also chooses the engine as B, while --fsf only sets its path. With a
      // clock the depth is not used, as Choose then sends the times instead.
      options.fsf = true;
      options.fsfDepth = std::stoi(value());
    } else if (arg == "--tc") {
      const std::string text = value();
      options.clock = sorveta::ParseTimeControl(text);
      if (!options.clock) {
        std::fprintf(stderr, "--tc takes a TimeControl tag's value (60+1, 300b30, 600=300+5): %s\n",
                     text.c_str());
        return 2;
      }
    } else if (arg == "--overhead")
      options.overhead = std::stoi(value());
    else if (arg == "--fsf")
      options.fsfPath = value();
    else if (arg == "--games")
      options.games = std::stoi(value());
    else if (arg == "--seed")
      options.seed = static_cast<unsigned>(std::stoul(value()));
    else if (arg == "--opening-plies")
      options.openingPlies = std::stoi(value());
    else if (arg == "--max-plies")
      options.maxPlies = std::stoi(value());
    else if (arg == "--verbose")
      options.verbose = true;
    else if (arg == "--rules") {
      const std::string rules = value();
      if (rules != "asian" && rules != "general") {
        std::fprintf(stderr, "--rules is general or asian\n");
        return 2;
      }
      options.rules =
          rules == "asian" ? sorveta::RuleSet::kAsian : sorveta::RuleSet::kTakeTheGeneral;
    } else {
      std::fprintf(
          stderr,
          "usage: match [--a LEVEL] [--b LEVEL | --b fsf | --fsf-depth N] [--fsf PATH]\n"
          "             [--games N] [--seed S] [--opening-plies N] [--max-plies N]\n"
          "             [--verbose] [--rules general|asian] [--tc CONTROL [--overhead MS]]\n"
          "levels: 0 入門, 1 初級, 2 中級, 3 上級\n");
      return 2;
    }
  }
  // Checked after all arguments are read, because the levels index kLevelNames and are cast to
  // Level without another test.
  if (options.levelA < 0 || options.levelA > 3 || options.levelB < 0 || options.levelB > 3) {
    std::fprintf(stderr, "levels are 0..3\n");
    return 2;
  }
  // Writing to an engine that has exited would otherwise kill this process by signal; ignored, it
  // makes write fail, and Send can report it.
  signal(SIGPIPE, SIG_IGN);
  try {
    return sorveta::Run(options);
  } catch (const std::exception& e) {
    // Status 1 means that the match broke off, while status 2 is kept for arguments that cannot be
    // used.
    std::fprintf(stderr, "match: %s\n", e.what());
    return 1;
  }
}
