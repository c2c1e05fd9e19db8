// The transmission slippage screen on its own and the question how a changed slip is used.
#include "entry/slippage_screen.h"

#include <string>

#include "devices/get_key.h"
#include "devices/keys.h"
#include "devices/number_form.h"
#include "engine/speed_relations.h"
#include "entry/editor_support.h"
#include "vehicle/help_topics.h"

namespace entry {

namespace {

namespace keys = devices::keys;

namespace topic = vehicle::topic;
constexpr int kTransmission = 34;
// A default slip must not be 0, because SlippageScreen reads a stored 0 as a slip that has not
// been set.
constexpr float kManualSlip = 0.1f;

// The three-key line of the questions that read keys themselves.
void ThreeKeyLine(devices::Console& c) {
  editor_support::PrintKeyLine(c);
  c.screen.NextZone();
}

void DrawUseData(devices::Console& c, const ScreenRows& rows) {
  c.screen.Clear();
  ThreeKeyLine(c);
  c.screen.Locate(rows.prompt, rows.column);
  c.screen.PrintLine("Use this data to:");
  editor_support::PrintColoured(c, "1", 15);
  c.screen.PrintLine(") Change finish line MPH");
  editor_support::PrintColoured(c, "2", 15);
  editor_support::PrintColoured(c, ") Change RPM at finish line", 11);
  c.screen.NewLine();
}

// The question whether the new slip changes the finish-line MPH or the RPM; false on F8.
bool UseData(devices::Console& c, vehicle::Services& services, engine::Row& p,
             const ScreenRows& rows) {
  DrawUseData(c, rows);
  std::string key;
  for (;;) {
    key = devices::GetKey(c);
    // Enter counts as choice 2, so it recalculates the RPM.
    if (key == "1" || key == "2" || key == keys::kEnter) break;
    if (key == keys::kF8) return false;
    if (key == keys::kF1) {
      services.Help(topic::kUseData, 0);
      DrawUseData(c, rows);
    } else if (key == keys::kF10) {
      services.ExitHandling();
      DrawUseData(c, rows);
    } else {
      c.Beep();
    }
  }
  editor_support::AcceptChirp(c);
  if (key == "1") {
    // Parameter 6 is parameter 4 less the slip percentage, plus 57: with 6000 and a slip of 10 it
    // becomes 6000 - 600 + 57 = 5457. The new slip must already be in the row here.
    p[6] = static_cast<float>(p[4] - double(p[4]) * p[vehicle::Slip] / 100 + 57);
    engine::CalculateMPH(p, c);
    // The sign of the mode code is kept and its size is reduced to 1, so 4 becomes 1 and -3
    // becomes -1; 0 becomes -1.
    p[vehicle::kModeCode] = p[vehicle::kModeCode] > 0 ? 1.0f : -1.0f;
  } else {
    engine::CalculateRPM(p, c);
    // A mode code of 0 or below is left as it was.
    if (p[vehicle::kModeCode] > 0) p[vehicle::kModeCode] = 4;
  }
  return true;
}

void DrawSlippage(devices::Console& c, const engine::Row& p, const ScreenRows& rows) {
  c.screen.Clear();
  if (p[vehicle::Slip] > 0) {
    c.screen.Locate(rows.current, rows.column);
    c.screen.PrintLine("Current transmission slippage: " + devices::PlainNumber(p[vehicle::Slip]) +
                       "  (Press ENTER if correct)");
  }
  c.screen.Locate(rows.prompt, rows.column);
  c.screen.PrintLine("Enter transmission & converter slip percentage: ");
}

}  // namespace

EditResult SlippageScreen(devices::Console& c, vehicle::Run& run, vehicle::Services& services,
                          float slot, const ScreenRows& rows, bool reset) {
  engine::Row& p = run.A[editor_support::TableIndex(slot, vehicle::kSlots)];
  // Read before the default goes in, so that 0 still marks a slip that was never set; a first
  // entry then skips the UseData question.
  const float before = p[vehicle::Slip];
  if (reset || p[vehicle::Slip] == 0)
    p[vehicle::Slip] = p[kTransmission] == 1 ? kManualSlip : 10.0f;
  // Changes are measured against the slip on display, after any default. With 10 stored, typing 12
  // leads to the question; with 0 stored, the default 10 is shown and typing 12 does not, because
  // `before` is 0.
  const float shown = p[vehicle::Slip];

  EditResult result;
  for (;;) {
    run.HelpTopic = topic::kSlippage;
    DrawSlippage(c, p, rows);
    // InputNumber writes an accepted value straight into this row, so the lines below read the new
    // slip from `p`.
    result = InputNumber(c, run, services, slot, vehicle::Slip, topic::kSlippage);
    if (result.status == EditStatus::kHelp) continue;
    if (result.status == EditStatus::kEnd) {
      services.ExitHandling();
      continue;
    }
    if (result.status == EditStatus::kBack) break;
    if (p[vehicle::Slip] == 0) p[vehicle::Slip] = kManualSlip;  // a typed 0 is a manual's slip
    result.value = p[vehicle::Slip];
    const bool changed = p[vehicle::Slip] != shown;
    // F8 at the question returns to slip entry with the new slip still stored. `shown` keeps its
    // old value, so accepting that slip with Enter counts as a change and asks again. Mode codes
    // above 9 skip the question.
    if (p[vehicle::kModeCode] <= 9 && changed && before > 0 && !UseData(c, services, p, rows))
      continue;
    break;
  }
  // The back result comes through here too, and a default filled in above stays in the row.
  run.DbChanged = 1;
  c.screen.Clear();
  return result;
}

}  // namespace entry
