// The nitrous change screen of a computed vehicle.
#pragma once

#include "devices/console.h"
#include "entry/editors.h"
#include "vehicle/run.h"
#include "vehicle/services.h"

namespace entry {

// A new nitrous horsepower for `slot` chosen from the nitrous table; the net horsepower, MPH
// and RPM follow it. Returns the back result, or the accepted choice with parameter 11 holding
// its horsepower. F1 and F10 are handled here.
EditResult ChangeNitrousHP(devices::Console& c, vehicle::Run& run, vehicle::Services& services,
                           float slot, int helpTopic);

}  // namespace entry
