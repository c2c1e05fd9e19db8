// The values proposed while a detailed vehicle is entered: gear ratios, manufacturer, valve
// sizes and frontal area that follow from what the user has already chosen.
#pragma once

#include "engine/vehicle_row.h"

namespace engine {

// Parameters 35 onwards: the ratios of a transmission of the type in parameter 34 with
// gearCount gears; nothing for a combination without defaults.
void DefaultGearRatios(Row& p, int gearCount);
// Parameter 26 from the engine size in parameter 29, when the size is a known one or 469 up.
void GuessManufacturer(Row& p);
// Parameters 53 and 54 from the head type (61), the block (27) and the port job (62).
void DefaultValveSizes(Row& p);
// Parameter 77 (frontal area) from the body style in parameter 75.
void DefaultFrontalArea(Row& p);

}  // namespace engine
