// The terminal backend: the screen grid shown through ncursesw, keys decoded, tones honoured.
#pragma once

#include <memory>

#include "devices/console.h"
#include "devices/printer_files.h"
#include "devices/screen.h"

namespace devices {

class TerminalImpl;

// Owns the terminal for the program's life and restores it on every way out.
class Terminal {
 public:
  Terminal();
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  Console& console();

 private:
  std::unique_ptr<TerminalImpl> impl_;
};

}  // namespace devices
