// The curses terminal behind devices::Terminal, shared by the files of the backend: opening and
// closing the terminal (terminal.cpp), the display (terminal_display.cpp), the keys
// (terminal_input.cpp), the tones and the clock (terminal_clock.cpp).
#pragma once

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS
#include <curses.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "devices/console.h"
#include "devices/printer_files.h"
#include "devices/screen.h"
#include "devices/terminal_keys.h"
#include "devices/terminal_signals.h"

namespace devices {

// True when the keyboard side of the terminal has hung up or was closed.
bool TerminalGone();

// The local date or time in a strftime format.
std::string LocalTime(const char* format);

// Keyboard, speaker and clock on one curses terminal; they share the screen presentation.
class TerminalImpl : public Keyboard, public Speaker, public Clock {
 public:
  TerminalImpl();
  ~TerminalImpl() override;

  Console& console() { return console_; }

  std::string WaitKey() override;
  bool KeyWaiting() override;
  void Discard() override;
  void Tone(double hz, double ticks) override;
  std::string Date() override { return LocalTime("%m-%d-%Y"); }
  std::string Time() override { return LocalTime("%H:%M:%S"); }
  void Pause(double seconds) override;

 private:
  void SetUpModes();
  void SetUpColours();
  // Shows the grid (only what changed since the last time), or the enlarge request.
  void Present();
  // While the terminal is smaller than the screen: the enlarge request, and the program held.
  void HoldWhileTooSmall();
  void DrawTooSmall();
  void DrawBorder(int top, int left);
  void DrawGrid(int top, int left);
  void Look(const Cell& cell, attr_t& attr, short& pair);
  short Pair(short fg, short bg);
  // The next key within waitMs (-1: as long as it takes; 0: only what is there already).
  std::optional<std::string> NextKey(int waitMs);
  bool ReadInput(int timeoutMs, TermInput& in);

  TerminalSignalGuard guard_{STDIN_FILENO};
  SCREEN* term_ = nullptr;
  Screen screen_;
  FilePrinter printer_{PrintCommandFromEnvironment()};
  Settings settings_;
  Console console_{screen_, *this, *this, *this, printer_, settings_};

  std::vector<TermInput> pending_;
  std::optional<std::string> ahead_;

  std::array<wchar_t, 256> glyphs_{};
  std::array<char, 256> acs_{};  // line-drawing letter per character outside UTF-8; 0 = none
  int colours_ = 0;              // 16, 8 or 0 (no colour: bold and reverse only)
  std::array<short, 16 * 8> pairs_{};
  short nextPair_ = 1;

  // What the terminal shows now.
  bool dirty_ = true;
  bool tooSmall_ = false;
  int shownLines_ = -1, shownCols_ = -1;
  std::uint64_t shownGeneration_ = 0;
  int shownBorder_ = -1;
  int shownRow_ = -1, shownCol_ = -1;
  int shownCursor_ = -1;
};

}  // namespace devices
