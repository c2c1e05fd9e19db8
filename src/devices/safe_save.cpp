#include "devices/safe_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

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

// Removes a file or link of that name; true when nothing of that name is left.
bool RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0 || errno == ENOENT; }

// Copies the target into the aside file, whole and flushed.
bool CopyFile(const std::string& from, const std::string& to) {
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
  int out = CreateFresh(to);
  if (out < 0) return false;
  return WriteAllAndClose(out, bytes);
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
  p.temp = folder == "." ? ResolveName(tempName) : folder + "/" + tempName;
  p.backup = ResolveName(backupName);
  p.aside = ResolveName(asideName);
  return p;
}

int CreateFresh(const std::string& path) {
  if (!RemoveFile(path)) return -errno;
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  return fd < 0 ? -errno : fd;
}

bool WriteAllAndClose(int fd, const std::string& bytes) {
  std::size_t done = 0;
  bool ok = true;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (ok && ::fsync(fd) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  return ok;
}

bool ReplaceBackup(const SavePaths& p) {
  struct stat st {};
  if (::lstat(p.backup.c_str(), &st) == 0) {
    // A folder is never replaced; a backup without write permission is read-only, as the
    // DOS attribute, and is kept as the user left it.
    if (S_ISDIR(st.st_mode)) return false;
    if (S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0) return false;
  }
  if (!RemoveFile(p.aside)) return false;
  bool made = ::link(p.target.c_str(), p.aside.c_str()) == 0;
  // Where links are not possible (FAT folders, some shares, another file system) a copy.
  if (!made) made = CopyFile(p.target, p.aside);
  if (made && std::rename(p.aside.c_str(), p.backup.c_str()) == 0) {
    SyncFolder(FolderOf(p.backup));
    return true;
  }
  ::unlink(p.aside.c_str());
  return false;
}

bool PutInPlace(const SavePaths& p) {
  if (std::rename(p.temp.c_str(), p.target.c_str()) != 0) {
    ::unlink(p.temp.c_str());
    return false;
  }
  SyncFolder(FolderOf(p.target));
  return true;
}

void RemoveSaveLeftovers(const SavePaths& p) {
  struct stat st {};
  // Only files and links: a folder of that name is the user's.
  for (const std::string* path : {&p.temp, &p.aside})
    if (::lstat(path->c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) ::unlink(path->c_str());
}

}  // namespace devices
