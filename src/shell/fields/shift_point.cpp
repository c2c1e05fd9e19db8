// The shift-point screen (field 12); a vehicle with engine analysis is warned first and then
// asked for its finish-line MPH.
#include <vector>

#include "shell/chains/chain_steps.h"
#include "shell/fields/field_pattern.h"
#include "shell/fields/field_screens.h"
#include "vehicle/help_topics.h"

namespace shell {

namespace {

namespace topic = vehicle::topic;

}  // namespace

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

}  // namespace shell
