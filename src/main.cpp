// The program: the interactive program on the terminal, or a command-line tool when arguments
// name one.
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "devices/terminal.h"
#include "shell/program.h"
#include "textio/textio.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (textio::IsCommand(args)) return textio::RunCommand(args, std::cin, std::cout, std::cerr);
  try {
    devices::Terminal terminal;
    return shell::Main(terminal.console());
  } catch (const std::exception& e) {
    // The terminal is already restored here, so the message stays readable.
    std::fprintf(stderr, "trapwise: %s\n", e.what());
    return 1;
  }
}
