// A run with the built-in tables and limits, a headless console and recorded upward calls, for
// calling the entry chains and the single-field screens directly.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "devices/headless.h"
#include "shell/context.h"
#include "support/test_support.h"
#include "tuning/parameter_file.h"
#include "vehicle/run.h"
#include "vehicle/services.h"
#include "vehicle/tables.h"

namespace chain_rig {

// Records the upward calls instead of making them.
class FakeServices : public vehicle::Services {
 public:
  void Help(int topic, int parameter) override { helps.emplace_back(topic, parameter); }
  void ExitHandling(int, int) override { ++exits; }
  std::vector<std::pair<int, int>> helps;
  int exits = 0;
};

// A clock that keeps the screen as it stands at each pause (messages that a redraw removes).
class SnapshotClock : public devices::Clock {
 public:
  explicit SnapshotClock(const devices::Screen& screen) : screen_(screen) {}
  std::string Date() override { return "12-23-2026"; }
  std::string Time() override { return "10:00:00"; }
  void Pause(double seconds) override {
    pauses.push_back(seconds);
    atPause.push_back(screen_);
  }
  std::vector<double> pauses;
  std::vector<devices::Screen> atPause;

 private:
  const devices::Screen& screen_;
};

// The machine and a run whose next free slot is 5 (four vehicles in the database).
struct Rig {
  Rig() {
    vehicle::FillTables(run);
    for (int k = 1; k <= 83; ++k) {
      run.Limits[k][1] = tuning::DefaultLimit(k, 1);
      run.Limits[k][2] = tuning::DefaultLimit(k, 2);
    }
    for (int s = 1; s <= 4; ++s) run.VehicleName[s] = "CAR " + std::to_string(s);
    run.NextFree = 5;
    run.SavedNextFree = 5;
    run.AC = 5;
  }
  void Keys(const std::string& script) { h.Keys(script); }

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
    for (const devices::Screen& s : clock.atPause) {
      if (s.RowText(row).find(text) != std::string::npos) return true;
    }
    return false;
  }
  int Beeps() const {
    int n = 0;
    for (const devices::ToneRecord& t : h.speaker.tones) n += t == devices::ToneRecord{160, 1};
    return n;
  }

  testing_support::TempFolder folder;
  devices::Headless h;
  SnapshotClock clock{h.screen};
  devices::Console c{h.screen, h.keyboard, h.speaker, clock, h.printer, h.settings};
  vehicle::Run run;
  FakeServices services;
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
