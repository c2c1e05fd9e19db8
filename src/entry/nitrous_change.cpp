// The nitrous change screen: the nitrous menu, then the horsepower, MPH and RPM that follow.
#include "entry/nitrous_change.h"

#include <string>

#include "devices/arithmetic.h"
#include "devices/number_form.h"
#include "engine/horsepower.h"
#include "entry/editor_support.h"

namespace entry {

namespace {

constexpr int kNitrousHp = 11;
constexpr int kLastChoice = 9;

// The current nitrous and the menu; returns the first choice offered (1 without nitrous).
int DrawNitrousMenu(devices::Console& c, const vehicle::Run& run, float nitrous) {
  c.screen.Clear();
  c.screen.Locate(4, 1);
  c.screen.Print("Current NOS Horsepower:  ");
  c.screen.Print(nitrous > 0 ? devices::PlainNumber(nitrous) : std::string("None"));
  c.screen.Locate(7, 1);
  c.screen.PrintLine("Enter new Nitrous hp. level:");
  const int first = nitrous == 0 ? 1 : 0;
  for (int i = first; i <= kLastChoice; ++i) {
    c.screen.PrintUsing(" #", i);
    c.screen.PrintLine(") " + devices::NumberText(run.NitrousTable[i]));
  }
  return first;
}

}  // namespace

EditResult ChangeNitrousHP(devices::Console& c, vehicle::Run& run, vehicle::Services& services,
                           float slot, int helpTopic) {
  engine::Row& p = run.A[editor_support::TableIndex(slot, vehicle::kSlots)];
  for (;;) {
    const float old = p[kNitrousHp];
    const int first = DrawNitrousMenu(c, run, old);
    const EditResult r = InputNumber(c, run, services, slot, kNitrousHp, helpTopic);
    if (r.status == EditStatus::kBack) return r;
    if (r.status == EditStatus::kHelp) continue;
    if (r.status == EditStatus::kEnd) {
      services.ExitHandling();
      continue;
    }
    if (r.value < 0) continue;
    const int choice = devices::CInt(r.value);
    if (choice == 0 && first == 1) {
      c.Beep();
      continue;
    }
    // Enter takes the stored horsepower itself, which is no menu digit: it stays as it is.
    const int nitrous = choice <= kLastChoice ? run.NitrousTable[choice] : devices::CInt(old);
    engine::ApplyNitrousChange(p, old, nitrous, c);
    return r;
  }
}

}  // namespace entry
