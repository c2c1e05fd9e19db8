// The program: the terminal backend and the shell.
#include "devices/terminal.h"
#include "shell/program.h"

int main() {
  devices::Terminal terminal;
  int code = shell::Main(terminal.console());
  return code;
}
