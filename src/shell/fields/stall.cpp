// The stall screen (field 13), which refuses a stall above the shift point.
#include "shell/fields/field_pattern.h"
#include "shell/fields/field_screens.h"
#include "vehicle/help_topics.h"

namespace shell {

namespace {

namespace topic = vehicle::topic;

// The stall refused for being above the shift point: the message, then the screen again.
void StallAboveShiftPoint(devices::Console& c) {
  c.Beep();
  c.screen.Locate(5, 1);
  c.ColourOnly(12);
  c.screen.Print("ERROR: STALL RPM CANNOT BE GREATER THAN SHIFT POINT -REDO");
  c.Reset();
  c.clock.Pause(3);
}

}  // namespace

float StallScreen(Context& x) {
  for (;;) {
    const float previous = x.run.P(kStall);
    const float stall = FieldPattern(
        x, {topic::kStall, kStall, "Current stall point: ", "Enter vehicle's stall RPM:"});
    if (IsBack(stall)) return stall;
    if (stall > x.run.P(kShiftPoint) &&
        x.run.P(vehicle::kModeCode) != vehicle::mode::kDetailedUnderWay) {
      StallAboveShiftPoint(x.c);
      x.run.P(kStall) = previous;
      continue;
    }
    return stall;
  }
}

}  // namespace shell
