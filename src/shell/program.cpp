#include "shell/program.h"

#include "devices/program_exit.h"
#include "shell/start_up.h"

namespace shell {

int Main(devices::Console& c) {
  RunCounters counters;
  return Main(c, counters);
}

int Main(devices::Console& c, RunCounters& counters) {
  return Main(c, counters, DefaultModeTable());
}

int Main(devices::Console& c, RunCounters& counters, const ModeTable& modes) {
  // A restart discards the whole run: start-up builds every table and reads every file again.
  for (;;) {
    try {
      StartUp(c, modes);
    } catch (const devices::RestartProgram&) {
      ++counters.restarts;
    } catch (const devices::EndProgram& e) {
      return e.code;
    }
  }
}

}  // namespace shell
