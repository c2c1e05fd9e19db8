// The mode menu: the analysis modes, help, the sound switch, the database, results again, end.
#pragma once

#include "shell/context.h"

namespace shell {

// Draws the menu and reads keys until a choice; returns the mode selection: 1-4 an analysis
// mode (Shift-F8 gives 4), -4 a vehicle loaded from the database screen, -8 results again,
// -10 end, 0 the menu again.
int ModeMenuSelection(Context& x);
// The mode menu, repeated until a choice leads back to the vehicle cycle.
void ModeMenu(Context& x, const ModeTable& modes);

}  // namespace shell
