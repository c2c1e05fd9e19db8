// The single-field screens of horsepower, nitrous, exhaust, tire type and traction.
#include "engine/horsepower.h"

#include <cmath>
#include <string>

#include "devices/arithmetic.h"
#include "devices/keys.h"
#include "engine/speed_relations.h"
#include "entry/choice_screens.h"
#include "entry/editors.h"
#include "shell/chains/chain_steps.h"
#include "shell/fields/field_pattern.h"
#include "shell/fields/field_screens.h"
#include "vehicle/help_topics.h"

namespace shell {

namespace {

namespace keys = devices::keys;

namespace topic = vehicle::topic;

// The tire height that goes with a tire type.
float TireHeightOfType(float type) {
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

float NitrousQuestionScreen(Context& x) {
  vehicle::Run& run = x.run;
  run.HelpTopic = topic::kNitrousQuestion;
  if (run.P(kNos) == 0 || run.P(kNitrousHp) == 0) run.P(kNos) = 2;
  for (;;) {
    const std::string k = entry::AskYesNo(x.c, "Was this pass made with Nitrous Oxide?",
                                          run.P(kNos), kNos, kCurrentRow, kPromptRow, kColumn);
    if (k == keys::kF1) {
      x.services.Help(topic::kNitrousQuestion, kNos);
      continue;
    }
    if (k == keys::kF8) return vehicle::kBackResult;
    if (k == keys::kF10) {
      x.services.ExitHandling();
      continue;
    }
    run.P(kNos) = static_cast<float>(k[0] - '0');
    if (run.P(kNos) == 2) run.P(kNitrousHp) = 0;
    return run.P(kNos);
  }
}

float NitrousHorsepowerScreen(Context& x) {
  vehicle::Run& run = x.run;
  devices::Screen& s = x.c.screen;
  if (run.P(kNos) == 2) return 0;
  for (;;) {
    run.HelpTopic = topic::kNitrousHorsepower;
    const float previous = run.P(kNitrousHp);
    s.Clear();
    if (previous > 0) {
      s.Locate(5, 1);
      s.Print("Current NOS Horsepower: ");
      s.PrintNumber(previous);
    }
    s.Locate(8, 1);
    s.PrintLine("Enter Nitrous hp. level:");
    for (int n = 1; n <= 9; ++n) {
      s.PrintLine(" " + std::to_string(n) + ") " + std::to_string(run.NitrousTable[n]));
    }
    const entry::EditResult r =
        entry::InputNumber(x.c, run, x.services, run.AC, kNitrousHp, topic::kNitrousHorsepower);
    if (r.status == entry::EditStatus::kHelp) continue;
    if (r.status == entry::EditStatus::kEnd) {
      x.services.ExitHandling();
      continue;
    }
    if (r.status == entry::EditStatus::kBack) return vehicle::kBackResult;
    const double choice = r.value;
    // No nitrous at all is refused on a vehicle that has no exhaust, stall or shift point yet.
    if (double(run.P(kExhaust)) + choice + run.P(kStall) + run.P(kShiftPoint) == 0) {
      x.c.Beep();
      run.P(kNitrousHp) = previous;
      continue;
    }
    const int c = devices::CInt(choice);
    if (choice >= 0 && choice <= 9) run.P(kNitrousHp) = static_cast<float>(run.NitrousTable[c]);
    return run.P(kNitrousHp);
  }
}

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

float TireTypeScreen(Context& x) {
  vehicle::Run& run = x.run;
  const float oldType = run.P(kTireType);
  const float oldHeight = run.P(vehicle::TD);
  bool changed = false;
  const std::vector<ChainStep> steps = {
      {[&](Context& y) {
        y.run.P(vehicle::TD) = oldHeight;
        const float choice = EditScreen(y, topic::kTireType, [&] {
          return entry::ChooseTires(y.c, y.run, y.services, y.run.AC, {}, topic::kTireType);
        });
        if (IsBack(choice)) return choice;
        changed = y.run.P(kTireType) != oldType;
        if (changed && y.run.ModeSelection != vehicle::analysis::kQuickCompute) {
          y.run.P(vehicle::TD) = TireHeightOfType(y.run.P(kTireType));
        }
        return choice;
      }},
      {[&](Context& y) {
        return changed && oldType > 0 && ChangingOneField(y) ? TireHeightScreen(y) : kSkipped;
      }},
      {[&](Context& y) {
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
  return EditScreen(x, topic::kTraction, [&] {
    return entry::ChooseTraction(x.c, x.run, x.services, x.run.AC, {}, topic::kTraction);
  });
}

}  // namespace shell
