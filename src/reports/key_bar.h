// The key bars of the report screens: each screen's bar is one table of coloured pieces.
#pragma once

#include <span>
#include <string_view>

#include "devices/console.h"

namespace reports {

// One stretch of a key bar in its colour; bg -1 keeps the background.
struct BarPiece {
  int fg;
  int bg;
  std::string_view text;
  // True for a colour change made in monochrome mode as well.
  bool bothModes = false;
};

// The row every key bar is drawn on.
constexpr int kKeyBarRow = 24;

// Draws the pieces from column 1 of the key bar row; 7 on 0 is set in both modes.
void DrawKeyBar(devices::Console& c, std::span<const BarPiece> pieces);

}  // namespace reports
