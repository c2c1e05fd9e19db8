/*
 * Saves a changed database and then either restarts at once or asks for confirmation at the prompt
 * row. The save comes first, so even a declined exit has written the changes. Confirming leaves by
 * exception, while declining blanks the prompt line and returns to the caller.
 */
#include "shell/exit_handling.h"

#include "devices/get_key.h"
#include "devices/keys.h"
#include "devices/program_exit.h"
#include "shell/coloured_pieces.h"
#include "vehicle/database.h"

namespace shell {

namespace {

constexpr int kPromptRow = 9;

// "EXIT TO MAIN MENU (Yes or No) ? " with its letters in bright white in both display modes.
void DrawExitPrompt(devices::Console& c) {
  devices::Screen& s = c.screen;
  s.Clear();
  s.Locate(kPromptRow, 1);
  PrintPieces(c, {{"EXIT TO MAIN MENU (", 12, 7},
                  {"Y", 15, 15},
                  {"es or ", 12, 7},
                  {"N", 15, 15},
                  {"o) ? ", 12, 7}});
  s.Color(7);
}

[[noreturn]] void Restart(devices::Console& c) {
  c.screen.Clear();
  throw devices::RestartProgram{};
}

}  // namespace

void ExitHandling(devices::Console& c, vehicle::Run& run, int row, int col) {
  if (run.DbChanged == 1) vehicle::SaveDatabase(c, run);
  // The default position 0, 0 means the question is still to be asked; any other value skips it.
  if (row != 0 || col != 0) Restart(c);
  DrawExitPrompt(c);
  for (;;) {
    const std::string k = devices::GetKey(c);
    if (k == "Y") Restart(c);
    if (k == "N" || k == devices::keys::kEnter || k == devices::keys::kEsc) break;
    c.Beep();
  }
  c.screen.Locate(kPromptRow, 1);
  c.screen.Print(devices::keys::kBlankLine);
}

}  // namespace shell
