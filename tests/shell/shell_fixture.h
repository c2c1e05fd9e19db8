// Small vehicle databases written byte by byte, and whole-program runs with chosen modes.
#pragma once

#include <string>
#include <vector>

#include "devices/headless.h"
#include "shell/context.h"
#include "shell/program.h"

namespace shell_fixture {

// One vehicle of a fixture database: its name and the few parameters the shell looks at.
struct FixtureVehicle {
  std::string name;
  int modeCode = 1;  // parameter 7
  float mph = 100;   // parameter 1
  float gear = 411;  // parameter 2
  float tire = 28;   // parameter 3
  float slip = 5;    // parameter 5
  float et = 12.5f;  // parameter 18
};

// The 386-byte header record with the version text "Trapwise Version <version> DataBase".
std::string HeaderRecord(const std::string& version = "4.06");
// The 386-byte record of one vehicle.
std::string VehicleRecord(const FixtureVehicle& v);
// Writes DODE007.DB in the current folder: the header, then one record per vehicle.
std::string WriteDatabase(const std::vector<FixtureVehicle>& vehicles);
// A finished vehicle for slot fillers.
FixtureVehicle Finished(const std::string& name);

// Runs the whole program with the modes given until the script or the program ends; returns
// true when the program ended by itself.
bool RunWith(devices::Headless& h, const std::string& script, const shell::ModeTable& modes,
             shell::RunCounters* counters = nullptr);

// Every screen the program showed while it waited for a key, in order.
struct ScreenLog {
  explicit ScreenLog(devices::Headless& h);
  std::vector<std::string> screens;
  // True when some logged screen holds the text.
  bool Showed(const std::string& text) const;
};

}  // namespace shell_fixture
