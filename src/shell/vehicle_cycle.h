// The vehicle cycle: each turn starts a new vehicle in the next free slot.
#pragma once

#include "shell/context.h"

namespace shell {

// Runs the vehicle cycle from its first step for ever; leaves only by a restart or the end.
[[noreturn]] void VehicleCycle(Context& x, const ModeTable& modes);

}  // namespace shell
