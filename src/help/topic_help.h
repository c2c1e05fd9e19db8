// The topic help display: one topic of the help files page by page, with the field's range.
#pragma once

#include <string>

#include "devices/console.h"
#include "vehicle/run.h"

namespace help {

// Shows help topic `topic` (negative: that topic with the range line forced) for parameter
// `parameter` (0 = none). Returns with colours 7 on 0, border 0 and the screen cleared.
void ShowTopicHelp(devices::Console& c, const vehicle::Run& run, int topic, int parameter);

// Draws the key line of the help screens in the first two colours, sets the third and waits
// for Enter, Esc, PgDn, PgUp or F8, which it returns; other keys sound the error tone.
std::string WaitPageKey(devices::Console& c, int exitColour, int enterColour, int textColour);

}  // namespace help
