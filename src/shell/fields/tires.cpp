// The tire screens: the tire type (field 14) with the tire height and traction it may ask for,
// the tire height (field 3) and the traction (field 15).
#include <vector>

#include "devices/arithmetic.h"
#include "entry/choice_screens.h"
#include "shell/chains/chain_steps.h"
#include "shell/fields/field_pattern.h"
#include "shell/fields/field_screens.h"
#include "vehicle/help_topics.h"

namespace shell {

namespace {

namespace topic = vehicle::topic;

// The tire height that goes with a tire type.
float TireHeightOfType(float type) {
  // Type 3 gives 27, for example. Type 1 and numbers outside 2 to 4 give 0, so the old type's
  // height does not stay with them.
  switch (devices::CInt(type)) {
    case 1:
      return 0;
    case 2:
      return 28.5f;
    case 3:
      return 27;
    case 4:
      return 26;
    default:
      return 0;
  }
}

}  // namespace

float TireHeightScreen(Context& x) {
  FieldLayout f{topic::kTireHeight, vehicle::TD, "Current Tire height (including Tire growth): ",
                "Enter Tire height (including Tire growth): "};
  // Heights can have a fraction, as the 28.5 of type 2 has.
  f.decimal = true;
  return FieldPattern(x, f);
}

float TireTypeScreen(Context& x) {
  vehicle::Run& run = x.run;
  const float oldType = run.P(kTireType);
  const float oldHeight = run.P(vehicle::TD);
  bool changed = false;
  const std::vector<ChainStep> steps = {
      {[&](Context& y) {
        // A repeat of this step starts again from the height on entry. With type 2 at 29, choosing
        // 3 sets 27; if the step runs again and 2 is chosen, changed is false and 29 stands.
        y.run.P(vehicle::TD) = oldHeight;
        const float choice = EditScreen(y, topic::kTireType, [&] {
          return entry::ChooseTires(y.c, y.run, y.services, y.run.AC, {}, topic::kTireType);
        });
        if (IsBack(choice)) return choice;
        changed = y.run.P(kTireType) != oldType;
        // Quick Compute keeps the height the vehicle had.
        if (changed && y.run.ModeSelection != vehicle::analysis::kQuickCompute) {
          y.run.P(vehicle::TD) = TireHeightOfType(y.run.P(kTireType));
        }
        return choice;
      }},
      {[&](Context& y) {
        // The test of oldType leaves out a first choice of type, which replaces nothing.
        return changed && oldType > 0 && ChangingOneField(y) ? TireHeightScreen(y) : kSkipped;
      }},
      {[&](Context& y) {
        // In dyno mode traction is not asked here until the entry has finished, because the dyno
        // chain asks for the rest itself.
        const bool traction =
            ChangingOneField(y) && changed &&
            (y.run.ModeSelection != vehicle::analysis::kDyno || y.run.EntryFinished != 0);
        return traction ? TractionScreen(y) : kSkipped;
      }},
  };
  if (!WalkSteps(x, steps)) return vehicle::kBackResult;
  return run.P(kTireType);
}

float TractionScreen(Context& x) {
  // Back comes out as a value IsBack recognises, so TireTypeScreen can hand the result straight to
  // WalkSteps.
  return EditScreen(x, topic::kTraction, [&] {
    return entry::ChooseTraction(x.c, x.run, x.services, x.run.AC, {}, topic::kTraction);
  });
}

}  // namespace shell
