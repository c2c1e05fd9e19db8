// The database screen (list, load, copy, swap, print, delete), its messages and the vehicle-name
// screen.
#pragma once

#include <string>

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

// The vehicle-name screen for slot `slot` (newVehicle 1 names a new vehicle): returns 0 when
// the screen ended with Enter, -88 (kBackResult) for F8; F1 and F10 are handled inside.
int VehicleNameScreen(devices::Console& c, Run& run, Services& services, int slot, int newVehicle);
// The same screen editing `name` instead of the slot's stored name.
int EditVehicleName(devices::Console& c, Run& run, Services& services, std::string& name,
                    int newVehicle);
// The vehicle-name field of the entry chains: the name screen, then again with the error beep
// while the name starts with two blanks, at most three more times; returns as the screen does.
int AskVehicleName(devices::Console& c, Run& run, Services& services, int slot, int newVehicle);
// The same editing `name` (the name step of a chain edits a copy of the slot's name).
int AskVehicleName(devices::Console& c, Run& run, Services& services, std::string& name,
                   int newVehicle);

}  // namespace vehicle
