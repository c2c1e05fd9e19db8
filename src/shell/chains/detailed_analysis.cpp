// The detailed-analysis chain: the vehicle screens, the engine and vehicle entry screens, then
// the name and the computation.
#include "shell/chains/chain_steps.h"
#include "shell/chains/chains.h"
#include "shell/fields/field_pattern.h"
#include "shell/fields/field_screens.h"

namespace shell {

namespace {

// The engine and vehicle entry screens for the whole vehicle; backed out of, or left with the
// vehicle not complete, they go back to the screen before them. A vehicle whose engine was
// complete already (F8 on the name brought the screens back) steps back the same way.
float WholeVehicleScreens(Context& x) {
  x.run.SubField = 0;
  if (IsBack(EngineEntryScreens(x, 0))) return vehicle::kBackResult;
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
  // A resumed vehicle whose engine is complete was left on its name screen and goes on there.
  const bool atName = resumed && run.P(vehicle::kModeCode) == vehicle::mode::kEngineAnalysis;
  if (!WalkSteps(x, steps, atName ? steps.size() - 1 : 0)) {
    BackOutOfChain(x, resumed);
    return ChainEnd::kVehicleCycle;
  }
  return EndOfChain(x, vehicle::mode::kEngineAnalysis);
}

}  // namespace shell
