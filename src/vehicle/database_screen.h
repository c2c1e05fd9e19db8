// The database screen (list, load, copy, swap, delete), its messages and the vehicle-name screen.
#pragma once

#include "devices/console.h"
#include "vehicle/run.h"
#include "vehicle/services.h"

namespace vehicle {

// The database screen; returns 1 when the user loaded a vehicle into AC (to be computed).
int DatabaseScreen(devices::Console& c, Run& run, Services& services);
// "WARNING!: YOUR VEHICLE DATABASE IS FULL ..." with its wait.
void DatabaseFullMessage(devices::Console& c);
// The message shown when a field of an example car is to be changed.
void ExampleProtectionMessage(devices::Console& c);
// True when the slot is 1-4 and its name starts with "EXAMPLE CAR".
bool IsExampleCar(const Run& run, int slot);

// The vehicle-name screen: the name of slot `slot` typed in; returns the editor-style code
// (0 accepted, -88 back, -10 end handled inside: see DECISIONS.md).
int VehicleNameScreen(devices::Console& c, Run& run, Services& services, int slot);

}  // namespace vehicle
