// What guards the database between programs: the writer lock of its folder, and the refusal to
// make a new database beside the backup of a missing one.
#pragma once

#include <optional>
#include <string>

#include "devices/writer_lock.h"

namespace vehicle {

// The lock file beside the database (beside the final target of a database that is a link).
inline const std::string kLockFile = "DODE007.LCK";

// The one name of the database's lock file, worked out the same way on every path to the
// database: in the folder where the database really lies (the final target of a link), the
// lock file found there in any case, else "DODE007.LCK".
std::string DatabaseLockPath();
// Takes the writer lock of the current folder's database without waiting. The interactive
// program holds it from before its load to its end, an import from before its load to its
// save; readers (export, compute) never take it: the database they read is always whole.
devices::WriterLock LockDatabase();
// Why a program that did not get the lock must not go on, naming the database; "" when the
// lock lets it write. A lock file that is no plain file is named for what it is, with what to
// do about it.
std::string LockRefusal(const devices::WriterLock& lock);
// True when the refusal is that another Trapwise holds the lock (the racer should end it).
bool HeldByAnother(const devices::WriterLock& lock);

// While it lives, the saves of this process are guarded by `lock`: before a save replaces the
// database, the lock is checked to be on the file at the lock's name and is taken again when
// that file was removed or replaced (the save does not replace the database when another
// holds it then). The lock object is updated in place.
class GuardedSaves {
 public:
  explicit GuardedSaves(devices::WriterLock& lock);
  ~GuardedSaves();
  GuardedSaves(const GuardedSaves&) = delete;
  GuardedSaves& operator=(const GuardedSaves&) = delete;

 private:
  devices::WriterLock* previous_;  // the lock that guarded the saves before, back at the end
};
// Makes sure the lock that guards this process's saves still holds the database: taken again
// at its name when its file was removed or replaced. Returns "" when the save may go on (also
// when no lock guards the saves), else why it may not; `heldByAnother` (when given) tells
// whether that is because another Trapwise holds the lock now.
std::string RecheckDatabaseLock(bool* heldByAnother = nullptr);
// True when this process holds the lock of the database (no other live holder exists).
bool HoldsDatabaseLock();

// When the current folder's database is missing and its backup is there: what to do, with the
// command that restores the backup. Nothing otherwise.
std::optional<std::string> MissingDatabaseBesideBackup();
// True when the current folder's database is a file this process may not write.
bool DatabaseIsReadOnly();

}  // namespace vehicle
