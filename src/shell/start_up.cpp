#include "shell/start_up.h"

#include <memory>

#include "devices/config.h"
#include "devices/file_checks.h"
#include "devices/program_exit.h"
#include "shell/services.h"
#include "shell/title.h"
#include "shell/vehicle_cycle.h"
#include "tuning/parameter_file.h"
#include "tuning/ratings_file.h"
#include "vehicle/database.h"
#include "vehicle/run.h"
#include "vehicle/tables.h"

namespace shell {

namespace {

constexpr long long kRequiredMemory = 70633;
constexpr int kDatabaseFileNumber = 2;

}  // namespace

void StartUp(devices::Console& c, const ModeTable& modes) {
  // Every setting starts afresh: printer port 1, sound on, not printing; the colour mode
  // comes from the configuration file.
  c.settings = devices::Settings{};
  c.screen.Color(7, 0);
  c.screen.Border(0);
  devices::CheckMemory(c, kRequiredMemory);
  auto run = std::make_unique<vehicle::Run>();
  run->DbChanged = 0;
  devices::ReadConfiguration(c);
  TitleScreen(c, vehicle::kVersionText);

  c.screen.Clear();
  c.screen.Locate(5, 1);
  c.ColourOnly(15, 0);
  c.screen.Print("INITIALIZING PROGRAM...");
  c.Reset();
  vehicle::FillTables(*run);
  tuning::ReadParameterFile(c, *run);
  tuning::ReadRatingsFile(c, *run);
  if (devices::LookForFile(c, vehicle::kDatabaseFile, kDatabaseFileNumber, "I") == 0)
    throw devices::EndProgram{1};
  vehicle::LoadDatabase(c, *run);
  // The database is there, so a temporary file beside it is from a save that was cut short.
  vehicle::RemoveSaveLeftovers();

  run->FirstPass = 1;
  ShellServices services(c, *run);
  Context x{c, *run, services};
  VehicleCycle(x, modes);
}

}  // namespace shell
