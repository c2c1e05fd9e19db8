// Helpers of the engine tests: a headless console, a vehicle row and the built-in tables.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "devices/headless.h"
#include "engine/vehicle_row.h"
#include "support/test_support.h"
#include "vehicle/run.h"

namespace engine_test {

// A test in its own temporary folder with a headless console (colour mode, sound on) and an
// empty vehicle row.
class EngineTest : public ::testing::Test {
 protected:
  testing_support::TempFolder folder;
  devices::Headless h;
  engine::Row p{};
  devices::Console& c() { return h.console(); }
  // The screen row with its trailing blanks removed.
  std::string Row(int row) const {
    std::string s = h.Row(row);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  // True when some screen row holds the text.
  bool ScreenHas(const std::string& text) const {
    return h.ScreenText().find(text) != std::string::npos;
  }
};

// The value rounded to n decimals, as the screens show it.
inline double Rounded(double x, int n) {
  double f = std::pow(10.0, n);
  return std::floor(x * f + 0.5) / f;
}

// The built-in limits the rating formulas read (lowest and highest acceptable entries).
void FillLimits(vehicle::Run& run);

}  // namespace engine_test
