// The entry chains of the four analysis modes.
#pragma once

#include "shell/context.h"

namespace shell {

// Quick compute: the MPH/RPM calculator, the vehicle screens, the name, then the computation.
// A resumed vehicle starts at the driver-weight screen.
ChainEnd QuickComputeChain(Context& x, bool resumed);

// Dyno approach: the horsepower, the vehicle screens, the MPH from the horsepower, the tires,
// traction and name, then the computation.
ChainEnd DynoChain(Context& x, bool resumed);

// Detailed analysis: the vehicle screens, the engine and vehicle entry screens, the name, then
// the computation with the engine analysis.
ChainEnd DetailedChain(Context& x, bool resumed);

// The engine test mode: the engine and vehicle entry screens, the name, then the engine computed
// in a fixed test vehicle.
ChainEnd EngineTestChain(Context& x, bool resumed);

}  // namespace shell
