// The transmission slippage screen on its own, with its use-this-data question.
#pragma once

#include "devices/console.h"
#include "entry/choice_screens.h"
#include "entry/editors.h"
#include "vehicle/run.h"
#include "vehicle/services.h"

namespace entry {

// The slippage (parameter 5) of `slot` typed in; a changed slip of a finished vehicle then
// changes its finish-line MPH or RPM. Returns the accepted slip or the back result; F1 and
// F10 are handled here. Sets DbChanged and clears the screen on the way out. With `reset` the
// slip is first set to the default of the transmission type (as the engine entry screens do).
EditResult SlippageScreen(devices::Console& c, vehicle::Run& run, vehicle::Services& services,
                          float slot, const ScreenRows& rows = {}, bool reset = false);

}  // namespace entry
