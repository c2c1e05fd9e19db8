/*
 * Prints a table of coloured pieces in order along the key bar row, each starting where the last
 * one ended.
 */
#include "reports/key_bar.h"

namespace reports {

void DrawKeyBar(devices::Console& c, std::span<const BarPiece> pieces) {
  c.screen.Locate(kKeyBarRow, 1);
  for (const BarPiece& piece : pieces) {
    if ((piece.fg == 7 && piece.bg == 0) || piece.bothModes) {
      c.screen.Color(piece.fg, piece.bg);
    } else {
      c.ColourOnly(piece.fg, piece.bg);
    }
    c.screen.Print(piece.text);
  }
}

}  // namespace reports
