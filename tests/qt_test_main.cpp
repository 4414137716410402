#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/guarded_application.h"

// Window suites run on the offscreen platform unless a display is asked for explicitly; test
// discovery runs this binary at build time, with no display.
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::testing::InitGoogleTest(&argc, argv);
  sorveta::GuardedApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
