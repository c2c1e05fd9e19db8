// The carburetor, air induction (with the boost, number of turbochargers and intercooler) and
// intake manifold screens.
#include <cmath>
#include <string>

#include "devices/get_key.h"
#include "devices/keys.h"
#include "devices/number_form.h"
#include "entry/editor_support.h"
#include "entry/editors.h"
#include "entry/engine/screens.h"
#include "vehicle/help_topics.h"

namespace entry::detailed {

namespace {

namespace keys = devices::keys;

constexpr int kCarbType = 55;
constexpr int kCfm = 56;
constexpr int kManifold = 57;
constexpr int kInduction = 65;
constexpr int kBoost = 66;
constexpr int kIntercooler = 67;
constexpr int kBoostTopic = vehicle::topic::kBoost;
constexpr int kTurboTopic = vehicle::topic::kTurbochargers;
// Carburetor type 4 has no CFM size. Types below it do, and the carburetor screens test for that
// with a less-than comparison.
constexpr float kInjected = 4;
constexpr float kSupercharger = 1;
constexpr float kTurbocharger = 2;
// Smallest rise in psi over the boost first shown that makes a single-screen change ask for the
// intercooler again.
constexpr int kBoostRise = 5;

bool Blower(float induction) { return induction == kSupercharger || induction == kTurbocharger; }

// The boost in psi: kNext or kBack; `zero` tells a refused boost of 0 from F8.
Flow AskBoost(Screens& x, bool& zero) {
  devices::Screen& s = x.c.screen;
  const bool super = x.p[kInduction] == kSupercharger;
  // The sign of the boost holds the number of turbochargers, so it is noted before the editor can
  // replace the value.
  const bool wasNegative = x.p[kBoost] < 0;
  const float before = x.p[kBoost];
  for (;;) {
    x.run.HelpTopic = kBoostTopic;
    s.Clear();
    // Only the magnitude is shown, because a negative boost stands for two turbochargers and not
    // for a negative pressure.
    if (std::fabs(x.p[kBoost]) > 0) {
      s.Locate(x.rows.current, x.rows.column);
      s.PrintLine((super ? "Current SuperCharger Boost: " : "Current TurboCharger Boost: ") +
                  devices::PlainNumber(std::fabs(x.p[kBoost])));
    }
    s.Locate(x.rows.prompt, x.rows.column);
    s.Print(super ? "Enter SuperCharger Boost: " : "Enter TurboCharger Boost: ");
    const EditResult r = InputDecimal(x.c, x.run, x.services, x.slot, kBoost, kBoostTopic);
    if (r.status == EditStatus::kHelp) continue;
    if (r.status == EditStatus::kEnd) {
      EndHandling(x);
      continue;
    }
    if (r.status == EditStatus::kBack) return Flow::kBack;
    // A typed boost carries no turbocharger count, so a change of one screen puts the old sign
    // back: with -8 stored, typing 10 leaves -10, and the next screen still shows TWO.
    if (x.code >= 2 && wasNegative) x.p[kBoost] = -std::fabs(x.p[kBoost]);
    if (x.p[kBoost] == 0) {
      // A blower's boost of 0 is refused: the earlier boost stays until a new induction is
      // chosen on the list the refusal returns to.
      x.c.Beep();
      x.p[kBoost] = before;
      zero = true;
      return Flow::kBack;
    }
    return Flow::kNext;
  }
}

void DrawTurbos(Screens& x) {
  devices::Screen& s = x.c.screen;
  x.run.HelpTopic = kTurboTopic;
  s.Clear();
  // With no boost stored there is no sign to read a count from, so neither the current count nor
  // the Enter hint is shown.
  if (x.p[kBoost] != 0) {
    s.Locate(x.rows.current - 2, x.rows.column);
    s.PrintLine(std::string("Current number of Turbochargers:  ") +
                (x.p[kBoost] >= 0 ? "ONE" : "TWO"));
  }
  s.Locate(x.rows.prompt - 2, x.rows.column);
  s.PrintLine("Select number of Turbochargers:");
  s.NewLine();
  s.PrintLine(" 1) One");
  s.PrintLine(" 2) Two");
  ThreeKeyLine(x);
  if (x.p[kBoost] != 0) editor_support::PrintColoured(x.c, "      <ENTER = ACCEPT>", 2, 0);
}

// One or two turbochargers, kept as the sign of the boost: kNext or kBack.
Flow AskTurbos(Screens& x) {
  // A reference into the vehicle row: flipping the sign below changes the stored boost at once.
  float& boost = x.p[kBoost];
  DrawTurbos(x);
  for (;;) {
    const std::string k = devices::GetKey(x.c);
    if (k == keys::kF1) {
      x.services.Help(kTurboTopic, 0);
      DrawTurbos(x);
      continue;
    }
    if (k == keys::kF8) return Flow::kBack;
    if (k == keys::kF10) {
      EndHandling(x);
      DrawTurbos(x);
      continue;
    }
    // Enter keeps the present count and needs a boost other than 0, since 0 cannot carry a sign.
    if (k != "1" && k != "2" && !(k == keys::kEnter && boost != 0)) {
      x.c.Beep();
      continue;
    }
    const float before = boost;
    // Only the sign changes and the pressure stays: a boost of 8 becomes -8 on "2" and 8 again on
    // "1".
    if (k == "1") boost = std::fabs(boost);
    if (k == "2") boost = -std::fabs(boost);
    x.c.screen.Locate(x.rows.prompt + 2, x.rows.column);
    // The echo is taken from the sign and not from the key, so Enter also shows the count that
    // stands.
    EchoChoice(x, boost >= 0 ? " 1" : " 2", 0.5);
    // The pause is left out only when a single-screen change keeps the same count and an
    // intercooler type is already stored.
    if ((before < 0) != (boost < 0) || x.Full() || x.p[kIntercooler] == 0) x.c.clock.Pause(1);
    return Flow::kNext;
  }
}

// The boost group after a blower was chosen: boost, turbochargers, intercooler. `zero` is set
// when the group was left because a boost of 0 was typed.
Flow BoostGroup(Screens& x, bool& zero) {
  // Both callers remember the boost before they come here, so this is the value from the start of
  // the call, even when the group is entered again after a step back.
  const double shownBoost = std::fabs(x.Shown(kBoost));
  return Walk(x, {[&zero](Screens& y, bool) {
                    // Cleared on each visit, so that a refusal from an earlier pass is not taken
                    // for the reason of a later F8.
                    zero = false;
                    return AskBoost(y, zero);
                  },
                  [](Screens& y, bool) {
                    // For a supercharger the skip works in both directions: F8 on the intercooler
                    // passes through here to the boost screen.
                    return y.p[kInduction] == kTurbocharger ? AskTurbos(y) : Flow::kSkip;
                  },
                  [shownBoost](Screens& y, bool) {
                    // Measured on magnitudes: from 6 psi, a new boost of 11 asks for the
                    // intercooler again, while 10 keeps the stored one.
                    const bool rose = std::fabs(y.p[kBoost]) - shownBoost >= kBoostRise;
                    if (y.Single() && y.p[kIntercooler] > 0 && !rose) return Flow::kSkip;
                    return Ask(y, kIntercooler);
                  }});
}

}  // namespace

Flow CarburetorType(Screens& x, bool) {
  x.Remember(kCarbType);
  return Walk(x, {[](Screens& y, bool) {
                    const Flow f = Ask(y, kCarbType);
                    // Clearing the size here means that a later change back to a carburetor finds
                    // 0, and CarburetorCfm then insists on a new size.
                    if (f == Flow::kNext && y.p[kCarbType] == kInjected) y.p[kCfm] = 0;
                    return f;
                  },
                  [](Screens& y, bool) {
                    // A new type below 4 pulls in the size screen when one screen is changed. F8
                    // there returns kBack, and the walk steps back to the type list.
                    const bool follows = y.Changed(kCarbType) && y.p[kCarbType] < kInjected;
                    return y.Single() && follows ? CarburetorCfm(y, false) : Flow::kSkip;
                  }});
}

Flow CarburetorCfm(Screens& x, bool) {
  if (x.p[kCarbType] == kInjected) {
    if (x.Full()) return Flow::kSkip;
    Message(x, "YOU MUST FIRST SELECT A NEW CARB TYPE CATEGORY BEFORE SELECTING CARB SIZE");
    return CarburetorType(x, false);
  }
  // F8 is accepted only while a size is stored. With 0, as after a change from type 4, it beeps
  // and the screen is asked again, so a carburetor is not left without a size.
  for (;;) {
    if (Ask(x, kCfm) == Flow::kNext) return Flow::kNext;
    if (x.p[kCfm] != 0) return Flow::kBack;
    x.c.Beep();
  }
}

Flow AirInduction(Screens& x, bool) {
  x.Remember(kInduction);
  x.Remember(kBoost);
  // Copied before the walk, because the first step overwrites the induction while the later steps
  // need to know what it was.
  const float shownInduction = x.Shown(kInduction);
  return Walk(x, {[](Screens& y, bool) {
                    // Any kBack from the boost group, by F8 or by a refused boost of 0, returns to
                    // the induction list, so the flag itself is not examined here.
                    for (;;) {
                      if (Ask(y, kInduction) == Flow::kBack) return Flow::kBack;
                      const float v = y.p[kInduction];
                      // A supercharger takes no separate manifold choice. The 0 stored here is why
                      // the next step asks for a manifold once the supercharger is given up.
                      if (v == kSupercharger) y.p[kManifold] = 0;
                      if (!Blower(v)) {
                        y.p[kBoost] = 0;
                        y.p[kIntercooler] = 0;
                        return Flow::kNext;
                      }
                      bool zero = false;
                      if (BoostGroup(y, zero) == Flow::kNext) return Flow::kNext;
                    }
                  },
                  [shownInduction](Screens& y, bool) {
                    const bool leftSupercharger =
                        shownInduction == kSupercharger && y.p[kInduction] != kSupercharger;
                    return y.code >= 2 && leftSupercharger ? IntakeManifold(y, false) : Flow::kSkip;
                  },
                  [shownInduction](Screens& y, bool) {
                    // Magnitudes are compared, so going from one turbocharger to two (8 to -8)
                    // does not ask for the compression. The test for a removed blower also covers
                    // one whose stored boost was already 0.
                    const bool boostChanged = std::fabs(y.p[kBoost]) != std::fabs(y.Shown(kBoost));
                    const bool blowerGone = Blower(shownInduction) && !Blower(y.p[kInduction]);
                    return y.code >= 2 && (boostChanged || blowerGone) ? Compression(y, false)
                                                                       : Flow::kSkip;
                  }});
}

Flow Boost(Screens& x, bool) {
  // Values 1 and 2 are the blowers; above 2 there is no boost to edit, and the induction has to be
  // chosen first.
  if (x.p[kInduction] > 2) {
    Message(x, "YOU MUST FIRST SELECT A NEW AIR INDUCTION CATEGORY BEFORE SELECTING BOOST");
    return AirInduction(x, false);
  }
  x.Remember(kBoost);
  bool zero = false;
  const Flow f = BoostGroup(x, zero);
  // A boost of 0 for a blower asks for the induction again, as in the full sequence.
  if (f == Flow::kBack && zero) return AirInduction(x, false);
  if (f == Flow::kNext && std::fabs(x.p[kBoost]) != std::fabs(x.Shown(kBoost))) {
    // F8 on the compression opens the boost again through a nested call. Remember does nothing the
    // second time, so the comparison still runs against the boost from the start.
    return Compression(x, false) == Flow::kBack ? Boost(x, false) : Flow::kNext;
  }
  return f;
}

Flow Intercooler(Screens& x, bool) {
  if (x.p[kInduction] > 2) {
    Message(x, "YOU MUST SELECT A NEW AIR INDUCTION CATEGORY FIRST BEFORE SELECTING BOOST");
    return AirInduction(x, false);
  }
  return Ask(x, kIntercooler);
}

Flow IntakeManifold(Screens& x, bool) {
  if (x.p[kInduction] == kSupercharger) {
    x.p[kManifold] = 0;
    // The full sequence passes over this screen silently; the message is for someone who picked
    // the manifold directly.
    if (x.code < 2) return Flow::kSkip;
    x.c.screen.Clear();
    x.c.screen.Locate(7, 1);
    x.c.ColourOnly(12);
    x.c.screen.Print("INVALID SELECTION WITH A SUPERCHARGER: ");
    x.c.ColourOnly(14);
    x.c.screen.PrintLine("YOU MUST SELECT A NEW AIR INDUCTION CATEGORY FIRST.");
    x.c.screen.NewLine();
    PressAnyKey(x);
    // Choosing another induction there leads back to this function through the second step of
    // AirInduction, this time to the manifold list. Choosing the supercharger again skips it, so
    // the two do not call each other endlessly.
    return AirInduction(x, false);
  }
  return Ask(x, kManifold);
}

}  // namespace entry::detailed
