/*
 * Draws the menu of analysis modes, turns a key into a number and runs what that number stands
 * for. ModeMenuSelection reads the keys and deals with help, sound and the database itself.
 * ModeMenu stores its result in run.ModeSelection, where the entry screens look for the mode, and
 * starts an entry chain or one of the two results paths from the mode table. The menu comes back
 * after anything that does not end in ChainEnd::kVehicleCycle.
 */
#include "shell/mode_menu.h"

#include "devices/get_key.h"
#include "devices/keys.h"
#include "engine/speed_relations.h"
#include "shell/coloured_pieces.h"
#include "vehicle/database_screen.h"
#include "vehicle/help_topics.h"

namespace shell {

namespace {

namespace keys = devices::keys;

namespace topic = vehicle::topic;
constexpr int kHeading = 13, kNumber = 15, kName = 11, kText = 10;

void DrawKeyBar(Context& x) {
  devices::Console& c = x.c;
  // Both labels are five characters wide, so the keys after them stay in place when F3 has the bar
  // drawn over itself.
  const Piece sound = c.settings.soundSwitch == 1 ? Piece{"<ON> ", 11} : Piece{"<OFF>", 12};
  // Highlighted under the same condition that lets F8 through in ModeMenuSelection: there is a
  // last computed vehicle.
  const int etColour = x.run.LastComputed >= 1 ? 14 : 7;
  c.screen.Locate(24, 1);
  PrintPieces(c, {{"F", 15},
                  {"1", 15},
                  {"=HELP    ", 4},
                  {"  ", 15},
                  {"F", 15},
                  {"3", 15},
                  {"=SOUND", 7},
                  sound,
                  {"      ", 15},
                  {"F", 15},
                  {"4", 15},
                  {"=DATABASE       ", 7},
                  {"F", 15},
                  {"8", 15},
                  {"=ET SCREEN    ", etColour},
                  {"   ", 15},
                  {"F", 15},
                  {"10", 15},
                  {"=END", 7}});
}

// A description line of a choice, indented under the first one.
void Description(devices::Console& c, std::string_view text) {
  PrintPieces(c, {{text, kText, 7}});
  c.screen.NewLine();
}

// The heading and the three choices (the engine test mode is not listed).
void DrawChoices(devices::Console& c) {
  devices::Screen& s = c.screen;
  s.Locate(4, 1);
  PrintPieces(c, {{" SELECT A PROGRAM ANALYSIS MODE:", kHeading, 7}});
  s.NewLine();
  for (int i = 0; i < 3; ++i) s.NewLine();
  PrintPieces(c, {{" 1", kNumber, 15},
                  {") `Quick Compute'", kName, 7},
                  {"       You supply only parts related to the vehicle plus", kText, 7}});
  s.NewLine();
  Description(c, "                          its finish-line MPH or RPM, and Trapwise ");
  Description(c, "                          will compute its E.T.  Quick but highly accurate!");
  s.NewLine();
  PrintPieces(c, {{" 2", kNumber, 15},
                  {") `Detailed Analysis'", kName, 7},
                  {"   THIS IS TRAPWISE' BEST MODE!  ", 15},
                  {"You describe", kText, 7}});
  s.NewLine();
  Description(c, "                          all engine and vehicle parts, and Trapwise will");
  Description(c, "                          compute everything else: your vehicle's finish line");
  Description(c, "                          MPH, RPM, and E.T., and also generate a comprehensive");
  Description(c, "                          engine and vehicle analysis for your combination.");
  Description(c, std::string(26, ' '));
  PrintPieces(c, {{" 3", kNumber, 15},
                  {") `Dyno Approach'", kName, 7},
                  {"       You furnish the vehicle's gross or net horsepower,", kText, 7}});
  s.NewLine();
  Description(c, "                          and Trapwise will compute its E.T. and MPH.");
}

// The chosen mode echoed below the menu with the acceptance tone.
void EchoChoice(devices::Console& c, const std::string& key) {
  c.Tone(1100, 0.5);
  c.ColourOnly(11);
  c.screen.NewLine();
  c.screen.PrintLine(" " + key);
  c.Reset();
}

}  // namespace

int ModeMenuSelection(Context& x) {
  devices::Console& c = x.c;
  x.run.HelpTopic = topic::kModeMenu;
  c.screen.Clear();
  // Keys typed ahead, before the menu was drawn, must not choose a mode.
  c.keyboard.Discard();
  for (;;) {
    DrawKeyBar(x);
    DrawChoices(c);
    // A refused key beeps and waits here with the menu left as it is; F3 leaves this loop to have
    // the sound label drawn again.
    for (bool redraw = false; !redraw;) {
      const std::string k = devices::GetKey(c);
      // Shift-F8 is the engine test mode, choice "4", which the menu does not show.
      if (k == "1" || k == "2" || k == "3" || k == keys::kShiftF8) {
        const std::string choice = k == keys::kShiftF8 ? "4" : k;
        EchoChoice(c, choice);
        return choice[0] - '0';
      }
      if (k == keys::kF1) {
        x.services.Help(topic::kModeMenu, 0);
        // 0 makes ModeMenu call this function again, which clears whatever the help left on the
        // screen and draws the menu from the start.
        return 0;
      }
      if (k == keys::kF3) {
        c.settings.soundSwitch = c.settings.soundSwitch == 1 ? 0 : 1;
        c.Tone(700, 0.5);
        redraw = true;
      } else if (k == keys::kF4) {
        // 1 means a vehicle was loaded, which ModeMenu goes on to compute; leaving without a load
        // gives the menu again.
        return vehicle::DatabaseScreen(c, x.run, x.services) == 1 ? -4 : 0;
      } else if (k == keys::kF8) {
        if (x.run.LastComputed > 0) return -8;
        c.Beep();
      } else if (k == keys::kF10) {
        return -10;
      } else {
        c.Beep();
      }
    }
  }
}

void ModeMenu(Context& x, const ModeTable& modes) {
  vehicle::Run& run = x.run;
  for (;;) {
    run.ModeSelection = ModeMenuSelection(x);
    // Stands if the table has no function for the choice, so the user hears a beep and gets the
    // menu again.
    ChainEnd end = ChainEnd::kNotAvailable;
    switch (run.ModeSelection) {
      case -4:
        // The loaded vehicle's RPM is worked out before the computation, as ChangeVehicleField
        // does after a load.
        engine::CalculateRPM(run.A[run.Slot()], x.c);
        x.c.screen.Clear();
        x.c.screen.Locate(4, 1);
        if (modes.computeAndShow) end = modes.computeAndShow(x);
        break;
      case -8:
        // The results belong to the vehicle last computed, which need not be the current one, so
        // AC is set to it first.
        run.AC = static_cast<float>(run.LastComputed);
        if (modes.showResults) end = modes.showResults(x);
        break;
      case -10:
        x.services.ExitHandling(0, 0);
        // Reached when the exit handling returns; this continues the outer loop and so skips the
        // beep.
        continue;
      case vehicle::analysis::kQuickCompute:
      case vehicle::analysis::kDetailed:
      case vehicle::analysis::kDyno:
      case vehicle::analysis::kEngineTest:
        // false marks a new entry, not a resumed one, so RunChain calls KeepVehicle before the
        // chain starts.
        end = RunChain(x, modes, run.ModeSelection, false);
        break;
      default:
        continue;
    }
    if (end == ChainEnd::kVehicleCycle) return;
    x.c.Beep();
  }
}

}  // namespace shell
