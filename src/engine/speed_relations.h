// The drivetrain relations between MPH, rear gear, tire height, RPM and slip, the search for
// the 1:1 transmission gear and the choice of the finish-line gear.
#pragma once

#include "devices/console.h"
#include "engine/vehicle_row.h"

namespace engine {

// The three gear numbers FindDirectGear finds.
struct DirectGear {
  int q = 0;  // the gear below the 1:1 gear
  int r = 0;  // the 1:1 gear, or the last gear present when there is none
  int s = 0;  // an overdrive directly after the 1:1 gear, 0 when there is none
};

// Parameter 6 (no-slip RPM) and parameter 4 (finish-line RPM) from MPH, gear, tire and slip;
// repairs a slip or tire height of 0 or less with its message screen.
void CalculateRPM(Row& p, devices::Console& c);
// Parameter 5 (slip, one decimal rounded down) from MPH, gear, tire and RPM.
void CalculateSlip(Row& p);
// Parameter 2 (rear gear times 100, rounded down) from MPH, tire and no-slip RPM.
void CalculateGear(Row& p);
// Parameter 1 (MPH, one decimal) from gear, tire and no-slip RPM; a gear of 0 becomes 411.
void CalculateMPH(Row& p, devices::Console& c);
// Parameter 3 (tire height, one decimal rounded down) from MPH, gear and no-slip RPM.
void CalculateTireHeight(Row& p);
// The gear below the 1:1 gear, the 1:1 gear and the overdrive after it.
DirectGear FindDirectGear(Row& p, devices::Console& c);
// Parameter 40 (finish-line gear) from the shift point and the RPM in each candidate gear.
void ShiftGears(Row& p, devices::Console& c);

}  // namespace engine
