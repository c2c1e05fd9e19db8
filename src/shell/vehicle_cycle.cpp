#include "shell/vehicle_cycle.h"

#include "devices/program_exit.h"
#include "shell/chains/resume.h"
#include "shell/mode_menu.h"
#include "vehicle/database.h"
#include "vehicle/database_screen.h"

namespace shell {

void VehicleCycle(Context& x, const ModeTable& modes) {
  vehicle::Run& run = x.run;
  for (;;) {
    // Tables that were never filled mean a start-up that did not finish: start again.
    if (run.Width[1] == 0) throw devices::RestartProgram{};
    // An entry over a full database's last vehicle that ended without a name leaves it as it
    // was.
    vehicle::RestoreKeptVehicle(run);
    run.AC = static_cast<float>(run.NextFree);
    run.SavedNextFree = run.NextFree;
    run.ModeSelection = 0;
    // The warning comes on every cycle, the first one after start-up too: the next vehicle goes
    // into the last slot, over the vehicle there.
    if (run.NextFree >= vehicle::kMaxVehicles) {
      run.NextFree = vehicle::kMaxVehicles;
      vehicle::DatabaseFullMessage(x.c);
    }
    run.FirstPass = 0;
    vehicle::UpgradeRecords(run);
    run.ModeSelection = ResumeCheck(x);
    if (run.ModeSelection == -8) run.AC = static_cast<float>(run.NextFree);
    if (run.ModeSelection >= vehicle::analysis::kQuickCompute &&
        run.ModeSelection <= vehicle::analysis::kEngineTest) {
      const ChainEnd end = RunChain(x, modes, run.ModeSelection, true);
      if (end == ChainEnd::kVehicleCycle) continue;
      x.c.Beep();
    }
    ModeMenu(x, modes);
  }
}

}  // namespace shell
