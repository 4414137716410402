#pragma once

#include <cstdlib>
#include <memory>

#include "platform/guarded_application.h"

namespace sorveta::testing {

// The application of a long run, on the offscreen platform unless a display is asked for.
inline std::unique_ptr<GuardedApplication> OffscreenApplication(int& argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return std::make_unique<GuardedApplication>(argc, argv);
}

}  // namespace sorveta::testing
