// The vehicle choice screens (exhaust, tires, traction) with their speed checks, and the
// horsepower-kind and nitrous-included questions.
#pragma once

#include <functional>
#include <string>

#include "devices/console.h"
#include "entry/editors.h"
#include "vehicle/run.h"
#include "vehicle/services.h"

namespace entry {

// Where a choice screen puts its "Current" line and its prompt (each less the screen's own
// offset) and the column of both.
struct ScreenRows {
  int current = 10;
  int prompt = 16;
  int column = 1;
};

// One engine entry screen run on its own for the active vehicle, by its entry code
// (1 headers, 2 exhaust pipe). Empty when the engine screens are not available.
using EngineEntryScreen = std::function<void(int entryCode)>;

// The exhaust system (parameter 12). For a vehicle with engine data (mode code below 0) a
// changed choice is followed by the header and exhaust-pipe screens through `engineScreen`.
// Returns the accepted choice, or the back or end result.
EditResult ChooseExhaust(devices::Console& c, vehicle::Run& run, vehicle::Services& services,
                         float slot, const ScreenRows& rows, int helpTopic,
                         const EngineEntryScreen& engineScreen = {});
// The tire type (parameter 15); returns the accepted choice, or the back or end result.
EditResult ChooseTires(devices::Console& c, vehicle::Run& run, vehicle::Services& services,
                       float slot, const ScreenRows& rows, int helpTopic);
// The traction (parameter 16); returns the accepted choice, or the back or end result.
EditResult ChooseTraction(devices::Console& c, vehicle::Run& run, vehicle::Services& services,
                          float slot, const ScreenRows& rows, int helpTopic);

// True when the choice of parameter 12, 15 or 16 is too weak for a vehicle this fast.
bool TooFastForChoice(int parameter, int choice, double mph);

// Gross or net horsepower. Returns "1", "2" or the key of F1, F8 or F10 (not handled here).
// `modeSelection` is the analysis mode of the run (3 = dyno); `keep` keeps the horsepower
// being replaced; `completed` is the caller's entry-finished flag.
std::string ChooseHorsepowerKind(devices::Console& c, vehicle::Run& run, float slot, int row,
                                 int column, int modeSelection, int keep, int completed);

// Whether the nitrous horsepower is included in the engine's figure ("1") or added to it
// ("2"); F8 and F10 are returned as their keys, F1 shows help here.
std::string AskNitrousIncluded(devices::Console& c, vehicle::Services& services);

}  // namespace entry
