// Test doubles shared by the screen tests: recorded upward calls, a ready-made run, and the
// machine a screen is called on directly.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "devices/headless.h"
#include "support/test_support.h"
#include "tuning/parameter_file.h"
#include "vehicle/run.h"
#include "vehicle/services.h"
#include "vehicle/tables.h"

namespace testing_support {

// Records the upward calls instead of making them.
class RecordingServices : public vehicle::Services {
 public:
  void Help(int topic, int parameter) override { helps.emplace_back(topic, parameter); }
  void ExitHandling(int, int) override { ++exits; }
  // The help topics asked for, in order.
  std::vector<int> Topics() const {
    std::vector<int> topics;
    for (const auto& call : helps) topics.push_back(call.first);
    return topics;
  }
  std::vector<std::pair<int, int>> helps;  // topic, parameter
  int exits = 0;
};

// A run with the built-in tables and the built-in limits of every parameter. Only the test
// programs that link the tuning library may call it.
inline std::unique_ptr<vehicle::Run> MakeTestRun() {
  auto run = std::make_unique<vehicle::Run>();
  vehicle::FillTables(*run);
  for (int k = 1; k <= 83; ++k) {
    run->Limits[k][1] = tuning::DefaultLimit(k, 1);
    run->Limits[k][2] = tuning::DefaultLimit(k, 2);
  }
  return run;
}

// A test's own folder, the headless machine, a run from MakeTestRun and recorded upward calls,
// for calling a screen directly: Screen(h.console(), run, services, ...).
struct ScreenRig {
  // Appends keys in the key-script notation.
  void Keys(const std::string& script) { h.Keys(script); }
  const devices::Screen& screen() const { return h.screen; }
  const std::vector<devices::ToneRecord>& tones() const { return h.speaker.tones; }

  TempFolder folder;
  devices::Headless h;
  devices::Console& c = h.console();
  std::unique_ptr<vehicle::Run> ownRun = MakeTestRun();
  vehicle::Run& run = *ownRun;
  RecordingServices services;
};

}  // namespace testing_support
