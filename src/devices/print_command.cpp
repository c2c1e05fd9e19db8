#include "devices/print_command.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "devices/keys.h"

extern char** environ;

namespace devices {

namespace {

using SteadyClock = std::chrono::steady_clock;

// How often the keyboard and the command are looked at while the command runs.
constexpr int kPollMs = 20;
// How long an ended command is given to go on its own before it is killed.
constexpr auto kGrace = std::chrono::milliseconds(500);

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

// Spawn attributes and file actions, released on every way out.
struct SpawnSetup {
  posix_spawn_file_actions_t actions{};
  posix_spawnattr_t attributes{};
  bool actionsReady = false;
  bool attributesReady = false;
  SpawnSetup() {
    actionsReady = posix_spawn_file_actions_init(&actions) == 0;
    attributesReady = posix_spawnattr_init(&attributes) == 0;
  }
  ~SpawnSetup() {
    if (actionsReady) posix_spawn_file_actions_destroy(&actions);
    if (attributesReady) posix_spawnattr_destroy(&attributes);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
};

// The running command: its process (the leader of its own group) and the job still to send.
class RunningCommand {
 public:
  RunningCommand(pid_t pid, int writeFd, const std::string& bytes) : pid_(pid), bytes_(bytes) {
    input_.fd = writeFd;
    if (bytes_.empty()) input_.Reset();
  }
  // A command left running when the wait ends another way (the terminal went) is ended too.
  ~RunningCommand() {
    if (!reaped_) End();
  }
  RunningCommand(const RunningCommand&) = delete;
  RunningCommand& operator=(const RunningCommand&) = delete;

  // True once the command has exited (it stays unreaped, so its group id stays its own).
  bool Exited() {
    siginfo_t info{};
    for (;;) {
      if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0)
        return info.si_pid == pid_;
      if (errno != EINTR) return true;  // nothing left to wait for
    }
  }

  // Sends what the pipe takes now, waiting at most `ms` for room; stops at the first failure
  // (the command stopped reading: its exit status decides).
  void Feed(int ms) {
    if (input_.fd < 0) {
      if (ms > 0) poll(nullptr, 0, ms);
      return;
    }
    pollfd p{input_.fd, POLLOUT, 0};
    if (poll(&p, 1, ms) <= 0) return;
    const ssize_t n = write(input_.fd, bytes_.data() + done_, bytes_.size() - done_);
    if (n < 0) {
      if (errno == EAGAIN || errno == EINTR) return;
      input_.Reset();
      return;
    }
    done_ += static_cast<std::size_t>(n);
    if (done_ == bytes_.size()) input_.Reset();  // the end of the job
  }

  // Reaps the command; true when it exited with status 0.
  bool Reap() {
    input_.Reset();
    reaped_ = true;
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0) {
      if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  // Ends the command and everything in its group: a polite signal first, then, after a short
  // grace, a kill for whatever is left; the command is reaped.
  void End() {
    input_.Reset();
    kill(-pid_, SIGTERM);
    kill(-pid_, SIGCONT);  // a stopped process takes its SIGTERM only once it runs
    const auto until = SteadyClock::now() + kGrace;
    while (!Exited() && SteadyClock::now() < until) poll(nullptr, 0, 10);
    // The leader is not reaped yet, so the group id still names this group alone.
    kill(-pid_, SIGKILL);
    Reap();
  }

 private:
  pid_t pid_;
  const std::string& bytes_;
  std::size_t done_ = 0;
  Descriptor input_;
  bool reaped_ = false;
};

// True when Esc was pressed; every other waiting key is taken and passed over.
bool EscPressed(Keyboard* keyboard) {
  if (keyboard == nullptr) return false;
  while (keyboard->KeyWaiting()) {
    if (keyboard->WaitKey() == keys::kEsc) return true;
  }
  return false;
}

}  // namespace

PrintCommandEnd RunPrintCommand(const std::string& command, const std::string& bytes,
                                Keyboard* keyboard, double timeoutSeconds) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return PrintCommandEnd::kFailed;
  Descriptor readEnd{ends[0]};
  Descriptor writeEnd{ends[1]};

  SpawnSetup setup;
  if (!setup.actionsReady || !setup.attributesReady) return PrintCommandEnd::kFailed;
  // The job on standard input; standard output and errors go nowhere, so nothing the command
  // says lands on the program's screen.
  if (posix_spawn_file_actions_adddup2(&setup.actions, readEnd.fd, STDIN_FILENO) != 0 ||
      posix_spawn_file_actions_addopen(&setup.actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0) !=
          0 ||
      posix_spawn_file_actions_adddup2(&setup.actions, STDOUT_FILENO, STDERR_FILENO) != 0) {
    return PrintCommandEnd::kFailed;
  }
  // A process group of its own: the command and whatever it starts can be ended together,
  // and keys typed at the terminal (Ctrl-C) reach the program, not the command.
  // The command gets the file-size signal's default course back: ignoring it is the
  // program's own choice, not the command's.
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGXFSZ);
  if (posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF) !=
          0 ||
      posix_spawnattr_setsigdefault(&setup.attributes, &defaults) != 0 ||
      posix_spawnattr_setpgroup(&setup.attributes, 0) != 0) {
    return PrintCommandEnd::kFailed;
  }
  // The command text is the user's own, from their environment; the printed bytes only ever
  // travel through the pipe.
  std::string shell = "/bin/sh";
  std::string dashC = "-c";
  std::string text = command;
  char* argv[] = {shell.data(), dashC.data(), text.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, "/bin/sh", &setup.actions, &setup.attributes, argv, environ) != 0)
    return PrintCommandEnd::kFailed;
  readEnd.Reset();
  // The job is fed as the command takes it, so the keyboard is watched while the pipe is full.
  const int flags = fcntl(writeEnd.fd, F_GETFL);
  if (flags >= 0) fcntl(writeEnd.fd, F_SETFL, flags | O_NONBLOCK);

  // A command that stops reading early is judged by its exit status alone: the command
  // decides what it needed of the job.
  IgnorePipeSignal guard;
  RunningCommand running(pid, writeEnd.fd, bytes);
  writeEnd.fd = -1;  // the running command owns it now
  // A year stands for "no time-out" and keeps the deadline within the clock's range.
  const double seconds = timeoutSeconds > 0 && timeoutSeconds < 3.2e7 ? timeoutSeconds : 3.2e7;
  const auto deadline = SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                                 std::chrono::duration<double>(seconds));
  while (!running.Exited()) {
    if (EscPressed(keyboard)) {
      running.End();
      return PrintCommandEnd::kStopped;
    }
    if (SteadyClock::now() >= deadline) {
      running.End();
      return PrintCommandEnd::kTimedOut;
    }
    running.Feed(kPollMs);
  }
  return running.Reap() ? PrintCommandEnd::kPrinted : PrintCommandEnd::kFailed;
}

}  // namespace devices
