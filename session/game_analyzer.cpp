#include "session/game_analyzer.h"

#include <QTimer>
#include <utility>

#include "rules/game_end.h"
#include "rules/move.h"
#include "rules/official_rules.h"

namespace sorveta {

GameAnalyzer::GameAnalyzer(Engine& engine) : engine_(engine) {}

GameAnalyzer::~GameAnalyzer() { Cancel(); }

void GameAnalyzer::Start(const EnginePosition& game, const EngineLimits& limits) {
  Cancel();
  game_ = game;
  limits_ = limits;
  limits_.infinite = false;  // each point must come to an answer
  evals_.clear();

  // The last move may have ended the game; the board after it is no position to ask about.
  Grid board = game.start;
  int lastMoving = kEmpty;
  for (const Move& m : game.moves) {
    lastMoving = board[m.fromFile][m.fromRank];
    PlayMove(board, m);
  }
  // Under the Asian rules the game may also end with no move left, a perpetual or a draw.
  const GameEnd end = game.moves.empty() ? GameEnd{}
                      : game.rules == RuleSet::kAsian
                          ? JudgeGame(game.start, game.blackFirst, game.moves).end
                          : EndAfterMove(board, IsRed(lastMoving));
  ended_ = end.Over();
  redWon_ = end.RedWon();
  drawn_ = end.result == GameResult::kDraw;

  running_ = true;
  const int generation = ++generation_;
  QTimer::singleShot(0, this, [this, generation] { AskNext(generation); });
}

void GameAnalyzer::Cancel() {
  if (!running_) return;
  running_ = false;
  ++generation_;
  engine_.Stop();
}

void GameAnalyzer::AskNext(int generation) {
  if (generation != generation_) return;
  const std::size_t k = evals_.size();
  if (ended_ && k == game_.moves.size()) {
    Judged(generation, drawn_ ? PositionEval{} : PositionEval{0, redWon_ ? 1 : -1});
    return;
  }
  EnginePosition position;
  position.start = game_.start;
  position.blackFirst = game_.blackFirst;
  position.rules = game_.rules;
  position.moves.assign(game_.moves.begin(), game_.moves.begin() + k);
  const bool redToMove = position.RedToMove();
  EngineCallbacks callbacks;
  // Each answer is taken from the event loop, so that the next question is never put to the
  // engine from inside its own call.
  callbacks.finished = [this, generation, redToMove](const EngineReport& report) {
    // No move at all: the side to move has lost.
    const PositionEval eval = report.pv.empty() ? PositionEval{0, redToMove ? -1 : 1}
                                                : PositionEval{report.centipawns, report.mateIn};
    QTimer::singleShot(0, this, [this, generation, eval] { Judged(generation, eval); });
  };
  callbacks.failed = [this, generation](const std::string& message) {
    QTimer::singleShot(0, this, [this, generation, message] {
      if (generation != generation_) return;
      running_ = false;
      evals_.clear();
      if (const auto failed = onFailed) failed(message);
    });
  };
  engine_.Go(position, limits_, std::move(callbacks));
}

void GameAnalyzer::Judged(int generation, const PositionEval& eval) {
  if (generation != generation_) return;
  evals_.push_back(eval);
  const int done = static_cast<int>(evals_.size());
  const int total = static_cast<int>(game_.moves.size()) + 1;
  // A copy, as the callback may start another analysis.
  if (const auto progress = onProgress) progress(done, total);
  if (generation != generation_) return;  // cancelled or started anew from the callback
  if (done < total) {
    AskNext(generation);
    return;
  }
  running_ = false;
  const std::vector<MoveMark> marks = MarkMoves(evals_, !game_.blackFirst);
  // Copies, as the callback may destroy this object.
  const auto evals = evals_;
  if (const auto finished = onFinished) finished(evals, marks);
}

}  // namespace sorveta
