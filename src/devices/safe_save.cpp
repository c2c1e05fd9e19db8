#include "devices/safe_save.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include "devices/files.h"

namespace devices {

namespace {

namespace fs = std::filesystem;

// The folder part of a path, "." for a plain name.
std::string FolderOf(const std::string& path) {
  fs::path p(path);
  return p.has_parent_path() ? p.parent_path().string() : std::string(".");
}

// Flushes a folder's entries, so its renames survive a power loss.
void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// A name of this process's own for one file of a save: "<base>.<pid>.<n>".
std::string UniqueName(const std::string& base) {
  // Seeded without opening anything: the name only has to differ, O_EXCL makes it unique.
  static std::mt19937 random{
      static_cast<unsigned>(::getpid()) ^
      static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count())};
  static unsigned counter = 0;
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "%06x",
                static_cast<unsigned>((random() + ++counter) & 0xffffffu));
  return base + "." + std::to_string(static_cast<long>(::getpid())) + "." + suffix;
}

// Gives the new file the permissions of the file it stands for, and its owner and group where
// this process may (an ordinary user may give only a group of its own; EPERM is no failure).
void TakeOwnerAndMode(int fd, const struct stat& from) {
  if ((from.st_uid != ::geteuid() || from.st_gid != ::getegid()) &&
      ::fchown(fd, from.st_uid, from.st_gid) != 0 &&
      ::fchown(fd, static_cast<uid_t>(-1), from.st_gid) != 0) {
    // The file stays this process's own: it may not give it away.
  }
  if (::fchmod(fd, from.st_mode & 0777) != 0) {
    // The file stays private (it was made so), which shows nobody more than before.
  }
}

// Creates a file of a fresh name from `base` exclusively, never through a link; private until
// the caller gives it its permissions. Returns the descriptor (the name in `made`) or -errno.
int CreateUnique(const std::string& base, mode_t mode, std::string& made) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = UniqueName(base);
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) {
      made = name;
      return fd;
    }
    if (errno != EEXIST) return -errno;
  }
  return -EEXIST;
}

// Copies the target into a fresh aside file, whole and flushed, with the target's permissions
// and owner; the aside file's name in `made`. A copy that fails leaves no file behind.
bool CopyFile(const std::string& from, const std::string& asideBase, std::string& made) {
  int in = ::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st {};
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    return false;
  }
  std::string bytes;
  std::array<char, 16384> chunk{};
  for (;;) {
    ssize_t n = ::read(in, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(in);
      return false;
    }
    if (n == 0) break;
    bytes.append(chunk.data(), static_cast<std::size_t>(n));
  }
  ::close(in);
  int out = CreateUnique(asideBase, 0600, made);
  if (out < 0) return false;
  TakeOwnerAndMode(out, st);
  if (WriteAllAndClose(out, bytes)) return true;
  ::unlink(made.c_str());
  return false;
}

// True when `name` is exactly "<base>.<pid>.<6 hex digits>", the form UniqueName gives, in the
// case it writes: a file of a save. Any other name (a racer's "dode007.bkt.2023.mybackup") is
// never taken for one.
bool IsSaveFileName(const std::string& name, const std::string& base, long& pid) {
  if (name.size() <= base.size() + 1 || name.compare(0, base.size(), base) != 0 ||
      name[base.size()] != '.')
    return false;
  const std::string rest = name.substr(base.size() + 1);
  const std::size_t dot = rest.find('.');
  if (dot == std::string::npos || dot == 0 || dot > 10 || rest.size() - dot - 1 != 6) return false;
  for (std::size_t i = 0; i < dot; ++i)
    if (rest[i] < '0' || rest[i] > '9') return false;
  for (std::size_t i = dot + 1; i < rest.size(); ++i)
    if (!((rest[i] >= '0' && rest[i] <= '9') || (rest[i] >= 'a' && rest[i] <= 'f'))) return false;
  pid = std::strtol(rest.c_str(), nullptr, 10);
  return pid > 0;
}

// True when `name` is a save's file that no live save can own: its process has ended, or it is
// process 1's (a container's first process, which never ends while the container runs) and no
// other live writer exists, as the lock this process holds shows.
bool LeftByEndedSave(const std::string& name, const std::string& base, bool onlyWriter) {
  long pid = 0;
  if (!IsSaveFileName(name, base, pid)) return false;
  if (pid == static_cast<long>(::getpid())) return false;
  if (pid == 1 && onlyWriter) return true;
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Removes the files and links of `folder` that ended saves left under `base`.
void RemoveEndedSaves(const std::string& folder, const std::string& base, bool onlyWriter) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (!LeftByEndedSave(name, base, onlyWriter)) continue;
    struct stat st {};
    const std::string path = entry.path().string();
    if (::lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) ::unlink(path.c_str());
  }
}

}  // namespace

SavePaths SavePathsFor(const std::string& name, const std::string& tempName,
                       const std::string& backupName, const std::string& asideName) {
  SavePaths p;
  p.target = ResolveName(name);
  struct stat st {};
  if (::lstat(p.target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    // realpath follows every link of the chain; a dangling link is saved as a plain name.
    if (char* real = ::realpath(p.target.c_str(), nullptr)) {
      p.target = real;
      std::free(real);
    }
  }
  const std::string folder = FolderOf(p.target);
  // The temporary and aside names are the save's own, exactly as written: a file of the
  // racer's in another case is never one of them.
  p.temp = folder == "." ? tempName : folder + "/" + tempName;
  p.backup = ResolveName(backupName);
  p.aside = asideName;
  return p;
}

bool IsReadOnly(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return (st.st_mode & 0222) == 0 || (::access(path.c_str(), W_OK) != 0 && errno == EACCES);
}

int CreateTemporary(SavePaths& p) {
  struct stat st {};
  const bool replaces = ::stat(p.target.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  if (replaces && IsReadOnly(p.target)) return -EACCES;
  // Private at first: the target's permissions are given before a byte is written.
  int fd = CreateUnique(p.temp, replaces ? 0600 : 0644, p.tempFile);
  if (fd >= 0 && replaces) TakeOwnerAndMode(fd, st);
  return fd;
}

bool WriteAllAndClose(int fd, const std::string& bytes) {
  std::size_t done = 0;
  int failure = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A file-size limit gives EFBIG (the signal is ignored), a full disk ENOSPC.
      failure = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (failure == 0 && ::fsync(fd) != 0) failure = errno;
  if (::close(fd) != 0 && failure == 0) failure = errno;
  errno = failure;
  return failure == 0;
}

bool ReplaceBackup(const SavePaths& p) {
  struct stat st {};
  if (::lstat(p.backup.c_str(), &st) == 0) {
    // A folder is never replaced; a backup without write permission is read-only, as the
    // DOS attribute, and is kept as the user left it.
    if (S_ISDIR(st.st_mode)) return false;
    if (S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0) return false;
  }
  std::string aside;
  bool made = false;
  for (int attempt = 0; attempt < 100 && !made; ++attempt) {
    aside = UniqueName(p.aside);
    if (::link(p.target.c_str(), aside.c_str()) == 0) {
      made = true;
    } else if (errno != EEXIST) {
      // Where links are not possible (FAT folders, some shares, another file system) a copy.
      made = CopyFile(p.target, p.aside, aside);
      break;
    }
  }
  if (made && std::rename(aside.c_str(), p.backup.c_str()) == 0) {
    SyncFolder(FolderOf(p.backup));
    return true;
  }
  if (made) ::unlink(aside.c_str());
  return false;
}

bool PutInPlace(const SavePaths& p) {
  if (std::rename(p.tempFile.c_str(), p.target.c_str()) != 0) {
    ::unlink(p.tempFile.c_str());
    return false;
  }
  SyncFolder(FolderOf(p.target));
  return true;
}

std::string PutAside(SavePaths& p, const std::string& name) {
  const std::string folder = FolderOf(p.target);
  const std::string base = folder == "." ? name : folder + "/" + name;
  for (int n = 1; n < 100; ++n) {
    const std::string made = n == 1 ? base : base + "-" + std::to_string(n);
    // A hard link never replaces what has the name; where links cannot be made, a rename
    // after a look (the name is one of its own, with the date and time in it).
    if (::link(p.tempFile.c_str(), made.c_str()) == 0) {
      ::unlink(p.tempFile.c_str());
    } else if (errno == EEXIST) {
      continue;
    } else {
      struct stat st {};
      if (::lstat(made.c_str(), &st) == 0) continue;
      if (std::rename(p.tempFile.c_str(), made.c_str()) != 0) break;
    }
    SyncFolder(FolderOf(made));
    return made;
  }
  const int err = errno;
  ::unlink(p.tempFile.c_str());
  errno = err;
  return "";
}

void RemoveSaveLeftovers(const SavePaths& p, bool onlyWriter) {
  struct stat st {};
  // The fixed names of earlier versions, exactly: only files and links, a folder of that name
  // is the user's.
  for (const std::string* path : {&p.temp, &p.aside})
    if (::lstat(path->c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) ::unlink(path->c_str());
  RemoveEndedSaves(FolderOf(p.temp), fs::path(p.temp).filename().string(), onlyWriter);
  RemoveEndedSaves(FolderOf(p.aside), fs::path(p.aside).filename().string(), onlyWriter);
}

void SaveDelayForTests() {
  const char* text = std::getenv("TRAPWISE_SAVE_DELAY_MS");
  if (text == nullptr) return;
  const long ms = std::clamp(std::strtol(text, nullptr, 10), 0L, 10000L);
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace devices
