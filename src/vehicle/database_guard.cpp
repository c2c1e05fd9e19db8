#include "vehicle/database_guard.h"

#include <cstring>
#include <filesystem>

#include "devices/files.h"
#include "devices/safe_save.h"
#include "vehicle/database.h"
#include "vehicle/run.h"

namespace vehicle {

namespace {

namespace fs = std::filesystem;

// A name of the current folder as an absolute path, as the user would type it.
std::string InFolder(const std::string& name) { return (fs::current_path() / name).string(); }

}  // namespace

devices::WriterLock LockDatabase() {
  const devices::SavePaths paths =
      devices::SavePathsFor(kDatabaseFile, kDatabaseTempFile, kBackupFile, kBackupAsideFile);
  const fs::path target(paths.target);
  const std::string lockFile = target.has_parent_path()
                                   ? (target.parent_path() / kLockFile).string()
                                   : devices::ResolveName(kLockFile);
  return devices::WriterLock::Take(lockFile);
}

std::string LockRefusal(const devices::WriterLock& lock) {
  const std::string where = InFolder(kDatabaseFile);
  switch (lock.state()) {
    case devices::WriterLock::State::kHeld:
    case devices::WriterLock::State::kNotNeeded:
      return "";
    case devices::WriterLock::State::kBusy:
      return "another Trapwise is using the database " + where +
             (lock.holder() > 0 ? " (process " + std::to_string(lock.holder()) + ")" : "");
    case devices::WriterLock::State::kFailed:
      break;
  }
  return "the database " + where +
         " cannot be locked against another Trapwise: " + fs::absolute(lock.path()).string() +
         ": " + std::strerror(lock.error());
}

std::optional<std::string> MissingDatabaseBesideBackup() {
  if (devices::FileExists(kDatabaseFile) || !devices::FileExists(kBackupFile)) return std::nullopt;
  const std::string database = InFolder(kDatabaseFile);
  const std::string backup = InFolder(devices::ResolveName(kBackupFile));
  return "the vehicle database " + database +
         " is missing, but its backup holds your vehicles; restore it with: cp \"" + backup +
         "\" \"" + database + "\"";
}

bool DatabaseIsReadOnly() { return devices::IsReadOnly(devices::ResolveName(kDatabaseFile)); }

}  // namespace vehicle
