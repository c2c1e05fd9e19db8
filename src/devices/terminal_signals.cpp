#include "devices/terminal_signals.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstring>

namespace devices {

namespace {

constexpr std::array<int, 9> kSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV,
                                         SIGABRT, SIGBUS, SIGFPE, SIGILL};

// What the handler needs. A signal handler receives no context, so this one record is the
// only state of the program kept outside the objects that are passed around; it is filled
// while a TerminalSignalGuard exists and holds nothing that needs freeing.
struct RestoreState {
  volatile sig_atomic_t armed = 0;
  int fd = -1;
  termios saved{};
  std::array<char, 256> reset{};
  std::size_t resetLength = 0;
  std::array<struct sigaction, kSignals.size()> previous{};
};
RestoreState gRestore;

// Only async-signal-safe calls: write, tcsetattr, sigaction, raise.
void OnSignal(int sig) {
  if (gRestore.armed) {
    gRestore.armed = 0;
    if (gRestore.resetLength > 0) {
      ssize_t ignored = ::write(gRestore.fd, gRestore.reset.data(), gRestore.resetLength);
      (void)ignored;
    }
    ::tcsetattr(gRestore.fd, TCSAFLUSH, &gRestore.saved);
  }
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(sig, &dfl, nullptr);
  // Delivered with its default action once this handler returns (the signal is blocked here).
  ::raise(sig);
}

}  // namespace

TerminalSignalGuard::TerminalSignalGuard(int fd) {
  gRestore.fd = fd;
  gRestore.resetLength = 0;
  bool haveSettings = ::tcgetattr(fd, &gRestore.saved) == 0;
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  for (int s : kSignals) sigaddset(&sa.sa_mask, s);
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    ::sigaction(kSignals[i], nullptr, &gRestore.previous[i]);
    // A signal the caller chose to ignore (nohup) stays ignored.
    if (gRestore.previous[i].sa_handler == SIG_IGN && !(gRestore.previous[i].sa_flags & SA_SIGINFO))
      continue;
    ::sigaction(kSignals[i], &sa, nullptr);
  }
  gRestore.armed = haveSettings ? 1 : 0;
}

TerminalSignalGuard::~TerminalSignalGuard() {
  gRestore.armed = 0;
  for (std::size_t i = 0; i < kSignals.size(); ++i)
    ::sigaction(kSignals[i], &gRestore.previous[i], nullptr);
}

void TerminalSignalGuard::SetResetBytes(const std::string& bytes) {
  std::size_t n = bytes.size() < gRestore.reset.size() ? bytes.size() : gRestore.reset.size();
  std::memcpy(gRestore.reset.data(), bytes.data(), n);
  gRestore.resetLength = n;
}

}  // namespace devices
