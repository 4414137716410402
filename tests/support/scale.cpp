/*
 * Scales test run counts by a factor from the environment, 1.0 when it is unset or empty.
 */
#include "tests/support/scale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace sorveta::testing {

double TestScale() {
  const char* text = std::getenv("SORVETA_TEST_SCALE");
  if (!text || !*text) return 1.0;
  char* end = nullptr;
  // end stops at the first unread character, so "0.5x" is refused; the negated comparison below
  // also catches NaN.
  const double scale = std::strtod(text, &end);
  // A mistyped value must not quietly run nothing.
  if (*end || !(scale > 0)) {
    std::fprintf(stderr, "SORVETA_TEST_SCALE=%s is not a positive number\n", text);
    std::abort();
  }
  return scale;
}

int Scaled(int full, const char* what, int least) {
  // Rounded, then raised to least: 10 at scale 0.01 rounds to 0, and a least of 1 makes it 1.
  const int count = std::max(least, static_cast<int>(std::lround(full * TestScale())));
  std::printf("[ scale    ] %d of %d %s\n", count, full, what);
  std::fflush(stdout);
  return count;
}

}  // namespace sorveta::testing
