// The finish-line RPM change: a new RPM, and the MPH or the slip recomputed to follow it.
#include <string>

#include "calculator/calculator.h"
#include "devices/arithmetic.h"
#include "devices/get_key.h"
#include "devices/keys.h"
#include "devices/number_form.h"
#include "engine/speed_relations.h"
#include "vehicle/help_topics.h"

namespace calculator {

namespace {

namespace topic = vehicle::topic;
constexpr int kRpm = 4;

// Prints the digit in colour 15 and its text in colour 7, and ends the line.
void ChoiceLine(devices::Console& c, const std::string& digit, const std::string& text) {
  c.ColourOnly(15);
  c.screen.Print(digit);
  c.screen.Color(7);
  c.screen.PrintLine(text);
}

// The question what the new RPM changes; returns "1" (MPH) or "2" (slip).
std::string AskUse(devices::Console& c) {
  c.screen.Clear();
  c.screen.Locate(14, 1);
  c.screen.PrintLine("Use this RPM change to:");
  c.screen.NewLine();
  ChoiceLine(c, "1", ") Change MPH at finish line");
  ChoiceLine(c, "2", ") Change transmission slippage");
  std::string key = devices::GetKey(c);
  while (key != "1" && key != "2") {
    c.Beep();
    key = devices::GetKey(c);
  }
  c.Tone(1100, 0.5);
  c.Tone(1500, 1);
  return key;
}

// A result outside its limits: the message in red with the value, then the pause.
void LimitError(devices::Console& c, const std::string& message, float value,
                const std::string& unit) {
  c.Beep();
  c.ColourOnly(12);
  c.screen.NewLine();
  c.screen.Print(message);
  c.screen.PrintLine("  (" + devices::PlainNumber(value) + unit);
  c.screen.Color(7);
  c.clock.Pause(3);
}

}  // namespace

entry::EditResult ChangeFinishLineRPM(devices::Console& c, vehicle::Run& run,
                                      vehicle::Services& services) {
  engine::Row& p = run.A[run.Slot()];
  for (;;) {
    run.HelpTopic = topic::kFinishLineRpm;
    c.screen.Clear();
    const float r0 = static_cast<float>(devices::CInt(p[kRpm]));
    const float s0 = p[vehicle::Slip];
    const float m0 = p[1];
    if (p[kRpm] > 0) {
      c.screen.Locate(10, 1);
      c.screen.PrintLine("Current finish line RPM: " + devices::PlainNumber(p[kRpm]));
    }
    c.screen.Locate(16, 1);
    c.screen.Print("Enter new finish line RPM:");
    const entry::EditResult r =
        entry::InputNumber(c, run, services, run.AC, kRpm, topic::kFinishLineRpm);
    if (r.status == entry::EditStatus::kHelp) continue;
    if (r.status == entry::EditStatus::kEnd) {
      services.ExitHandling();
      continue;
    }
    if (r.status == entry::EditStatus::kBack) return r;

    p[6] = static_cast<float>((p[kRpm] - double(p[kRpm]) * p[vehicle::Slip] / 100) + 57);
    p[vehicle::kModeCode] =
        p[vehicle::kModeCode] > 0 ? 1.0f : -1.0f;  // the finish-line RPM is now the typed one

    if (AskUse(c) == "1") {
      engine::CalculateMPH(p, c);
      const float lowest = run.Limits[1][1];
      const float highest = run.Limits[1][2];
      if (p[1] >= lowest && p[1] <= highest) return {entry::EditStatus::kAccepted, p[kRpm]};
      LimitError(c,
                 p[1] < lowest ? "ERROR --RESULTING MPH IS BELOW LIMITS"
                               : "ERROR --RESULTING MPH IS ABOVE LIMITS",
                 p[1], "MPH)");
      // The refused MPH goes with the refused RPM: the vehicle keeps both of its old values.
      p[kRpm] = r0;
      p[1] = m0;
    } else {
      engine::CalculateSlip(p);
      const float slip = p[vehicle::Slip];
      if (slip >= 0.1f && slip <= run.Limits[vehicle::Slip][2]) {
        return {entry::EditStatus::kAccepted, p[kRpm]};
      }
      LimitError(c,
                 slip < 0.1f ? "ERROR --RPM IS TOO LOW FOR CURRENT MPH"
                             : "ERROR --RPM IS TOO HIGH FOR CURRENT MPH",
                 slip, "trans slip %)");
      p[kRpm] = r0;
      p[vehicle::Slip] = s0;
    }
  }
}

}  // namespace calculator
