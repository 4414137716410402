#include "session/game_analyzer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/board_text.h"

namespace sorveta {
namespace {

using E = std::optional<PositionEval>;

// Answers from a table by the number of moves of the position asked about, a turn of the event
// loop later, as an engine on a thread or in a process would.
class TableEngine final : public Engine {
 public:
  std::map<std::size_t, EngineReport> answers;
  std::map<std::size_t, std::string> failures;
  // Positions of this many moves or more are thought about until stopped.
  std::size_t thinksFrom = SIZE_MAX;
  std::vector<EnginePosition> asked;
  EngineLimits limits;

  std::string Name() const override { return "table"; }
  void Go(const EnginePosition& position, const EngineLimits& limits,
          EngineCallbacks callbacks) override {
    asked.push_back(position);
    this->limits = limits;
    busy_ = true;
    const int generation = ++generation_;
    const std::size_t n = position.moves.size();
    if (n >= thinksFrom) return;
    QTimer::singleShot(0, this, [this, generation, n, callbacks] {
      if (generation != generation_) return;
      busy_ = false;
      if (const auto failure = failures.find(n); failure != failures.end()) {
        callbacks.failed(failure->second);
      } else {
        callbacks.finished(answers.at(n));
      }
    });
  }
  void Stop() override {
    ++generation_;
    busy_ = false;
  }
  bool Busy() const override { return busy_; }

 private:
  int generation_ = 0;
  bool busy_ = false;
};

EngineReport Report(int centipawns, int mateIn = 0) {
  return {5, centipawns, mateIn, {Move{1, 1, 1, 2}}};
}

bool WaitFor(const std::function<bool()>& done) {
  QDeadlineTimer deadline(30000);
  while (!done() && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  return done();
}

// Runs the event loop until what was queued before, and what that queued in turn, has run.
void Drain() {
  int rounds = 0;
  std::function<void()> again = [&] {
    if (++rounds < 10) QTimer::singleShot(0, again);
  };
  QTimer::singleShot(0, again);
  ASSERT_TRUE(WaitFor([&] { return rounds >= 10; }));
}

// The opening of a game: central cannon against a screen horse, in ICCS.
std::vector<Move> Opening() {
  std::vector<Move> moves;
  for (const char* text : {"h2e2", "h9g7", "h0g2", "i9h9", "i0h0", "b9c7"})
    moves.push_back(*ParseIccs(text));
  return moves;
}

EnginePosition Game(std::vector<Move> moves) {
  EnginePosition game;
  game.start = testing::ParseBoard(testing::kStartBoard);
  game.moves = std::move(moves);
  return game;
}

struct Analysis {
  std::vector<E> evals;
  std::vector<MoveMark> marks;
};

// What an analysis told, callback by callback.
struct Outcome {
  std::vector<std::pair<int, int>> progress;
  std::optional<Analysis> finished;
  std::optional<std::string> failed;
  int callbacks() const {
    return static_cast<int>(progress.size()) + (finished ? 1 : 0) + (failed ? 1 : 0);
  }
  void Attach(GameAnalyzer& analyzer) {
    analyzer.onProgress = [this](int done, int total) { progress.emplace_back(done, total); };
    analyzer.onFinished = [this](const std::vector<E>& evals, const std::vector<MoveMark>& marks) {
      finished = Analysis{evals, marks};
    };
    analyzer.onFailed = [this](const std::string& message) { failed = message; };
  }
};

// Every point is asked about in turn with the limits given, each verdict lands on its point, the
// progress counts every point, and the marks judge each mover.
TEST(GameAnalyzer, JudgesEveryPointInTurn) {
  TableEngine engine;
  engine.answers = {{0, Report(20)},   {1, Report(30)},  {2, Report(10)}, {3, Report(-870)},
                    {4, Report(-860)}, {5, Report(-990)}, {6, Report(0, -3)}};
  GameAnalyzer analyzer(engine);
  Outcome outcome;
  EngineLimits limits;
  limits.depth = 7;
  outcome.Attach(analyzer);
  analyzer.Start(Game(Opening()), limits);
  EXPECT_TRUE(analyzer.Running());
  EXPECT_EQ(outcome.callbacks(), 0);  // nothing before the event loop runs
  ASSERT_TRUE(WaitFor([&] { return outcome.finished.has_value(); }));
  EXPECT_FALSE(analyzer.Running());

  ASSERT_EQ(engine.asked.size(), 7u);
  for (std::size_t k = 0; k < engine.asked.size(); ++k) {
    const std::vector<Move> opening = Opening();
    EXPECT_EQ(engine.asked[k].moves, std::vector<Move>(opening.begin(), opening.begin() + k));
    EXPECT_EQ(engine.asked[k].start, testing::ParseBoard(testing::kStartBoard));
    EXPECT_FALSE(engine.asked[k].blackFirst);
  }
  EXPECT_EQ(engine.limits.depth, 7);
  EXPECT_EQ(outcome.progress, (std::vector<std::pair<int, int>>{
                                  {1, 7}, {2, 7}, {3, 7}, {4, 7}, {5, 7}, {6, 7}, {7, 7}}));
  EXPECT_EQ(outcome.finished->evals,
            (std::vector<E>{PositionEval{20, 0}, PositionEval{30, 0}, PositionEval{10, 0},
                            PositionEval{-870, 0}, PositionEval{-860, 0}, PositionEval{-990, 0},
                            PositionEval{0, -3}}));
  // Red's third move gave away a chariot; black's last walked on into a mate for black.
  EXPECT_EQ(outcome.finished->marks,
            (std::vector{MoveMark::kNone, MoveMark::kNone, MoveMark::kBlunder, MoveMark::kNone,
                         MoveMark::kDubious, MoveMark::kNone}));
  Drain();
  EXPECT_EQ(engine.asked.size(), 7u);
  EXPECT_EQ(outcome.progress.size(), 7u);
}

// Cancelled, whether from its own progress or from outside, nothing more comes, and the next
// analysis hears nothing of the one before.
TEST(GameAnalyzer, CancelledItFallsSilent) {
  TableEngine engine;
  for (std::size_t k = 0; k <= 6; ++k) engine.answers[k] = Report(static_cast<int>(k));
  GameAnalyzer analyzer(engine);

  Outcome fromProgress;
  fromProgress.Attach(analyzer);
  analyzer.onProgress = [&](int done, int total) {
    fromProgress.progress.emplace_back(done, total);
    if (done == 2) analyzer.Cancel();
  };
  analyzer.Start(Game(Opening()), {});
  ASSERT_TRUE(WaitFor([&] { return fromProgress.progress.size() == 2; }));
  Drain();
  EXPECT_EQ(fromProgress.callbacks(), 2);
  EXPECT_EQ(engine.asked.size(), 2u);
  EXPECT_FALSE(analyzer.Running());

  // From outside while the engine is thinking: the engine is stopped.
  Outcome fromOutside;
  engine.asked.clear();
  engine.thinksFrom = 3;
  fromOutside.Attach(analyzer);
  analyzer.Start(Game(Opening()), {});
  ASSERT_TRUE(WaitFor([&] { return engine.asked.size() == 4; }));
  EXPECT_TRUE(engine.Busy());
  analyzer.Cancel();
  EXPECT_FALSE(engine.Busy());
  Drain();
  EXPECT_EQ(fromOutside.callbacks(), 3);
  engine.thinksFrom = SIZE_MAX;

  // A short game after: only its own points.
  Outcome next;
  const std::vector<Move> opening = Opening();
  next.Attach(analyzer);
  analyzer.Start(Game({opening.begin(), opening.begin() + 2}), {});
  ASSERT_TRUE(WaitFor([&] { return next.finished.has_value(); }));
  EXPECT_EQ(next.progress, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
  EXPECT_EQ(next.finished->evals,
            (std::vector<E>{PositionEval{0, 0}, PositionEval{1, 0}, PositionEval{2, 0}}));
  Drain();
  EXPECT_EQ(fromOutside.callbacks(), 3);
  EXPECT_EQ(fromProgress.callbacks(), 2);

  // Destroyed while the engine thinks: the engine is stopped and nothing comes.
  Outcome destroyed;
  engine.thinksFrom = 1;
  {
    GameAnalyzer doomed(engine);
    destroyed.Attach(doomed);
    doomed.Start(Game(Opening()), {});
    ASSERT_TRUE(WaitFor([&] { return destroyed.progress.size() == 1 && engine.Busy(); }));
  }
  EXPECT_FALSE(engine.Busy());
  Drain();
  EXPECT_EQ(destroyed.callbacks(), 1);
}

// A failing engine ends the analysis with its message, and nothing more is asked.
TEST(GameAnalyzer, AFailureEndsItWithTheEngineMessage) {
  TableEngine engine;
  engine.answers = {{0, Report(20)}, {1, Report(-400)}};
  engine.failures[2] = "engine stopped answering";
  GameAnalyzer analyzer(engine);
  Outcome outcome;
  outcome.Attach(analyzer);
  analyzer.Start(Game(Opening()), {});
  ASSERT_TRUE(WaitFor([&] { return outcome.failed.has_value(); }));
  EXPECT_FALSE(analyzer.Running());
  EXPECT_EQ(*outcome.failed, "engine stopped answering");
  Drain();
  EXPECT_FALSE(outcome.finished.has_value());
  EXPECT_EQ(outcome.progress, (std::vector<std::pair<int, int>>{{1, 7}, {2, 7}}));
  EXPECT_EQ(engine.asked.size(), 3u);

  // The same analyzer goes on to the next analysis as if none had failed.
  engine.failures.clear();
  for (std::size_t k = 2; k <= 6; ++k) engine.answers[k] = Report(-400);
  Outcome again;
  again.Attach(analyzer);
  analyzer.Start(Game(Opening()), {});
  ASSERT_TRUE(WaitFor([&] { return again.finished.has_value(); }));
  EXPECT_EQ(again.finished->evals.size(), 7u);
  EXPECT_EQ(again.finished->marks[0], MoveMark::kBlunder);
}

// Where the game is over the winner has a mate: after a general is taken or the generals are
// left facing the engine is not asked, and where the side to move has no move it answers
// without one.
TEST(GameAnalyzer, TheEndOfAGameIsWonForItsWinner) {
  struct Case {
    const char* name;
    const char* board;
    bool blackFirst;
    Move last;
    bool askedAtTheEnd;  // the engine sees the last point (and answers with no move)
    PositionEval end;
    MoveMark mark;
  };
  const Case cases[] = {
      {"red takes the general",
       "...k.....\n.........\n.........\n.........\n...R.....\n"
       ".........\n.........\n.........\n.........\n....K....\n",
       false, {4, 5, 4, 1}, false, {0, 1}, MoveMark::kNone},
      {"red leaves the generals facing",
       "....k....\n.........\n.........\n.........\n....R....\n"
       ".........\n.........\n.........\n.........\n....K....\n",
       false, {5, 5, 1, 5}, false, {0, -1}, MoveMark::kBlunder},
      {"black mates",
       "....k....\n....a....\n.........\n.........\n.........\n"
       ".........\n.........\n.....r...\n...r.....\n....K....\n",
       true, {6, 8, 6, 9}, true, {0, -1}, MoveMark::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TableEngine engine;
    engine.answers[0] = Report(c.blackFirst ? -1500 : 1500);
    engine.answers[1] = EngineReport{};  // no move: what an engine says of a mated side
    EnginePosition game;
    game.start = testing::ParseBoard(c.board);
    game.blackFirst = c.blackFirst;
    game.moves = {c.last};
    GameAnalyzer analyzer(engine);
    Outcome outcome;
    outcome.Attach(analyzer);
    analyzer.Start(game, {});
    ASSERT_TRUE(WaitFor([&] { return outcome.finished.has_value(); }));
    EXPECT_EQ(engine.asked.size(), c.askedAtTheEnd ? 2u : 1u);
    ASSERT_EQ(outcome.finished->evals.size(), 2u);
    EXPECT_EQ(outcome.finished->evals[1], c.end);
    EXPECT_EQ(outcome.finished->marks, std::vector{c.mark});
  }
}

}  // namespace
}  // namespace sorveta
