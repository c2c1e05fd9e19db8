// What the engine and vehicle entry screens share: the call's state, the walk through a run of
// screens, the two screen templates, and every screen of the sequence.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "devices/console.h"
#include "engine/vehicle_row.h"
#include "entry/choice_screens.h"
#include "vehicle/run.h"
#include "vehicle/services.h"

namespace entry::detailed {

// What a screen did: went on, stepped back (F8), was not shown, or sent the full sequence to
// another screen (Screens::jumpTo).
enum class Flow { kNext, kBack, kSkip, kJump };

// The state of one call of the entry screens.
struct Screens {
  devices::Console& c;
  vehicle::Run& run;
  vehicle::Services& services;
  float slot;
  engine::Row& p;
  int code;  // 0 the full sequence, -1 the slippage alone, 1-37 one screen
  ScreenRows rows;
  float sizeAtEntry = 0;  // the engine size shown by the engine size screen
  int jumpTo = 0;         // the sequence position a kJump goes to
  std::array<float, vehicle::kParams> shown{};
  std::array<bool, vehicle::kParams> remembered{};

  bool Full() const { return code == 0; }
  bool Single() const { return code != 0; }
  // Keeps the value a screen shows on its first appearance in this call.
  void Remember(int k) {
    if (remembered[k]) return;
    remembered[k] = true;
    shown[k] = p[k];
  }
  // The value remembered for k (its current value when none was).
  float Shown(int k) const { return remembered[k] ? shown[k] : p[k]; }
  bool Changed(int k) const { return p[k] != Shown(k); }
};

// One screen of a run: `back` is true when F8 on the next screen stepped back onto it.
using ScreenFn = std::function<Flow(Screens&, bool back)>;

// Walks the screens in order: kBack steps to the one before (ending the walk with kBack on the
// first), kSkip passes on in the direction of the walk, kJump goes to step jumpTo - 1.
Flow Walk(Screens& x, const std::vector<ScreenFn>& steps);

// The end handling of every screen: the changed flag (in the full sequence and for a change of
// one screen alike), then the save and the exit question.
void EndHandling(Screens& x);
// A message at row 7 in colour 14 on a cleared screen, acknowledged with a key.
void Message(Screens& x, const std::string& text);
// "Press any key to continue" in colour 15, colour 7 on 0, then one key.
void PressAnyKey(Screens& x);
// The three-key line of the screens that read keys themselves, a print zone behind it.
void ThreeKeyLine(Screens& x);
// The echo of a chosen key in colour 11, the chirp (1100 Hz, 1500 Hz for `secondTicks`).
void EchoChoice(Screens& x, const std::string& text, double secondTicks);

// How a template screen shows its stored value after the "Current" label.
enum class Display {
  kChoice,       // the option text of the stored value
  kPlain,        // the plain number form
  kCompression,  // the plain form, then ": 1"
  kLift,         // thousandths of an inch as inches, then a double quote
  kRocker,       // hundredths as "#.##" or "#.#", then " : 1"
  kHundredths,   // hundredths with "#.##"
  kPressure,     // hundredths with "##.##"
  kGear,         // the ordinal of the gear, then the Enter note
  kCategory,     // "Small block" or "Big block"
};

// How a template screen reads its value.
enum class Entry { kList, kCategoryList, kNumber, kDecimal };

// One screen drawn by a template.
struct Template {
  int parameter;
  int topic;
  int a;  // "Current" line at current-value row - a
  int b;  // prompt at prompt row - b
  const char* label;
  Display display;
  const char* prompt;
  bool line;  // the prompt ends its line
  Entry entry;
  bool currentInSingleOnly = false;
};

// The template screens by parameter.
const Template& TemplateOf(int parameter);
// Shows a template screen until a value is accepted (kNext) or F8 is accepted (kBack); help
// shows it again, F10 runs the end handling and shows it again.
Flow AskTemplate(Screens& x, const Template& t);
// The template of `parameter` asked.
Flow Ask(Screens& x, int parameter);

// The screens, by their position in the sequence.
Flow Headers(Screens& x, bool back);            // 1
Flow ExhaustPipe(Screens& x, bool back);        // 2
Flow EngineSize(Screens& x, bool back);         // 3
Flow Cylinders(Screens& x, bool back);          // 4
Flow Manufacturer(Screens& x, bool back);       // 5
Flow EngineCategory(Screens& x, bool back);     // 6
Flow Transmission(Screens& x, bool back);       // 7
Flow FinishLineGear(Screens& x, bool back);     // 8
Flow Slippage(Screens& x, bool back);           // 9
Flow CamType(Screens& x, bool back);            // 10
Flow TotalDuration(Screens& x, bool back);      // 11
Flow DurationAt050(Screens& x, bool back);      // 12
Flow ValveLift(Screens& x, bool back);          // 13
Flow RockerRatio(Screens& x, bool back);        // 14
Flow LobeSeparation(Screens& x, bool back);     // 15
Flow Overlap(Screens& x, bool back);            // 16
Flow CamTiming(Screens& x, bool back);          // 17
Flow HeadType(Screens& x, bool back);           // 18
Flow IntakeValve(Screens& x, bool back);        // 19
Flow ExhaustValve(Screens& x, bool back);       // 20
Flow PortJob(Screens& x, bool back);            // 21
Flow Piston(Screens& x, bool back);             // 22
Flow Compression(Screens& x, bool back);        // 23
Flow CarburetorType(Screens& x, bool back);     // 24
Flow CarburetorCfm(Screens& x, bool back);      // 25
Flow AirInduction(Screens& x, bool back);       // 26
Flow Boost(Screens& x, bool back);              // 26, boost on its own
Flow Intercooler(Screens& x, bool back);        // 26, intercooler on its own
Flow IntakeManifold(Screens& x, bool back);     // 27
Flow Ignition(Screens& x, bool back);           // 28
Flow Fuel(Screens& x, bool back);               // 29
Flow FuelPump(Screens& x, bool back);           // 30
Flow Elevation(Screens& x, bool back);          // 31
Flow AirTemperature(Screens& x, bool back);     // 32
Flow Pressure(Screens& x, bool back);           // 33
Flow Humidity(Screens& x, bool back);           // 34
Flow EngineTemperature(Screens& x, bool back);  // 35
Flow BodyStyle(Screens& x, bool back);          // 36
Flow FrontalArea(Screens& x, bool back);        // 37
Flow BuildQuality(Screens& x, bool back);       // 38
Flow DriverExperience(Screens& x, bool back);   // 39

}  // namespace entry::detailed
