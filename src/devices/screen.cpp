/*
 * Keeps a grid of coloured cells with a cursor and current colours. Printed text, formatted
 * numbers and zone padding all go through PutChar, which fills one cell and steps right, while
 * NewLine either moves down or scrolls. Cell changes raise generation_; moving the cursor or
 * changing colours does not.
 */
#include "devices/screen.h"

#include <cstdio>

#include "devices/cp437.h"
#include "devices/number_form.h"

namespace devices {

Screen::Screen() { Clear(); }

// Clamping also drops a wrap still pending after column 80.
void Screen::Locate(int row, int col) {
  if (row < 1) row = 1;
  if (row > kRows) row = kRows;
  if (col < 1) col = 1;
  if (col > kCols) col = kCols;
  row_ = row;
  col_ = col;
}

void Screen::Color(int fg, int bg) {
  if (fg >= 0) fg_ = fg & 31;
  if (bg >= 0) bg_ = bg & 7;
}

// Row 25 stays put; the freed row 24 takes the current colours.
void Screen::ScrollUp() {
  for (int r = 0; r < kScrollRows - 1; ++r) cells_[r] = cells_[r + 1];
  for (auto& c : cells_[kScrollRows - 1])
    c = Cell{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
  ++generation_;
}

void Screen::NewLine() {
  col_ = 1;
  if (row_ == kScrollRows) {
    ScrollUp();
  } else if (row_ < kRows) {
    ++row_;
  } else {
    // A line ended on row 25 scrolls the rows above it and stays on the last scroll row.
    ScrollUp();
    row_ = kScrollRows;
  }
}

// Wrapping waits for the next character, so filling row 24 to column 80 does not scroll yet.
// Control codes are stored as characters, not obeyed.
void Screen::PutChar(std::uint8_t ch) {
  if (col_ > kCols) NewLine();
  cells_[row_ - 1][col_ - 1] =
      Cell{ch, static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
  ++col_;
  ++generation_;
}

void Screen::Print(std::string_view text) {
  for (char c : text) PutChar(static_cast<std::uint8_t>(c));
}

void Screen::PrintNumber(double value) { Print(PlainNumber(value)); }

void Screen::PrintUsing(std::string_view picture, double value) { Print(Picture(picture, value)); }

void Screen::NextZone() {
  if (col_ > kCols) NewLine();
  // Column 14 gives 15 and column 15 gives 29; from 71 on the result is 85, so the line ends
  // instead.
  int next = ((col_ - 1) / 14 + 1) * 14 + 1;
  if (next > 71) {
    NewLine();
    return;
  }
  while (col_ < next) PutChar(' ');
}

void Screen::Clear() {
  for (auto& row : cells_)
    for (auto& c : row)
      c = Cell{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
  row_ = 1;
  col_ = 1;
  ++generation_;
}

std::string Screen::RowText(int row) const {
  std::string s;
  for (const Cell& c : cells_[row - 1]) s += static_cast<char>(c.ch);
  return s;
}

std::string Screen::RowUtf8(int row) const {
  std::string s;
  for (const Cell& c : cells_[row - 1]) s += Cp437ToUtf8(c.ch);
  return s;
}

// Foreground 31 on background 1 gives "9f".
std::string Screen::RowAttrs(int row) const {
  std::string s;
  char buf[4];
  for (const Cell& c : cells_[row - 1]) {
    // The PC attribute byte: blink bit, background, foreground.
    std::snprintf(buf, sizeof buf, "%02x", ((c.fg & 16) << 3) | ((c.bg & 7) << 4) | (c.fg & 15));
    s += buf;
  }
  return s;
}

}  // namespace devices
