#include "shell/chains/chain_steps.h"

#include <algorithm>

#include "entry/engine/detailed_entry.h"
#include "shell/computation_run.h"
#include "vehicle/database_screen.h"

namespace shell {

namespace {

const char* const kIncomplete = "INCOMPLETE";

}  // namespace

bool WalkSteps(Context& x, const std::vector<ChainStep>& steps, std::size_t first) {
  std::size_t i = first;
  bool forward = true;
  while (i < steps.size()) {
    const ChainStep& step = steps[i];
    const float result = (!forward && step.forwardOnly) ? kSkipped : step.screen(x);
    if (result == kSkipped) {
      // Passed over: on in the direction of the walk.
    } else {
      forward = result != vehicle::kBackResult;
    }
    if (forward) {
      ++i;
    } else {
      if (i == 0) return false;
      --i;
    }
  }
  return true;
}

void OpenFirstScreen(Context& x, bool resumed) {
  if (!resumed) x.run.VehicleName[x.run.Slot()].clear();
}

void StartNewVehicle(Context& x, float modeCode) {
  vehicle::Run& run = x.run;
  run.DbChanged = 1;
  run.VehicleName[run.Slot()] = kIncomplete;
  run.P(vehicle::kModeCode) = modeCode;
  // The slot now counts as used. A resumed vehicle sits below the saved NextFree already, so
  // no empty slot is left behind it.
  if (run.NextFree <= vehicle::kMaxVehicles) {
    run.NextFree = std::max(run.SavedNextFree, run.Slot() + 1);
  }
}

void BackOutOfChain(Context& x, bool resumed) {
  vehicle::Run& run = x.run;
  run.NextFree = run.SavedNextFree;
  // A new vehicle backed out of is dropped: an unnamed slot is never saved or offered again.
  if (resumed) {
    run.VehicleName[run.Slot()] = kIncomplete;
  } else {
    run.VehicleName[run.Slot()].clear();
  }
}

ChainEnd EndOfChain(Context& x, float modeCode) {
  vehicle::Run& run = x.run;
  run.EntryFinished = 1;
  run.P(vehicle::kModeCode) = modeCode;
  // Named, the new vehicle takes the place of a full database's last vehicle.
  if (run.Kept.slot == run.Slot() && vehicle::SlotInUse(run, run.Slot())) {
    vehicle::DropKeptVehicle(run);
  }
  if (run.NextFree >= vehicle::kMaxVehicles) {
    run.NextFree = vehicle::kMaxVehicles;
    vehicle::DatabaseFullMessage(x.c);
  }
  x.c.screen.Clear();
  x.c.screen.Locate(4, 1);
  return ComputeAndShow(x);
}

float EngineEntryScreens(Context& x, int subField) {
  const entry::DetailedEnd end = entry::DetailedEntry(x.c, x.run, x.services, x.run.AC, subField);
  return end == entry::DetailedEnd::kDone ? 0.0f : vehicle::kBackResult;
}

}  // namespace shell
