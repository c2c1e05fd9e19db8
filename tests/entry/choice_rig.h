// The machine of the choice, slippage and nitrous screen tests: scripted keys, a clock that
// keeps the screen at each pause, a run with the built-in tables and limits, fake services.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "devices/headless.h"
#include "support/test_support.h"
#include "tuning/parameter_file.h"
#include "vehicle/run.h"
#include "vehicle/services.h"
#include "vehicle/tables.h"

namespace choice_test {

// Records the upward calls instead of making them.
class RecordingServices : public vehicle::Services {
 public:
  void Help(int topic, int parameter) override { helps.emplace_back(topic, parameter); }
  void ExitHandling(int, int) override { ++exits; }
  std::vector<std::pair<int, int>> helps;
  int exits = 0;
};

// A clock that keeps a copy of the screen at each pause.
class PauseClock : public devices::Clock {
 public:
  explicit PauseClock(const devices::Screen& screen) : screen_(screen) {}
  std::string Date() override { return "12-23-2026"; }
  std::string Time() override { return "10:00:00"; }
  void Pause(double seconds) override {
    pauses.push_back(seconds);
    atPause.push_back(screen_);
  }
  // The screen at the first pause of `seconds`; the current screen when there was none.
  const devices::Screen& At(double seconds) const {
    for (std::size_t i = 0; i < pauses.size(); ++i)
      if (pauses[i] == seconds) return atPause[i];
    return screen_;
  }
  std::vector<double> pauses;
  std::vector<devices::Screen> atPause;

 private:
  const devices::Screen& screen_;
};

// The row with its trailing blanks removed.
inline std::string Trimmed(const devices::Screen& s, int row) {
  std::string t = s.RowText(row);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

using Tones = std::vector<devices::ToneRecord>;

// A test in its own folder with the vehicle in slot 3 and the built-in limits.
class ScreenTest : public ::testing::Test {
 protected:
  ScreenTest() {
    vehicle::FillTables(run);
    for (int k = 1; k <= 83; ++k) {
      run.Limits[k][1] = tuning::DefaultLimit(k, 1);
      run.Limits[k][2] = tuning::DefaultLimit(k, 2);
    }
    run.AC = kSlot;
  }
  static constexpr int kSlot = 3;
  float& P(int k) { return run.A[kSlot][k]; }
  void Keys(const std::string& script) { h.Keys(script); }
  const devices::Screen& screen() const { return h.screen; }
  const Tones& tones() const { return h.speaker.tones; }

  testing_support::TempFolder folder;
  devices::Headless h;
  PauseClock clock{h.screen};
  devices::Console c{h.screen, h.keyboard, h.speaker, clock, h.printer, h.settings};
  vehicle::Run run;
  RecordingServices services;
};

}  // namespace choice_test
