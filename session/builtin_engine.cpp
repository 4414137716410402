#include <algorithm>
#include <array>
#include <atomic>
#include <optional>
#include <vector>

#include "engine/level_search.h"
#include "engine/movegen.h"
#include "engine/random.h"
#include "rules/game_state.h"
#include "session/engine_client.h"
#include "session/hand_back.h"
#include "session/texts.h"

// Our own engines: LevelSearch for hints and analysis, and the level the game plays.
namespace sorveta {
namespace {

Move ToHalfMove(const Move& m) { return {m.fromFile, m.fromRank, m.toFile, m.toRank}; }

// The positions right after the mover's last two moves: the position's own, else those the
// moves passed through.
std::array<Grid, 2> HistoryOf(const EnginePosition& position) {
  if (position.history) return *position.history;
  const int n = static_cast<int>(position.moves.size());
  std::array<Grid, 2> history{};
  Grid walk = position.start;
  for (int k = 0; k < n; ++k) {
    if (k == n - 3) history[1] = walk;
    if (k == n - 1) history[0] = walk;
    PlayMove(walk, position.moves[k]);
  }
  return history;
}

RuleGame GameOf(const EnginePosition& position) {
  return {position.start, position.blackFirst, position.moves};
}

// Under the Asian rules a hint never loses the game by them (a perpetual) while another move
// does not.
MoveList WithoutRuleLosses(const EnginePosition& position, const MoveList& moves) {
  const RuleGame game = GameOf(position);
  MoveList kept;
  for (int i = 0; i < moves.size; ++i)
    if (JudgeRootMove(game, moves.moves[i]) != RuleVerdict::kLoses)
      kept.moves[kept.size++] = moves.moves[i];
  return kept.size > 0 ? kept : moves;
}

// 入門's own search reports nothing, so its engine is LevelSearch with a quarter of 初級's budget.
SearchLimits BuiltInLimits(Level level, const EngineLimits& asked) {
  SearchLimits limits = LevelLimits(level, true);
  if (level == Level::kNovice) {
    limits.nodes = 1000;
    limits.noise = 30;
  }
  if (asked.clock) {
    // The level's own division of the time, from the moment it is asked.
    const SearchLimits timed = ClockLimits(level, *asked.clock);
    if (level != Level::kNovice) limits.nodes = timed.nodes;
    limits.millis = timed.millis;
    limits.since = timed.since;
    limits.depth = 0;
  } else if (asked.infinite) {
    limits.nodes = 0;
    limits.millis = 0;
    limits.depth = 0;
  } else if (asked.depth > 0) {
    limits.depth = asked.depth;
    limits.millis = 0;
  } else {
    limits.millis = std::max(1, asked.millis);
  }
  return limits;
}

// A search's score for the side to move, as a report gives it. Mates count moves as players
// do: the move after which the other side has no escape is mate in one.
void SetScore(EngineReport& report, int score, bool redToMove) {
  const int sign = redToMove ? 1 : -1;
  if (score > kMateScoreBound)
    SetMate(report, sign * std::max(1, (kMateScore - score + 1) / 2));
  else if (score < -kMateScoreBound)
    SetMate(report, -sign * std::max(1, (kMateScore + score) / 2));
  else
    report.centipawns = sign * score;
}

class BuiltInEngine final : public Engine {
 public:
  explicit BuiltInEngine(Level level) : level_(level) { SeedRandom(random_); }

  std::string Name() const override { return texts::kLevelNames[static_cast<int>(level_)]; }
  void Go(const EnginePosition& position, const EngineLimits& limits,
          EngineCallbacks callbacks) override;
  void Stop() override { search_.Stop(); }
  bool Busy() const override { return search_.Running(); }

 private:
  Level level_;
  ClockRandom random_;
  HandBack<EngineReport> search_;
};

void BuiltInEngine::Go(const EnginePosition& position, const EngineLimits& limits,
                       EngineCallbacks callbacks) {
  Stop();
  const Grid board = position.Board();
  const bool red = position.RedToMove();
  const auto [history1, history2] = HistoryOf(position);
  // A side with a move always names one, even when every move repeats.
  MoveList root = LevelRootMoves(board, red, history1, history2, position.rules).moves;
  if (position.rules == RuleSet::kAsian) root = WithoutRuleLosses(position, root);
  const SearchLimits search = BuiltInLimits(level_, limits);
  std::vector<int> bonus(std::max(root.size, 1), 0);
  if (search.noise > 0 && root.size > 1)
    for (int i = 0; i < root.size; ++i) bonus[i] = RandomBelow(random_, search.noise + 1);

  auto job = [board, red, root, bonus, search](const std::atomic<bool>& stop,
                                               const HandBack<EngineReport>::Hand& hand) {
    LevelSearch level(board, red, stop, search);
    // The bonus the level gave a move is no part of what the position is worth.
    auto report = [&](const SearchResult& result) {
      EngineReport out;
      out.depth = result.depth;
      const int i =
          static_cast<int>(std::find(root.moves, root.moves + root.size, result.move) - root.moves);
      SetScore(out, result.score - (i < root.size ? bonus[i] : 0), red);
      for (const Move& m : level.PrincipalVariation(result.move, std::min(32, result.depth + 8)))
        out.pv.push_back(ToHalfMove(m));
      if (out.pv.empty()) out.pv.push_back(ToHalfMove(result.move));
      return out;
    };
    EngineReport last;
    if (root.size == 0) {
      SetNoMove(last, red);
    } else {
      const SearchResult result =
          level.Run(root, bonus.data(), [&](const SearchResult& done) { hand(report(done)); });
      last = report(result);
    }
    return last;
  };
  search_.Start(std::move(job), std::move(callbacks.progress), std::move(callbacks.finished));
}

class LevelPlayer final : public Engine {
 public:
  LevelPlayer(Level level, RandomSource& random) : level_(level), random_(random) {}

  std::string Name() const override { return texts::kLevelNames[static_cast<int>(level_)]; }
  void Go(const EnginePosition& position, const EngineLimits& limits,
          EngineCallbacks callbacks) override;
  void Stop() override { choice_.Stop(); }
  bool Busy() const override { return choice_.Running(); }

 private:
  // What ChooseLevelMove returned and staged, as a report.
  static EngineReport Chosen(int result, const GameState& staged) {
    EngineReport report;
    if (result != 0)
      report.pv.push_back(
          {staged.compFromFile, staged.compFromRank, staged.compToFile, staged.compToRank});
    return report;
  }

  Level level_;
  RandomSource& random_;
  HandBack<EngineReport> choice_;
};

void LevelPlayer::Go(const EnginePosition& position, const EngineLimits& asked,
                     EngineCallbacks callbacks) {
  Stop();
  GameState state;
  state.board = position.Board();
  const std::array<Grid, 2> history = HistoryOf(position);
  state.history1 = history[0];
  state.history2 = history[1];
  state.plyCount = static_cast<int>(position.moves.size());
  // 入門 plays as it always has, whatever the clock: the clock only counts its time.
  const bool onClock = asked.clock && level_ != Level::kNovice;
  SearchLimits limits = onClock ? ClockLimits(level_, *asked.clock) : LevelLimits(level_, true);
  limits.playsRed = position.RedToMove();
  // Under the Asian rules the level is told the whole game, to know its repetitions.
  std::optional<RuleGame> game;
  if (position.rules == RuleSet::kAsian) game = GameOf(position);
  auto choose = [level = level_, limits, game = std::move(game)](GameState& s, RandomSource& random,
                                                                 const std::atomic<bool>& stop) {
    return game ? ChooseRuleMove(s, random, level, stop, limits, *game)
                : ChooseLevelMove(s, random, level, stop, limits);
  };
  if (level_ == Level::kNovice) {
    // Nothing to stop: the four plies are done before Go returns.
    const std::atomic<bool> stop{false};
    const int result = choose(state, random_, stop);
    if (callbacks.finished) callbacks.finished(Chosen(result, state));
    return;
  }
  auto job = [state, choose = std::move(choose), &random = random_](
                 const std::atomic<bool>& stop, const HandBack<EngineReport>::Hand&) mutable {
    return Chosen(choose(state, random, stop), state);
  };
  choice_.Start(std::move(job), nullptr, std::move(callbacks.finished));
}

}  // namespace

std::unique_ptr<Engine> MakeBuiltInEngine(Level level) {
  return std::make_unique<BuiltInEngine>(level);
}

std::unique_ptr<Engine> MakeLevelPlayer(Level level, RandomSource& random) {
  return std::make_unique<LevelPlayer>(level, random);
}

}  // namespace sorveta
