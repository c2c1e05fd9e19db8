// The single-field screens of the entry chains and of the field change, and the name step.
#pragma once

#include "devices/console.h"
#include "engine/vehicle_row.h"
#include "shell/context.h"

namespace shell {

// Each screen returns the editor result as the system's single: -88 (back) or the accepted
// value (>= 0, or a stored negative value accepted as it was). Help (-99) and the exit handling
// (-10, then the screen again) are handled inside.

float DriverWeightScreen(Context& x);
float VehicleWeightScreen(Context& x);
float ShiftPointScreen(Context& x);
float StallScreen(Context& x);
float FinishLineMphScreen(Context& x);
float GearRatioScreen(Context& x);
float TireHeightScreen(Context& x);
float HorsepowerScreen(Context& x);
float NitrousQuestionScreen(Context& x);
float NitrousHorsepowerScreen(Context& x);
float ExhaustScreen(Context& x);
float TireTypeScreen(Context& x);
float TractionScreen(Context& x);
// The name step: the vehicle-name screen from an empty name with its two-blank rule, on a copy
// that becomes the slot's name when the screen ends with Enter; -88 = back.
float NameStep(Context& x, bool newVehicle);
// The vehicle-name screen with its two-blank rule for the name as it stands (field 23).
float VehicleNameField(Context& x, bool newVehicle);

// What the transmission gear check after a changed rear gear found.
struct GearCheck {
  int gear = 0;            // the finish-line gear the gear choice gives
  bool setByHand = false;  // that gear is none the gear choice picks by itself
  bool ran = false;        // the vehicle has transmission gears to check
};
// The gear choice run on a copy of the vehicle, without its messages.
GearCheck TransmissionGearCheck(const engine::Row& vehicleRow, const devices::Settings& settings);

// The changes of fields 7 and 8 with the use-data question.
float DriverWeightChange(Context& x);
float VehicleWeightChange(Context& x);
// Field 10, 25 and 26 changes.
float NitrousChange(Context& x);
float IgnoreEngineChange(Context& x);
float EngineAnalysisSwitch(Context& x);
// Field 6: the "THIS FEATURE NOT READY YET" notice.
void NotReadyNotice(Context& x);

}  // namespace shell
