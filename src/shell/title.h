// The title screen with the main menu.
#pragma once

#include <string>

#include "devices/console.h"

namespace shell {

// Shows the title screen and main menu until "Start Program" is chosen; "4" ends the program.
void TitleScreen(devices::Console& c, const std::string& versionText);

}  // namespace shell
