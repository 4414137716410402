#include <QCoreApplication>
#include <gtest/gtest.h>

// The session needs an event loop for its timers and the thinker's hand-back, nothing more.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QCoreApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
