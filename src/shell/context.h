// The context the shell's screens work in and the table of the analysis modes they dispatch to.
#pragma once

#include <array>
#include <functional>

#include "devices/console.h"
#include "engine/compute_run.h"
#include "vehicle/run.h"
#include "vehicle/services.h"

namespace shell {

// The last computation's prediction (E.T. results, losses, optimum settings, engine
// statistics), kept by the shell for the results display and the report screens until the next
// computation.
struct HeldResults {
  engine::Prediction prediction;
};

// What the shell's screens and the analysis modes work with during one start-up.
struct Context {
  devices::Console& c;
  vehicle::Run& run;
  vehicle::Services& services;
  // The results of the last computation, shown by the report screens.
  HeldResults held{};
};

// How a mode's entry chain or a results path ended.
enum class ChainEnd {
  kNotAvailable,  // the mode is not part of this build: the error beep and the mode menu again
  kVehicleCycle,  // back to the vehicle cycle (a new vehicle, or after backing out of one)
};

// The entry chain of one analysis mode for slot AC. `resumed` is true when the resume question
// chose it: the vehicle in AC is an unfinished one, already counted in NextFree, and quick
// compute starts at the driver-weight screen.
using ModeChain = std::function<ChainEnd(Context&, bool resumed)>;
// A results path started from the mode menu (AC set by the caller).
using ResultsPath = std::function<ChainEnd(Context&)>;

// Where the mode menu and the resume question lead.
struct ModeTable {
  // chains[1] quick compute, [2] detailed analysis, [3] dyno approach, [4] engine test mode;
  // an empty entry counts as not available.
  std::array<ModeChain, 5> chains;
  // Mode selection -4: the vehicle loaded from the database screen, its RPM already computed
  // from its MPH and the screen cleared: the computation run and the results display.
  ResultsPath computeAndShow;
  // Mode selection -8: the results of slot AC (= LastComputed) shown again without computing.
  ResultsPath showResults;
};

// The modes built so far; the ones still missing report kNotAvailable.
ModeTable DefaultModeTable();

// Runs the chain of mode 1-4 (not available when the table has none).
ChainEnd RunChain(Context& x, const ModeTable& modes, int mode, bool resumed);

}  // namespace shell
