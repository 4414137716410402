#include "tests/session/fake_engine.h"

namespace sorveta::testing {

// The one place that names the source folder, so that the suites' other files compile to the same
// objects in every clone.
const char* FakeEnginePath() { return SORVETA_FAKE_ENGINE; }

}  // namespace sorveta::testing
