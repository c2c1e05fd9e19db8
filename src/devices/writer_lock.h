// One writer at a time on a data file: an exclusive advisory lock (flock) on a lock file beside
// it, held for as long as the lock object lives. The kernel lets go of the lock when its holder
// ends in any way, so a crash or a kill never leaves a stale lock behind; the lock file itself
// stays, holding the process number of its last holder for the refusal's message.
#pragma once

#include <string>

namespace devices {

class WriterLock {
 public:
  enum class State {
    kHeld,       // this process holds the lock
    kBusy,       // another process holds it; holder() may name it
    kNotNeeded,  // the folder cannot be written, so nothing can be saved in it to guard against
    kFailed,     // the lock file cannot be opened or locked (error() says why)
  };

  // Tries once to take the lock of `lockPath`, without waiting; makes the lock file when it is
  // missing. A link, a folder or anything that is not a regular file at that name is never
  // followed or used: the lock fails.
  static WriterLock Take(const std::string& lockPath);

  WriterLock() = default;
  WriterLock(WriterLock&& other) noexcept;
  WriterLock& operator=(WriterLock&& other) noexcept;
  WriterLock(const WriterLock&) = delete;
  WriterLock& operator=(const WriterLock&) = delete;
  ~WriterLock();

  State state() const { return state_; }
  // True when the caller may write: the lock is held, or not needed.
  bool MayWrite() const { return state_ == State::kHeld || state_ == State::kNotNeeded; }
  // The process number of the other holder when the lock is busy and its file names it, else 0.
  long holder() const { return holder_; }
  // The errno of the failure when the state is kFailed.
  int error() const { return error_; }
  const std::string& path() const { return path_; }

 private:
  int fd_ = -1;
  State state_ = State::kFailed;
  long holder_ = 0;
  int error_ = 0;
  std::string path_;
};

}  // namespace devices
