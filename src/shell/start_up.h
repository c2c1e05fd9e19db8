// Start-up: the tables built, the files read, the title screen, then the vehicle cycle.
#pragma once

#include "devices/console.h"
#include "shell/context.h"

namespace shell {

// Runs start-up from its first step and then the vehicle cycle with the given modes; leaves
// only by devices::RestartProgram or devices::EndProgram.
[[noreturn]] void StartUp(devices::Console& c, const ModeTable& modes);

}  // namespace shell
