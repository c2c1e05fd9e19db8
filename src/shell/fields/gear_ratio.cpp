// The rear-axle gear ratio screen and the transmission gear check that follows a changed ratio.
#include <cmath>
#include <string>

#include "devices/arithmetic.h"
#include "devices/keys.h"
#include "engine/speed_relations.h"
#include "shell/chains/chain_steps.h"
#include "shell/fields/field_pattern.h"
#include "shell/fields/field_screens.h"
#include "vehicle/help_topics.h"

namespace shell {

namespace {

namespace topic = vehicle::topic;
constexpr int kTractionFollows = 17;  // a ratio change of 0.17 or more asks for the traction
constexpr int kGearFollows = 135;     // a change of 1.35 or more moves the finish-line gear
constexpr int kFinishLineGearField = 5;

// Devices that show and sound nothing, for running the gear choice on a copy of the vehicle
// without its messages; a wait for a key is answered at once.
class SilentKeyboard : public devices::Keyboard {
 public:
  std::string WaitKey() override { return devices::keys::kEnter; }
  bool KeyWaiting() override { return false; }
  void Discard() override {}
};
class SilentSpeaker : public devices::Speaker {
 public:
  void Tone(double, double) override {}
};
class SilentClock : public devices::Clock {
 public:
  std::string Date() override { return {}; }
  std::string Time() override { return {}; }
  void Pause(double) override {}
};
class SilentPrinter : public devices::Printer {
 public:
  int Send(int, const std::string&) override { return devices::kPrinterOk; }
  int Status(int) override { return devices::kPrinterOk; }
};

}  // namespace

GearCheck TransmissionGearCheck(const engine::Row& vehicleRow, const devices::Settings& settings) {
  if (vehicleRow[kFirstGearRatio] <= 0) return {};
  devices::Screen screen;
  SilentKeyboard keyboard;
  SilentSpeaker speaker;
  SilentClock clock;
  SilentPrinter printer;
  devices::Settings quiet = settings;
  quiet.soundSwitch = 0;
  devices::Console silent{screen, keyboard, speaker, clock, printer, quiet};
  engine::Row copy = vehicleRow;
  engine::ShiftGears(copy, silent);
  const int gear = devices::CInt(copy[kFinishLineGear]);
  const engine::DirectGear direct = engine::FindDirectGear(copy, silent);
  // The gear choice warns only for a gear that is neither the 1:1 gear, nor the one below it,
  // nor the overdrive after it: that finish-line gear has to be set by hand.
  const bool setByHand = gear != direct.r && gear != direct.q && gear != direct.s;
  return {gear, setByHand, true};
}

float GearRatioScreen(Context& x) {
  const float oldRatio = x.run.P(kGear);
  float ratio = vehicle::kBackResult;
  bool followUps = false;
  GearCheck check;
  const std::vector<ChainStep> run = {
      {[&](Context& y) {
        FieldLayout f{topic::kGearRatio, kGear,
                      "Current Gear ratio: ", "Enter rear end Gear ratio:"};
        f.printCurrent = [](Context& z) { z.c.screen.PrintUsing("#.##", z.run.P(kGear) / 100); };
        ratio = FieldPattern(y, f);
        if (IsBack(ratio) || !ChangingOneField(y)) {
          followUps = false;
          return ratio;
        }
        if (y.run.P(vehicle::kModeCode) == 1) y.run.P(vehicle::kModeCode) = 4;
        const double change = std::fabs(double(ratio) - oldRatio);
        const bool excellentAndLower = y.run.P(kTraction) == 1 && ratio < oldRatio;
        followUps = change >= kTractionFollows && oldRatio > 0 && !excellentAndLower;
        return ratio;
      }},
      {[&](Context& y) { return followUps ? TractionScreen(y) : kSkipped; }},
      {[&](Context& y) {
        if (!followUps) return kSkipped;
        check = TransmissionGearCheck(ActiveRow(y), y.c.settings);
        if (check.setByHand) return EngineEntryScreens(y, kFinishLineGearField);
        const double change = std::fabs(double(ratio) - oldRatio);
        if (check.ran && change >= kGearFollows) {
          y.run.P(kFinishLineGear) = static_cast<float>(check.gear);
        }
        return 0.0f;
      }},
  };
  if (!WalkSteps(x, run)) return vehicle::kBackResult;
  return ratio;
}

}  // namespace shell
