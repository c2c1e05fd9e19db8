// A run with the built-in tables and limits, a headless console and recorded upward calls, for
// calling the entry chains and the single-field screens directly.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "devices/headless.h"
#include "shell/context.h"
#include "support/fakes.h"
#include "support/test_support.h"
#include "vehicle/run.h"

namespace chain_rig {

// The machine and a run whose next free slot is 5 (four vehicles in the database).
struct Rig : testing_support::ScreenRig {
  Rig() {
    for (int s = 1; s <= 4; ++s) run.VehicleName[s] = "CAR " + std::to_string(s);
    run.NextFree = 5;
    run.SavedNextFree = 5;
    run.AC = 5;
  }

  // Runs a screen or chain until it returns or the keys run out (nullopt then).
  template <typename F>
  auto Until(F f) -> std::optional<decltype(f(std::declval<shell::Context&>()))> {
    try {
      return f(x);
    } catch (const devices::ScriptEnded&) {
      return std::nullopt;
    }
  }

  float& P(int k) { return run.P(k); }
  std::string Row(int row) const { return testing_support::Trimmed(h, row); }
  // True when some screen at a pause showed the text on the row.
  bool ShowedAtPause(int row, const std::string& text) const {
    for (const devices::Screen& s : h.clock.atPause) {
      if (s.RowText(row).find(text) != std::string::npos) return true;
    }
    return false;
  }
  int Beeps() const { return testing_support::ErrorBeeps(h); }

  shell::Context x{c, run, services};
};

// A finished quick-compute vehicle in slot 5: 117.5 MPH on 4.11 gears and 30-inch tires.
inline void QuickVehicle(vehicle::Run& run) {
  auto& p = run.A[5];
  p[1] = 117.5f;
  p[2] = 411;
  p[3] = 30;
  p[4] = 5685;
  p[5] = 5;
  p[7] = 4;
  p[8] = 200;
  p[9] = 3000;
  p[10] = 2;
  p[12] = 2;
  p[13] = 6500;
  p[14] = 3500;
  p[15] = 1;
  p[16] = 2;
  p[20] = 400;
  run.VehicleName[5] = "MY CAR";
  run.NextFree = 6;
  run.SavedNextFree = 6;
  run.EntryFinished = 1;
}

}  // namespace chain_rig
