/*
 * Draws the main menu and handles its four choices. Start returns to the caller, exit leaves by
 * throwing EndProgram with code 0, and information and setup run their screen and then let the
 * loop draw the menu afresh. StartUp calls this before it fills the tables or loads the database,
 * so no vehicle data exists here.
 */
#include "shell/title.h"

#include "devices/config.h"
#include "devices/file_checks.h"
#include "devices/get_key.h"
#include "devices/program_exit.h"

namespace shell {

namespace {

// Our notice and contact lines below the menu box.
constexpr const char* kNotice[3] = {
    "  Trapwise: drag-racing performance prediction for the racer who builds his own.",
    "  Your vehicles are kept in DODE007.DB, with a backup in DODE007.DBK.",
    "  Questions and reports: see the README that came with your copy of Trapwise.",
};

void DrawTitle(devices::Console& c, const std::string& versionText) {
  devices::Screen& s = c.screen;
  const bool colour = c.Colour();
  // Monochrome shows every named colour as 7 on black.
  auto col = [&](int fg, int bg) { s.Color(colour ? fg : 7, colour ? bg : 0); };
  col(7, 1);
  s.Border(colour ? 1 : 0);
  s.Clear();
  const std::string horiz(31, static_cast<char>(205));
  const std::string inside(31, ' ');
  const char v = static_cast<char>(186);
  col(11, 0);
  s.Locate(6, 1);
  s.NewLine();
  // Prints at the current row, and PrintLine moves on to the next, so the calls stack. Started on
  // row 7, the box takes 13 rows, 7 to 19: the heading goes on row 8, the divider on 9 and the
  // menu items on 11, 13, 15 and 17.
  auto frame = [&](char left, const std::string& mid, char right) {
    s.Locate(s.Row(), 23);
    s.PrintLine(" " + std::string(1, left) + mid + std::string(1, right) + " ");
  };
  frame(static_cast<char>(201), horiz, static_cast<char>(187));
  frame(v, inside, v);
  frame(static_cast<char>(204), horiz, static_cast<char>(185));
  for (int i = 0; i < 9; ++i) frame(v, inside, v);
  frame(static_cast<char>(200), horiz, static_cast<char>(188));
  s.Locate(2, 20);
  col(10, 1);
  s.Print(" T R A P W I S E    Ver  " + versionText + " ");
  s.Locate(21, 1);
  for (const char* line : kNotice) s.PrintLine(line);
  s.Color(7, 0);
  s.Locate(8, 31);
  col(14, 0);
  s.Print("M A I N    M E N U");
  constexpr const char* kItems[4] = {"  Start Program", "  Information", "  Setup", "  Exit"};
  for (int i = 0; i < 4; ++i) {
    s.Locate(11 + 2 * i, 29);
    col(13, 0);
    // Adding i to '1' gives the digits 1 to 4 that TitleScreen accepts.
    s.Print(std::string(1, static_cast<char>('1' + i)));
    col(7, 0);
    s.Print(".");
    col(10, 0);
    s.Print(kItems[i]);
  }
  s.Color(7, 0);
}

}  // namespace

void TitleScreen(devices::Console& c, const std::string& versionText) {
  devices::Screen& s = c.screen;
  for (;;) {
    DrawTitle(c, versionText);
    c.keyboard.Discard();
    std::string k;
    for (;;) {
      k = devices::GetKey(c);
      // The length test comes first, so an empty string is not indexed and a longer key string is
      // not judged by its first character.
      if (k.size() == 1 && k[0] >= '1' && k[0] <= '4') break;
      c.Beep();
    }
    if (k == "1") {
      s.Clear();
      s.Locate(2, 30);
      c.ColourOnly(10);
      s.Print("TRAPWISE");
      s.Color(7, 0);
      s.Border(0);
      return;
    }
    if (k == "2") {
      devices::ShowCredits(c);
    } else if (k == "3") {
      s.Clear();
      s.Locate(2, 22);
      c.ColourOnly(10);
      s.Print("TRAPWISE SETUP UTILITY");
      devices::RunSetup(c, versionText);
    } else {
      s.Color(7, 0);
      s.Border(0);
      s.Clear();
      throw devices::EndProgram{0};
    }
  }
}

}  // namespace shell
