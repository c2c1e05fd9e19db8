/*
 * Prints the pieces in order, changing the foreground first unless a piece's colour is negative.
 */
#include "shell/coloured_pieces.h"

namespace shell {

void PrintPieces(devices::Console& c, std::initializer_list<Piece> pieces) {
  for (const Piece& p : pieces) {
    const int fg = c.Colour() ? p.colour : p.mono;
    if (fg >= 0) c.screen.Color(fg);
    c.screen.Print(p.text);
  }
}

}  // namespace shell
