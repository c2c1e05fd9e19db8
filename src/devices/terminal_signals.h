// Putting the terminal back to normal when the program is ended by a signal or crashes.
#pragma once

#include <termios.h>

#include <string>

namespace devices {

// While it exists, a termination signal (TERM, HUP, INT, QUIT) or a crash signal (SEGV, ABRT,
// BUS, FPE, ILL) first restores the terminal, then takes its default course.
class TerminalSignalGuard {
 public:
  // Remembers the terminal settings of fd as they are now (before curses changes them).
  explicit TerminalSignalGuard(int fd);
  ~TerminalSignalGuard();
  TerminalSignalGuard(const TerminalSignalGuard&) = delete;
  TerminalSignalGuard& operator=(const TerminalSignalGuard&) = delete;

  // Sets the bytes that undo the screen mode (leave the alternate screen, show the cursor ...).
  void SetResetBytes(const std::string& bytes);
};

}  // namespace devices
