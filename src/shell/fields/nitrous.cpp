// The nitrous screens: the nitrous question and the nitrous horsepower of the entry chains, and
// the nitrous change (field 10) with the screens a changed nitrous horsepower asks for.
#include <string>
#include <vector>

#include "devices/arithmetic.h"
#include "devices/keys.h"
#include "entry/editors.h"
#include "entry/nitrous_change.h"
#include "shell/chains/chain_steps.h"
#include "shell/fields/field_pattern.h"
#include "shell/fields/field_screens.h"
#include "vehicle/help_topics.h"

namespace shell {

namespace {

namespace keys = devices::keys;

namespace topic = vehicle::topic;

}  // namespace

// Returns the digit answered, or kBackResult for F8. NitrousHorsepowerScreen reads the stored
// answer and skips itself on 2, so this question has to come before it.
float NitrousQuestionScreen(Context& x) {
  vehicle::Run& run = x.run;
  run.HelpTopic = topic::kNitrousQuestion;
  // A vehicle without an answer, or without a nitrous horsepower, starts at 2 (no): a stored 1
  // with 0 hp becomes 2 before the question is drawn.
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
    // The function keys are dealt with above, so k is taken as a digit: '2' becomes 2 and drops
    // any horsepower left from an earlier answer.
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
    // Read afresh on each pass: it is the figure to show and the one to put back when an entry is
    // refused.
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
    // An entry from 0 to 9 picks from the table and is not a horsepower: 3 stores NitrousTable[3].
    // A larger entry such as 150 is not written here; the value returned is the one the editor
    // left in the field.
    const int c = devices::CInt(choice);
    if (choice >= 0 && choice <= 9) run.P(kNitrousHp) = static_cast<float>(run.NitrousTable[c]);
    return run.P(kNitrousHp);
  }
}

float NitrousChange(Context& x) {
  // Taken before the steps run; the later steps compare the field with it, so an unchanged
  // horsepower asks for nothing more.
  const float before = x.run.P(kNitrousHp);
  const bool engineData = x.run.P(vehicle::kModeCode) == vehicle::mode::kEngineAnalysis;
  float result = vehicle::kBackResult;
  const std::vector<ChainStep> run = {
      {[&](Context& y) {
        y.run.HelpTopic = topic::kNitrousHorsepower;
        result = entry::ChangeNitrousHP(y.c, y.run, y.services, y.run.AC, topic::kNitrousHorsepower)
                     .Code();
        return result;
      }},
      {[&](Context& y) {
        const bool changed = y.run.P(kNitrousHp) != before;
        // With engine analysis the shift point comes from the engine, so this step is skipped and
        // the tire type is asked next.
        return changed && !engineData ? ShiftPointScreen(y) : kSkipped;
      }},
      {[&](Context& y) { return y.run.P(kNitrousHp) != before ? TireTypeScreen(y) : kSkipped; }},
  };
  // The value returned is that of the first step; the results of the follow-up screens serve
  // WalkSteps alone.
  if (!WalkSteps(x, run)) return vehicle::kBackResult;
  return result;
}

}  // namespace shell
