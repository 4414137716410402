#include <gtest/gtest.h>

#include <string>

#include "session/engine_client.h"
#include "tests/session/engine_test_support.h"
#include "tests/session/fake_engine.h"

// An outside engine under the Asian rules: a move they refuse is a bad move, as any move that
// cannot be played.
namespace sorveta {
namespace {

using testing::Ask;
using testing::Children;
using testing::FromFen;
using testing::M;
using testing::Outcome;

// Red is in check on file d; the fake's answer to a position without moves, the cannon's
// h2e2, leaves it there.
constexpr char kRedInCheckFen[] = "3rk4/9/9/9/9/9/9/7C1/9/3K5 w - - 0 1";

TEST(OutsideEngineUnderTheRules, AMoveTheyRefuseIsABadMove) {
  qputenv("FAKE_ENGINE_MODE", "good");
  EngineConfig config;
  config.path = testing::FakeEnginePath();
  config.name = "偽エンジン";
  const auto engine = MakeUciEngine(config);
  EnginePosition position = FromFen(kRedInCheckFen);

  const Outcome plain = Ask(*engine, position, {100, 0, false});
  ASSERT_TRUE(plain.finished) << plain.failed.value_or("no answer");
  EXPECT_EQ(plain.finished->pv.at(0), M("h2e2"));

  position.rules = RuleSet::kAsian;
  const Outcome ruled = Ask(*engine, position, {100, 0, false});
  ASSERT_TRUE(ruled.failed);
  for (const std::string part : {"「偽エンジン」", "指せない手", "h3e3"})
    EXPECT_NE(ruled.failed->find(part), std::string::npos) << *ruled.failed;
  EXPECT_TRUE(ruled.progress.empty());  // its lines begin with the same move
  EXPECT_EQ(Children(), 0);
  EXPECT_FALSE(engine->Busy());
}

}  // namespace
}  // namespace sorveta
