#include "shell/computation_run.h"

#include "devices/keys.h"
#include "shell/report_navigation.h"

namespace shell {

namespace {

// True when a batch goes on from AC to the next slot.
bool BatchGoesOn(const vehicle::Run& run, bool batch) {
  return batch && run.AC < run.LastLoaded && run.AC < vehicle::kMaxVehicles;
}

// After the report screens: a new vehicle, or the computation for AC and the screens again.
ChainEnd ComputeAndNavigate(Context& x, NavigationEnd end) {
  while (end == NavigationEnd::kCompute) {
    if (!ComputationRun(x)) return ChainEnd::kVehicleCycle;
    end = Navigate(x, ReportScreen::kResults);
  }
  return ChainEnd::kVehicleCycle;
}

}  // namespace

bool ComputationRun(Context& x) {
  vehicle::Run& run = x.run;
  // A batch starts after the slot it was given: that slot itself is not computed again unless
  // it is the last loaded one.
  const bool batch = run.LastKey == devices::keys::kShiftF8;
  run.LastKey.clear();
  if (BatchGoesOn(run, batch)) run.AC += 1;
  for (;;) {
    engine::Prediction next = x.held.prediction;
    engine::ComputeVehicle(run, x.c, next);
    if (next.noHorsepower) return false;
    x.held.prediction = next;
    if (!BatchGoesOn(run, batch)) return true;
    run.AC += 1;
  }
}

ChainEnd ComputeAndShow(Context& x) { return ComputeAndNavigate(x, NavigationEnd::kCompute); }

ChainEnd ShowResultsAgain(Context& x) {
  return ComputeAndNavigate(x, Navigate(x, ReportScreen::kResults));
}

}  // namespace shell
