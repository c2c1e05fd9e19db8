#include "devices/file_checks.h"
#include "devices/get_key.h"

namespace devices {

namespace {

struct Credit {
  const char* name;
  const char* role;
};

// Our own credits: the people behind this re-creation, by role.
constexpr Credit kCredits[5] = {
    {"The Trapwise engineers", "Design and programming of the performance engine"},
    {"The Trapwise engineers", "Screens, field editors and the vehicle database"},
    {"The Trapwise test crew", "Key scripts, golden screens and terminal tests"},
    {"Racers everywhere", "Time slips, dyno sheets and the example vehicles"},
    {"You", "For keeping your own vehicles in the database"},
};

}  // namespace

void ShowCredits(Console& c) {
  Screen& s = c.screen;
  const bool colour = c.Colour();
  auto colourOf = [&](int fg) { s.Color(colour ? fg : 7, 0); };
  c.Reset();
  s.Clear();
  s.Locate(2, 1);
  colourOf(15);
  s.PrintLine("TRAPWISE HISTORY AND CREDITS");
  s.NewLine();
  colourOf(10);
  s.PrintLine("Trapwise began as a text-mode performance predictor for racers who wanted to");
  s.PrintLine("know what a change of gear, tire or converter would do before they went to the");
  s.PrintLine("track. This version brings the same screens and keys to any Linux terminal.");
  s.NewLine();
  s.PrintLine("Trapwise does not rely on conventional formula-based mathematics,");
  s.PrintLine("but instead uses sophisticated algorithms similar to human-like \"pro-and-con\"");
  s.PrintLine("type reasoning as its primary approach to problem solving and data analysis.");
  s.NewLine();
  for (int i = 0; i < 5; ++i) {
    colourOf(11);
    if (i < 4) {
      s.PrintLine(kCredits[i].name);
      colourOf(13);
      s.PrintLine(kCredits[i].role);
      s.NewLine();
    } else {
      // The last name is on row 24 and its role on row 25: a line end on row 24 would scroll
      // the whole page up a row.
      s.Print(kCredits[i].name);
      s.Locate(25, 1);
      colourOf(13);
      s.Print(kCredits[i].role);
    }
  }
  s.Locate(24, 1);
  colourOf(9);
  GetKey(c);
}

}  // namespace devices
