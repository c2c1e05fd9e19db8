// The header and exhaust-pipe screens.
#include <string>

#include "devices/keys.h"
#include "entry/editors.h"
#include "entry/engine/screens.h"
#include "vehicle/help_topics.h"

namespace entry::detailed {

namespace {

namespace keys = devices::keys;

constexpr int kExhaust = 12;
constexpr int kHeaderSize = 32;
constexpr int kPipeSize = 33;
constexpr int kHeaderTopic = vehicle::topic::kHeaderQuestion;
constexpr int kDualOrSingle = 4;

// "Does this vehicle have headers?": kNext with a size to choose, kSkip for no headers (the
// screen is done), kBack for F8. Parameter 32 reads 2 for the status line only; every way out of
// the question but "2" puts the earlier value back (0 in the full sequence after "1").
Flow HeaderQuestion(Screens& x) {
  float& size = x.p[kHeaderSize];
  const float earlier = size;
  for (;;) {
    size = 2;
    x.run.HelpTopic = kHeaderTopic;
    const std::string answer = AskYesNo(x.c, "Does this vehicle have headers?", size, kHeaderSize,
                                        x.rows.current, x.rows.prompt, x.rows.column);
    if (answer == keys::kF1) {
      size = earlier;
      x.services.Help(kHeaderTopic, kHeaderSize);
      continue;
    }
    if (answer == keys::kF8) {
      size = earlier;
      return Flow::kBack;
    }
    if (answer == keys::kF10) {
      size = earlier;
      EndHandling(x);
      continue;
    }
    if (answer != "1") {
      x.c.clock.Pause(1);
      size = 0;
      return Flow::kSkip;
    }
    // The 2 was for the status line only: the size list offers no current size (the full
    // sequence asks for one afresh; a change of one screen keeps the earlier value, so that F8
    // and F10 on the list leave the vehicle as it was).
    size = x.Full() ? 0 : earlier;
    return Flow::kNext;
  }
}

}  // namespace

Flow Headers(Screens& x, bool) {
  if (x.Full() && x.p[vehicle::kModeCode] == vehicle::mode::kDetailedUnderWay &&
      x.p[kExhaust] >= kDualOrSingle) {
    return Flow::kSkip;
  }
  x.Remember(kHeaderSize);
  for (;;) {
    // The full sequence puts the question each time. A single-screen call puts it only when no
    // size is stored, and otherwise opens the size list directly.
    const bool asked = x.Full() || x.p[kHeaderSize] == 0;
    if (asked) {
      const Flow q = HeaderQuestion(x);
      if (q == Flow::kBack) return Flow::kBack;
      // No headers is turned into kNext because Walk keeps its direction on kSkip. After a step
      // back onto this screen, kSkip would carry on backwards.
      if (q == Flow::kSkip) return Flow::kNext;
    }
    if (Ask(x, kHeaderSize) == Flow::kNext) return Flow::kNext;
    // F8 on the size list returns to the question in the full sequence and leaves the screen in a
    // single-screen call.
    if (!(asked && x.Full())) return Flow::kBack;
  }
}

Flow ExhaustPipe(Screens& x, bool) {
  if (x.p[kExhaust] == 1) return Flow::kSkip;
  x.Remember(kPipeSize);
  return Ask(x, kPipeSize);
}

}  // namespace entry::detailed
