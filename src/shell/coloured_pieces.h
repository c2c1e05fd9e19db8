// Lines drawn from tables of coloured pieces: key bars and menu lines.
#pragma once

#include <initializer_list>
#include <string_view>

#include "devices/console.h"

namespace shell {

// One piece of a line: its text, its colour in colour mode and in monochrome (-1 = unchanged).
struct Piece {
  std::string_view text;
  int colour = -1;
  int mono = -1;
};

// Prints the pieces at the cursor, each in the colour the display mode gives it.
inline void PrintPieces(devices::Console& c, std::initializer_list<Piece> pieces) {
  for (const Piece& p : pieces) {
    const int fg = c.Colour() ? p.colour : p.mono;
    if (fg >= 0) c.screen.Color(fg);
    c.screen.Print(p.text);
  }
}

}  // namespace shell
