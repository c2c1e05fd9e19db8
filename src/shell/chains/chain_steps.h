// The steps every entry chain shares: a new vehicle's bookkeeping, the end of a chain, and the
// walk through a chain's screens with F8 stepping back.
#pragma once

#include <functional>
#include <vector>

#include "shell/context.h"

namespace shell {

// A screen result that means "this screen is not shown now": the walk goes on in the
// direction it was going, so F8 reaches the nearest screen that is shown.
constexpr float kSkipped = -77;

// One screen of a chain. A step that is only done on the way forward (a computation, a question
// that belongs to the screen before it) is passed over when F8 steps back onto it.
struct ChainStep {
  std::function<float(Context&)> screen;
  bool forwardOnly = false;
};

// Walks the steps from `first`: an accepted result goes to the next step, -88 to the one before,
// kSkipped on in the same direction. Returns true when the last step was passed, false when the
// user stepped back out of the first one.
bool WalkSteps(Context& x, const std::vector<ChainStep>& steps, std::size_t first = 0);

// The first screen of a chain opens with the slot unnamed, so that a new vehicle counts only
// once that screen is accepted. A resumed vehicle keeps its "INCOMPLETE" name there: leaving the
// program on that screen (or after stepping back onto it) saves it unfinished instead of
// dropping it.
void OpenFirstScreen(Context& x, bool resumed);

// The start of a new vehicle in slot AC: DbChanged, the "INCOMPLETE" name, the mode code, and
// NextFree moved past the slot.
void StartNewVehicle(Context& x, float modeCode);

// Leaving a chain backwards: NextFree as it was when the cycle began; a resumed vehicle gets its
// "INCOMPLETE" name back so that backing out never drops it.
void BackOutOfChain(Context& x, bool resumed);

// The end of a chain: the entry-finished flag, the mode code, the database-full message when the
// last slot was used, then the computation run.
ChainEnd EndOfChain(Context& x, float modeCode);

// The engine and vehicle entry screens of slot AC for sub-field `subField` (0 = the whole
// vehicle, -1 the slippage alone, 1-37 one screen and the ones it pulls in). Returns 0 when they
// were passed, -88 when the user backed out of them or they refused.
float EngineEntryScreens(Context& x, int subField);

}  // namespace shell
