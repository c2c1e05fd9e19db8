// A run with its built-in tables and limits, a headless console and the shell's context, and a
// finished quick-compute vehicle typed in by hand, for the computation run and the report screens.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "devices/headless.h"
#include "shell/computation_run.h"
#include "shell/services.h"
#include "support/fakes.h"
#include "support/test_support.h"
#include "vehicle/run.h"

namespace compute_test {

class ComputeTest : public ::testing::Test {
 protected:
  ComputeTest() {
    run.NextFree = 6;
    run.LastLoaded = 5;
  }

  // Slot `slot` holds a finished quick-compute vehicle (mode code 4): 117.5 MPH, 4.11 gear,
  // 30 inch tire, 5% slip, 200 + 3000 pounds, no nitrous, average exhaust, shift point 5700,
  // 3000 stall, slicks, good traction; AC is that slot.
  void QuickVehicle(int slot, const std::string& name = "MY NOVA") {
    const std::pair<int, float> values[] = {{1, 117.5f}, {2, 411},  {3, 30}, {5, 5},  {7, 4},
                                            {8, 200},    {9, 3000}, {10, 2}, {12, 3}, {13, 5700},
                                            {14, 3000},  {15, 1},   {16, 2}, {34, 2}};
    for (auto [k, v] : values) run.A[slot][k] = v;
    run.VehicleName[slot] = name;
    run.AC = static_cast<float>(slot);
  }

  // Runs `path` with the keys; the end it reported, or nothing when the keys ran out first.
  template <typename Path>
  std::optional<shell::ChainEnd> Run(Path path, const std::string& keys) {
    h.Keys(keys);
    try {
      return path(x);
    } catch (const devices::ScriptEnded&) {
      return std::nullopt;
    }
  }
  std::optional<shell::ChainEnd> Compute(const std::string& keys) {
    return Run(shell::ComputeAndShow, keys);
  }

  std::string Row(int row) const { return testing_support::Trimmed(h, row); }
  std::string At(int row, int col, int length) const {
    return testing_support::Text(h, row, col, length);
  }
  bool ScreenHas(const std::string& text) const {
    return h.ScreenText().find(text) != std::string::npos;
  }
  // The number of error beeps (160 Hz, 1 tick) given so far.
  int Beeps() const { return testing_support::ErrorBeeps(h); }
  float& P(int slot, int k) { return run.A[slot][k]; }

  testing_support::TempFolder folder;
  devices::Headless h;
  std::unique_ptr<vehicle::Run> ownRun = testing_support::MakeTestRun();
  vehicle::Run& run = *ownRun;
  shell::ShellServices services{h.console(), run};
  shell::Context x{h.console(), run, services};
};

}  // namespace compute_test
