// The change of one field from the engine data summary, after which the vehicle is computed.
#include <cmath>

#include "devices/get_key.h"
#include "entry/slippage_screen.h"
#include "shell/chains/chain_steps.h"
#include "shell/fields/field_change.h"
#include "shell/fields/field_pattern.h"
#include "shell/fields/field_screens.h"
#include "vehicle/database_screen.h"

namespace shell {

namespace {

constexpr int kHeaderTubeField = 1;
constexpr int kExhaustPipeField = 2;
constexpr int kLastEngineField = 30;
constexpr int kNoticeRow = 7;
constexpr int kExhaust = 12;
constexpr int kSlip = 5;
constexpr int kTransmission = 34;
constexpr int kBoost = 66;
constexpr float kManual = 1;
constexpr float kManualSlip = 0.1f;

// The header tube size does not apply to a dual or single exhaust, nor the exhaust pipe size
// to an open one.
bool NeedsNewExhaust(const vehicle::Run& run, int field) {
  // With exhaust code 4 or 5 the header tube field is refused, and with code 1 the exhaust pipe
  // field.
  const float exhaust = run.A[run.Slot()][kExhaust];
  return (field == kHeaderTubeField && (exhaust == 4 || exhaust == 5)) ||
         (field == kExhaustPipeField && exhaust == 1);
}

void NewExhaustNotice(devices::Console& c) {
  c.screen.Clear();
  c.screen.Locate(kNoticeRow, 1);
  c.ColourOnly(14);
  c.screen.PrintLine("YOU MUST FIRST CHOOSE A NEW EXHAUST SYSTEM BEFORE CONTINUING THIS SELECTION");
  c.screen.NewLine();
  c.screen.NewLine();
  c.ColourOnly(15);
  c.screen.Print("Press any key to continue");
  c.Reset();
  devices::GetKey(c);
}

}  // namespace

int EngineFieldNumber(const std::string& key) {
  if (key.size() != 1) return 0;
  const char k = key[0];
  if (k >= '1' && k <= '9') return k - '0';
  if (k < 'A' || k > 'W' || k == 'I' || k == 'O') return 0;
  int field = k - 55;
  if (k > 'I') --field;
  if (k > 'O') --field;
  return field <= kLastEngineField ? field : 0;
}

ReportStep ChangeEngineField(Context& x, int field, const EntryScreens& screens) {
  vehicle::Run& run = x.run;
  devices::Console& c = x.c;
  if (vehicle::IsExampleCar(run, run.Slot())) {
    c.Beep();
    vehicle::ExampleProtectionMessage(c);
    return ReportStep::Show(ReportScreen::kEngineSummary);
  }
  if (NeedsNewExhaust(run, field)) {
    NewExhaustNotice(c);
    // A new exhaust choice goes straight to the computation; the field first asked for is not
    // opened and has to be selected again.
    if (IsBack(ExhaustScreen(x))) return ReportStep::Show(ReportScreen::kEngineSummary);
    return ReportStep::Compute();
  }
  // A SubField above 0 is what ChangingOneField tests, so it must be set before the entry screens
  // run.
  run.SubField = field;
  // Both values are taken before the screens can overwrite them, because the follow-ups below
  // depend on a comparison of old and new. The boost is compared by size, so a change of sign
  // alone asks for no tire type.
  const float transmission = run.P(kTransmission);
  const float boost = std::fabs(run.P(kBoost));
  screens(x, field);
  if (vehicle::SlotInUse(run, run.Slot())) run.DbChanged = 1;
  if (run.P(kTransmission) != transmission) {
    StallScreen(x);
    if (run.P(kTransmission) != kManual) {
      entry::SlippageScreen(c, run, x.services, run.AC);
    } else {
      // A manual transmission gets a fixed slip instead of the slippage screen.
      run.P(kSlip) = kManualSlip;
    }
  }
  if (std::fabs(run.P(kBoost)) != boost) TireTypeScreen(x);
  return ReportStep::Compute();
}

ReportStep ChangeEngineField(Context& x, int field) {
  return ChangeEngineField(x, field, EngineEntryScreens);
}

}  // namespace shell
