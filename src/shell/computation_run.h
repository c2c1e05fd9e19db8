// The computation run of the active slot and the results display that follows it.
#pragma once

#include "shell/context.h"

namespace shell {

// The computation run for AC, then the results display and the report screens, until F2 (a new
// vehicle: kVehicleCycle) or a restart; a database load or a changed field computes again. A
// horsepower of 0 or less shows its message and leads to the vehicle cycle.
ChainEnd ComputeAndShow(Context& x);

// The results of AC (= LastComputed) shown again without computing, then the report screens
// as after ComputeAndShow.
ChainEnd ShowResultsAgain(Context& x);

// The computation run alone: slot AC, and while the last key read on the report screens is
// Shift-F8, the slots after it up to the last loaded one (at most 115), AC ending on the last.
// The held results are replaced only by a computation that produced them; returns false when
// the horsepower check stopped the run.
bool ComputationRun(Context& x);

}  // namespace shell
