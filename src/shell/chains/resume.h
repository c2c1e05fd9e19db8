// The resume question for a vehicle that was saved unfinished.
#pragma once

#include "shell/context.h"
#include "vehicle/run.h"

namespace shell {

// True when the slot holds an unfinished vehicle: name "INCOMPLETE..." and mode code 10 or more,
// a detailed vehicle left on its name screen (-9) or an engine test (-40).
bool IsUnfinished(const vehicle::Run& run, int slot);
// Sets parameters 1-83 of the slot to 0 and its name to "".
void ClearSlot(vehicle::Run& run, int slot);
// The resume check on slot AC: returns the mode 1-4 to resume (AC is then its slot), -8 when
// the question was declined (F8, Esc) or 0 (no unfinished vehicle, or "start all over").
int ResumeCheck(Context& x);

}  // namespace shell
