// The field changes that run more than one screen: the weights with the use-data question,
// nitrous, ignoring the engine, the engine analysis switch, and the name step.
#include <string>

#include "devices/get_key.h"
#include "devices/keys.h"
#include "engine/horsepower.h"
#include "engine/speed_relations.h"
#include "entry/nitrous_change.h"
#include "shell/chains/chain_steps.h"
#include "shell/coloured_pieces.h"
#include "shell/fields/field_pattern.h"
#include "shell/fields/field_screens.h"
#include "vehicle/database_screen.h"
#include "vehicle/help_topics.h"

namespace shell {

namespace {

namespace keys = devices::keys;

namespace topic = vehicle::topic;

void DrawUseDataQuestion(devices::Console& c) {
  devices::Screen& s = c.screen;
  s.Clear();
  s.Locate(24, 1);
  PrintPieces(
      c, {{"<"}, {"F"}, {"1=HELP>"}, {"<", 3}, {"F"}, {"8=BACK>"}, {"<", 7}, {"F"}, {"10=END>"}});
  s.Locate(16, 1);
  s.PrintLine("Use this data to:");
  s.NewLine();
  PrintPieces(c, {{"1", 15}, {") Recalculate Vehicle Horsepower", 7}});
  s.NewLine();
  PrintPieces(c, {{"2", 15}, {") Compute New E.T. and MPH", 11}});
  c.screen.Color(7);
  s.NewLine();
}

// "Use this data to:" after a changed weight. Returns -88 for F8, otherwise the answer 1 or 2
// after acting on it.
float UseDataQuestion(Context& x) {
  devices::Console& c = x.c;
  for (;;) {
    x.run.HelpTopic = topic::kUseData;
    DrawUseDataQuestion(c);
    std::string k;
    for (;;) {
      k = devices::GetKey(c);
      if (k == keys::kEnter) k = "2";
      if (k == "1" || k == "2" || k == keys::kF1 || k == keys::kF8 || k == keys::kF10) break;
      c.Beep();
    }
    if (k == keys::kF1) {
      x.services.Help(topic::kUseData, 0);
      continue;
    }
    if (k == keys::kF10) {
      x.services.ExitHandling();
      continue;
    }
    if (k == keys::kF8) return vehicle::kBackResult;
    c.ColourOnly(11);
    c.screen.Print(k);
    c.screen.Color(7);
    c.Tone(1100, 0.5);
    c.Tone(1500, 1);
    if (k == "1") {
      // The horsepower is worked out again from the MPH.
      if (x.run.P(vehicle::kModeCode) < 0) x.run.P(vehicle::kModeCode) = vehicle::mode::kMphTyped;
      return 1;
    }
    engine::Row& row = ActiveRow(x);
    x.run.P(kMph) = engine::ComputeNewMPH(row, vehicle::kQuarterMile, x.c);
    engine::CalculateRPM(row, x.c);
    return 2;
  }
}

// A weight screen followed by the use-data question; F8 on the question asks for the weight
// again. Backing out of the weight screen with the weight unchanged returns -88.
float WeightChange(Context& x, int parameter, float (*weightScreen)(Context&)) {
  const float before = x.run.P(parameter);
  for (;;) {
    const float weight = weightScreen(x);
    if (IsBack(weight) && x.run.P(parameter) == before) return weight;
    const float answer = UseDataQuestion(x);
    if (!IsBack(answer)) return answer;
  }
}

}  // namespace

float DriverWeightChange(Context& x) { return WeightChange(x, kDriverWeight, DriverWeightScreen); }

float VehicleWeightChange(Context& x) {
  return WeightChange(x, vehicle::VehicleWT, VehicleWeightScreen);
}

float NitrousChange(Context& x) {
  const float before = x.run.P(kNitrousHp);
  const bool engineData = x.run.P(vehicle::kModeCode) == vehicle::mode::kEngineAnalysis;
  float result = vehicle::kBackResult;
  const std::vector<ChainStep> run = {
      {[&](Context& y) {
        y.run.HelpTopic = topic::kNitrousHorsepower;
        result = entry::ChangeNitrousHP(y.c, y.run, y.services, y.run.AC, topic::kNitrousHorsepower)
                     .Code();
        return result;
      }},
      {[&](Context& y) {
        const bool changed = y.run.P(kNitrousHp) != before;
        return changed && !engineData ? ShiftPointScreen(y) : kSkipped;
      }},
      {[&](Context& y) { return y.run.P(kNitrousHp) != before ? TireTypeScreen(y) : kSkipped; }},
  };
  if (!WalkSteps(x, run)) return vehicle::kBackResult;
  return result;
}

float IgnoreEngineChange(Context& x) {
  float& mode = x.run.P(vehicle::kModeCode);
  const float before = mode;
  if (before == vehicle::mode::kEngineIgnored) return vehicle::kBackResult;
  if (before >= 0) {
    x.c.Beep();
    return vehicle::kBackResult;
  }
  // The engine data stays; only the prediction stops using it.
  const std::vector<ChainStep> run = {
      {[&](Context& y) {
        if (!IgnoreEngineWarning(y, topic::kIgnoreEngineWarning, topic::kIgnoreEngineHelp)) {
          return vehicle::kBackResult;
        }
        y.run.P(vehicle::kModeCode) = vehicle::mode::kEngineIgnored;
        return 0.0f;
      }},
      {[](Context& y) { return ShiftPointScreen(y); }},
      {[](Context& y) { return FinishLineMphScreen(y); }},
  };
  if (!WalkSteps(x, run)) {
    mode = before;
    return vehicle::kBackResult;
  }
  return mode;
}

float EngineAnalysisSwitch(Context& x) {
  vehicle::Run& run = x.run;
  if (run.P(vehicle::kModeCode) < 0) {
    run.P(vehicle::kModeCode) = vehicle::mode::kEngineAnalysis;
    return vehicle::mode::kEngineAnalysis;
  }
  run.SubField = 0;
  const float result = EngineEntryScreens(x, 0);
  if (!IsBack(result) && vehicle::SlotInUse(run, run.Slot())) run.DbChanged = 1;
  return result;
}

float VehicleNameField(Context& x, bool newVehicle) {
  const int status =
      vehicle::AskVehicleName(x.c, x.run, x.services, x.run.Slot(), newVehicle ? 1 : 0);
  return static_cast<float>(status);
}

float NameStep(Context& x, bool newVehicle) {
  // The screen starts from no name, but on a copy: the slot keeps its "INCOMPLETE" name until
  // the screen ends with Enter, so that a vehicle left on its name screen (F10, or F8 and then
  // F10 further back) is saved unfinished and offered again at the next start.
  std::string name;
  const int status = vehicle::AskVehicleName(x.c, x.run, x.services, name, newVehicle ? 1 : 0);
  if (status == 0) x.run.VehicleName[x.run.Slot()] = name;
  return static_cast<float>(status);
}

}  // namespace shell
