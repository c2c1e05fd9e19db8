// The finish-line MPH screen (field 1): the MPH typed in, the mode code that says so, the RPM
// from it.
#include "engine/speed_relations.h"
#include "shell/fields/field_pattern.h"
#include "shell/fields/field_screens.h"
#include "vehicle/help_topics.h"

namespace shell {

namespace {

namespace topic = vehicle::topic;

}  // namespace

float FinishLineMphScreen(Context& x) {
  FieldLayout f{topic::kFinishLineMph, kMph,
                "Current finish line MPH:  ", "Enter new finish line MPH:"};
  f.printCurrent = [](Context& y) { y.c.screen.PrintUsing("###.#", y.run.P(kMph)); };
  const float mph = FieldPattern(x, f);
  if (mph < 0) return mph;
  float& mode = x.run.P(vehicle::kModeCode);
  if (mode > 0) {
    mode = 4;
  } else if (mode < 0 && mode != vehicle::mode::kEngineIgnored) {
    mode = vehicle::mode::kMphTyped;
    x.run.P(kGrossHp) = 0;
  }
  engine::CalculateRPM(ActiveRow(x), x.c);
  return mph;
}

}  // namespace shell
