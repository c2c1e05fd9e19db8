// The machine of the choice, slippage and nitrous screen tests: scripted keys, a clock that
// keeps the screen at each pause, a run with the built-in tables and limits, fake services.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/headless.h"
#include "support/fakes.h"
#include "support/test_support.h"
#include "vehicle/run.h"

namespace choice_test {

using testing_support::AtPause;
using testing_support::Trimmed;
using Tones = std::vector<devices::ToneRecord>;

// A test in its own folder with the vehicle in slot 3 and the built-in limits.
class ScreenTest : public ::testing::Test, protected testing_support::ScreenRig {
 protected:
  ScreenTest() { run.AC = kSlot; }
  static constexpr int kSlot = 3;
  float& P(int k) { return run.A[kSlot][k]; }
};

}  // namespace choice_test
