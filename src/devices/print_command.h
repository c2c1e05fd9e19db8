// Handing a finished print job to the user's print command (for example "lp -d shop_printer").
#pragma once

#include <string>

namespace devices {

// Runs `command` through /bin/sh -c with `bytes` on its standard input and its output thrown
// away (the screen stays clean); true when it started and exited with status 0. The printed
// bytes never become part of a command line.
bool RunPrintCommand(const std::string& command, const std::string& bytes);

}  // namespace devices
