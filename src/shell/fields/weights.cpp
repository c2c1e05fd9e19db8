// The driver and vehicle weight screens, and their changes (fields 7 and 8) with the use-data
// question that follows a changed weight.
#include <string>

#include "devices/get_key.h"
#include "devices/keys.h"
#include "engine/horsepower.h"
#include "engine/speed_relations.h"
#include "shell/coloured_pieces.h"
#include "shell/fields/field_pattern.h"
#include "shell/fields/field_screens.h"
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

float DriverWeightScreen(Context& x) {
  return FieldPattern(x, {topic::kDriverWeight, kDriverWeight,
                          "Current weight of driver: ", "Enter driver's weight:"});
}

float VehicleWeightScreen(Context& x) {
  return FieldPattern(x, {topic::kVehicleWeight, vehicle::VehicleWT,
                          "Current weight of vehicle: ", "Enter vehicle's weight:"});
}

float DriverWeightChange(Context& x) { return WeightChange(x, kDriverWeight, DriverWeightScreen); }

float VehicleWeightChange(Context& x) {
  return WeightChange(x, vehicle::VehicleWT, VehicleWeightScreen);
}

}  // namespace shell
