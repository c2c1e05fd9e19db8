// The vehicle database file: load, compatibility test, record upgrade, save with a backup.
#pragma once

#include <string>

#include "devices/console.h"
#include "vehicle/run.h"

namespace vehicle {

// The new database is written under this name first and takes the database's name when whole.
inline const std::string kDatabaseTempFile = "DODE007.TMP";
// The backup is made under this name and then takes the backup's name.
inline const std::string kBackupAsideFile = "DODE007.BKT";

// Loads the database file into A and the names; sets NextFree, LastLoaded and DbVersion.
// Ends the program (devices::EndProgram) after the incompatibility warning.
void LoadDatabase(devices::Console& c, Run& run);
// Removes the temporary files a save that was interrupted may have left.
void RemoveSaveLeftovers();
// Brings records written by older versions up to date (once per loaded file).
void UpgradeRecords(Run& run);
// Writes the database when DbChanged is 1: a temporary file written whole, then a backup of
// the old file (made aside, never taking the database away from its name), then the new file
// takes the database's name. Shows "UNABLE TO SAVE VEHICLE DATABASE" on failure.
// Returns true when the database is saved (or did not need saving).
bool SaveDatabase(devices::Console& c, Run& run);

}  // namespace vehicle
