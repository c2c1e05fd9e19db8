// The calculator's key bar on one row: help, compute, sound switch, database, mode choice, quit.
#include "calculator/calculator.h"

namespace calculator {

namespace {

// A key name ("F" and its number) in colour 15, in both display modes.
void KeyName(devices::Console& c, const char* number) {
  c.screen.Color(15);
  c.screen.Print("F");
  c.screen.Print(number);
}

}  // namespace

void CalculatorKeyBar(devices::Console& c, int row, bool shown) {
  const int savedRow = c.screen.Row();
  const int savedCol = c.screen.Col();
  c.screen.Locate(row, 1);

  KeyName(c, "1");
  c.screen.Color(c.Colour() ? 4 : 7);
  c.screen.Print("=HELP  ");

  KeyName(c, "2");
  c.ColourOnly(7);
  c.screen.Print("=");
  if (!shown) {
    c.screen.Color(7);
  } else {
    // Monochrome keeps the key name's colour 15 for the highlight.
    c.ColourOnly(10);
  }
  c.screen.Print("COMPUTE E.T.");

  c.screen.Print("  ");
  KeyName(c, "3");
  c.screen.Color(7);
  c.screen.Print("=SOUND");
  if (c.settings.soundSwitch == 1) {
    c.ColourOnly(11);
    c.screen.Print("<ON> ");
  } else {
    c.ColourOnly(12);
    c.screen.Print("<OFF>");
  }

  c.screen.Print("  ");
  KeyName(c, "4");
  c.screen.Color(7);
  c.screen.Print("=DATABASE   ");

  KeyName(c, "8");
  c.screen.Color(c.Colour() ? 14 : 7);
  c.screen.Print("=MODE CHOICE  ");

  KeyName(c, "10");
  c.screen.Color(7);
  c.screen.Print("=QUIT ");

  c.screen.Locate(savedRow, savedCol);
}

}  // namespace calculator
