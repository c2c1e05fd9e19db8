// The engine test mode: the engine and vehicle entry screens, the name, then the engine computed
// in a fixed test vehicle.
#include "shell/chains/chain_steps.h"
#include "shell/chains/chains.h"
#include "shell/fields/field_pattern.h"
#include "shell/fields/field_screens.h"

namespace shell {

namespace {

constexpr int kTransmission = 34;
constexpr float kManualSlip = 0.1f;
constexpr float kTestVehicleWeight = 3000;

}  // namespace

ChainEnd EngineTestChain(Context& x, bool resumed) {
  vehicle::Run& run = x.run;
  run.ModeSelection = vehicle::analysis::kEngineTest;
  for (;;) {
    StartNewVehicle(x, vehicle::mode::kEngineTest);
    run.SubField = 0;
    EngineEntryScreens(x, 0);
    if (run.P(vehicle::kModeCode) != vehicle::mode::kEngineAnalysis) {
      BackOutOfChain(x, resumed);
      return ChainEnd::kVehicleCycle;
    }
    if (!IsBack(NameStep(x, true))) break;
  }
  // The engine alone, in a fixed vehicle: manual transmission, open exhaust, 3000 pounds.
  run.P(kTransmission) = 1;
  run.P(vehicle::Slip) = kManualSlip;
  run.P(kExhaust) = 1;
  run.P(vehicle::VehicleWT) = kTestVehicleWeight;
  return EndOfChain(x, vehicle::mode::kEngineTest);
}

}  // namespace shell
