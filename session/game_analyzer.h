#pragma once

#include <QObject>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "record/game_analysis.h"
#include "session/engine_client.h"

namespace sorveta {

// Asks an engine about every point of a game, one after another from the start, on the thread
// this object lives on. A point after the move that ended the game (a general taken, the
// generals left facing) is not asked about, and a point where the side to move has no move at
// all gets no answer worth asking for: both are judged won for the side that won, as a mate in
// one, since a mate in none is no mate in the verdict's terms.
class GameAnalyzer : public QObject {
 public:
  // After each point: how many are judged, of how many.
  std::function<void(int done, int total)> onProgress;
  // The verdict on every point (point k after k half-moves), from red's side, and the mark of
  // every half-move (MarkMoves).
  std::function<void(const std::vector<std::optional<PositionEval>>& evals,
                     const std::vector<MoveMark>& marks)>
      onFinished;
  // The engine's message; the verdicts of the points judged before it are dropped, as a game
  // judged in part would show its later moves as sound.
  std::function<void(const std::string& message)> onFailed;

  // The engine must outlive this object and serve no one else while it analyses.
  explicit GameAnalyzer(Engine& engine);
  ~GameAnalyzer() override;

  // Stops any analysis under way and starts one of `game` (its start and every half-move), each
  // point within `limits` (never thinking until stopped). Every callback comes later, from the
  // event loop; exactly one of onFinished and onFailed ends the analysis unless Cancel comes
  // first. A callback may cancel or start another analysis; only onFinished and onFailed may
  // destroy this object.
  void Start(const EnginePosition& game, const EngineLimits& limits);
  // Stops the engine; no callback of the analysis comes after.
  void Cancel();
  bool Running() const { return running_; }

 private:
  void AskNext(int generation);
  void Judged(int generation, const PositionEval& eval);

  Engine& engine_;
  EnginePosition game_;
  EngineLimits limits_;
  std::vector<std::optional<PositionEval>> evals_;
  // Whether the game ended with its last move, and who won it then.
  bool ended_ = false;
  bool redWon_ = false;
  bool drawn_ = false;
  int generation_ = 0;  // of the analysis under way; answers of an earlier one are dropped
  bool running_ = false;
};

}  // namespace sorveta
