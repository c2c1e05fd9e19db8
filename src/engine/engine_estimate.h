// The engine-based horsepower estimate: horsepower per cubic inch and the needed carburetor flow.
#pragma once

#include "devices/console.h"
#include "engine/vehicle_row.h"

namespace engine {

// Horsepower per cubic inch from the average engine part rating and the engine description;
// may change parameter 17 (the RPM drop at a gear change).
double EstimateHPperCID(Row& p, double avg, devices::Console& c);
// The carburetor flow the engine needs, CFM, rounded to tens.
double RequiredCFM(const Row& p, double hpPerCid);

}  // namespace engine
