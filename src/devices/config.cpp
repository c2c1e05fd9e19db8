/*
 * Keeps the colour mode and printer port in a one-line text file, which is read into the console's
 * settings and rewritten by the setup dialogue. Reader and writer share one fixed layout, so a
 * change to the line built here must be matched by the positions the reader checks. Input that
 * yields no mode letter falls back to colour with a message, while an unusable port just leaves
 * the setting as it was.
 */
#include "devices/config.h"

#include <cctype>

#include "devices/file_checks.h"
#include "devices/files.h"
#include "devices/get_key.h"
#include "devices/keys.h"

namespace devices {

namespace {
const std::string kConfigName = "DODE.CFG";
}

// Mode 1 and port 1 give "   C LPT:1 ", with the letter at index 3 and the digit at index 9. The
// port must be a single digit, since it is added to '0'.
std::string ConfigurationLine(int colourMode, int printerPort) {
  return std::string("   ") + (colourMode == 1 ? "C" : "M") +
         " LPT:" + static_cast<char>('0' + printerPort) + " ";
}

void ReadConfiguration(Console& c) {
  char mode = 0;
  if (LookForFile(c, kConfigName, 1, "I")) {
    auto lines = ReadTextLines(kConfigName);
    if (lines && !lines->empty()) {
      const std::string& line = (*lines)[0];
      // A line of three characters or fewer leaves mode at 0, which leads to the message below.
      if (line.size() > 3)
        mode = static_cast<char>(std::toupper(static_cast<unsigned char>(line[3])));
      if (line.size() > 9) {
        std::string upper = line;
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        std::size_t at = upper.find("LPT:");
        if (at != std::string::npos && at + 4 < line.size()) {
          char p = line[at + 4];
          if (p >= '1' && p <= '4') c.settings.printerPort = p - '0';
        }
      }
    }
  }
  if (mode == 'C') {
    c.settings.colourMode = 1;
  } else if (mode == 'M') {
    c.settings.colourMode = 0;
  } else {
    Screen& s = c.screen;
    // Set before the first ColourOnly, which does nothing while the mode is still monochrome.
    c.settings.colourMode = 1;
    s.Clear();
    s.Locate(10, 1);
    s.NewLine();
    c.ColourOnly(12, 0);
    s.PrintLine("MISSING / CORRUPTED PROGRAM CONFIGURATION FILE `DODE.CFG':");
    s.PrintLine("USE SETUP UTILITY AT MAIN MENU");
    s.NewLine();
    s.NewLine();
    s.NewLine();
    c.ColourOnly(15);
    s.Print("Press any key to continue");
    s.Color(7);
    GetKey(c);
    c.Reset();
    s.Border(0);
  }
}

void RunSetup(Console& c, const std::string& /*versionText*/) {
  Screen& s = c.screen;
  const bool colour = c.Colour();
  s.Clear();
  s.Locate(12, 1);
  c.ColourOnly(11, 0);
  s.Print("Currently, Trapwise is configured to display in:  ");
  if (colour) {
    s.Color(14);
    s.PrintLine("Color");
    s.Color(7);
  } else {
    s.PrintLine("Black & White");
  }
  s.NewLine();
  s.NewLine();
  s.Color(colour ? 10 : 7);
  s.PrintLine("Do you wish to change this?");
  s.Color(7);
  s.NewLine();
  s.PrintLine("1) Yes");
  s.PrintLine("2) No");
  s.Locate(24, 1);
  s.Color(colour ? 2 : 7);
  s.Print("<ENTER = 'NO'>");
  c.Reset();

  std::string k;
  for (;;) {
    k = GetKey(c);
    if (k == keys::kEnter) k = "N";
    if (k == "1" || k == "2" || k == "Y" || k == "N") break;
    c.Beep();
  }
  if (k == "1" || k == "Y") {
    s.Clear();
    s.Locate(14, 1);
    s.Color(colour ? 10 : 7, 0);
    s.PrintLine("Select new Color configuration: ");
    s.Color(7);
    s.NewLine();
    s.PrintLine("1)  Color");
    s.PrintLine("2)  Monochrome");
    s.Locate(24, 1);
    s.Color(colour ? 2 : 7);
    // Written without a line end: one at the end of row 24 would scroll the page up a row.
    s.Print(colour ? "<ENTER = 'Monochrome'>" : "<ENTER = 'Color'>;");
    c.Reset();
    for (;;) {
      k = GetKey(c);
      // Enter picks the opposite of the mode in force when the setup began, as held in `colour`.
      if (k == keys::kEnter) k = colour ? "M" : "C";
      if (k == "1" || k == "C") {
        c.settings.colourMode = 1;
        break;
      }
      if (k == "2" || k == "M") {
        c.settings.colourMode = 0;
        break;
      }
      c.Beep();
    }
  }
  // Reached after a "No" as well, so the port goes back to 1 and the file is rewritten either way.
  // If the file cannot be opened, the new settings still stay in memory.
  c.settings.printerPort = 1;
  if (LookForFile(c, kConfigName, 1, "O")) {
    WriteTextLines(kConfigName, {ConfigurationLine(c.settings.colourMode, c.settings.printerPort)});
  } else {
    s.NewLine();
    c.ColourOnly(12, 0);
    s.PrintLine("UNABLE TO CONTINUE: FILE `DODE.CFG' OR DISK WRITE PROTECTED / UNACCESSIBLE");
    c.Reset();
    s.Border(0);
    s.NewLine();
    // The message stays long enough to be read before the main menu returns.
    c.clock.Pause(3);
  }
}

}  // namespace devices
