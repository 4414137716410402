#pragma once

namespace sorveta::testing {

// The scripted UCI engine of these tests (fake_engine.sh beside this file); FAKE_ENGINE_MODE says
// how it behaves.
const char* FakeEnginePath();

}  // namespace sorveta::testing
