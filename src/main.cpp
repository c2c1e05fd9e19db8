// The program: the terminal backend and the shell.
#include <cstdio>
#include <exception>

#include "devices/terminal.h"
#include "shell/program.h"

int main() {
  try {
    devices::Terminal terminal;
    return shell::Main(terminal.console());
  } catch (const std::exception& e) {
    // The terminal is already restored here, so the message stays readable.
    std::fprintf(stderr, "trapwise: %s\n", e.what());
    return 1;
  }
}
