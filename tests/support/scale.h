#pragma once

namespace sorveta::testing {

// The share of their full counts that the checks which loop over seeds, positions, events or
// games run: SORVETA_TEST_SCALE, 1 when unset. The sanitizer builds, where every step costs
// several times more, run a share; a value above 1 runs more, for a one-off deep run.
double TestScale();

// `full` scaled by TestScale(), never below `least`. Prints what it ran, so that a log says which
// share a pass stands for: "[ scale ] 500 of 2000 positions".
int Scaled(int full, const char* what, int least = 1);

}  // namespace sorveta::testing
