// The 80 x 25 text screen as an in-memory grid of code page 437 cells.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace devices {

constexpr int kRows = 25;
constexpr int kCols = 80;
// Rows 1 to 24 scroll when a line ends on row 24; row 25 is reached only by Locate.
constexpr int kScrollRows = 24;

struct Cell {
  std::uint8_t ch = ' ';
  // Foreground 0-15 plus 16 for blink, background 0-7.
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
  bool operator==(const Cell&) const = default;
};

// The screen the program draws on; both backends show this grid.
class Screen {
 public:
  Screen();

  // Moves the cursor; rows and columns count from 1.
  void Locate(int row, int col);
  int Row() const { return row_; }
  int Col() const { return col_ > kCols ? kCols : col_; }

  // Sets the colours for the following output; a negative value keeps that colour.
  void Color(int fg, int bg = -1);
  int Foreground() const { return fg_; }
  int Background() const { return bg_; }
  void Border(int colour) { border_ = colour; }
  int BorderColour() const { return border_; }

  // Prints code page 437 text at the cursor, wrapping at column 80.
  void Print(std::string_view text);
  // Prints a number in the plain number form.
  void PrintNumber(double value);
  // Prints a number with a picture such as "##.##".
  void PrintUsing(std::string_view picture, double value);
  // Moves to the next 14-column print zone (the comma between printed items).
  void NextZone();
  // Ends the line: column 1 of the next row, scrolling rows 1-24 when needed.
  void NewLine();
  // Prints the text and ends the line.
  void PrintLine(std::string_view text = {}) {
    Print(text);
    NewLine();
  }
  // Clears the whole screen with the current background and homes the cursor.
  void Clear();

  // Reads back what a position holds (for the screen copy and the tests).
  const Cell& At(int row, int col) const { return cells_[row - 1][col - 1]; }
  std::uint8_t CharAt(int row, int col) const { return At(row, col).ch; }
  // One row as code page 437 bytes.
  std::string RowText(int row) const;
  // One row converted to UTF-8.
  std::string RowUtf8(int row) const;
  // The attributes of a row as two hexadecimal digits a cell (blink, background, foreground).
  std::string RowAttrs(int row) const;

  // Cursor visibility as the program asked for it.
  bool CursorVisible() const { return cursorVisible_; }
  void ShowCursor(bool on) { cursorVisible_ = on; }

  // Counts changes so a backend knows when to redraw.
  std::uint64_t Generation() const { return generation_; }

 private:
  void PutChar(std::uint8_t ch);
  void ScrollUp();

  std::array<std::array<Cell, kCols>, kRows> cells_{};
  int row_ = 1;
  int col_ = 1;  // may be kCols + 1: the wrap happens at the next character
  int fg_ = 7;
  int bg_ = 0;
  int border_ = 0;
  bool cursorVisible_ = true;
  std::uint64_t generation_ = 0;
};

}  // namespace devices
