// The two screen templates of the engine and vehicle entry screens, their table, and the walk
// through a run of screens.
#include <cmath>
#include <string>

#include "devices/arithmetic.h"
#include "devices/get_key.h"
#include "devices/number_form.h"
#include "entry/editor_support.h"
#include "entry/editors.h"
#include "entry/engine/screens.h"
#include "vehicle/help_topics.h"
#include "vehicle/tables.h"

namespace entry::detailed {

namespace {

using D = Display;
using E = Entry;
namespace T = vehicle::topic;

// Every screen that one of the two templates draws, with its rows, texts and entry.
const Template kTemplates[] = {
    {32, T::kHeaderSize, 6, 9, "Current Header tube size:  ", D::kChoice,
     "Enter Header tube size:", true, E::kList, true},
    {33, T::kExhaustPipe, 6, 9, "Current Exhaust Pipe size:  ", D::kChoice,
     "Enter Exhaust pipe size:", true, E::kList},
    {29, T::kEngineSize, 0, 0, "Current Engine size: ", D::kPlain,
     "Enter engine size (in CID):", true, E::kNumber},
    {28, T::kCylinders, 0, 0, "Default number of Engine Cylinders: ", D::kPlain,
     "Enter number of Engine Cylinders:", true, E::kNumber},
    {26, T::kManufacturer, 6, 9, "Current Manufacturer:  ", D::kChoice,
     "Select Engine Manufacturer:", true, E::kList},
    {27, T::kEngineCategory, 3, 2, "Current Engine category:  ", D::kCategory,
     "Select engine block category:", true, E::kCategoryList},
    {34, T::kTransmission, 3, 5, "Current transmission type:  ", D::kChoice,
     "Select transmission type:", true, E::kList},
    {40, T::kFinishLineGear, 0, 0, "Current finish line gear:  ", D::kGear,
     "Enter finish line gear:", true, E::kNumber},
    {41, T::kCamType, 2, 4, "Current CAM type is:  ", D::kChoice, "Select type of Camshaft:", true,
     E::kList},
    {42, T::kTotalDuration, 0, 0, "Current total camshaft duration: ", D::kPlain,
     "Enter TOTAL (advertised) camshaft duration:", true, E::kNumber},
    {44, T::kDurationAt050, 0, 0, "Current camshaft duration AT .050'': ", D::kPlain,
     "Enter camshaft duration at .050'':", true, E::kNumber},
    {49, T::kValveLift, 0, 0, "Current average Valve lift:  ", D::kLift,
     "Enter mean intake & exhaust valve lift:", true, E::kNumber},
    {51, T::kRockerRatio, 0, 0, "Current Rocker arm ratio:  ", D::kRocker,
     "Enter rocker arm ratio (Example: '152' = '1.52'): ", false, E::kNumber},
    {46, T::kLobeSeparation, 0, 0, "Current camshaft lobe separation:", D::kPlain,
     "Enter camshaft lobe separation:", true, E::kNumber},
    {47, T::kOverlap, 0, 0, "Current camshaft overlap: ", D::kPlain,
     "Enter camshaft overlap:", true, E::kNumber},
    {61, T::kHeadType, 4, 6, "Current Head type:  ", D::kChoice, "Select type of Head:", true,
     E::kList},
    {53, T::kIntakeValve, 0, 0, "Current intake valve size: ", D::kHundredths,
     "Enter intake valve size:", true, E::kNumber},
    {54, T::kExhaustValve, 0, 0, "Current exhaust valve size: ", D::kHundredths,
     "Enter exhaust valve size:", true, E::kNumber},
    {62, T::kPortJob, 3, 5, "Current degree of head port job:  ", D::kChoice,
     "Select degree of head Port job:", true, E::kList},
    {59, T::kPiston, 2, 4, "Current Piston type:  ", D::kChoice, "Select type of Piston:", true,
     E::kList},
    {60, T::kCompression, 0, 0, "Current compression ratio: ", D::kCompression,
     "Enter compression ratio ", false, E::kDecimal},
    {55, T::kCarburetor, 3, 4, "Current Carburetor type:  ", D::kChoice,
     "Select type of Carburetor:", true, E::kList},
    {56, T::kCarburetorCfm, 0, 0, "Current Carburetor(s) total size in CFM is: ", D::kPlain,
     "Select total size of Carburetor(s) in CFM:", true, E::kNumber},
    {65, T::kAirInduction, 4, 5, "Current Vehicle Air Induction system:  ", D::kChoice,
     "Select type of Air Induction system:", true, E::kList},
    {67, T::kIntercooler, 2, 4, "Current InterCooler type:  ", D::kChoice,
     "Select type of InterCooler:", true, E::kList},
    {57, T::kManifold, 4, 6, "Current Manifold type:  ", D::kChoice,
     "Select type of Manifold:", true, E::kList},
    {58, T::kIgnition, 2, 4, "Current Ignition type:  ", D::kChoice,
     "Select type of Ignition:", true, E::kList},
    {63, T::kFuel, 5, 8, "Current Fuel type is:  ", D::kChoice, "Select Fuel type:", true,
     E::kList},
    {64, T::kFuelPump, 2, 4, "Current Fuel pump is:  ", D::kChoice, "Select Fuel pump:", true,
     E::kList},
    {80, T::kElevation, 0, 0, "Current Elevation:  ", D::kPlain,
     "Enter track Elevation above sea level:", false, E::kNumber},
    {78, T::kAirTemperature, 0, 0, "Current Air Temperature is: ", D::kPlain,
     "Enter Air Temperature AT TIME OF RUN: ", true, E::kNumber},
    {71, T::kBarometer, 0, 0, "Current Adjusted Barometric Air Pressure is:  ", D::kPressure,
     "Enter Adjusted Barometric Air Pressure at time of run: ", true, E::kNumber},
    {79, T::kHumidity, 0, 0, "Current relative Humidity: ", D::kPlain,
     "Enter relative Humidity at time of run: ", true, E::kNumber},
    {81, T::kEngineTemperature, 3, 4, "Current Engine Operating Temperature is:  ", D::kChoice,
     "Select Engine Operating Temperature at time of run:", true, E::kList},
    {75, T::kBodyStyle, 5, 7, "Current Body Style is:  ", D::kChoice, "Select Body Style:", true,
     E::kList},
    {77, T::kFrontalArea, 0, 0, "Current vehicle Frontal Area is: ", D::kPlain,
     "Enter body style Frontal Area in square feet: ", true, E::kNumber},
    {72, T::kBuildQuality, 6, 7, "Current vehicle construction Quality is:  ", D::kChoice,
     "Select overall engine & chassis construction Quality for this vehicle:", true, E::kList},
    {68, T::kDriverExperience, 3, 4, "Current level of Driver experience is:  ", D::kChoice,
     "Select Driver experience for this class of vehicle:", true, E::kList},
};

// The lists whose running numbers are followed by two blanks.
bool WideGap(int parameter) { return parameter == 32 || parameter == 33 || parameter == 26; }

// A number computed only to be shown, as the single it is printed from.
double Shown(double v) { return static_cast<float>(v); }

// Prints the label and the stored value in the form the template names. The row keeps several
// values as scaled whole numbers, and the division here must match the scale that the entry uses.
void PrintCurrent(Screens& x, const Template& t) {
  devices::Screen& s = x.c.screen;
  const float v = x.p[t.parameter];
  s.Print(t.label);
  switch (t.display) {
    case D::kChoice:
      s.Print(vehicle::ChoiceText(x.run, t.parameter, v));
      break;
    case D::kPlain:
      s.Print(devices::PlainNumber(v));
      break;
    case D::kCompression:
      // The compression ratio is stored unscaled, unlike the rocker ratio below, which is divided
      // by 100.
      s.Print(devices::PlainNumber(v) + ": 1");
      break;
    case D::kLift:
      // Lifts under one inch are printed without a leading zero: 450 becomes .450 and 1250 becomes
      // 1.250.
      s.PrintUsing(v < 1000 ? ".###" : "#.###", Shown(double(v) / 1000));
      s.Print("\"");
      break;
    case D::kRocker:
      // A last digit of 0 is dropped: 150 prints as 1.5 and 152 as 1.52.
      s.PrintUsing(devices::CInt(v) % 10 == 0 ? "#.#" : "#.##", Shown(double(v) / 100));
      s.Print(" : 1");
      break;
    case D::kHundredths:
      s.PrintUsing("#.##", Shown(double(v) / 100));
      break;
    case D::kPressure:
      // Two places before the point, as for 2992, which prints as 29.92.
      s.PrintUsing("##.##", Shown(double(v) / 100));
      break;
    case D::kGear:
      devices::PrintOrdinal(x.c, devices::CInt(v));
      s.Print("     (Press ENTER if correct)");
      break;
    case D::kCategory:
      // Anything but 1 reads as big block. Draw calls this function only for values above 0, so an
      // unset category does not end up here.
      s.Print(devices::CInt(v) == 1 ? "Small block" : "Big block");
      break;
  }
  s.NewLine();
}

void Draw(Screens& x, const Template& t) {
  devices::Screen& s = x.c.screen;
  const int col = x.rows.column;
  // Set on every drawing, because a screen pulled in by another one, or a help call, may have left
  // a different topic.
  x.run.HelpTopic = t.topic;
  s.Clear();
  // A value of 0 counts as not yet chosen and gets no "Current" line. The header size alone also
  // hides its line in the full sequence, where its value is asked afresh.
  if (x.p[t.parameter] > 0 && (!t.currentInSingleOnly || x.Single())) {
    // The offsets move the text up from the common rows to make room for a list: with a = 6 the
    // line stands six rows above the usual one. Number screens use 0.
    s.Locate(x.rows.current - t.a, col);
    PrintCurrent(x, t);
  }
  s.Locate(x.rows.prompt - t.b, col);
  s.Print(t.prompt);
  // The compression template does not end its prompt line, so the example follows the prompt
  // directly.
  if (t.parameter == 60) editor_support::PrintColoured(x.c, "(example: 10 = 10:1): ", 3);
  if (t.line) s.NewLine();
  if (t.entry == E::kList) {
    s.NewLine();
    const char* gap = WideGap(t.parameter) ? ")  " : ") ";
    // Counts the lines printed, not the stored values. If value 3 had no text, value 4 would be
    // listed as 3, so a number on the screen need not equal the value in the row.
    int number = 0;
    // Nine is the upper limit for a list, which also keeps the running number within the single
    // digit of its format.
    for (int v = 1; v <= 9; ++v) {
      const std::string text = vehicle::ChoiceText(x.run, t.parameter, static_cast<float>(v));
      if (text.empty()) continue;
      s.PrintUsing(" #", ++number);
      s.PrintLine(gap + text);
    }
  } else if (t.entry == E::kCategoryList) {
    s.NewLine();
    s.PrintLine(" 1)  Small Block");
    s.PrintLine(" 2)  Big Block");
  }
}

}  // namespace

// Runs the steps with one index and one direction. The return value of a step decides both, and
// the direction is handed to the next step as its `back` argument. Returns kNext once the index
// passes the last step, which also holds for an empty list.
Flow Walk(Screens& x, const std::vector<ScreenFn>& steps) {
  std::size_t i = 0;
  bool forward = true;
  while (i < steps.size()) {
    const Flow f = steps[i](x, !forward);
    if (f == Flow::kJump) {
      // Positions count from 1 and the vector from 0, so a jump to 7 runs steps[6]. The target
      // must be at least 1: 0 would wrap to a huge index and end the walk as if it were complete.
      i = static_cast<std::size_t>(x.jumpTo - 1);
      // The target screen is entered as if from the front, with `back` false, whatever the
      // direction was before the jump.
      forward = true;
      continue;
    }
    // A skip leaves the direction alone. With steps A, B and C, where B skips, F8 on C goes
    // through B to A; if a skip counted as forward, the walk would bounce back to C.
    if (f != Flow::kSkip) forward = f != Flow::kBack;
    if (forward) {
      ++i;
    } else {
      // This is reached by F8 on the first step, and also when the walk is going backwards and the
      // first step skips itself.
      if (i == 0) return Flow::kBack;
      --i;
    }
  }
  return Flow::kNext;
}

void EndHandling(Screens& x) {
  // A change of one screen is marked too: the racer may leave on a screen it pulled in, after
  // the change was made, and the save must keep it.
  x.run.DbChanged = 1;
  // Called after the flag is set, so that the exit handling already finds the change marked. It
  // can return, and the callers then draw their screen again.
  x.services.ExitHandling();
}

void PressAnyKey(Screens& x) {
  x.c.ColourOnly(15);
  x.c.screen.Print("Press any key to continue");
  x.c.Reset();
  // The key is thrown away, so F8 or F10 has no special meaning here and simply goes on.
  devices::GetKey(x.c);
}

void Message(Screens& x, const std::string& text) {
  x.c.screen.Clear();
  x.c.screen.Locate(7, 1);
  x.c.ColourOnly(14);
  x.c.screen.PrintLine(text);
  x.c.screen.NewLine();
  PressAnyKey(x);
}

void ThreeKeyLine(Screens& x) {
  editor_support::PrintKeyLine(x.c);
  // The cursor stays on the key line, which lets a caller add its Enter hint behind the keys.
  x.c.screen.NextZone();
}

void EchoChoice(Screens& x, const std::string& text, double secondTicks) {
  editor_support::PrintColoured(x.c, text, 11);
  x.c.screen.NewLine();
  // The first tone has a fixed length; only the second one follows the caller's value.
  x.c.Tone(1100, 0.5);
  x.c.Tone(1500, secondTicks);
}

const Template& TemplateOf(int parameter) {
  for (const Template& t : kTemplates) {
    if (t.parameter == parameter) return t;
  }
  // A parameter without an entry gets the first one, the header tube size. The boost, parameter
  // 66, has no entry, which is why its screen is drawn by its own function and must not go through
  // Ask.
  return kTemplates[0];
}

// Draws, reads and repeats until the editor reports an accepted value or F8. The value itself is
// not returned: callers read it from the vehicle row afterwards.
Flow AskTemplate(Screens& x, const Template& t) {
  for (;;) {
    Draw(x, t);
    // Lists go through the whole-number editor as well; the compression ratio is the one template
    // that takes decimals.
    const EditResult r =
        t.entry == E::kDecimal
            ? InputDecimal(x.c, x.run, x.services, x.slot, static_cast<float>(t.parameter), t.topic)
            : InputNumber(x.c, x.run, x.services, x.slot, static_cast<float>(t.parameter), t.topic);
    switch (r.status) {
      case EditStatus::kHelp:
        // Inside the switch, `continue` belongs to the surrounding loop, so the whole screen is
        // drawn again after help or the exit question has covered it.
        continue;
      case EditStatus::kEnd:
        EndHandling(x);
        continue;
      case EditStatus::kBack:
        return Flow::kBack;
      case EditStatus::kAccepted:
        return Flow::kNext;
    }
  }
}

Flow Ask(Screens& x, int parameter) { return AskTemplate(x, TemplateOf(parameter)); }

}  // namespace entry::detailed
