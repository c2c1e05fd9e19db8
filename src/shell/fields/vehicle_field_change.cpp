// The change of one field from the vehicle data summary, after which the vehicle is computed:
// the screen behind each field, the body and weather fields, the "E.T." notice.
#include "calculator/calculator.h"
#include "devices/keys.h"
#include "engine/speed_relations.h"
#include "entry/slippage_screen.h"
#include "shell/chains/chain_steps.h"
#include "shell/fields/field_change.h"
#include "shell/fields/field_pattern.h"
#include "shell/fields/field_screens.h"
#include "vehicle/database_screen.h"
#include "vehicle/help_topics.h"

namespace shell {

namespace {

namespace keys = devices::keys;

namespace topic = vehicle::topic;

constexpr int kBodyStyle = 75;
constexpr int kFrontalArea = 77;
constexpr int kFirstEngineSubField = 31;  // body style; the weather follows as 32-37
constexpr int kFrontalAreaSubField = 32;
constexpr int kNotReadyField = 6;
constexpr int kBodyStyleField = 16;
constexpr int kLastWeatherField = 22;
constexpr int kDatabaseField = 24;

// The upward calls of a field change: leaving the program (F10 and "Y") on one of the screens
// the change pulls in marks the vehicle as changed first, so that the exit saves the change.
class ChangeServices : public vehicle::Services {
 public:
  ChangeServices(vehicle::Services& inner, vehicle::Run& run) : inner_(inner), run_(run) {}
  void Help(int topic, int parameter) override { inner_.Help(topic, parameter); }
  void ExitHandling(int row, int col) override {
    if (vehicle::SlotInUse(run_, run_.Slot())) run_.DbChanged = 1;
    inner_.ExitHandling(row, col);
  }

 private:
  vehicle::Services& inner_;
  vehicle::Run& run_;
};

// The result of a screen that reports an editor result.
float Code(const entry::EditResult& r) {
  return r.status == entry::EditStatus::kBack ? vehicle::kBackResult : r.value;
}

// The screen behind a field (all but 6 and 24); returns -88 or the accepted value.
float FieldScreen(Context& x, int field) {
  vehicle::Run& run = x.run;
  switch (field) {
    case 1:
      return FinishLineMphScreen(x);
    case 2:
      return GearRatioScreen(x);
    case 3:
      return TireHeightScreen(x);
    case 4:
      return Code(calculator::ChangeFinishLineRPM(x.c, run, x.services));
    case 5:
      return Code(entry::SlippageScreen(x.c, run, x.services, run.AC));
    case 7:
      return DriverWeightChange(x);
    case 8:
      return VehicleWeightChange(x);
    case 9:
      return HorsepowerScreen(x);
    case 10:
      return NitrousChange(x);
    case 11:
      return ExhaustScreen(x);
    case 12:
      return ShiftPointScreen(x);
    case 13:
      return StallScreen(x);
    case 14:
      return TireTypeScreen(x);
    case 15:
      return TractionScreen(x);
    case 23:
      return VehicleNameField(x, false);
    case 25:
      return IgnoreEngineChange(x);
    case 26:
      return EngineAnalysisSwitch(x);
    default:
      if (field >= kBodyStyleField && field <= kLastWeatherField) {
        return BodyOrWeatherChange(x, field);
      }
      return vehicle::kBackResult;
  }
}

}  // namespace

int VehicleFieldNumber(const std::string& key) {
  if (key.size() != 1) return 0;
  const char k = key[0];
  if (k >= '1' && k <= '9') return k - '0';
  if (k < 'A' || k > 'S' || k == 'I' || k == 'O') return 0;
  int field = k - 55;
  if (k > 'I') --field;
  if (k > 'O') --field;
  return field;
}

float BodyOrWeatherChange(Context& x, int field) {
  vehicle::Run& run = x.run;
  // The entry screens refuse these fields for a vehicle without complete engine data.
  const float oldBody = run.P(kBodyStyle);
  const float oldArea = run.P(kFrontalArea);
  const float result = EngineEntryScreens(x, kFirstEngineSubField + field - kBodyStyleField);
  if (field != kBodyStyleField || IsBack(result)) return result;
  // A new body style: its frontal area is asked afresh, unless the body style's own
  // follow-up has just asked it (it was still 0), then the vehicle weight.
  if (run.P(kBodyStyle) != oldBody && oldBody != 0) {
    if (oldArea != 0) {
      run.P(kFrontalArea) = 0;
      EngineEntryScreens(x, kFrontalAreaSubField);
    }
    VehicleWeightScreen(x);
  }
  return result;
}

void NotReadyNotice(Context& x) {
  devices::Console& c = x.c;
  x.run.HelpTopic = topic::kNotReady;
  c.Beep();
  c.screen.Locate(24, 1);
  c.screen.Print(keys::kBlankLine);
  c.screen.Locate(24, 1);
  c.ColourOnly(12);
  c.screen.Print("THIS FEATURE NOT READY YET");
  c.screen.Color(7);
  c.clock.Pause(1);
}

ReportStep ChangeVehicleField(Context& x, int field) {
  vehicle::Run& run = x.run;
  devices::Console& c = x.c;
  if (vehicle::IsExampleCar(run, run.Slot())) {
    c.Beep();
    vehicle::ExampleProtectionMessage(c);
    return ReportStep::Show(ReportScreen::kVehicleSummary);
  }
  c.Tone(1100, 0.5);
  run.SubField = field;
  if (field == kNotReadyField) {
    NotReadyNotice(x);
    return ReportStep::Show(ReportScreen::kVehicleSummary);
  }
  float status = 0;
  if (field == kDatabaseField) {
    // Without a load there is nothing new to compute.
    if (vehicle::DatabaseScreen(c, run, x.services) != 1) {
      return ReportStep::Show(ReportScreen::kVehicleSummary);
    }
  } else {
    ChangeServices services(x.services, run);
    Context change{x.c, run, services, x.held};
    status = FieldScreen(change, field);
    x.held = change.held;
  }
  if (!IsBack(status)) {
    engine::CalculateRPM(ActiveRow(x), c);
    c.screen.Clear();
    c.screen.Locate(4, 1);
    if (field != kDatabaseField && vehicle::SlotInUse(run, run.Slot())) run.DbChanged = 1;
  }
  return ReportStep::Compute();
}

}  // namespace shell
