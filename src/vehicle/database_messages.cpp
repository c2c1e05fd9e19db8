/*
 * Shows two full-screen warnings about the vehicle database, each waiting for a key, and tests
 * whether a slot holds a protected example. The full-database warning leaves its text on the
 * screen when it returns, while the example warning clears it. Neither one changes a record.
 */
#include "devices/file_checks.h"
#include "devices/get_key.h"
#include "vehicle/database_screen.h"

namespace vehicle {

void DatabaseFullMessage(devices::Console& c) {
  devices::Screen& s = c.screen;
  s.Clear();
  s.Locate(10, 1);
  c.Reset();
  c.ColourOnly(12);
  s.Print("WARNING!: YOUR VEHICLE DATABASE IS FULL AND HAS REACHED THE");
  c.ColourOnly(15);
  s.PrintNumber(kMaxVehicles);
  c.ColourOnly(12);
  s.PrintLine("VEHICLE");
  s.PrintLine("CAPACITY LIMIT OF THIS VERSION OF TRAPWISE!");
  s.NewLine();
  c.ColourOnly(14);
  s.PrintLine("RECOMENDATION:  DELETE ONE OR MORE DATABASE RECORDS AT FIRST OPPORTUNITY,");
  c.ColourOnly(30);
  s.Print("EXIT THE PROGRAM COMPLETELY, ");
  c.ColourOnly(14);
  s.PrintLine("THEN RESTART TRAPWISE!!!");
  c.ColourOnly(15);
  s.NewLine();
  s.NewLine();
  s.Print("Press any key to continue");
  // Keys typed before the warning appeared are thrown away, or one of them would dismiss it
  // unread.
  c.keyboard.Discard();
  devices::GetKey(c);
  c.Reset();
}

void ExampleProtectionMessage(devices::Console& c) {
  devices::Screen& s = c.screen;
  // In monochrome the three colours of this message are all shown as 7.
  auto colour = [&c](int fg) { c.screen.Color(c.Colour() ? fg : 7); };
  s.Clear();
  colour(10);
  devices::DrawBox(c, 4, 5, 73, 13);
  const char* lines[] = {
      "YOU CANNOT ALTER OR DELETE VEHICLE DATABASE EXAMPLE COMBINATIONS 1 - 4,",
      "ONLY VIEW OR PRINT THESE RECORDS INTACT AS THEY ARE.",
      "",
      "SUGGESTION: USE THE VEHICLE DATABASE COPY FUNCTION TO MAKE A COPY",
      "OF THIS EXAMPLE COMBINATION, THEN MAKE ANY CHANGES YOU WISH TO THE",
      "COPY. IF YOU DO NOT WISH TO MAKE A COPY, EITHER LOAD A DIFFERENT",
      "VEHICLE FROM THE VEHICLE DATABASE, OR ENTER A NEW VEHICLE COMBINATION.",
  };
  s.Locate(6, 6);
  colour(12);
  s.Print("ERROR: PLEASE CONSULT CHAPTER II IN YOUR TRAPWISE USER'S MANUAL.");
  colour(13);
  int row = 7;
  for (const char* line : lines) {
    s.Locate(row++, 6);
    s.Print(line);
  }
  // The seven lines fill rows 7 to 13 and leave row at 14, so the increment first puts the prompt
  // on row 15 with a blank row above it.
  s.Locate(++row, 6);
  s.Color(15);
  s.Print("Press any key to continue");
  c.keyboard.Discard();
  devices::GetKey(c);
  c.Reset();
  s.Clear();
}

// Both slot and name must match: a copy in slot 5 may be changed although it keeps the name, and
// so may a vehicle with another name in slot 2. The range test comes first, so a slot outside 1-4
// never indexes the names.
bool IsExampleCar(const Run& run, int slot) {
  return slot >= 1 && slot <= 4 && run.VehicleName[slot].starts_with("EXAMPLE CAR");
}

}  // namespace vehicle
