// The vehicle and engine data summaries, from which single fields are changed, and the warning
// shown before a vehicle's engine data is ignored.
#pragma once

#include <string>

#include "devices/console.h"
#include "vehicle/run.h"

namespace reports {

// Draws the vehicle data summary of the active slot over the screen the caller cleared.
void ShowVehicleSummary(devices::Console& c, const vehicle::Run& run);

// Draws the engine data summary of the active slot over the screen the caller cleared.
void ShowEngineSummary(devices::Console& c, const vehicle::Run& run);

// Warns that the engine data will be ignored and returns the key pressed, upper-cased.
std::string ShowIgnoreEngineWarning(devices::Console& c);

}  // namespace reports
