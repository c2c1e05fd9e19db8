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

}  // namespace

WriterLock WriterLock::Take(const std::string& lockPath) {
  WriterLock lock;
  lock.path_ = lockPath;
  int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | kOpenFlags, 0644);
  bool writable = fd >= 0;
  if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
    const int refused = errno;
    // A lock file this process may not write still takes a lock when it may read it.
    fd = ::open(lockPath.c_str(), O_RDONLY | kOpenFlags);
    if (fd < 0 && errno == ENOENT) {
      // No lock file, and none can be made: nothing can be created or renamed in this folder
      // by this process, so it cannot save over another one.
      lock.state_ = State::kNotNeeded;
      return lock;
    }
    if (fd < 0) errno = refused;
  }
  if (fd < 0) {
    // O_NOFOLLOW reports a link as ELOOP; it is no lock file either.
    lock.error_ = errno == ELOOP ? EINVAL : errno;
    return lock;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    lock.error_ = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    return lock;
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
  if (writable) NameHolder(fd);
  lock.fd_ = fd;
  lock.state_ = State::kHeld;
  return lock;
}

WriterLock::WriterLock(WriterLock&& other) noexcept
    : fd_(other.fd_),
      state_(other.state_),
      holder_(other.holder_),
      error_(other.error_),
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
