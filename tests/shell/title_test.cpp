// The title screen and main menu: layout, colours, keys.
#include "shell/title.h"

#include <gtest/gtest.h>

#include "devices/headless.h"
#include "devices/program_exit.h"
#include "support/test_support.h"

namespace {

using testing_support::TempFolder;
using testing_support::Text;
using testing_support::Trimmed;

// Takes a string because a box character is several bytes in UTF-8, which the fill constructor of
// std::string cannot repeat.
std::string Repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

TEST(TitleScreen, DrawsTheBoxMenuAndHeadingInTheirColours) {
  devices::Headless h;
  // No keys are queued, so the first wait throws and leaves the finished menu on the screen.
  EXPECT_THROW(shell::TitleScreen(h.console(), "4.06"), devices::ScriptEnded);
  EXPECT_EQ(Text(h, 2, 20, 30), " T R A P W I S E    Ver  4.06 ");
  EXPECT_EQ(h.screen.At(2, 21).fg, 10);
  EXPECT_EQ(h.screen.At(2, 21).bg, 1);
  EXPECT_EQ(h.screen.At(1, 1).bg, 1);  // blue background
  EXPECT_EQ(h.screen.BorderColour(), 1);
  // The frame: rows 7 to 19 from column 23, 35 wide with a blank each side.
  EXPECT_EQ(Trimmed(h, 6), "");
  // A blank, a corner, 31 line cells, a corner and a blank make the 35 columns.
  const std::string top = " ╔" + Repeat("═", 31) + "╗ ";
  EXPECT_EQ(Text(h, 7, 23, 35), top);
  EXPECT_EQ(Text(h, 9, 23, 35), " ╠" + Repeat("═", 31) + "╣ ");
  EXPECT_EQ(Text(h, 19, 23, 35), " ╚" + Repeat("═", 31) + "╝ ");
  EXPECT_EQ(Text(h, 12, 23, 35), " ║" + std::string(31, ' ') + "║ ");
  EXPECT_EQ(h.screen.At(7, 24).fg, 11);
  EXPECT_EQ(h.screen.At(7, 24).bg, 0);
  // Reads the raw code page 437 value of the double vertical line. The frame starts with a blank
  // in column 23, so its sides stand in 24 and 56.
  EXPECT_EQ(h.screen.CharAt(12, 24), 186);
  EXPECT_EQ(h.screen.CharAt(12, 56), 186);
  // The menu.
  EXPECT_EQ(Text(h, 8, 31, 18), "M A I N    M E N U");
  EXPECT_EQ(h.screen.At(8, 31).fg, 14);
  const char* items[] = {"1.  Start Program", "2.  Information", "3.  Setup", "4.  Exit"};
  for (int i = 0; i < 4; ++i) {
    // The items stand on every second row: 11, 13, 15 and 17.
    int row = 11 + 2 * i;
    EXPECT_EQ(Text(h, row, 29, static_cast<int>(std::string(items[i]).size())), items[i]);
    // Three colours within one item: the digit in column 29, the full stop in 30 and the first
    // letter of the label in 33, after two blanks.
    EXPECT_EQ(h.screen.At(row, 29).fg, 13);
    EXPECT_EQ(h.screen.At(row, 30).fg, 7);
    EXPECT_EQ(h.screen.At(row, 33).fg, 10);
  }
  // Three notice lines in 10 on 1.
  for (int row = 21; row <= 23; ++row) {
    EXPECT_NE(Trimmed(h, row), "");
    EXPECT_EQ(h.screen.At(row, 3).fg, 10);
    EXPECT_EQ(h.screen.At(row, 3).bg, 1);
  }
  // An empty result means a match; otherwise the returned text lists the rows that differ and
  // becomes the failure message.
  EXPECT_EQ(testing_support::CompareGolden(h, "title_screen"), "");
}

TEST(TitleScreen, MonochromeUsesGreyOnBlack) {
  devices::Headless h;
  // Set before the screen is drawn, since the colours are chosen while drawing.
  h.settings.colourMode = 0;
  EXPECT_THROW(shell::TitleScreen(h.console(), "4.06"), devices::ScriptEnded);
  // One sample cell each from the heading, frame, menu title, item digit, item label and notice
  // lines.
  for (auto [row, col] : {std::pair{2, 21}, {7, 24}, {8, 31}, {11, 29}, {11, 33}, {21, 3}}) {
    EXPECT_EQ(h.screen.At(row, col).fg, 7) << row << "," << col;
    EXPECT_EQ(h.screen.At(row, col).bg, 0) << row << "," << col;
  }
  EXPECT_EQ(h.screen.BorderColour(), 0);
}

TEST(TitleScreen, OtherKeysBeepAndStartProgramReturns) {
  devices::Headless h;
  // The first two keys are not menu choices and sound one tone each; the 1 makes the call return
  // normally, so no exception is expected here.
  h.Keys("x{F1}1");
  shell::TitleScreen(h.console(), "4.06");
  EXPECT_EQ(h.speaker.tones, (std::vector<devices::ToneRecord>{{160, 1}, {160, 1}}));
  EXPECT_EQ(Text(h, 2, 30, 8), "TRAPWISE");
  EXPECT_EQ(h.screen.At(2, 30).fg, 10);
  // The menu must be gone on return, leaving the name on row 2 and the plain colours for what
  // follows.
  EXPECT_EQ(Trimmed(h, 11), "");
  EXPECT_EQ(h.screen.BorderColour(), 0);
  EXPECT_EQ(h.screen.Foreground(), 7);
}

TEST(TitleScreen, InformationShowsCreditsThenTheMenuAgainAndExitEnds) {
  devices::Headless h;
  // The script ends while the information page waits for a key, so the checks see that page.
  h.Keys("2");
  EXPECT_THROW(shell::TitleScreen(h.console(), "4.06"), devices::ScriptEnded);
  // Every row where the page puts it: nothing scrolls, row 1 stays empty.
  EXPECT_EQ(Trimmed(h, 1), "");
  EXPECT_EQ(Trimmed(h, 2), "TRAPWISE HISTORY AND CREDITS");
  EXPECT_EQ(h.screen.At(2, 1).fg, 15);
  EXPECT_EQ(Trimmed(h, 8), "Trapwise does not rely on conventional formula-based mathematics,");
  EXPECT_EQ(Trimmed(h, 9),
            "but instead uses sophisticated algorithms similar to human-like \"pro-and-con\"");
  EXPECT_EQ(h.screen.At(4, 1).fg, 10);   // the history paragraph
  EXPECT_EQ(h.screen.At(12, 1).fg, 11);  // first credit name
  EXPECT_EQ(h.screen.At(13, 1).fg, 13);  // its role
  EXPECT_EQ(Trimmed(h, 14), "");
  EXPECT_EQ(Trimmed(h, 24), "You");  // the last name, its role below it
  EXPECT_EQ(h.screen.At(24, 1).fg, 11);
  EXPECT_EQ(Trimmed(h, 25), "For keeping your own vehicles in the database");
  EXPECT_EQ(h.screen.At(25, 1).fg, 13);
  // The cursor rests above the last row although row 25 is filled, which fits a page that must not
  // scroll.
  EXPECT_EQ(h.screen.Row(), 24);
  EXPECT_EQ(h.screen.Col(), 1);
  h.Keys("{Enter}4");
  try {
    shell::TitleScreen(h.console(), "4.06");
    // Reached only if the call returns normally; a different exception would fail the test by
    // leaving it.
    FAIL() << "Exit must end the program";
  } catch (const devices::EndProgram& e) {
    EXPECT_EQ(e.code, 0);
  }
  EXPECT_EQ(Trimmed(h, 8), "");
  EXPECT_EQ(h.screen.BorderColour(), 0);
  EXPECT_EQ(h.screen.At(1, 1).bg, 0);
}

TEST(TitleScreen, SetupRunsFromTheMenuAndReturnsToIt) {
  // Setup writes its configuration into the current folder, so the test needs one of its own.
  TempFolder folder;
  devices::Headless h;
  // Enter finishes setup with the values it offers; the script then runs out at the menu, which
  // shows that control came back.
  h.Keys("3{Enter}");
  EXPECT_THROW(shell::TitleScreen(h.console(), "4.06"), devices::ScriptEnded);
  EXPECT_EQ(folder.Read("DODE.CFG"), "   C LPT:1 \r\n");
  EXPECT_EQ(Text(h, 8, 31, 18), "M A I N    M E N U");
}

}  // namespace
