/*
 * Queues a key script, runs the whole program and reports false if the keys run out first.
 */
#include "devices/program_exit.h"
#include "shell/program.h"
#include "support/test_support.h"

namespace testing_support {

bool RunProgram(devices::Headless& h, const std::string& script) {
  h.Keys(script);
  try {
    shell::Main(h.console());
    return true;
  } catch (const devices::ScriptEnded&) {
    return false;
  }
}

}  // namespace testing_support
