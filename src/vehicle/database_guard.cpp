#include "vehicle/database_guard.h"

#include <strings.h>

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

// The lock that guards this process's saves, while a GuardedSaves lives.
devices::WriterLock* guarding = nullptr;

// The name of `name` in `folder` in any case: the exact name first, else a case-insensitive
// match, else the name as given.
std::string InFolderAnyCase(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(folder / name, ec))) return (folder / name).string();
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string n = entry.path().filename().string();
    if (strcasecmp(n.c_str(), name.c_str()) == 0) return (folder / n).string();
  }
  return (folder / name).string();
}

std::string KindOf(devices::WriterLock::Problem problem) {
  using P = devices::WriterLock::Problem;
  switch (problem) {
    case P::kLink:
      return "a symbolic link";
    case P::kFolder:
      return "a folder";
    case P::kFifo:
      return "a FIFO (named pipe)";
    case P::kDevice:
      return "a device";
    case P::kSocket:
      return "a socket";
    case P::kManyNames:
    case P::kNone:
      break;
  }
  return "";
}

}  // namespace

std::string DatabaseLockPath() {
  const devices::SavePaths paths =
      devices::SavePathsFor(kDatabaseFile, kDatabaseTempFile, kBackupFile, kBackupAsideFile);
  const fs::path target(paths.target);
  // A database that is no link lies in the current folder: its lock is named as found there.
  if (!target.has_parent_path()) return devices::ResolveName(kLockFile);
  return InFolderAnyCase(target.parent_path(), kLockFile);
}

devices::WriterLock LockDatabase() { return devices::WriterLock::Take(DatabaseLockPath()); }

bool HeldByAnother(const devices::WriterLock& lock) {
  return lock.state() == devices::WriterLock::State::kBusy;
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
  const std::string file = fs::absolute(lock.path()).string();
  using P = devices::WriterLock::Problem;
  if (lock.problem() == P::kManyNames)
    return "the lock file " + file + " of the database " + where + " is another name of a file " +
           "that has " + std::to_string(lock.names()) +
           " names (a hard link), so Trapwise does not use or write it; remove " + file +
           " (the file's other names keep it) and start again";
  if (lock.problem() != P::kNone)
    return "the lock file " + file + " of the database " + where + " is " + KindOf(lock.problem()) +
           ", not the lock file Trapwise makes, so the database cannot be locked against "
           "another Trapwise; remove " +
           file + " and start again";
  return "the database " + where + " cannot be locked against another Trapwise: " + file + ": " +
         std::strerror(lock.error());
}

GuardedSaves::GuardedSaves(devices::WriterLock& lock) : previous_(guarding) { guarding = &lock; }
GuardedSaves::~GuardedSaves() { guarding = previous_; }

std::string RecheckDatabaseLock(bool* heldByAnother) {
  if (heldByAnother != nullptr) *heldByAnother = false;
  if (guarding == nullptr || guarding->state() == devices::WriterLock::State::kNotNeeded) return "";
  if (guarding->StillAtItsName() && guarding->path() == DatabaseLockPath()) return "";
  // The file held was removed or replaced (or another file now has the lock's name): another
  // writer could have taken a lock at the name meanwhile. The lock is taken again there, at the
  // one name the database's location gives.
  devices::WriterLock again = LockDatabase();
  if (again.state() == devices::WriterLock::State::kHeld) {
    *guarding = std::move(again);
    return "";
  }
  if (heldByAnother != nullptr) *heldByAnother = HeldByAnother(again);
  return LockRefusal(again);
}

bool HoldsDatabaseLock() {
  return guarding != nullptr && guarding->state() == devices::WriterLock::State::kHeld &&
         guarding->StillAtItsName();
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
