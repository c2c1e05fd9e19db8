// The switches of the engine analysis: ignoring the engine (field 25) and the engine analysis
// switch (field 26).
#include <vector>

#include "shell/chains/chain_steps.h"
#include "shell/fields/field_pattern.h"
#include "shell/fields/field_screens.h"
#include "vehicle/help_topics.h"

namespace shell {

namespace {

namespace topic = vehicle::topic;

}  // namespace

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

}  // namespace shell
