// Handing a finished print job to the user's print command (for example "lp -d shop_printer").
#pragma once

#include <string>

#include "devices/console.h"

namespace devices {

// How a print command ended.
enum class PrintCommandEnd {
  kPrinted,   // it exited with status 0
  kFailed,    // it could not be started, or exited otherwise
  kStopped,   // Esc was pressed while it ran, and it was ended
  kTimedOut,  // it was still running after its time-out, and it was ended
};

// Runs `command` through /bin/sh -c with `bytes` on its standard input and its output thrown
// away (the screen stays clean). The printed bytes never become part of a command line. While
// it runs, the keyboard (when given) is watched: Esc ends the command; other keys are passed
// over. A command still running after `timeoutSeconds` is ended as well. The command runs in
// a process group of its own, so ending it ends every process it started in that group.
PrintCommandEnd RunPrintCommand(const std::string& command, const std::string& bytes,
                                Keyboard* keyboard, double timeoutSeconds);

}  // namespace devices
