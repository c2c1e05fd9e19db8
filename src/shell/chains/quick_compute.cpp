// The quick-compute chain: from the calculator's finish-line figures to a named vehicle.
#include "calculator/calculator.h"
#include "engine/speed_relations.h"
#include "shell/chains/chain_steps.h"
#include "shell/chains/chains.h"
#include "shell/computation_run.h"
#include "shell/fields/field_pattern.h"
#include "shell/fields/field_screens.h"

namespace shell {

namespace {

// The screens after the calculator, the first of which makes the slot a new vehicle.
std::vector<ChainStep> QuickSteps(bool resumed) {
  return {
      {[resumed](Context& y) {
        y.run.SubField = 0;
        OpenFirstScreen(y, resumed);
        const float weight = DriverWeightScreen(y);
        if (!IsBack(weight)) {
          const float mode = y.run.P(vehicle::kModeCode);
          StartNewVehicle(
              y, mode < vehicle::mode::kUnfinished ? mode + vehicle::mode::kUnfinished : mode);
        }
        return weight;
      }},
      {VehicleWeightScreen},
      {NitrousQuestionScreen},
      {[](Context& y) { return y.run.P(kNos) == 2 ? kSkipped : NitrousHorsepowerScreen(y); }},
      {ExhaustScreen},
      {ShiftPointScreen},
      {StallScreen},
      {TireTypeScreen},
      {TractionScreen},
      {[](Context& y) { return NameStep(y, true); }},
  };
}

}  // namespace

ChainEnd QuickComputeChain(Context& x, bool resumed) {
  vehicle::Run& run = x.run;
  run.ModeSelection = vehicle::analysis::kQuickCompute;
  const std::vector<ChainStep> steps = QuickSteps(resumed);
  bool atCalculator = !resumed;
  for (;;) {
    if (atCalculator) {
      const int status = calculator::MphRpmCalculator(x.c, run, x.services);
      if (status == calculator::kVehicleLoaded) {
        engine::CalculateRPM(ActiveRow(x), x.c);
        x.c.screen.Clear();
        x.c.screen.Locate(4, 1);
        return ComputeAndShow(x);
      }
      if (status == calculator::kModeChoice) {
        BackOutOfChain(x, resumed);
        return ChainEnd::kVehicleCycle;
      }
      if (status == calculator::kExitRequest) x.services.ExitHandling();
      if (status < 0) continue;
    }
    if (WalkSteps(x, steps))
      return EndOfChain(x, run.P(vehicle::kModeCode) - vehicle::mode::kUnfinished);
    // Back out of the driver weight: the slot is not counted, the calculator again.
    BackOutOfChain(x, resumed);
    atCalculator = true;
  }
}

}  // namespace shell
