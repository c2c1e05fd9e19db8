// The engine and vehicle entry screens of the detailed mode: the whole run of 39 screens, one
// screen chosen by its entry code, or the slippage screen alone.
#pragma once

#include "devices/console.h"
#include "entry/choice_screens.h"
#include "vehicle/run.h"
#include "vehicle/services.h"

namespace entry {

// How the entry screens ended.
enum class DetailedEnd {
  kDone,  // the screens were passed (the full sequence completed, or the screen accepted)
  kBack,  // F8 left the first screen, or the screen was refused
};

// The entry codes of the screens that callers name.
namespace entry_code {
constexpr int kFullSequence = 0;
constexpr int kSlippageAlone = -1;
constexpr int kHeaders = 1;
constexpr int kExhaustPipe = 2;
constexpr int kFinishLineGear = 5;
constexpr int kBodyStyle = 31;
constexpr int kFrontalArea = 32;
constexpr int kEngineTemperature = 37;
}  // namespace entry_code

// The entry screens for `slot`: entry code 0 walks every screen (a new or unfinished vehicle:
// name "INCOMPLETE" when empty, mode code 20 while under way, -9 when completed), -1 shows the
// slippage screen alone, 1-37 one screen and the screens that depend on it.
DetailedEnd DetailedEntry(devices::Console& c, vehicle::Run& run, vehicle::Services& services,
                          float slot, int entryCode, const ScreenRows& rows = {});

}  // namespace entry
