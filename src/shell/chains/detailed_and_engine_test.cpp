// The detailed-analysis chain and the engine test mode: the vehicle screens, the engine and
// vehicle entry screens, then the name and the computation.
#include "shell/chains/chain_steps.h"
#include "shell/chains/chains.h"
#include "shell/fields/field_pattern.h"
#include "shell/fields/field_screens.h"

namespace shell {

namespace {

constexpr int kTransmission = 34;
constexpr float kManualSlip = 0.1f;
constexpr float kTestVehicleWeight = 3000;

// The engine and vehicle entry screens for the whole vehicle; a vehicle they did not complete
// goes back to the screen before them.
float WholeVehicleScreens(Context& x) {
  x.run.SubField = 0;
  EngineEntryScreens(x, 0);
  if (x.run.P(vehicle::kModeCode) != vehicle::mode::kEngineAnalysis) return vehicle::kBackResult;
  return 0;
}

std::vector<ChainStep> DetailedSteps(bool resumed) {
  return {
      {[resumed](Context& y) {
        y.run.SubField = 0;
        y.run.EntryFinished = 0;
        OpenFirstScreen(y, resumed);
        const float weight = DriverWeightScreen(y);
        if (!IsBack(weight)) StartNewVehicle(y, vehicle::mode::kDetailedUnderWay);
        return weight;
      }},
      {VehicleWeightScreen},
      {NitrousQuestionScreen},
      {[](Context& y) { return y.run.P(kNos) == 2 ? kSkipped : NitrousHorsepowerScreen(y); }},
      {StallScreen},
      {ExhaustScreen},
      {GearRatioScreen},
      {TireTypeScreen},
      {TireHeightScreen},
      {TractionScreen},
      {WholeVehicleScreens},
      {[](Context& y) { return NameStep(y, true); }},
  };
}

}  // namespace

ChainEnd DetailedChain(Context& x, bool resumed) {
  vehicle::Run& run = x.run;
  run.ModeSelection = vehicle::analysis::kDetailed;
  const std::vector<ChainStep> steps = DetailedSteps(resumed);
  if (!WalkSteps(x, steps)) {
    BackOutOfChain(x, resumed);
    return ChainEnd::kVehicleCycle;
  }
  return EndOfChain(x, vehicle::mode::kEngineAnalysis);
}

ChainEnd EngineTestChain(Context& x, bool resumed) {
  vehicle::Run& run = x.run;
  run.ModeSelection = vehicle::analysis::kEngineTest;
  for (;;) {
    StartNewVehicle(x, vehicle::mode::kEngineTest);
    run.SubField = 0;
    EngineEntryScreens(x, 0);
    if (run.P(vehicle::kModeCode) != vehicle::mode::kEngineAnalysis) {
      BackOutOfChain(x, resumed);
      return ChainEnd::kVehicleCycle;
    }
    if (!IsBack(NameStep(x, true))) break;
  }
  // The engine alone, in a fixed vehicle: manual transmission, open exhaust, 3000 pounds.
  run.P(kTransmission) = 1;
  run.P(vehicle::Slip) = kManualSlip;
  run.P(kExhaust) = 1;
  run.P(vehicle::VehicleWT) = kTestVehicleWeight;
  return EndOfChain(x, vehicle::mode::kEngineTest);
}

}  // namespace shell
