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
// Removes the temporary files a save that was interrupted may have left (of process 1 too when
// this process holds the database's lock).
void RemoveSaveLeftovers();
// Brings records written by older versions up to date (once per loaded file).
void UpgradeRecords(Run& run);
// What a save does when the database on disk is not the one this program loaded or last saved
// (another program saved it meanwhile), or when another Trapwise holds the lock again after
// this one's lock file was removed or replaced.
enum class OnConflict {
  kPutAside,  // the program: its database is written beside it, named for what it is
  kRefuse,    // an import: nothing is written (its vehicles are still in its file)
};
// How a save ended.
struct SaveResult {
  enum class End { kSaved, kFailed, kConflict };
  End end = End::kSaved;
  int error = 0;             // the errno of a failure, 0 when not known
  std::string reason;        // a conflict: why the database was not saved over, in words
  std::string conflictFile;  // a conflict put aside: the path of the database written instead
};
// Writes the database when DbChanged is 1: a temporary file written whole, then, under the
// lock checked again (GuardedSaves) and after a check that the database on disk is still the
// one loaded or last saved, a backup of the old file (made aside, never taking the database
// away from its name), then the new file takes the database's name. Shows "UNABLE TO SAVE
// VEHICLE DATABASE" on failure; a conflict never replaces the database: with kPutAside the new
// file becomes "DODE007.DB.CONFLICT-<date>-<time>" beside it, the screen and standard error
// say so, and the save counts as done.
SaveResult SaveDatabaseChecked(devices::Console& c, Run& run, OnConflict onConflict);
// The program's save (kPutAside); true when the database is saved, put aside in a conflict, or
// did not need saving.
bool SaveDatabase(devices::Console& c, Run& run);

}  // namespace vehicle
