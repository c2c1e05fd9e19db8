// The full sequence of the engine and vehicle entry screens and the single screens by entry code.
#include "entry/engine/detailed_entry.h"

#include <iterator>
#include <string>
#include <vector>

#include "devices/get_key.h"
#include "entry/editor_support.h"
#include "entry/engine/screens.h"

namespace entry {

namespace {

using namespace detailed;

constexpr int kGrossHp = 21;
constexpr int kEngineSize = 29;

using ScreenPtr = Flow (*)(Screens&, bool);

// The screens in the order of the full sequence (position 1 first).
constexpr ScreenPtr kSequence[] = {
    Headers,       ExhaustPipe,    EngineSize,        Cylinders,
    Manufacturer,  EngineCategory, Transmission,      FinishLineGear,
    Slippage,      CamType,        TotalDuration,     DurationAt050,
    ValveLift,     RockerRatio,    LobeSeparation,    Overlap,
    CamTiming,     HeadType,       IntakeValve,       ExhaustValve,
    PortJob,       Piston,         Compression,       CarburetorType,
    CarburetorCfm, AirInduction,   IntakeManifold,    Ignition,
    Fuel,          FuelPump,       Elevation,         AirTemperature,
    Pressure,      Humidity,       EngineTemperature, BodyStyle,
    FrontalArea,   BuildQuality,   DriverExperience,
};

// The screen of entry codes 1-37.
ScreenFn ScreenOfCode(int code) {
  // Entry codes are not positions in kSequence: Transmission is code 4 but position 7. Boost and
  // Intercooler have codes here and no place of their own in the sequence.
  switch (code) {
    case 1:
      return Headers;
    case 2:
      return ExhaustPipe;
    case 3:
      return EngineSize;
    case 4:
      return Transmission;
    case 5:
      return FinishLineGear;
    case 6:
      return CamType;
    case 7:
      return TotalDuration;
    case 8:
      return DurationAt050;
    case 9:
      return ValveLift;
    case 10:
      return LobeSeparation;
    case 11:
      return Overlap;
    case 12:
      return CamTiming;
    case 13:
      return IntakeValve;
    case 14:
      return ExhaustValve;
    case 15:
      return RockerRatio;
    case 16:
      return CarburetorType;
    case 17:
      return CarburetorCfm;
    case 18:
      return AirInduction;
    case 19:
      return Boost;
    case 20:
      return Intercooler;
    case 21:
      return IntakeManifold;
    case 22:
      return Ignition;
    case 23:
      return Piston;
    case 24:
      return Compression;
    case 25:
      return HeadType;
    case 26:
      return PortJob;
    case 27:
      return Fuel;
    case 28:
      return FuelPump;
    case 29:
      return BuildQuality;
    case 30:
      return DriverExperience;
    case 31:
      return BodyStyle;
    case 32:
      return FrontalArea;
    case 33:
      return Elevation;
    case 34:
      return AirTemperature;
    case 35:
      return Pressure;
    case 36:
      return Humidity;
    case 37:
      return EngineTemperature;
    default:
      // An empty function, which SingleScreen tests before calling.
      return {};
  }
}

// The body and weather screens in the order they follow one another.
struct Follower {
  int code;
  int parameter;
};
// Each pair is an entry code and the row position of its value. The order of the pairs is also the
// order in which the screens follow.
constexpr Follower kFollowers[] = {{32, 77}, {33, 80}, {34, 78}, {35, 71}, {36, 79}, {37, 81}};

// Body style or a weather screen, then the ones after it that are still empty; the frontal area
// alone.
Flow BodyOrWeather(Screens& x) {
  // The chosen screen itself is always shown, whether or not it already has a value.
  std::vector<ScreenFn> run = {ScreenOfCode(x.code)};
  // Body style is not in the table, so the flag starts set and all six screens can follow it.
  bool after = x.code == entry_code::kBodyStyle;
  // The flag is raised only after an entry has been handled, so the chosen screen is not added
  // twice. Code 35 gives the steps 35, 36 and 37.
  for (const Follower& f : kFollowers) {
    if (after) {
      // Local copies for the lambda to capture by value, because it runs in Walk after this loop
      // has ended.
      const ScreenFn screen = ScreenOfCode(f.code);
      const int parameter = f.parameter;
      run.push_back([screen, parameter](Screens& y, bool back) {
        // Tested when the step is reached, so a value filled in by an earlier screen counts. A
        // stored 0 is taken as empty.
        if (y.p[parameter] != 0 || y.p[vehicle::kModeCode] != vehicle::mode::kEngineAnalysis) {
          return Flow::kSkip;
        }
        return screen(y, back);
      });
    }
    // The frontal area on its own is followed by none of the weather screens.
    if (f.code == x.code && x.code != entry_code::kFrontalArea) after = true;
  }
  return Walk(x, run);
}

// The refusal of the body and weather screens for a vehicle without complete engine data.
void EngineAnalysisOnly(Screens& x) {
  x.c.Beep();
  x.c.screen.Clear();
  x.c.screen.Locate(10, 1);
  x.c.ColourOnly(14);
  x.c.screen.PrintLine("THIS FEATURE IS AVAILABLE ONLY DURING TRAPWISE' ENGINE ANALYSIS MODE");
  x.c.screen.NewLine();
  x.c.screen.NewLine();
  PressAnyKey(x);
}

Flow FullSequence(Screens& x) {
  std::string& name = x.run.VehicleName[editor_support::TableIndex(x.slot, vehicle::kSlots)];
  if (name.empty()) name = "INCOMPLETE";
  // Only a code of 0 is replaced; a vehicle that already has a mode code keeps it during the walk.
  if (x.p[vehicle::kModeCode] == 0) x.p[vehicle::kModeCode] = vehicle::mode::kDetailedUnderWay;
  // Set before the walk, since the name and mode code may already have changed even if F8 leaves
  // the first screen.
  x.run.DbChanged = 1;
  if (Walk(x, {std::begin(kSequence), std::end(kSequence)}) == Flow::kBack) return Flow::kBack;
  // Reached only when the whole walk has been passed. This code is what opens the body and weather
  // screens to single entry.
  x.p[vehicle::kModeCode] = vehicle::mode::kEngineAnalysis;
  x.p[kGrossHp] = 0;
  return Flow::kNext;
}

Flow SingleScreen(Screens& x) {
  // A code without a screen keeps this value and is reported as back.
  Flow f = Flow::kBack;
  if (x.code == entry_code::kSlippageAlone) {
    f = Slippage(x, false);
  } else if (x.code >= entry_code::kBodyStyle && x.code <= entry_code::kEngineTemperature) {
    if (x.p[vehicle::kModeCode] != vehicle::mode::kEngineAnalysis) {
      EngineAnalysisOnly(x);
      // Leaves before the database is marked as changed, as nothing was edited.
      return Flow::kBack;
    }
    f = BodyOrWeather(x);
  } else if (const ScreenFn screen = ScreenOfCode(x.code)) {
    f = screen(x, false);
  }
  // Marked even after F8, because the screens write into the row as they go and an earlier step
  // may have been accepted.
  x.run.DbChanged = 1;
  x.c.screen.Clear();
  return f;
}

}  // namespace

DetailedEnd DetailedEntry(devices::Console& c, vehicle::Run& run, vehicle::Services& services,
                          float slot, int entryCode, const ScreenRows& rows) {
  // A reference to the live row, not a copy: what the screens write is in the run at once. A slot
  // outside the table is held to its first or last row.
  engine::Row& p = run.A[editor_support::TableIndex(slot, vehicle::kSlots)];
  Screens x{c, run, services, slot, p, entryCode, rows};
  // Must be read before the first screen runs, while the row still holds the old engine size.
  x.sizeAtEntry = p[kEngineSize];
  const Flow f = entryCode == entry_code::kFullSequence ? FullSequence(x) : SingleScreen(x);
  // Anything other than kNext is reported as back, including a screen that was skipped.
  return f == Flow::kNext ? DetailedEnd::kDone : DetailedEnd::kBack;
}

}  // namespace entry
