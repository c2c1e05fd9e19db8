// Small pieces the field editors share: range tests, the acceptance chirp, the key-line labels.
#pragma once

#include <string>

#include "devices/arithmetic.h"
#include "devices/console.h"
#include "devices/keys.h"

namespace entry::editor_support {

// True when lowest <= value <= highest.
inline bool InRange(double value, double lowest, double highest) {
  return value >= lowest && value <= highest;
}

// The acceptance chirp of the two field editors: 1100 Hz for 0.5 tick, then 1500 Hz for 1 tick.
inline void AcceptChirp(devices::Console& c) {
  c.Tone(1100, 0.5);
  c.Tone(1500, 1);
}

// Prints text in colour fg (on bg when bg >= 0) in colour mode, then goes back to 7 (on 0).
inline void PrintColoured(devices::Console& c, const std::string& text, int fg, int bg = -1) {
  c.ColourOnly(fg, bg);
  c.screen.Print(text);
  if (bg >= 0) {
    c.Reset();
  } else {
    c.screen.Color(7);
  }
}

// A slot or parameter number as an index (half to even), kept inside a table of `size` rows.
inline int TableIndex(float x, int size) {
  int i = devices::CInt(x);
  if (i < 0) return 0;
  if (i >= size) return size - 1;
  return i;
}

// The key line at row 24: "<F1=HELP>", "<F8=BACK>" in colour 3 and "<F10=END>", a print zone
// apart.
inline void PrintKeyLine(devices::Console& c) {
  c.screen.Locate(24, 1);
  c.screen.Print("<F1=HELP>");
  c.screen.NextZone();
  PrintColoured(c, "<F8=BACK>", 3);
  c.screen.NextZone();
  c.screen.Print("<F10=END>");
}

// True for the keys "0" to "9".
inline bool IsDigit(const std::string& key) {
  return key.size() == 1 && key[0] >= '0' && key[0] <= '9';
}

}  // namespace entry::editor_support
