#include "shell/services.h"

#include "devices/get_key.h"
#include "devices/keys.h"
#include "shell/exit_handling.h"

namespace shell {

namespace {

constexpr int kNoticeRow = 25;

}  // namespace

void ShellServices::Help(int topic, int /*parameter*/) {
  devices::Screen& s = c_.screen;
  run_.HelpTopic = topic;
  // The notice goes on the bottom row so that the screen underneath stays readable; the cursor
  // and colours come back as they were for callers that redraw only part of their screen.
  const int row = s.Row(), col = s.Col(), fg = s.Foreground(), bg = s.Background();
  s.Locate(kNoticeRow, 1);
  s.Color(15, 0);
  s.Print("HELP NOT AVAILABLE IN THIS VERSION - Press any key to continue");
  devices::GetKey(c_);
  s.Locate(kNoticeRow, 1);
  s.Color(7, 0);
  s.Print(devices::keys::kBlankLine);
  s.Color(fg, bg);
  s.Locate(row, col);
}

void ShellServices::ExitHandling(int row, int col) { shell::ExitHandling(c_, run_, row, col); }

}  // namespace shell
