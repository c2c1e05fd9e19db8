// Replacing a data file so that its name always holds a whole file: a fresh temporary file
// beside it, a backup made aside and renamed into place, then the final rename.
#pragma once

#include <string>

namespace devices {

// Where the files of one safe save lie. A name that is a symbolic link is saved through: the
// temporary file lies beside the link's final target and replaces the target, so the link
// stays a link. The backup and its aside file lie beside the name itself.
//
// The temporary and the aside file of a save have names of their own, "<base>.<pid>.<n>" (the
// base is `temp` or `aside`), made exclusively, so two saves never share or remove each
// other's files and nothing planted at a fixed name can stand in a save's way.
struct SavePaths {
  std::string target;    // the file that is replaced (the name, or the final target of its link)
  std::string temp;      // the base of the temporary file's name, beside the target
  std::string backup;    // the previous contents after the save
  std::string aside;     // the base of the aside file's name, beside the backup
  std::string tempFile;  // this save's temporary file, once CreateTemporary made it
};

// The paths for saving `name` with the given temporary, backup and aside names.
SavePaths SavePathsFor(const std::string& name, const std::string& tempName,
                       const std::string& backupName, const std::string& asideName);
// True when the file at `path` is a regular file this process may not write: no write
// permission at all (read-only, as the DOS attribute, even for root), or none for this user.
bool IsReadOnly(const std::string& path);
// Creates this save's temporary file beside the target (paths.tempFile) exclusively, never
// through a link. It gets the target's permissions, and its owner and group where this process
// may give them, before anything is written to it; beside no target, the default permissions.
// Returns the descriptor, or -errno: -EACCES, with nothing made, when the target is read-only.
int CreateTemporary(SavePaths& paths);
// Writes every byte to the descriptor, forces them to the disk and closes it; false on any
// failure, with errno its reason (the descriptor is closed either way).
bool WriteAllAndClose(int fd, const std::string& bytes);
// Makes the backup of the target: a hard link (the same file, so the backup keeps the
// database's permissions and owner), or a copy with them where links cannot be made, written
// aside and renamed over the backup, so the backup is never absent or torn. False (nothing
// changed) when the backup cannot be replaced: it is a folder or a read-only file, or the
// folder refuses.
bool ReplaceBackup(const SavePaths& paths);
// Puts the temporary file in the target's place and flushes the folders; false when the rename
// failed (the target is as it was and the temporary file is removed).
bool PutInPlace(const SavePaths& paths);
// Puts the temporary file (written whole) beside the target under `name` instead of in the
// target's place, never replacing anything: "-2", "-3" ... is added when the name is taken.
// Returns the path made, or "" (errno says why; the temporary file is removed).
std::string PutAside(SavePaths& paths, const std::string& name);
// Removes what an interrupted save may have left: temporary and aside files (never a folder)
// of exactly the names and form this program writes ("<base>.<pid>.<6 hex digits>") whose
// process has ended, and those of the fixed names earlier versions used. With `onlyWriter`
// (this process holds the database's lock, so no other writer lives) also those of process 1,
// a container's first process, which is alive for as long as the container runs.
void RemoveSaveLeftovers(const SavePaths& paths, bool onlyWriter);
// Test hook: waits TRAPWISE_SAVE_DELAY_MS milliseconds (at most 10 s) when that variable is
// set, so tests can hold a save open between its temporary file and its final rename.
void SaveDelayForTests();

}  // namespace devices
