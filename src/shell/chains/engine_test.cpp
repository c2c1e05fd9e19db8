// The engine test mode: the engine entry screens alone, the engine put in a fixed vehicle, then
// the name and the computation.
#include <iterator>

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
  // The fixed vehicle is in place before the name, so that a test left on its name screen is
  // saved whole and, resumed, goes on there; one left among its engine screens (no test vehicle
  // weight yet) goes through them again. The values typed on the engine screens come back when
  // F8 on the name starts the test again.
  constexpr int kFixed[] = {kTransmission, vehicle::Slip, kExhaust, vehicle::VehicleWT};
  float typed[std::size(kFixed)] = {};
  bool atName = resumed && run.P(vehicle::kModeCode) == vehicle::mode::kEngineTest &&
                run.P(vehicle::VehicleWT) > 0;
  for (;;) {
    if (!atName) {
      StartNewVehicle(x, vehicle::mode::kEngineTest);
      run.SubField = 0;
      EngineEntryScreens(x, 0);
      if (run.P(vehicle::kModeCode) != vehicle::mode::kEngineAnalysis) {
        BackOutOfChain(x, resumed);
        return ChainEnd::kVehicleCycle;
      }
      for (std::size_t i = 0; i < std::size(kFixed); ++i) typed[i] = run.P(kFixed[i]);
      // The engine alone, in a fixed vehicle: manual transmission, open exhaust, 3000 pounds.
      run.P(kTransmission) = 1;
      run.P(vehicle::Slip) = kManualSlip;
      run.P(kExhaust) = 1;
      run.P(vehicle::VehicleWT) = kTestVehicleWeight;
      run.P(vehicle::kModeCode) = vehicle::mode::kEngineTest;
    }
    if (!IsBack(NameStep(x, true))) break;
    if (!atName) {
      for (std::size_t i = 0; i < std::size(kFixed); ++i) run.P(kFixed[i]) = typed[i];
    }
    atName = false;
  }
  return EndOfChain(x, vehicle::mode::kEngineTest);
}

}  // namespace shell
