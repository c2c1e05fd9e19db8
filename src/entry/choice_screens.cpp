// The exhaust, tire and traction choice screens and the speed checks of their choices.
#include "entry/choice_screens.h"

#include <string>

#include "devices/arithmetic.h"
#include "entry/editor_support.h"
#include "vehicle/tables.h"

namespace entry {

namespace {

// These four and the two sizes below are positions in a vehicle's row of run.A; the two screen
// numbers after them are entry codes for engineScreen.
constexpr int kMph = 1;
constexpr int kExhaust = 12;
constexpr int kTires = 15;
constexpr int kTraction = 16;
constexpr int kHeaderSize = 32;
constexpr int kPipeSize = 33;
constexpr int kHeadersScreen = 1;
constexpr int kPipeScreen = 2;

// The texts and rows of one choice screen.
struct ChoiceScreen {
  int parameter;
  const char* current;      // the "Current" label
  int currentOffset;        // rows above the current-value row
  bool currentAtColumnOne;  // the "Current" line ignores the caller's column
  const char* prompt;
  int promptOffset;  // rows above the prompt row
  const char* refusal;
  int refusalRow;
  bool clearForRefusal;  // the refusal message is shown on a cleared screen
};

// Its refusal is the only one of the three printed over the list still on screen, at row 4.
const ChoiceScreen kExhaustScreen{kExhaust,
                                  "Current exhaust system:  ",
                                  4,
                                  false,
                                  "Select vehicle exhaust system:",
                                  5,
                                  "ERROR: A VEHICLE THIS FAST NEEDS A BETTER EXHAUST SYSTEM!",
                                  4,
                                  false};
const ChoiceScreen kTiresScreen{kTires,
                                "Current tires:  ",
                                3,
                                true,
                                "Enter tires:",
                                4,
                                "ERROR:  A VECHICE THIS FAST NEEDS BETTER TIRES!",
                                7,
                                true};
const ChoiceScreen kTractionScreen{kTraction,
                                   "Current traction:  ",
                                   4,
                                   false,
                                   "Enter traction:",
                                   5,
                                   "ERROR:  A VEHICLE THIS FAST NEEDS BETTER TRACTION!",
                                   7,
                                   true};

// The screen: current choice, prompt and the numbered non-empty options of the list.
void DrawChoices(devices::Console& c, const vehicle::Run& run, const ChoiceScreen& s, float stored,
                 const ScreenRows& rows) {
  c.screen.Clear();
  // A stored value of 0 counts as no choice yet, and the current line is left out.
  if (stored > 0) {
    // With the default rows the exhaust screen puts this at row 10 - 4 = 6 and its prompt at 16 -
    // 5 = 11.
    c.screen.Locate(rows.current - s.currentOffset, s.currentAtColumnOne ? 1 : rows.column);
    c.screen.PrintLine(s.current + vehicle::ChoiceText(run, s.parameter, stored));
  }
  c.screen.Locate(rows.prompt - s.promptOffset, rows.column);
  c.screen.PrintLine(s.prompt);
  c.screen.NewLine();
  // The printed number counts the options shown, while the stored choice is the list position v.
  // They agree as long as the non-empty texts run from 1 without a gap.
  int number = 0;
  for (int v = 1; v <= 9; ++v) {
    const std::string text = vehicle::ChoiceText(run, s.parameter, static_cast<float>(v));
    if (text.empty()) continue;
    c.screen.PrintUsing(" #", ++number);
    c.screen.PrintLine(") " + text);
  }
}

// The choice asked until one fits the vehicle's speed.
// `kept` receives the choice stored when the screen began.
EditResult AskChoice(devices::Console& c, vehicle::Run& run, vehicle::Services& services,
                     float slot, const ScreenRows& rows, int helpTopic, const ChoiceScreen& s,
                     float& kept) {
  const int row = editor_support::TableIndex(slot, vehicle::kSlots);
  // A reference into the row, so the value InputNumber stores shows up here at once and can be
  // undone below.
  float& stored = run.A[row][s.parameter];
  for (;;) {
    kept = stored;
    DrawChoices(c, run, s, stored, rows);
    const EditResult r = InputNumber(c, run, services, slot, s.parameter, helpTopic);
    if (r.status == EditStatus::kHelp) continue;
    // Back and end go to the caller without a speed check; only an accepted value is tested.
    if (r.status != EditStatus::kAccepted) return r;
    if (!TooFastForChoice(s.parameter, devices::CInt(r.value), run.A[row][kMph])) return r;

    c.Beep();
    if (s.clearForRefusal) c.screen.Clear();
    c.screen.Locate(s.refusalRow, 1);
    c.ColourOnly(12, 0);
    c.screen.Print(s.refusal);
    c.Reset();
    // The next pass clears the screen, so the message has to stand for a while first.
    c.clock.Pause(3);
    // InputNumber has already stored the refused choice; putting the earlier one back makes the
    // redrawn current line and the next `kept` right.
    stored = kept;
  }
}

}  // namespace

// Lower numbers withstand higher speeds, and each limit itself still passes. Exhaust choice 3 at
// 150 mph is refused because 3 > 2 and 150 > 139, while choice 2 is accepted up to 169.
bool TooFastForChoice(int parameter, int choice, double mph) {
  switch (parameter) {
    case kExhaust:
      return (choice > 4 && mph > 110) || (choice > 2 && mph > 139) || (choice > 1 && mph > 169);
    case kTires:
      return (choice > 3 && mph > 120) || (choice > 1 && mph > 150);
    case kTraction:
      // The last test is != 1 and not > 1, so above 230 mph a choice of 0 is refused as well.
      return (choice > 4 && mph > 130) || (choice > 3 && mph > 140) || (choice > 2 && mph > 180) ||
             (choice != 1 && mph > 230);
    default:
      return false;
  }
}

EditResult ChooseExhaust(devices::Console& c, vehicle::Run& run, vehicle::Services& services,
                         float slot, const ScreenRows& rows, int helpTopic,
                         const EngineEntryScreen& engineScreen) {
  float kept = 0;
  const EditResult r = AskChoice(c, run, services, slot, rows, helpTopic, kExhaustScreen, kept);
  if (r.status != EditStatus::kAccepted) return r;
  auto& p = run.A[editor_support::TableIndex(slot, vehicle::kSlots)];
  // Without engine data there are no sizes to adjust, and the choice alone is the result.
  if (p[vehicle::kModeCode] >= 0) return r;

  // A vehicle with engine data: the header and exhaust-pipe sizes follow the exhaust system.
  const int choice = devices::CInt(p[kExhaust]);
  // The size clearing also happens when the same choice is confirmed. Choices 2 and 3 keep both
  // sizes.
  if (choice == 1) p[kPipeSize] = 0;
  if (choice >= 4) p[kHeaderSize] = 0;
  // `kept` is the choice before the last input, so confirming it opens no further screen. An empty
  // engineScreen tests false here. A change to 1 leads to the headers only, to 2 or 3 to both
  // screens, and to 4 or more to the pipe only.
  if (p[kExhaust] != kept && engineScreen) {
    if (choice <= 3) engineScreen(kHeadersScreen);
    if (choice != 1 && !vehicle::ChoiceText(run, kExhaust, p[kExhaust]).empty()) {
      engineScreen(kPipeScreen);
    }
  }
  return r;
}

EditResult ChooseTires(devices::Console& c, vehicle::Run& run, vehicle::Services& services,
                       float slot, const ScreenRows& rows, int helpTopic) {
  // AskChoice needs somewhere to put the earlier choice; nothing follows a tire change, so it is
  // dropped.
  float kept = 0;
  return AskChoice(c, run, services, slot, rows, helpTopic, kTiresScreen, kept);
}

EditResult ChooseTraction(devices::Console& c, vehicle::Run& run, vehicle::Services& services,
                          float slot, const ScreenRows& rows, int helpTopic) {
  float kept = 0;
  return AskChoice(c, run, services, slot, rows, helpTopic, kTractionScreen, kept);
}

}  // namespace entry
