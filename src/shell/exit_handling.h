// The exit handling every screen's F10 leads to: the database saved, the exit prompt, restart.
#pragma once

#include "devices/console.h"
#include "vehicle/run.h"

namespace shell {

// Saves the database when it changed, then asks "EXIT TO MAIN MENU" at row 9 (row and col 0)
// or, for a caller that asked its own question (any other position), restarts at once.
// Returns when the user does not confirm; a confirmation throws devices::RestartProgram.
void ExitHandling(devices::Console& c, vehicle::Run& run, int row = 0, int col = 0);

}  // namespace shell
