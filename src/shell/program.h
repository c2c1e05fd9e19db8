// The program from start-up to its end, with restarts as a full re-initialisation.
#pragma once

#include "devices/console.h"
#include "shell/context.h"

namespace shell {

// Runs the program on the console until it ends; returns the exit code.
int Main(devices::Console& c);
// How many restarts the last Main ran (reported by the script runner).
struct RunCounters {
  int restarts = 0;
};
int Main(devices::Console& c, RunCounters& counters);
// The same with the analysis modes given (tests put their own chains in).
int Main(devices::Console& c, RunCounters& counters, const ModeTable& modes);

}  // namespace shell
