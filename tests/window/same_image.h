#pragma once

#include <gtest/gtest.h>

#include <QImage>

namespace sorveta::testing {

// Whether two pictures agree pixel for pixel. When they do not, the expected and the actual
// picture and a map of where they differ are kept in the test's output folder (the folder in
// SORVETA_TEST_OUTPUT, else one under the temporary folder) and the failure names their paths.
::testing::AssertionResult SameImage(const QImage& actual, const QImage& expected);

}  // namespace sorveta::testing
