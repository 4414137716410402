#include "tests/session/fake_engine.h"

namespace sorveta::testing {

// The one place that names the source and build folders, so that the suites' other files compile
// to the same objects in every clone.
const char* FakeEnginePath() { return SORVETA_FAKE_ENGINE; }

const char* EngineChildHostPath() { return SORVETA_ENGINE_CHILD_HOST; }

}  // namespace sorveta::testing
