// The results screen of one E.T. prediction and the speed line it shares with the summary.
#pragma once

#include "devices/console.h"
#include "engine/compute_run.h"
#include "vehicle/run.h"

namespace reports {

// Draws the whole results screen of the active slot, then drops the waiting keys.
void ShowResults(devices::Console& c, const vehicle::Run& run, const engine::Prediction& r);

// Draws the two rows of MPH, gear, tire height, RPM and slip of a slot from the cursor on.
void ShowSpeedLine(devices::Console& c, const vehicle::Run& run, int slot);

// The gross horsepower estimated from the net and the slip percent (whole horsepower).
double EstimateGrossHP(double net, double slip);

}  // namespace reports
