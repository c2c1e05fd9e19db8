#include "shell/chains/resume.h"

#include <algorithm>
#include <string_view>

#include "devices/arithmetic.h"
#include "devices/get_key.h"
#include "devices/keys.h"
#include "vehicle/help_topics.h"

namespace shell {

namespace {

namespace topic = vehicle::topic;

// The mode an unfinished vehicle was entered in, from its mode code; 0 for none of them. A
// detailed vehicle still unfinished at -9 was left on its name screen; -40 is an engine test.
int ModeOfCode(float code) {
  const int c = devices::CInt(code);
  if (c == vehicle::mode::kEngineAnalysis) return vehicle::analysis::kDetailed;
  if (c == vehicle::mode::kEngineTest) return vehicle::analysis::kEngineTest;
  if (c >= 10 && c <= 49) return c / 10;
  return 0;
}

// The mode named in the question; an engine test waiting for its name counts as detailed.
std::string_view ModeName(float code) {
  const int c = devices::CInt(code);
  if (c == vehicle::mode::kEngineTest) return "DETAILED ANALYSIS MODE";
  switch (ModeOfCode(code)) {
    case vehicle::analysis::kQuickCompute:
      return "CALCULATOR MODE";
    case vehicle::analysis::kDetailed:
      return "DETAILED ANALYSIS MODE";
    case vehicle::analysis::kDyno:
      return "DYNO MODE";
    default:
      return "";
  }
}

void DrawQuestion(devices::Console& c, float code) {
  devices::Screen& s = c.screen;
  s.Clear();
  s.Locate(24, 1);
  s.Print("<F1 = HELP>");
  c.ColourOnly(3);
  s.Print("<Esc = Exit>");
  s.Color(7);
  s.Locate(12, 1);
  c.ColourOnly(11);
  s.PrintLine("THE LAST VEHICLE IN THE DATABASE WAS SAVED UNFINISHED IN");
  c.ColourOnly(14);
  s.PrintLine(ModeName(code));
  s.Locate(15, 1);
  c.ColourOnly(10);
  s.PrintLine("Do you wish to:");
  s.Color(7);
  s.NewLine();
  s.PrintLine(" 1) Resume entering data for this unfinished vehicle");
  s.PrintLine(" 2) Start all over with a brand new vehicle");
}

}  // namespace

bool IsUnfinished(const vehicle::Run& run, int slot) {
  if (slot < 0 || slot >= vehicle::kSlots) return false;
  if (!run.VehicleName[slot].starts_with("INCOMPLETE")) return false;
  const float code = run.A[slot][vehicle::kModeCode];
  if (code >= vehicle::mode::kUnfinished) return true;
  // A detailed vehicle left on its name screen (its engine complete), and an engine test.
  return code == vehicle::mode::kEngineAnalysis || code == vehicle::mode::kEngineTest;
}

void ClearSlot(vehicle::Run& run, int slot) {
  std::fill(run.A[slot].begin() + 1, run.A[slot].end(), 0.0f);
  run.VehicleName[slot].clear();
}

int ResumeCheck(Context& x) {
  vehicle::Run& run = x.run;
  devices::Console& c = x.c;
  const int ac = run.Slot();
  if (run.NextFree < vehicle::kMaxVehicles && !IsUnfinished(run, ac)) ClearSlot(run, ac);
  int slot = -1;
  if (IsUnfinished(run, ac)) {
    slot = ac;
  } else if (IsUnfinished(run, ac - 1)) {
    slot = ac - 1;
  } else {
    return 0;
  }
  const float code = run.A[slot][vehicle::kModeCode];
  const int mode = ModeOfCode(code);
  if (mode == 0) return 0;
  run.HelpTopic = topic::kResume;
  for (;;) {
    DrawQuestion(c, code);
    c.keyboard.Discard();
    std::string k;
    for (;;) {
      k = devices::GetKey(c);
      if (k == "1" || k == "2" || k == devices::keys::kF1 || k == devices::keys::kF8 ||
          k == devices::keys::kEsc)
        break;
      c.Beep();
    }
    if (k == devices::keys::kF1) {
      x.services.Help(topic::kResume, 0);
      continue;
    }
    if (k == devices::keys::kF8 || k == devices::keys::kEsc) return -8;
    c.Tone(1100, 0.5);
    if (k == "1") {
      run.AC = static_cast<float>(slot);
      // The resumed vehicle counts as used, so that no empty slot is skipped before it.
      run.NextFree = std::min(std::max(run.NextFree, slot + 1), vehicle::kMaxVehicles);
      return mode;
    }
    // A fresh start in slot AC; a full database's last vehicle there, when the unfinished one
    // is the slot before it, stays until a new vehicle is named over it.
    if (slot == ac || !vehicle::SlotInUse(run, ac)) ClearSlot(run, ac);
    run.VehicleName[slot].clear();
    run.DbChanged = 1;
    return 0;
  }
}

}  // namespace shell
