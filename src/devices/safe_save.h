// Replacing a data file so that its name always holds a whole file: a fresh temporary file
// beside it, a backup made aside and renamed into place, then the final rename.
#pragma once

#include <string>

namespace devices {

// Where the files of one safe save lie. A name that is a symbolic link is saved through: the
// temporary file lies beside the link's final target and replaces the target, so the link
// stays a link. The backup and its aside file lie beside the name itself.
struct SavePaths {
  std::string target;  // the file that is replaced (the name, or the final target of its link)
  std::string temp;    // the new contents, written whole before they take the target's place
  std::string backup;  // the previous contents after the save
  std::string aside;   // the backup while it is being made
};

// The paths for saving `name` with the given temporary, backup and aside names.
SavePaths SavePathsFor(const std::string& name, const std::string& tempName,
                       const std::string& backupName, const std::string& asideName);
// Creates `path` afresh for writing: a leftover file or link of that name is removed first and
// the file is opened exclusively, never through a link. Returns the descriptor, or -errno.
int CreateFresh(const std::string& path);
// Writes every byte to the descriptor, forces them to the disk and closes it; false on any
// failure (the descriptor is closed either way).
bool WriteAllAndClose(int fd, const std::string& bytes);
// Makes the backup of the target: a hard link, or a copy where links cannot be made, written
// aside and renamed over the backup, so the backup is never absent or torn. False (nothing
// changed but a removed aside file) when the backup cannot be replaced: it is a folder or a
// read-only file, or the folder refuses.
bool ReplaceBackup(const SavePaths& paths);
// Puts the temporary file in the target's place and flushes the folders; false when the rename
// failed (the target is as it was and the temporary file is removed).
bool PutInPlace(const SavePaths& paths);
// Removes what an interrupted save may have left: the temporary and the aside file.
void RemoveSaveLeftovers(const SavePaths& paths);

}  // namespace devices
