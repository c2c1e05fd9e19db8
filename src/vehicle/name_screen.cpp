/*
 * Asks for a vehicle's name and stores it through a reference, either in the slot itself or in a
 * caller's copy. EditVehicleName does the work: it draws the screen, reads a line and draws again
 * after F1 or F10, while F8 returns without touching the name. AskVehicleName wraps it to repeat
 * the question for names that start with two blanks.
 */
#include <string>

#include "devices/get_key.h"
#include "devices/keys.h"
#include "vehicle/database_screen.h"
#include "vehicle/help_topics.h"
#include "vehicle/line_input.h"

namespace vehicle {

namespace {

constexpr int kNameLength = 24;

// Rows 1-12: the warning, the current name and the request for a new one.
void DrawNameScreen(devices::Console& c, const std::string& name, bool newVehicle) {
  devices::Screen& s = c.screen;
  c.keyboard.Discard();
  c.ColourOnly(23, 0);
  s.Border(0);
  s.Clear();
  s.Locate(3, 1);
  c.ColourOnly(23, 12);
  s.Print(std::string("WARNING: IF YOU DO NOT NAME THIS ") + (newVehicle ? "NEW " : "") +
          "VEHICLE, IT WILL NOT BE SAVED");
  c.Reset();
  s.Locate(5, 1);
  s.Print("Current name of vehicle:  " + (name.empty() ? std::string("none") : name));
  s.Locate(10, 1);
  s.Print("Enter up to");
  s.Print(" 24 ");
  s.Print(" characters as a name for this ");
  if (newVehicle) s.Print("new ");
  s.Print("vehicle");
  c.ColourOnly(10);
  s.Print(name.empty() ? ":" : " (enter = abort): ");
  s.Color(7);
  s.Print("  " + std::string(kNameLength, '.'));
  s.Locate(11, 1);
}

// Asks whether the current name is to be deleted; "Y" empties it.
void AskDeleteName(devices::Console& c, Run& run, std::string& name) {
  devices::Screen& s = c.screen;
  // These tones sound whatever the sound switch says.
  for (int k = 0; k < 3; ++k) {
    c.speaker.Tone(300, 1);
    c.speaker.Tone(400, 1);
  }
  s.Locate(12, 1);
  c.ColourOnly(14);
  s.NewLine();
  s.Print("Delete current vehicle name (Y/N)? ");
  s.Color(7);
  for (;;) {
    std::string k = devices::GetKey(c);
    if (k == "Y" || k == "N") {
      s.Print(k);
      if (k == "Y") {
        // Only "Y" changes anything; "N" and Enter keep the name, and the name screen returns 0 in
        // each case.
        name = "";
        run.DbChanged = 1;
      }
      return;
    }
    if (k == devices::keys::kEnter) return;
    c.Beep();
  }
}

}  // namespace

int VehicleNameScreen(devices::Console& c, Run& run, Services& services, int slot, int newVehicle) {
  // Passes the stored name by reference, so an edit takes effect in the slot at once.
  return EditVehicleName(c, run, services, run.VehicleName[slot], newVehicle);
}

int EditVehicleName(devices::Console& c, Run& run, Services& services, std::string& name,
                    int newVehicle) {
  const std::vector<std::string> endKeys = {devices::keys::kF1, devices::keys::kF8,
                                            devices::keys::kF10};
  for (;;) {
    DrawNameScreen(c, name, newVehicle == 1);
    LineInput in = ReadLine(c, devices::kCols, endKeys);
    if (in.endKey == devices::keys::kF1) {
      services.Help(topic::kVehicleName, 0);
      continue;
    }
    if (in.endKey == devices::keys::kF10) {
      services.ExitHandling();
      continue;
    }
    if (in.endKey == devices::keys::kF8) return static_cast<int>(kBackResult);
    // An empty line asks about deletion if there is a name, and otherwise changes nothing.
    if (!in.text.empty()) {
      // The line input accepts more than the 24 characters announced; 30 typed characters are cut
      // to the first 24 here.
      name = in.text.substr(0, kNameLength);
      if (!name.starts_with("  ")) run.DbChanged = 1;
    } else if (!name.empty()) {
      AskDeleteName(c, run, name);
    }
    return 0;
  }
}

int AskVehicleName(devices::Console& c, Run& run, Services& services, int slot, int newVehicle) {
  return AskVehicleName(c, run, services, run.VehicleName[slot], newVehicle);
}

int AskVehicleName(devices::Console& c, Run& run, Services& services, std::string& name,
                   int newVehicle) {
  run.HelpTopic = topic::kVehicleName;
  int status = EditVehicleName(c, run, services, name, newVehicle);
  // Three repeats after the first question make four at most. F8 makes the status nonzero and ends
  // the loop early; after the last repeat a name with two leading blanks is left as typed.
  for (int again = 0; again < 3 && status == 0 && name.starts_with("  "); ++again) {
    c.Beep();
    status = EditVehicleName(c, run, services, name, newVehicle);
  }
  return status;
}

}  // namespace vehicle
