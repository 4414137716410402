// TEMPORARY until the level player lands.
#include "engine/computer_move.h"
#include "session/computer_thinker.h"
#include "session/engine_client.h"

namespace sorveta {
namespace {
// Plays a level through the Engine calls: Go turns the position into a GameState, has a move
// chosen, and report turns the outcome into an EngineReport for the finished callback.
class LevelPlayer final : public Engine {
 public:
  LevelPlayer(Level level, RandomSource& random) : level_(level), random_(random) {}
  std::string Name() const override { return "level"; }
  void Go(const EnginePosition& position, const EngineLimits&, EngineCallbacks callbacks) override {
    GameState s;
    s.board = position.Board();
    // position.history must be set: both its entries are read here.
    s.history1 = (*position.history)[0];
    s.history2 = (*position.history)[1];
    s.plyCount = static_cast<int>(position.moves.size());
    auto report = [](int result, const GameState& st) {
      EngineReport r;
      // A zero result leaves pv empty: a report without a move.
      if (result) r.pv.push_back({st.compFromFile, st.compFromRank, st.compToFile, st.compToRank});
      return r;
    };
    if (level_ == Level::kNovice) {
      const int result = ChooseComputerMove(s, random_);
      // Runs before Go returns, so the receiver must be ready by then.
      if (callbacks.finished) callbacks.finished(report(result, s));
      return;
    }
    // Captures by value, since report and callbacks are Go's locals and the answer may come after
    // it returns.
    thinker_.Start(s, random_, level_, [report, cb = callbacks.finished](int result, const GameState& st) {
      if (cb) cb(report(result, st));
    });
  }
  void Stop() override { thinker_.Stop(); }
  bool Busy() const override { return thinker_.Running(); }
 private:
  Level level_;
  RandomSource& random_;
  ComputerThinker thinker_;
};
}  // namespace

std::unique_ptr<Engine> MakeLevelPlayer(Level level, RandomSource& random) {
  return std::make_unique<LevelPlayer>(level, random);
}
}  // namespace sorveta
