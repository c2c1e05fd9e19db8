// The machine of the calculator tests: a headless console whose clock keeps the screen at each
// pause, a run with the built-in tables and limits, and services that record their calls.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/headless.h"
#include "support/fakes.h"
#include "support/test_support.h"
#include "vehicle/run.h"

namespace calculator_test {

using testing_support::Text;
using testing_support::Trimmed;
using Tones = std::vector<devices::ToneRecord>;

// A test in its own folder with the vehicle in slot 5 and the built-in limits.
class CalculatorTest : public ::testing::Test, protected testing_support::ScreenRig {
 protected:
  CalculatorTest() { run.AC = 5; }
  float& P(int k) { return run.A[5][k]; }
};

}  // namespace calculator_test
