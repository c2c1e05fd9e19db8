// The horsepower screen (field 9): the figure, gross or net, and the MPH and RPM worked out
// from it.
#include "engine/horsepower.h"

#include <cmath>
#include <string>

#include "devices/keys.h"
#include "engine/speed_relations.h"
#include "entry/choice_screens.h"
#include "shell/chains/chain_steps.h"
#include "shell/fields/field_pattern.h"
#include "shell/fields/field_screens.h"
#include "vehicle/help_topics.h"

namespace shell {

namespace {

namespace keys = devices::keys;

namespace topic = vehicle::topic;

// Gross or net: F1 shows help and asks again, F10 runs the exit handling and asks again.
// Returns false for F8.
bool HorsepowerKind(Context& x) {
  for (;;) {
    x.run.HelpTopic = topic::kHorsepowerKind;
    const std::string k = entry::ChooseHorsepowerKind(x.c, x.run, x.run.AC, kCurrentRow, kColumn,
                                                      x.run.ModeSelection, 0, x.run.EntryFinished);
    if (k == keys::kF1) {
      x.services.Help(topic::kHorsepowerKind, 0);
    } else if (k == keys::kF10) {
      x.services.ExitHandling();
    } else {
      return k != keys::kF8;
    }
  }
}

// The net horsepower from a gross figure when no net one is given, then MPH and RPM from it.
void UseHorsepower(Context& x) {
  vehicle::Run& run = x.run;
  engine::Row& row = ActiveRow(x);
  if (run.P(vehicle::NetHp) == 0) {
    run.P(vehicle::NetHp) = engine::GrossToNetHP(run.P(vehicle::Slip), run.P(kGrossHp));
  }
  if (run.P(vehicle::NetHp) == 0) {
    x.c.screen.NewLine();
    x.c.screen.PrintLine("ERROR IN MAIN MODULE AT LABEL 'HPusage': A(AC, NetHp) = 0");
    run.P(vehicle::NetHp) = 100;
    x.c.clock.Pause(3);
  }
  run.P(kMph) = engine::ComputeNewMPH(row, vehicle::kQuarterMile, x.c);
  engine::CalculateRPM(row, x.c);
}

}  // namespace

float HorsepowerScreen(Context& x) {
  const bool engineData = x.run.P(vehicle::kModeCode) == vehicle::mode::kEngineAnalysis;
  const float previousNet = x.run.P(vehicle::NetHp);
  float hp = vehicle::kBackResult;
  // The dyno chain asks for the rest itself until its entry has finished.
  const auto dynoEntry = [](Context& y) {
    return y.run.ModeSelection == vehicle::analysis::kDyno && y.run.EntryFinished == 0;
  };
  const std::vector<ChainStep> run = {
      {[&](Context& y) {
        if (!engineData) return kSkipped;
        return IgnoreEngineWarning(y, topic::kHorsepowerWarning, topic::kHorsepowerWarning)
                   ? 0.0f
                   : vehicle::kBackResult;
      }},
      {[&](Context& y) {
        FieldLayout f{topic::kHorsepower, vehicle::NetHp, "", "Enter new horsepower level: "};
        f.caption = y.run.P(kGrossHp) > 0 ? "Current horsepower rating (in GROSS form): "
                                          : "Current horsepower rating (in NET form): ";
        f.showCurrent = [](Context& z) { return z.run.P(vehicle::NetHp) + z.run.P(kGrossHp) > 0; };
        f.printCurrent = [](Context& z) {
          const float gross = z.run.P(kGrossHp);
          z.c.screen.PrintNumber(gross > 0 ? std::floor(gross) : z.run.P(vehicle::NetHp));
        };
        hp = FieldPattern(y, f);
        if (!IsBack(hp) && std::floor(hp) != std::floor(previousNet)) y.run.P(kGrossHp) = 0;
        return hp;
      }},
      {[&](Context& y) {
        if (!HorsepowerKind(y)) return vehicle::kBackResult;
        if (!dynoEntry(y)) UseHorsepower(y);
        return 0.0f;
      }},
      {[&](Context& y) { return dynoEntry(y) ? kSkipped : ShiftPointScreen(y); }},
      {[&](Context& y) { return dynoEntry(y) ? kSkipped : TireTypeScreen(y); }},
  };
  if (!WalkSteps(x, run)) return vehicle::kBackResult;
  return hp;
}

}  // namespace shell
