// The engine statistics screen: ratings, shift point and powerband, the best and worst parts,
// and the recommended flow, injector, header length and shift speeds.
#pragma once

#include "devices/console.h"
#include "engine/compute_run.h"
#include "vehicle/run.h"

namespace reports {

// Draws the engine statistics screen of the active slot from its last computation, then drops
// the waiting keys.
void ShowEngineStatistics(devices::Console& c, const vehicle::Run& run,
                          const engine::Prediction& r);

// The recommended primary header tube length of a slot in inches; 0 when none applies.
double OptimumHeaderLength(const vehicle::Run& run, int slot);

}  // namespace reports
