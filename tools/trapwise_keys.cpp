// Shows the keys the terminal backend reads, by name, one per line: a check that a terminal's
// function keys, arrows and control keys reach Trapwise. "q" ends it.
#include <cstdio>
#include <exception>
#include <string>

#include "devices/keys.h"
#include "devices/terminal.h"

int main() {
  try {
    devices::Terminal terminal;
    devices::Console& c = terminal.console();
    c.screen.Clear();
    c.screen.PrintLine("Trapwise key check: press keys to see their names; q ends.");
    for (int n = 1;; ++n) {
      std::string key = c.keyboard.WaitKey();
      if (key == "q") return 0;
      c.screen.PrintLine(std::to_string(n) + ": " + devices::keys::ScriptName(key));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "trapwise-keys: %s\n", e.what());
    return 1;
  }
}
