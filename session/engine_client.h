#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/level_search.h"
#include "engine/random.h"
#include "record/iccs.h"
#include "rules/game_clock.h"
#include "rules/game_end.h"
#include "rules/pieces.h"

namespace sorveta {

// What an engine is asked about: the board a game (or a set-up) began from, who made the first
// of its half-moves, and the half-moves since. Boards are in screen points, as everywhere.
struct EnginePosition {
  Grid start{};
  bool blackFirst = false;
  std::vector<Move> moves;
  // The positions right after the mover's last two moves, as the game keeps them (history1,
  // history2); derived from the moves when absent.
  std::optional<std::array<Grid, 2>> history;
  // The rules the game is played by. Under kAsian the moves are the whole game from its start,
  // so that a level knows its repetitions, and only a move the rules allow is an answer.
  RuleSet rules = RuleSet::kTakeTheGeneral;

  // The board after every move, and whether red is to move on it.
  Grid Board() const;
  bool RedToMove() const { return (moves.size() % 2 == 0) != blackFirst; }
  bool operator==(const EnginePosition&) const = default;
};

// How long one answer may take: a depth when depth > 0, else a time per move.
struct EngineLimits {
  int millis = 1000;
  int depth = 0;
  // Thinks until stopped (the analysis line); millis and depth are then ignored. An engine may
  // still finish by itself when nothing is left to search.
  bool infinite = false;
  // A game on the clock: the engine divides the side's time itself, and millis and depth are
  // ignored. An outside engine is told both clocks (go wtime btime winc binc, byoyomi where it
  // takes it, else movetime within the byoyomi).
  std::optional<ThinkingClock> clock = std::nullopt;
};

// One report of an engine's thinking, always from red's side.
struct EngineReport {
  int depth = 0;
  int centipawns = 0;  // hundredths of a soldier, positive favours red; a mate ±(30000 - moves)
  // Moves to the mate: > 0 red mates, < 0 black mates, 0 none found. A side to move that has
  // no move at all is mated in 1 by the other.
  int mateIn = 0;
  std::vector<Move> pv;  // legal from the position asked about; the first is the best move
};

// A mate in `mateIn` moves (> 0 red mates, < 0 black mates), in both of the report's figures.
void SetMate(EngineReport& report, int mateIn);
// The side to move has no move: the other side has won.
void SetNoMove(EngineReport& report, bool redToMove);

// The ways an engine's answer ends. `finished` gets the last report, whose pv is not empty
// unless the side to move has no move at all; `failed` a message for the player that names
// the engine and says what it did. Exactly one of the two is called for each Go, unless Stop
// comes first, after which neither is.
struct EngineCallbacks {
  std::function<void(const EngineReport&)> progress;
  std::function<void(const EngineReport&)> finished;
  std::function<void(const std::string&)> failed;
};

// "Best move and evaluation of this position, within these limits, with a stop", on the
// thread this object lives on; the thinking itself happens elsewhere (a thread, a process), so
// the event loop keeps running.
class Engine : public QObject {
 public:
  ~Engine() override = default;
  // The name shown to the player: the engine's own `id name`, or the level's.
  virtual std::string Name() const = 0;
  // Gets ready to answer before it is asked, so that the first Go need not wait for it (an
  // outside engine starts its process). What goes wrong meanwhile is told to the next Go.
  virtual void Prepare() {}
  // Stops any answer under way and starts one.
  virtual void Go(const EnginePosition& position, const EngineLimits& limits,
                  EngineCallbacks callbacks) = 0;
  // Drops the answer under way; no callback of it comes after.
  virtual void Stop() = 0;
  virtual bool Busy() const = 0;
};

// Our own LevelSearch at a level, on a thread of its own.
std::unique_ptr<Engine> MakeBuiltInEngine(Level level);

// The computer's side of a game at a level, as the game plays it. 入門 is ChooseComputerMove,
// exactly the computer the game has always had, and answers within Go (its finished callback
// is called before Go returns); the stronger levels are ChooseLevelMove on a thread of their own
// and answer queued. `random` must outlive the engine and is not used elsewhere while it thinks.
// The report's pv holds the one move chosen; an empty pv means the side has no playable move
// and resigns. Limits are the level's own, but for the clock: on it the stronger levels think
// within ClockLimits, and 入門 plays as always. The choice reads the
// position's board and the two positions of `history` (a GameState with those, its plyCount the
// number of moves, which nothing reads). Red to move is ChooseLevelMove's red: 入門, which plays
// black only, then plays the board turned over.
std::unique_ptr<Engine> MakeLevelPlayer(Level level, RandomSource& random);

// An outside engine the player has installed or added.
struct EngineConfig {
  QString path;       // the program
  QString name;       // its `id name` when known, else the file's name
  int millis = 1000;  // time per move when depth is 0
  int depth = 0;
  // How it numbers ranks in moves: 0 for 0..9 (ICCS), 1 for 1..10, -1 to find out.
  int rankBase = -1;
  bool operator==(const EngineConfig&) const = default;
};

// The limit the player set for an engine: its depth, else its time per move.
inline EngineLimits LimitsOf(const EngineConfig& config) {
  EngineLimits limits;
  limits.millis = config.millis;
  limits.depth = config.depth;
  return limits;
}

// A UCI engine in a process of its own, started by Prepare or the first Go and ended when this
// object is destroyed (or it fails). Asks for UCI_Variant xiangqi when the engine offers it. It
// fails when it cannot be started, ends, says what cannot be read or played or more than any
// engine says (a line over 64 KiB; 100,000 lines or 16 MiB within 10 s), or keeps quiet: 5 s
// for its uciok, 20 s for each later step of its start-up, its move time (on the clock, the time
// to its flag) and 5 s more, a minute
// without a line when it searches to a depth. A start-up that fails with no Go
// waiting fails the next Go at once (queued, as every hand-back), without starting again; any
// later Go starts it again.
std::unique_ptr<Engine> MakeUciEngine(const EngineConfig& config);

// The engines installed where a user would put them: fairy-stockfish and pikafish on PATH and
// in /usr/games, each once.
std::vector<EngineConfig> FindInstalledEngines();

// Starts `path`, asks for its `id name` and ends it; calls back on this thread with the name,
// or with an empty name and a message for the player: it cannot be started, ends or keeps quiet
// 5 s before its uciok, or says more than any engine says. The returned object may be destroyed
// to cancel (its process ends with it).
std::unique_ptr<QObject> ProbeEngine(
    const QString& path, std::function<void(const QString& name, const QString& error)> done);

}  // namespace sorveta
