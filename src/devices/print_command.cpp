#include "devices/print_command.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace devices {

namespace {

// Closes a descriptor once, on every way out.
struct Descriptor {
  int fd = -1;
  ~Descriptor() { Reset(); }
  void Reset() {
    if (fd >= 0) close(fd);
    fd = -1;
  }
};

// Ignores SIGPIPE while it lives, so a command that stops reading early does not end the
// program; the write then fails with EPIPE and the command's exit status decides.
class IgnorePipeSignal {
 public:
  IgnorePipeSignal() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    saved_ = sigaction(SIGPIPE, &ignore, &previous_) == 0;
  }
  ~IgnorePipeSignal() {
    if (saved_) sigaction(SIGPIPE, &previous_, nullptr);
  }
  IgnorePipeSignal(const IgnorePipeSignal&) = delete;
  IgnorePipeSignal& operator=(const IgnorePipeSignal&) = delete;

 private:
  struct sigaction previous_ {};
  bool saved_ = false;
};

// Writes all of `bytes`; false when the reader went away or the write failed.
bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Waits for the child; true when it exited with status 0.
bool ExitedCleanly(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Spawn attributes and file actions, released on every way out.
struct SpawnSetup {
  posix_spawn_file_actions_t actions{};
  bool ready = false;
  SpawnSetup() { ready = posix_spawn_file_actions_init(&actions) == 0; }
  ~SpawnSetup() {
    if (ready) posix_spawn_file_actions_destroy(&actions);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
};

}  // namespace

bool RunPrintCommand(const std::string& command, const std::string& bytes) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return false;
  Descriptor readEnd{ends[0]};
  Descriptor writeEnd{ends[1]};

  SpawnSetup setup;
  if (!setup.ready) return false;
  // The job on standard input; standard output and errors go nowhere, so nothing the command
  // says lands on the program's screen.
  if (posix_spawn_file_actions_adddup2(&setup.actions, readEnd.fd, STDIN_FILENO) != 0 ||
      posix_spawn_file_actions_addopen(&setup.actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0) !=
          0 ||
      posix_spawn_file_actions_adddup2(&setup.actions, STDOUT_FILENO, STDERR_FILENO) != 0) {
    return false;
  }
  // The command text is the user's own, from their environment; the printed bytes only ever
  // travel through the pipe.
  std::string shell = "/bin/sh";
  std::string dashC = "-c";
  std::string text = command;
  char* argv[] = {shell.data(), dashC.data(), text.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, "/bin/sh", &setup.actions, nullptr, argv, environ) != 0) return false;
  readEnd.Reset();

  {
    // A command that stops reading early is judged by its exit status alone: the command
    // decides what it needed of the job.
    IgnorePipeSignal guard;
    WriteAll(writeEnd.fd, bytes);
    writeEnd.Reset();
  }
  return ExitedCleanly(pid);
}

}  // namespace devices
