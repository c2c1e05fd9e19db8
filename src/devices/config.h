// The configuration file DODE.CFG (colour mode, printer port) and the setup utility.
#pragma once

#include <string>

#include "devices/console.h"

namespace devices {

// Sets the colour mode and printer port from DODE.CFG; reports a missing or damaged file.
void ReadConfiguration(Console& c);
// The interactive setup: colour or monochrome, printer port 1, the file rewritten.
void RunSetup(Console& c, const std::string& versionText);
// The line the setup writes: three blanks, "C" or "M", " LPT:", the port digit and a blank.
std::string ConfigurationLine(int colourMode, int printerPort);

}  // namespace devices
