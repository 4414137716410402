#pragma once

namespace sorveta::testing {

// The scripted UCI engine of these tests (fake_engine.sh beside this file); FAKE_ENGINE_MODE says
// how it behaves.
const char* FakeEnginePath();

// engine_child_host, built beside the suite: a program that starts the engine it is given.
const char* EngineChildHostPath();

}  // namespace sorveta::testing
