// One writer at a time on a data file: an exclusive advisory lock (flock) on a lock file beside
// it, held for as long as the lock object lives. The kernel lets go of the lock when its holder
// ends in any way, so a crash or a kill never leaves a stale lock behind; the lock file itself
// stays, holding the process number of its last holder for the refusal's message.
#pragma once

#include <sys/types.h>

#include <string>

namespace devices {

class WriterLock {
 public:
  enum class State {
    kHeld,       // this process holds the lock
    kBusy,       // another process holds it; holder() may name it
    kNotNeeded,  // the folder cannot be written, so nothing can be saved in it to guard against
    kFailed,     // the lock file cannot be opened or locked (error() or problem() says why)
  };
  // What stands at the lock file's name when it cannot be the lock file.
  enum class Problem {
    kNone,      // nothing wrong with the file (a failure has its error())
    kLink,      // a symbolic link
    kFolder,    // a folder
    kFifo,      // a FIFO (named pipe)
    kDevice,    // a device
    kSocket,    // a socket
    kManyNames  // a regular file with more than one name (a hard link to another file)
  };

  // Tries once to take the lock of `lockPath`, without waiting; makes the lock file when it is
  // missing. Anything that is not a regular file of one name at that name is never followed,
  // opened for writing or written: the lock fails with its problem(). A lock file that was
  // removed or replaced between its open and its lock is opened again, so the lock held is
  // always the one on the file at the name.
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
  // True while the lock is held on the very file at its name: false once that file was removed
  // or replaced (then another writer could take a new lock at the name). A lock that is not
  // needed stays so.
  bool StillAtItsName() const;
  // The process number of the other holder when the lock is busy and its file names it, else 0.
  long holder() const { return holder_; }
  // The errno of the failure when the state is kFailed.
  int error() const { return error_; }
  // What is wrong with the file at the lock's name when the state is kFailed because of it.
  Problem problem() const { return problem_; }
  // The number of names of that file when the problem is kManyNames.
  long names() const { return names_; }
  const std::string& path() const { return path_; }

 private:
  int fd_ = -1;
  State state_ = State::kFailed;
  long holder_ = 0;
  int error_ = 0;
  Problem problem_ = Problem::kNone;
  long names_ = 0;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  std::string path_;
};

}  // namespace devices
