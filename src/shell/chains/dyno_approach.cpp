// The dyno chain: from a gross or net horsepower figure to a named vehicle.
#include <string>

#include "devices/arithmetic.h"
#include "devices/keys.h"
#include "engine/horsepower.h"
#include "entry/choice_screens.h"
#include "entry/slippage_screen.h"
#include "shell/chains/chain_steps.h"
#include "shell/chains/chains.h"
#include "shell/fields/field_pattern.h"
#include "shell/fields/field_screens.h"

namespace shell {

namespace {

namespace keys = devices::keys;

constexpr float kAutomaticSlip = 10;

// What the chain keeps between its screens.
struct DynoState {
  float net = 0;  // the horsepower as entered, before gross to net and nitrous
  float gross = 0;
  int nitrousAddition = 0;  // nitrous horsepower that the entered figure does not include
};

// Whether the nitrous is included in the entered horsepower; -88 for F8.
float NitrousIncluded(Context& x, DynoState& d) {
  d.nitrousAddition = 0;
  if (x.run.P(kNos) != 1) return 0;
  x.run.P(vehicle::NetHp) = d.net;
  for (;;) {
    const std::string k = entry::AskNitrousIncluded(x.c, x.services);
    if (k == keys::kF8) return vehicle::kBackResult;
    if (k == keys::kF10) {
      x.services.ExitHandling();
      continue;
    }
    if (k == "2") d.nitrousAddition = devices::CInt(x.run.P(kNitrousHp));
    return 0;
  }
}

// The net horsepower from the figure as entered, with the nitrous added, and the MPH from it.
float DynoHorsepower(Context& x, const DynoState& d) {
  devices::Console& c = x.c;
  vehicle::Run& run = x.run;
  engine::Row& row = ActiveRow(x);
  c.screen.Locate(2, 1);
  c.ColourOnly(30);
  c.screen.Print("Please wait...");
  c.Reset();
  // Started again from the figure as entered, so a second pass never adds nitrous twice.
  run.P(vehicle::NetHp) = d.net;
  run.P(kGrossHp) = d.gross;
  if (run.P(vehicle::NetHp) == 0) {
    run.P(vehicle::NetHp) = engine::GrossToNetHP(run.P(vehicle::Slip), run.P(kGrossHp));
  }
  const int added = engine::NitrousNetHP(d.nitrousAddition, run.P(kNos));
  run.P(vehicle::NetHp) = static_cast<float>(double(run.P(vehicle::NetHp)) + added);
  if (run.P(vehicle::NetHp) == 0) {
    c.screen.NewLine();
    c.screen.PrintLine("ERROR IN MAIN MODULE AT LABEL 'DynoMode': A(AC, NetHp) = 0");
    run.P(vehicle::NetHp) = 100;
    c.clock.Pause(2);
  }
  run.P(vehicle::kModeCode) = vehicle::mode::kDynoFinished;
  run.P(kMph) = engine::ComputeNewMPH(row, vehicle::kQuarterMile, c);
  // The vehicle stays unfinished through the tires, the traction and the name, so that one left
  // on those screens is offered again at the next start; the end of the chain finishes it.
  run.P(vehicle::kModeCode) = vehicle::mode::kDynoUnderWay;
  return 0;
}

std::vector<ChainStep> DynoSteps(DynoState& d, bool resumed) {
  return {
      {[&d, resumed](Context& y) {
        OpenFirstScreen(y, resumed);
        const float hp = HorsepowerScreen(y);
        if (!IsBack(hp)) {
          d.net = y.run.P(vehicle::NetHp);
          d.gross = y.run.P(kGrossHp);
          StartNewVehicle(y, vehicle::mode::kDynoUnderWay);
          y.run.P(vehicle::Slip) = kAutomaticSlip;
        }
        return hp;
      }},
      {DriverWeightScreen},
      {VehicleWeightScreen},
      {NitrousQuestionScreen},
      {[](Context& y) { return y.run.P(kNos) == 2 ? kSkipped : NitrousHorsepowerScreen(y); }},
      {[&d](Context& y) { return NitrousIncluded(y, d); }, true},
      {ShiftPointScreen},
      {StallScreen},
      {[](Context& y) { return entry::SlippageScreen(y.c, y.run, y.services, y.run.AC).Code(); }},
      {ExhaustScreen},
      {GearRatioScreen},
      {[&d](Context& y) { return DynoHorsepower(y, d); }, true},
      {TireTypeScreen},
      {TireHeightScreen},
      {TractionScreen},
      {[](Context& y) { return NameStep(y, true); }},
  };
}

}  // namespace

ChainEnd DynoChain(Context& x, bool resumed) {
  vehicle::Run& run = x.run;
  run.ModeSelection = vehicle::analysis::kDyno;
  run.P(kGrossHp) = 0;
  run.P(vehicle::NetHp) = 0;
  run.SubField = 0;
  run.EntryFinished = 0;
  DynoState d;
  const std::vector<ChainStep> steps = DynoSteps(d, resumed);
  if (!WalkSteps(x, steps)) {
    BackOutOfChain(x, resumed);
    return ChainEnd::kVehicleCycle;
  }
  return EndOfChain(x, vehicle::mode::kDynoFinished);
}

}  // namespace shell
