// The single-field screens of weights, shift point, stall, finish-line MPH and tire height, and
// the field pattern they follow.
#include "shell/fields/field_pattern.h"

#include <string>

#include "devices/keys.h"
#include "engine/speed_relations.h"
#include "entry/editors.h"
#include "reports/summaries.h"
#include "shell/chains/chain_steps.h"
#include "shell/fields/field_screens.h"
#include "vehicle/help_topics.h"

namespace shell {

namespace {

namespace keys = devices::keys;

namespace topic = vehicle::topic;

void PrintCurrent(Context& x, const FieldLayout& f) {
  const bool show = f.showCurrent ? f.showCurrent(x) : x.run.P(f.parameter) > 0;
  if (!show) return;
  x.c.screen.Locate(kCurrentRow, kColumn);
  x.c.screen.Print(f.caption);
  if (f.printCurrent) {
    f.printCurrent(x);
  } else {
    x.c.screen.PrintNumber(x.run.P(f.parameter));
  }
}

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

float FieldPattern(Context& x, const FieldLayout& f) {
  devices::Screen& s = x.c.screen;
  return EditScreen(x, f.topic, [&] {
    s.Clear();
    PrintCurrent(x, f);
    s.Locate(kPromptRow, kColumn);
    if (f.decimal) {
      s.Print(f.prompt);
      return entry::InputDecimal(x.c, x.run, x.services, x.run.AC, f.parameter, f.topic);
    }
    s.PrintLine(f.prompt);
    return entry::InputNumber(x.c, x.run, x.services, x.run.AC, f.parameter, f.topic);
  });
}

bool IgnoreEngineWarning(Context& x, int topic, int helpTopic) {
  for (;;) {
    x.run.HelpTopic = topic;
    const std::string k = reports::ShowIgnoreEngineWarning(x.c);
    if (k == keys::kF1) {
      x.services.Help(helpTopic, 0);
      continue;
    }
    return k != keys::kEsc && k != keys::kF8;
  }
}

float DriverWeightScreen(Context& x) {
  return FieldPattern(x, {topic::kDriverWeight, kDriverWeight,
                          "Current weight of driver: ", "Enter driver's weight:"});
}

float VehicleWeightScreen(Context& x) {
  return FieldPattern(x, {topic::kVehicleWeight, vehicle::VehicleWT,
                          "Current weight of vehicle: ", "Enter vehicle's weight:"});
}

float ShiftPointScreen(Context& x) {
  const float modeBefore = x.run.P(vehicle::kModeCode);
  const bool engineData = modeBefore == vehicle::mode::kEngineAnalysis;
  float shiftPoint = vehicle::kBackResult;
  // A vehicle with engine analysis is warned first, and after its new shift point its
  // finish-line MPH is asked for: the engine no longer gives either.
  const std::vector<ChainStep> run = {
      {[&](Context& y) {
        if (!engineData) return kSkipped;
        return IgnoreEngineWarning(y, topic::kIgnoreEngineWarning, topic::kIgnoreEngineHelp)
                   ? 0.0f
                   : vehicle::kBackResult;
      }},
      {[&](Context& y) {
        shiftPoint =
            FieldPattern(y, {topic::kShiftPoint, kShiftPoint,
                             "Current shift point: ", "Enter vehicle's optimum shift point:"});
        if (!IsBack(shiftPoint) && engineData)
          y.run.P(vehicle::kModeCode) = vehicle::mode::kMphTyped;
        return shiftPoint;
      }},
      {[&](Context& y) { return engineData ? FinishLineMphScreen(y) : kSkipped; }},
  };
  if (!WalkSteps(x, run)) {
    x.run.P(vehicle::kModeCode) = modeBefore;
    return vehicle::kBackResult;
  }
  return shiftPoint;
}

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

float FinishLineMphScreen(Context& x) {
  FieldLayout f{topic::kFinishLineMph, kMph,
                "Current finish line MPH:  ", "Enter new finish line MPH:"};
  f.printCurrent = [](Context& y) { y.c.screen.PrintUsing("###.#", y.run.P(kMph)); };
  const float mph = FieldPattern(x, f);
  if (mph < 0) return mph;
  float& mode = x.run.P(vehicle::kModeCode);
  if (mode > 0) {
    mode = 4;
  } else if (mode < 0 && mode != vehicle::mode::kEngineIgnored) {
    mode = vehicle::mode::kMphTyped;
    x.run.P(kGrossHp) = 0;
  }
  engine::CalculateRPM(ActiveRow(x), x.c);
  return mph;
}

float TireHeightScreen(Context& x) {
  FieldLayout f{topic::kTireHeight, vehicle::TD, "Current Tire height (including Tire growth): ",
                "Enter Tire height (including Tire growth): "};
  f.decimal = true;
  return FieldPattern(x, f);
}

void NotReadyNotice(Context& x) {
  devices::Console& c = x.c;
  x.run.HelpTopic = topic::kNotReady;
  c.Beep();
  c.screen.Locate(24, 1);
  c.screen.Print(keys::kBlankLine);
  c.screen.Locate(24, 1);
  c.ColourOnly(12);
  c.screen.Print("THIS FEATURE NOT READY YET");
  c.screen.Color(7);
  c.clock.Pause(1);
}

}  // namespace shell
