#include "shell/program.h"

#include <memory>

#include "devices/config.h"
#include "devices/file_checks.h"
#include "devices/get_key.h"
#include "devices/program_exit.h"
#include "shell/title.h"
#include "vehicle/run.h"

namespace shell {

namespace {

constexpr long long kRequiredMemory = 70633;

// Start-up from its first step, then the vehicle cycle; leaves only by an exception.
void StartUp(devices::Console& c) {
  c.settings = devices::Settings{};
  c.screen.Color(7, 0);
  c.screen.Border(0);
  devices::CheckMemory(c, kRequiredMemory);
  auto run = std::make_unique<vehicle::Run>();
  devices::ReadConfiguration(c);
  TitleScreen(c, vehicle::kVersionText);
  c.screen.Clear();
  c.screen.Locate(5, 1);
  c.screen.Color(15, 0);
  c.screen.Print("INITIALIZING PROGRAM...");
  c.screen.Color(7, 0);
  c.screen.Locate(7, 1);
  c.screen.Print("Vehicle analysis is not yet available in this build. Press any key.");
  devices::GetKey(c);
  throw devices::RestartProgram{};
}

}  // namespace

int Main(devices::Console& c) {
  RunCounters counters;
  return Main(c, counters);
}

int Main(devices::Console& c, RunCounters& counters) {
  for (;;) {
    try {
      StartUp(c);
    } catch (const devices::RestartProgram&) {
      ++counters.restarts;
      continue;
    } catch (const devices::EndProgram& e) {
      return e.code;
    }
  }
}

}  // namespace shell
