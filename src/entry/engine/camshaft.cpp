// The camshaft and valve-train screens: cam type, durations, valve lift, rocker arm ratio,
// lobe separation, overlap and the two-step cam installation timing.
#include <cmath>
#include <string>

#include "devices/arithmetic.h"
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

constexpr int kManufacturer = 26;
constexpr int kEngineType = 27;
constexpr int kCylinders = 28;
constexpr int kCamType = 41;
constexpr int kTotalDuration = 42;
constexpr int kDuration050 = 44;
constexpr int kLobeSeparation = 46;
constexpr int kOverlap = 47;
constexpr int kTiming = 48;
constexpr int kValveLift = 49;
constexpr int kRocker = 51;
constexpr int kIntakeValve = 53;
constexpr int kTimingTopic = vehicle::topic::kCamTiming;
constexpr int kDegreesTopic = vehicle::topic::kCamTimingDegrees;
constexpr int kDurationMargin = 15;
constexpr const char* kTimingNames[] = {"", "Advanced", "'Straight Up'", "Retarded"};

// The follow-up of a single screen: shown when `when` holds, otherwise passed over.
ScreenFn FollowUp(bool (*when)(const Screens&), Flow (*screen)(Screens&, bool)) {
  // The condition is tested when Walk reaches the step, not when the list is built, so it sees the
  // value just entered. In the full sequence the step is skipped, because the sequence visits that
  // screen itself.
  return [when, screen](Screens& y, bool) {
    return y.Single() && when(y) ? screen(y, false) : Flow::kSkip;
  };
}

// 1 advanced, 2 straight up, 3 retarded, from the sign of the stored timing.
int TimingChoice(float timing) { return timing > 0 ? 1 : (timing < 0 ? 3 : 2); }

void DrawTimingQuestion(Screens& x, bool current) {
  devices::Screen& s = x.c.screen;
  x.run.HelpTopic = kTimingTopic;
  s.Clear();
  ThreeKeyLine(x);
  if (current) {
    s.Locate(x.rows.current - 2, x.rows.column);
    s.PrintLine(std::string("Current camshaft installation timing:  ") +
                kTimingNames[TimingChoice(x.p[kTiming])]);
  }
  s.Locate(x.rows.prompt - 2, x.rows.column);
  s.PrintLine("Select camshaft installation: ");
  s.NewLine();
  s.PrintLine(" 1) Advanced");
  s.PrintLine(" 2) Straight Up");
  s.PrintLine(" 3) Retarded");
}

// The timing question: 1-3, or 0 for F8.
int AskTimingChoice(Screens& x) {
  // A stored 0 can mean straight up or not yet asked. It is taken as an answer only when an intake
  // valve size is present, a screen that comes after this one in the full sequence.
  const bool current = x.p[kTiming] != 0 || x.p[kIntakeValve] > 0;
  // A timing of 4 gives 1, -4 gives 3 and 0 gives 2, so an unasked timing also compares as
  // straight up.
  const int before = TimingChoice(x.p[kTiming]);
  DrawTimingQuestion(x, current);
  for (;;) {
    const std::string k = devices::GetKey(x.c);
    int choice = 0;
    // Enter confirms the current answer; with none on record it falls through to the beep.
    if (k == keys::kEnter && current) {
      choice = before;
    } else if (k == "1" || k == "2" || k == "3") {
      choice = k[0] - '0';
    } else if (k == keys::kF1) {
      x.services.Help(kTimingTopic, 0);
      DrawTimingQuestion(x, current);
      continue;
    } else if (k == keys::kF8) {
      return 0;
    } else if (k == keys::kF10) {
      EndHandling(x);
      DrawTimingQuestion(x, current);
      continue;
    } else {
      x.c.Beep();
      continue;
    }
    EchoChoice(x, " " + std::to_string(choice), 1);
    // The pause lets a changed answer be seen before the next screen clears it.
    if (choice != before) x.c.clock.Pause(1);
    x.c.keyboard.Discard();
    return choice;
  }
}

void DrawDegrees(Screens& x, bool advanced) {
  devices::Screen& s = x.c.screen;
  const float timing = x.p[kTiming];
  x.run.HelpTopic = kDegreesTopic;
  s.Clear();
  s.Locate(24, 1);
  s.Print("<F1=HELP>      ");
  editor_support::PrintColoured(x.c, "<F8=BACK>       ", 3);
  // The stored degrees are shown only when their sign matches the direction being asked.
  if ((advanced && timing > 0) || (!advanced && timing < 0)) {
    s.Locate(x.rows.current, x.rows.column);
    s.PrintLine("Current camshaft installation timing: " + devices::PlainNumber(std::fabs(timing)) +
                (advanced ? "degree(s) Advanced" : "degree(s) Retarded"));
  }
  s.Locate(x.rows.prompt, x.rows.column);
  s.PrintLine(advanced ? "Enter number of degrees advanced: "
                       : "Enter number of degrees retarded: ");
}

// The degrees of an advanced or retarded timing: kNext, or kBack to the question.
Flow AskDegrees(Screens& x, bool advanced, float previous) {
  float& timing = x.p[kTiming];
  // Degrees of the other direction are cleared before the editor runs, so they cannot be confirmed
  // as degrees of this one.
  if ((advanced && timing < 0) || (!advanced && timing > 0)) timing = 0;
  for (;;) {
    DrawDegrees(x, advanced);
    const EditResult r = InputNumber(x.c, x.run, x.services, x.slot, kTiming, kDegreesTopic);
    if (r.status == EditStatus::kHelp) continue;
    if (r.status == EditStatus::kEnd) {
      EndHandling(x);
      continue;
    }
    if (r.status == EditStatus::kBack) return Flow::kBack;
    // Zero degrees is no advance or retard at all; the timing from before the screen returns and
    // the question is asked again.
    if (timing == 0) {
      timing = previous;
      x.c.Beep();
      return Flow::kBack;
    }
    // A retarded timing is kept negative.
    if (!advanced) timing = -std::fabs(timing);
    return Flow::kNext;
  }
}

}  // namespace

Flow CamType(Screens& x, bool) {
  x.Remember(kCamType);
  // The total duration is the next screen of the full sequence anyway; only a single screen has to
  // chain to it here.
  if (x.Full()) return Ask(x, kCamType);
  return Walk(x, {[](Screens& y, bool) { return Ask(y, kCamType); }, TotalDuration});
}

Flow TotalDuration(Screens& x, bool) {
  // Must come before the question, since the follow-up below depends on whether the duration
  // changed.
  x.Remember(kTotalDuration);
  return Walk(
      x, {[](Screens& y, bool) { return Ask(y, kTotalDuration); },
          FollowUp([](const Screens& y) { return y.Changed(kTotalDuration); }, DurationAt050)});
}

Flow DurationAt050(Screens& x, bool) {
  x.Remember(kDuration050);
  // Kept so that a refused entry can be undone after the check.
  const float onEntry = x.p[kDuration050];
  if (Ask(x, kDuration050) == Flow::kBack) return Flow::kBack;
  // The value must lie at least 15 below the total duration: with a total of 280, 265 passes and
  // 266 is refused.
  if (engine::Get(x.p, kDuration050) <= engine::Get(x.p, kTotalDuration) - kDurationMargin) {
    return Flow::kNext;
  }
  x.c.screen.NewLine();
  editor_support::PrintColoured(
      x.c, "ERROR --THIS VALUE MUST BE LESS THAN CAMSHAFT'S TOTAL DURATION!", 12);
  x.c.Beep();
  x.c.clock.Pause(3);
  // The refused value is never kept: the total duration is asked again, then this one.
  x.p[kDuration050] = static_cast<float>(devices::CInt(onEntry));
  if (x.Full()) {
    // 11 is the position of TotalDuration in kSequence, counted from 1, and must change if screens
    // are added or moved before it.
    x.jumpTo = 11;
    return Flow::kJump;
  }
  // This screen comes up again only if the total duration is changed there; otherwise the restored
  // value stands.
  return TotalDuration(x, false);
}

Flow ValveLift(Screens& x, bool) { return Ask(x, kValveLift); }

Flow RockerRatio(Screens& x, bool) {
  float& ratio = x.p[kRocker];
  // If even one of the three is missing, the walk below asks all of them.
  if (x.Single() && (x.p[kCylinders] == 0 || x.p[kManufacturer] == 0 || x.p[kEngineType] == 0)) {
    x.c.screen.Clear();
    x.c.screen.Locate(10, 1);
    x.c.ColourOnly(14);
    x.c.screen.PrintLine(
        "INFORMATION RELATED TO THIS VEHICLE'S ENGINE IS NOT ENTERED INTO THE DATABASE");
    x.c.screen.PrintLine(
        "YOU MUST SUPPLY THIS INFORMATION FIRST BEFORE SETTING A NEW ROCKER ARM RATIO");
    x.c.screen.NewLine();
    PressAnyKey(x);
    if (Walk(x, {Cylinders, Manufacturer, EngineCategory}) == Flow::kBack) return Flow::kBack;
  }
  // Only an empty ratio gets a starting value, and engine types other than 1 and 2 leave it at 0.
  if (x.Full() && ratio == 0) {
    if (x.p[kEngineType] == 1) ratio = 150;
    if (x.p[kEngineType] == 2) ratio = 170;
  }
  for (;;) {
    // Read anew on each pass. After F8 on the valve lift, the ratio already applied becomes the
    // base, so the lift is not scaled twice for the same change.
    const float before = ratio;
    if (Ask(x, kRocker) == Flow::kBack) return Flow::kBack;
    // In the full sequence the lift was asked just before this screen, so it is neither rescaled
    // nor asked again.
    if (x.Full()) return Flow::kNext;
    // Both tests for a positive ratio matter: an old ratio of 0 would divide by zero and a new one
    // of 0 would wipe out the lift. Going from 150 to 165 multiplies the lift by 1.1.
    if (before > 0 && ratio > 0 && ratio != before) {
      // The lift at the valve follows the new ratio.
      x.p[kValveLift] =
          static_cast<float>(engine::Get(x.p, kValveLift) * engine::Get(x.p, kRocker) / before);
    }
    // F8 on the lift returns to the ratio question instead of leaving the screen.
    if (ValveLift(x, false) == Flow::kNext) return Flow::kNext;
  }
}

Flow LobeSeparation(Screens& x, bool) { return Ask(x, kLobeSeparation); }

Flow Overlap(Screens& x, bool) { return Ask(x, kOverlap); }

Flow CamTiming(Screens& x, bool) {
  x.Remember(kTiming);
  // Taken once, before the loop, because AskDegrees may clear the timing when the direction is
  // switched. A later answer of zero degrees then still brings back the original timing.
  const float previous = x.p[kTiming];
  for (;;) {
    const int choice = AskTimingChoice(x);
    if (choice == 0) return Flow::kBack;
    if (choice == 2) {
      x.p[kTiming] = 0;
      return Flow::kNext;
    }
    // Anything but kNext, such as F8 on the degrees, leads back to the three-way question.
    if (AskDegrees(x, choice == 1, previous) == Flow::kNext) return Flow::kNext;
  }
}

}  // namespace entry::detailed
