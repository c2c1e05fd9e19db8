// The MPH/RPM calculator, its key bar, and the finish-line RPM change of the vehicle summary.
#pragma once

#include "devices/console.h"
#include "entry/editors.h"
#include "vehicle/run.h"
#include "vehicle/services.h"

namespace calculator {

// Where the calculator's entry line sits (row R and column C of its headings).
constexpr int kCalculatorRow = 12;
constexpr int kCalculatorColumn = 5;

// What the calculator screen ended with.
constexpr int kResultAccepted = 0;  // F2: the shown result is accepted
constexpr int kVehicleLoaded = -4;  // a vehicle was loaded from the database screen (now AC)
constexpr int kModeChoice = -8;     // F8: back to the mode choice
constexpr int kExitRequest = -10;   // F10: the caller runs the exit handling

// Draws the calculator's key bar on `row`; `shown` highlights "COMPUTE E.T." when a result is
// on the screen. The cursor is left where it was.
void CalculatorKeyBar(devices::Console& c, int row, bool shown);

// The calculator: four of MPH, gear, tire height, RPM and slip typed, the fifth derived, all
// written to slot AC with the mode code naming the derived one. Returns one of the results
// above.
int MphRpmCalculator(devices::Console& c, vehicle::Run& run, vehicle::Services& services,
                     int row = kCalculatorRow, int column = kCalculatorColumn);

// The finish-line RPM change: a new RPM, then the MPH or the slip made to follow it. Returns
// the back result when the user stepped back, otherwise the accepted RPM.
entry::EditResult ChangeFinishLineRPM(devices::Console& c, vehicle::Run& run,
                                      vehicle::Services& services);

}  // namespace calculator
