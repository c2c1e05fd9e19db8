// What guards the database between programs: the writer lock of its folder, and the refusal to
// make a new database beside the backup of a missing one.
#pragma once

#include <optional>
#include <string>

#include "devices/writer_lock.h"

namespace vehicle {

// The lock file beside the database (beside the final target of a database that is a link).
inline const std::string kLockFile = "DODE007.LCK";

// Takes the writer lock of the current folder's database without waiting. The interactive
// program holds it from before its load to its end, an import from before its load to its
// save; readers (export, compute) never take it: the database they read is always whole.
devices::WriterLock LockDatabase();
// Why a program that did not get the lock must not go on, naming the database; "" when the
// lock lets it write.
std::string LockRefusal(const devices::WriterLock& lock);
// When the current folder's database is missing and its backup is there: what to do, with the
// command that restores the backup. Nothing otherwise.
std::optional<std::string> MissingDatabaseBesideBackup();
// True when the current folder's database is a file this process may not write.
bool DatabaseIsReadOnly();

}  // namespace vehicle
