#include "devices/writer_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace devices {

namespace {

constexpr int kOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
// A lock file that keeps being removed or replaced between its open and its lock is given up
// after this many tries (another program is playing with it).
constexpr int kTries = 10;

// The process number the lock file names, when that process is alive; else 0.
long HolderOf(int fd) {
  char text[32] = {};
  const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return 0;
  char* end = nullptr;
  const long pid = std::strtol(text, &end, 10);
  if (pid <= 0 || end == text) return 0;
  if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return 0;
  return pid;
}

// Writes this process's number into the lock file, for the message of a refused second one.
void NameHolder(int fd) {
  const std::string text = std::to_string(static_cast<long>(::getpid())) + "\n";
  if (::ftruncate(fd, 0) != 0) return;
  [[maybe_unused]] ssize_t n = ::pwrite(fd, text.data(), text.size(), 0);
}

// What a file that is not a plain lock file is; kNone for a regular file of one name.
WriterLock::Problem ProblemOf(const struct stat& st) {
  if (S_ISLNK(st.st_mode)) return WriterLock::Problem::kLink;
  if (S_ISDIR(st.st_mode)) return WriterLock::Problem::kFolder;
  if (S_ISFIFO(st.st_mode)) return WriterLock::Problem::kFifo;
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return WriterLock::Problem::kDevice;
  if (S_ISSOCK(st.st_mode)) return WriterLock::Problem::kSocket;
  if (!S_ISREG(st.st_mode)) return WriterLock::Problem::kDevice;
  if (st.st_nlink > 1) return WriterLock::Problem::kManyNames;
  return WriterLock::Problem::kNone;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

WriterLock WriterLock::Take(const std::string& lockPath) {
  WriterLock lock;
  lock.path_ = lockPath;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    struct stat st {};
    // Looked at before it is opened: opening a FIFO, a device or another file's second name
    // could wait, act on the device or, written, destroy that file.
    if (::lstat(lockPath.c_str(), &st) == 0 && ProblemOf(st) != Problem::kNone) {
      lock.problem_ = ProblemOf(st);
      lock.names_ = static_cast<long>(st.st_nlink);
      lock.error_ = lock.problem_ == Problem::kFolder ? EISDIR : EINVAL;
      return lock;
    }
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | kOpenFlags, 0644);
    bool writable = fd >= 0;
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
      const int refused = errno;
      // A lock file this process may not write still takes a lock when it may read it.
      fd = ::open(lockPath.c_str(), O_RDONLY | kOpenFlags);
      if (fd < 0 && errno == ENOENT) {
        // No lock file, and none can be made: nothing can be created or renamed in this
        // folder by this process, so it cannot save over another one.
        lock.state_ = State::kNotNeeded;
        return lock;
      }
      if (fd < 0) errno = refused;
    }
    if (fd < 0) {
      // Something else took the name between the look and the open: looked at again.
      if (errno == ELOOP || errno == EISDIR || errno == ENXIO) continue;
      lock.error_ = errno;
      return lock;
    }
    if (::fstat(fd, &st) != 0 || ProblemOf(st) != Problem::kNone) {
      ::close(fd);
      continue;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EWOULDBLOCK) {
        lock.state_ = State::kBusy;
        lock.holder_ = HolderOf(fd);
      } else {
        lock.error_ = errno;
      }
      ::close(fd);
      return lock;
    }
    // The lock counts only on the file that still has the name: one removed or replaced
    // between the open and the lock is tried again at its name.
    struct stat now {};
    if (::lstat(lockPath.c_str(), &now) != 0 || !SameFile(st, now)) {
      ::close(fd);
      continue;
    }
    // Written only while it is a regular file of one name (it was just looked at).
    if (writable && ::fstat(fd, &now) == 0 && ProblemOf(now) == Problem::kNone) NameHolder(fd);
    lock.fd_ = fd;
    lock.device_ = st.st_dev;
    lock.inode_ = st.st_ino;
    lock.state_ = State::kHeld;
    return lock;
  }
  lock.error_ = EAGAIN;
  return lock;
}

bool WriterLock::StillAtItsName() const {
  if (state_ == State::kNotNeeded) return true;
  if (state_ != State::kHeld) return false;
  struct stat st {};
  return ::lstat(path_.c_str(), &st) == 0 && st.st_dev == device_ && st.st_ino == inode_;
}

WriterLock::WriterLock(WriterLock&& other) noexcept
    : fd_(other.fd_),
      state_(other.state_),
      holder_(other.holder_),
      error_(other.error_),
      problem_(other.problem_),
      names_(other.names_),
      device_(other.device_),
      inode_(other.inode_),
      path_(std::move(other.path_)) {
  other.fd_ = -1;
  other.state_ = State::kFailed;
}

WriterLock& WriterLock::operator=(WriterLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    state_ = other.state_;
    holder_ = other.holder_;
    error_ = other.error_;
    problem_ = other.problem_;
    names_ = other.names_;
    device_ = other.device_;
    inode_ = other.inode_;
    path_ = std::move(other.path_);
    other.fd_ = -1;
    other.state_ = State::kFailed;
  }
  return *this;
}

// Closing the only descriptor of the lock file lets go of the lock.
WriterLock::~WriterLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace devices
