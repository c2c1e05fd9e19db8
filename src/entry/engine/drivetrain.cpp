// The transmission screen with its number of gears, gear ratios and 1:1 check, the finish-line
// gear and the slippage screens.
#include <string>

#include "devices/get_key.h"
#include "devices/keys.h"
#include "devices/number_form.h"
#include "engine/defaults.h"
#include "engine/speed_relations.h"
#include "entry/editor_support.h"
#include "entry/editors.h"
#include "entry/engine/screens.h"
#include "entry/slippage_screen.h"
#include "vehicle/help_topics.h"

namespace entry::detailed {

namespace {

namespace keys = devices::keys;
using editor_support::PrintColoured;

// The ratios of gears 1 to 5 lie directly after the type, at 35 to 39, so kTransmission + k is
// gear k. The finish-line gear at 40 leaves no room for a sixth.
constexpr int kTransmission = 34;
constexpr int kFirstRatio = 35;
constexpr int kFinishLineGear = 40;
constexpr int kGearsTopic = vehicle::topic::kNumberOfGears;
constexpr int kRatioTopic = vehicle::topic::kGearRatios;
constexpr int kMaxGears = 5;
constexpr float kManualSlip = 0.1f;
constexpr float kAutomaticSlip = 10;

int RatiosPresent(const engine::Row& p) {
  int n = 0;
  for (int k = 1; k <= kMaxGears; ++k) {
    // Counts the filled ratios, not the highest gear; the two agree while the gears are filled
    // from 1 upward.
    if (p[kTransmission + k] > 0) ++n;
  }
  return n;
}

// The number of gears a transmission type has by default.
int DefaultGearCount(const engine::Row& p) {
  switch (devices::CInt(p[kTransmission])) {
    case 1:
      // Type 1 has no fixed count. With no ratios stored this gives 0, and Enter is then not
      // accepted at the gear count question.
      return RatiosPresent(p);
    case 2:
    case 3:
      return 3;
    case 4:
      return 2;
    case 5:
      return 4;
    default:
      return 0;
  }
}

void DrawGearCount(Screens& x, int n) {
  devices::Screen& s = x.c.screen;
  x.run.HelpTopic = kGearsTopic;
  s.Clear();
  s.Locate(x.rows.current, x.rows.column);
  s.Print("Current number of transmission gears:  " + devices::PlainNumber(n));
  PrintColoured(x.c, "     (Press ENTER if correct)", 11);
  ThreeKeyLine(x);
  if (x.p[kTransmission] > 0) PrintColoured(x.c, "<ENTER=ACCEPT>", 2);
  s.Locate(x.rows.prompt, x.rows.column);
  s.Print("Enter number of (forward) transmission gears:  ");
}

// The number of gears: kNext with n set, kBack for F8.
Flow AskGearCount(Screens& x, int& n) {
  DrawGearCount(x, n);
  for (;;) {
    const std::string k = devices::GetKey(x.c);
    if (k == keys::kF1) {
      x.services.Help(kGearsTopic, 0);
      DrawGearCount(x, n);
    } else if (k == keys::kF8) {
      return Flow::kBack;
    } else if (k == keys::kF10) {
      EndHandling(x);
      DrawGearCount(x, n);
    } else if ((k == keys::kEnter && n > 0) || (k.size() == 1 && k[0] >= '1' && k[0] <= '5')) {
      // The key is echoed in the colour of the prompt.
      x.c.screen.PrintLine(k == keys::kEnter ? std::string() : k);
      editor_support::AcceptChirp(x.c);
      // The pause is only for a count that differs from the one shown, so the new digit can be
      // seen.
      if (k != keys::kEnter && k[0] - '0' != n) {
        n = k[0] - '0';
        x.c.clock.Pause(1);
      }
      return Flow::kNext;
    } else {
      x.c.Beep();
    }
  }
}

// The ratio of gear k: kNext or kBack.
Flow AskRatio(Screens& x, int k) {
  devices::Screen& s = x.c.screen;
  const int parameter = kTransmission + k;
  for (;;) {
    x.run.HelpTopic = kRatioTopic;
    s.Clear();
    // An empty ratio has no default to show, only the prompt.
    if (x.p[parameter] > 0) {
      s.Locate(x.rows.current, x.rows.column);
      s.Print("Default Gear #");
      s.PrintUsing("#", k);
      s.Print(" ratio is:  ");
      // Ratios are stored in hundredths: 248 is shown as 2.48.
      s.PrintUsing("#.##", static_cast<float>(double(x.p[parameter]) / 100));
      PrintColoured(x.c, "     (Press ENTER if correct)", 11);
    }
    s.Locate(x.rows.prompt, x.rows.column);
    s.Print("Enter Gear #");
    s.PrintUsing("#", k);
    s.PrintLine(" ratio:  ");
    const EditResult r =
        InputNumber(x.c, x.run, x.services, x.slot, static_cast<float>(parameter), kRatioTopic);
    if (r.status == EditStatus::kHelp) continue;
    if (r.status == EditStatus::kEnd) {
      EndHandling(x);
      continue;
    }
    return r.status == EditStatus::kBack ? Flow::kBack : Flow::kNext;
  }
}

bool HasDirectGear(const engine::Row& p, int n) {
  for (int k = 1; k <= n; ++k) {
    // 100 hundredths is a ratio of 1.00; a float holds 100 exactly, so the equality test is
    // reliable.
    if (p[kTransmission + k] == 100) return true;
  }
  return false;
}

void NoDirectGearMessage(Screens& x) {
  x.c.Beep();
  x.c.screen.Clear();
  x.c.screen.Locate(8, 1);
  x.c.ColourOnly(12);
  x.c.screen.PrintLine("ERROR IN TRANSMISSION GEAR INPUT: NO 1 : 1 TRANSMISSION GEAR FOUND.");
  x.c.ColourOnly(14);
  x.c.screen.PrintLine("CHECK AND RE-ENTER ALL TRANSMISSION GEARS");
  x.c.screen.NewLine();
  PressAnyKey(x);
}

// The slip of a transmission that changed between manual and automatic.
void SlipForType(engine::Row& p, float before) {
  const float now = p[kTransmission];
  // Only a move into or out of type 1 resets the slip: 1 to 3 gives 10, 3 to 1 gives 0.1, and 2 to
  // 3 keeps what is stored. A type chosen for the first time leaves the slip alone.
  if (before > 0 && (before == 1) != (now == 1)) {
    p[vehicle::Slip] = now == 1 ? kManualSlip : kAutomaticSlip;
  }
}

// Gear count, ratios and 1:1 check after the type: kNext, or kBack to the type list.
Flow Gearing(Screens& x, int n) {
  int onEntry = RatiosPresent(x.p);
  for (;;) {
    if (AskGearCount(x, n) == Flow::kBack) return Flow::kBack;
    // A new vehicle gets the ratios of its transmission; a resumed one keeps its own.
    const bool defaults = x.Full() ? n != onEntry : x.Changed(kTransmission);
    if (defaults) engine::DefaultGearRatios(x.p, n);
    bool backed = false;
    for (int k = 1; k <= n && !backed; ++k) backed = AskRatio(x, k) == Flow::kBack;
    if (backed) {
      if (x.Single()) return Flow::kSkip;
      continue;
    }
    if (!HasDirectGear(x.p, n)) {
      NoDirectGearMessage(x);
      // The ratios just typed are the current ones: kept unless the number of gears changes.
      onEntry = n;
      continue;
    }
    for (int k = n + 1; k <= kMaxGears; ++k) x.p[kTransmission + k] = 0;
    return Flow::kNext;
  }
}

}  // namespace

Flow Transmission(Screens& x, bool back) {
  x.Remember(kTransmission);
  x.Remember(kFinishLineGear);
  // Coming back from a later screen starts at the gear count and passes over the type list.
  bool atType = !back;
  for (;;) {
    if (atType) {
      const float before = x.p[kTransmission];
      if (Ask(x, kTransmission) == Flow::kBack) return Flow::kBack;
      SlipForType(x.p, before);
    }
    atType = true;
    const bool fresh = x.Full() || x.Changed(kTransmission);
    // A fresh type proposes its usual number of gears; on the way back, or with an unchanged type,
    // the stored ratios are counted.
    const Flow g = Gearing(x, fresh && !back ? DefaultGearCount(x.p) : RatiosPresent(x.p));
    // The way back affects only the first pass; after that the type decides the gear count again.
    back = false;
    if (g == Flow::kSkip) return Flow::kBack;  // F8 on a ratio of a single screen ends it
    if (g == Flow::kBack) {
      if (x.Single()) return Flow::kBack;
      continue;
    }
    if (x.Full()) return Flow::kNext;
    // Cleared so that FinishLineGear looks up the direct gear among the ratios just entered.
    x.p[kFinishLineGear] = 0;
    if (FinishLineGear(x, false) == Flow::kNext) return Flow::kNext;
    // F8 on the finish-line gear resumes at the gear count, not at the type list.
    atType = false;
  }
}

Flow FinishLineGear(Screens& x, bool) {
  float& gear = x.p[kFinishLineGear];
  x.Remember(kFinishLineGear);
  // A changed transmission makes the stored gear outdated, so the 1:1 gear is proposed in its
  // place.
  if (gear == 0 || x.Changed(kTransmission)) {
    gear = static_cast<float>(engine::FindDirectGear(x.p, x.c).r);
  }
  if (Ask(x, kFinishLineGear) == Flow::kBack) return Flow::kBack;
  const int g = devices::CInt(gear);
  // Gear 3 is checked at position 37; a value of 0 there means the gear has no ratio.
  if (g < 1 || g > 9 || engine::RowAt(x.p, kTransmission + g) != 0) return Flow::kNext;
  // A gear without a ratio: the gearing has to be defined first.
  x.c.Beep();
  if (x.Full()) {
    // 7 is the position of Transmission in kSequence, counted from 1, and has to follow any change
    // of that order.
    x.jumpTo = 7;
    return Flow::kJump;
  }
  // Transmission ends by calling this screen again, so its result also covers the new finish-line
  // gear.
  return Transmission(x, false);
}

Flow Slippage(Screens& x, bool) {
  // A manual transmission still at its default slip needs no question. The exact comparison works
  // because SlipForType stores this same constant.
  if (x.Full() && x.p[kTransmission] == 1 && x.p[vehicle::Slip] == kManualSlip) {
    return Flow::kSkip;
  }
  // The last argument is false only when the slippage screen was requested alone, with code -1.
  const EditResult r = SlippageScreen(x.c, x.run, x.services, x.slot, x.rows, x.code >= 0);
  return r.status == EditStatus::kBack ? Flow::kBack : Flow::kNext;
}

}  // namespace entry::detailed
