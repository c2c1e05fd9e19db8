// One writer at a time: the lock is exclusive, names its holder, goes with its holder however
// that one ends, and never uses what is not a plain file at the lock file's name.
#include "devices/writer_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using devices::WriterLock;
using testing_support::TempFolder;

TEST(WriterLock, OneHolderAtATimeAndNamed) {
  TempFolder t;
  {
    const WriterLock first = WriterLock::Take("DODE007.LCK");
    ASSERT_EQ(first.state(), WriterLock::State::kHeld);
    EXPECT_TRUE(first.MayWrite());
    EXPECT_EQ(t.Read("DODE007.LCK"), std::to_string(::getpid()) + "\n");
    // A second open of the lock file, even in the same process, is another holder.
    const WriterLock second = WriterLock::Take("DODE007.LCK");
    EXPECT_EQ(second.state(), WriterLock::State::kBusy);
    EXPECT_FALSE(second.MayWrite());
    EXPECT_EQ(second.holder(), ::getpid());
  }
  EXPECT_EQ(WriterLock::Take("DODE007.LCK").state(), WriterLock::State::kHeld);
}

// A holder killed while it holds the lock leaves no stale lock; a lock file naming an ended
// process is simply taken.
TEST(WriterLock, GoesWithAHolderThatIsKilled) {
  TempFolder t;
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    const WriterLock lock = WriterLock::Take("DODE007.LCK");
    const char held = lock.state() == WriterLock::State::kHeld ? 'y' : 'n';
    if (::write(ready[1], &held, 1) != 1) ::_exit(1);
    ::pause();
    ::_exit(0);
  }
  char held = 0;
  ASSERT_EQ(::read(ready[0], &held, 1), 1);
  EXPECT_EQ(held, 'y');
  const WriterLock refused = WriterLock::Take("DODE007.LCK");
  EXPECT_EQ(refused.state(), WriterLock::State::kBusy);
  EXPECT_EQ(refused.holder(), child);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_EQ(t.Read("DODE007.LCK"), std::to_string(child) + "\n");
  const WriterLock taken = WriterLock::Take("DODE007.LCK");
  EXPECT_EQ(taken.state(), WriterLock::State::kHeld);
  EXPECT_EQ(t.Read("DODE007.LCK"), std::to_string(::getpid()) + "\n");
  ::close(ready[0]);
  ::close(ready[1]);
}

// A folder, a link, a FIFO or a device at the lock file's name is never used (a link is never
// followed, a FIFO never opened): the lock fails, and says what the file is.
TEST(WriterLock, WhatIsNotAPlainFileIsNoLockFile) {
  using P = WriterLock::Problem;
  struct Case {
    const char* what;
    int error;
    P problem;
  };
  for (const Case c : {Case{"folder", EISDIR, P::kFolder}, Case{"link", EINVAL, P::kLink},
                       Case{"fifo", EINVAL, P::kFifo}, Case{"device", EINVAL, P::kDevice}}) {
    SCOPED_TRACE(c.what);
    TempFolder t;
    const std::string kind = c.what;
    if (kind == "folder") fs::create_directories(t.path() / "DODE007.LCK");
    if (kind == "link") fs::create_symlink(t.path() / "elsewhere", t.path() / "DODE007.LCK");
    if (kind == "fifo") {
      ASSERT_EQ(::mkfifo("DODE007.LCK", 0644), 0);
    }
    if (kind == "device" && ::mknod("DODE007.LCK", S_IFCHR | 0666, makedev(1, 3)) != 0) {
      continue;  // only root may make a device (here a second /dev/null)
    }
    const WriterLock lock = WriterLock::Take("DODE007.LCK");
    EXPECT_EQ(lock.state(), WriterLock::State::kFailed);
    EXPECT_FALSE(lock.MayWrite());
    EXPECT_EQ(lock.error(), c.error);
    EXPECT_EQ(lock.problem(), c.problem);
    EXPECT_FALSE(t.Exists("elsewhere"));
  }
}

// A lock file that is another name of a file (a hard link to the limits file, say) is never
// emptied or written: the file keeps its bytes, and the lock says what is wrong.
TEST(WriterLock, ALockFileWithMoreThanOneNameIsNeverWritten) {
  TempFolder t;
  t.Write("DODE016.PRM", "the limits the racer edited\r\n");
  ASSERT_EQ(::link("DODE016.PRM", "DODE007.LCK"), 0);
  const WriterLock lock = WriterLock::Take("DODE007.LCK");
  EXPECT_EQ(lock.state(), WriterLock::State::kFailed);
  EXPECT_EQ(lock.problem(), WriterLock::Problem::kManyNames);
  EXPECT_EQ(lock.names(), 2);
  EXPECT_EQ(t.Read("DODE016.PRM"), "the limits the racer edited\r\n");
}

// The lock knows whether the file at its name is still the one it holds: not once that file
// was removed, or replaced by a copy renamed over it (the way sync clients write), and a new
// lock can then be taken at the name.
TEST(WriterLock, KnowsWhenItsFileIsRemovedOrReplaced) {
  for (const bool replaced : {false, true}) {
    SCOPED_TRACE(replaced ? "replaced" : "removed");
    TempFolder t;
    const WriterLock held = WriterLock::Take("DODE007.LCK");
    ASSERT_EQ(held.state(), WriterLock::State::kHeld);
    EXPECT_TRUE(held.StillAtItsName());
    if (replaced) {
      fs::copy_file("DODE007.LCK", "x");
      fs::rename("x", "DODE007.LCK");
    } else {
      fs::remove("DODE007.LCK");
    }
    EXPECT_FALSE(held.StillAtItsName());
    const WriterLock second = WriterLock::Take("DODE007.LCK");
    EXPECT_EQ(second.state(), WriterLock::State::kHeld);
    EXPECT_TRUE(second.StillAtItsName());
  }
}

// In a folder this process may not write, nothing can be saved, so there is nothing to guard:
// no lock file is made and the program may go on. A lock file that is there but may not be
// written still takes the lock. (Root may write anywhere: the check runs as another user.)
TEST(WriterLock, FolderThatCannotBeWrittenNeedsNoLock) {
  TempFolder t;
  fs::create_directories(t.path() / "closed");
  fs::create_directories(t.path() / "shared");
  std::ofstream(t.path() / "shared" / "DODE007.LCK") << "1\n";
  for (const char* dir : {"closed", "shared"}) ::chmod((t.path() / dir).c_str(), 0555);
  ::chmod((t.path() / "shared" / "DODE007.LCK").c_str(), 0444);
  // The state each folder gives, as a child process of another user reports it.
  auto stateIn = [&](const char* dir) {
    const pid_t child = ::fork();
    if (child == 0) {
      if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
      if (::chdir((t.path() / dir).c_str()) != 0) ::_exit(101);
      ::_exit(static_cast<int>(WriterLock::Take("DODE007.LCK").state()));
    }
    int st = 0;
    ::waitpid(child, &st, 0);
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  };
  EXPECT_EQ(stateIn("closed"), static_cast<int>(WriterLock::State::kNotNeeded));
  EXPECT_FALSE(fs::exists(t.path() / "closed" / "DODE007.LCK"));
  EXPECT_EQ(stateIn("shared"), static_cast<int>(WriterLock::State::kHeld));
  for (const char* dir : {"closed", "shared"}) ::chmod((t.path() / dir).c_str(), 0755);
}

// The lock moves with its object; the moved-from one holds nothing.
TEST(WriterLock, MovesWithItsObject) {
  TempFolder t;
  WriterLock outer;
  EXPECT_FALSE(outer.MayWrite());
  {
    WriterLock inner = WriterLock::Take("DODE007.LCK");
    outer = std::move(inner);
  }
  EXPECT_EQ(outer.state(), WriterLock::State::kHeld);
  EXPECT_EQ(WriterLock::Take("DODE007.LCK").state(), WriterLock::State::kBusy);
}

}  // namespace
