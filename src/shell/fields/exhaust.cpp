// The exhaust-system screen (field 11); a changed exhaust carries the horsepower measured with
// the old one over to the new one.
#include "engine/horsepower.h"
#include "entry/choice_screens.h"
#include "shell/chains/chain_steps.h"
#include "shell/fields/field_pattern.h"
#include "shell/fields/field_screens.h"
#include "vehicle/help_topics.h"

namespace shell {

namespace {

namespace topic = vehicle::topic;

}  // namespace

float ExhaustScreen(Context& x) {
  vehicle::Run& run = x.run;
  engine::Row& row = ActiveRow(x);
  const float old = run.P(kExhaust);
  const double oldLoss = engine::ExhaustHPLoss(row, run.P(vehicle::NetHp));
  const float choice = EditScreen(x, topic::kExhaust, [&] {
    return entry::ChooseExhaust(x.c, run, x.services, run.AC, {}, topic::kExhaust,
                                [&x](int entryCode) { EngineEntryScreens(x, entryCode); });
  });
  if (IsBack(choice)) return choice;
  const float mode = run.P(vehicle::kModeCode);
  if (run.P(kExhaust) != old && old > 0 && mode != vehicle::mode::kEngineAnalysis &&
      mode != vehicle::mode::kDetailedUnderWay && ChangingOneField(x)) {
    // The horsepower measured with the old exhaust, carried over to the new one.
    const double newLoss = engine::ExhaustHPLoss(row, run.P(vehicle::NetHp));
    run.P(vehicle::NetHp) = static_cast<float>(oldLoss - newLoss + run.P(vehicle::NetHp));
    run.P(kGrossHp) = 0;
    run.P(kMph) = engine::ComputeNewMPH(row, vehicle::kQuarterMile, x.c);
  }
  return choice;
}

}  // namespace shell
