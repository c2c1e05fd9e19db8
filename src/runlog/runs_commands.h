// The run log on the command line: runs add, import, list, export, delete and plot, and
// predict, the next dial-in for given weather.
#pragma once

#include "textio/textio.h"

namespace runlog {

// The group of run-log commands for textio::RunCommand.
textio::CommandGroup RunLogCommands();

}  // namespace runlog
