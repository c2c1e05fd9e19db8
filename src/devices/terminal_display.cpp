// The terminal's display: the screen grid drawn through curses in the terminal's colours, only
// what changed since the last time, with the border around it, or the request to enlarge a
// terminal that is too small.
#include <array>
#include <stdexcept>
#include <string>

#include "devices/terminal_impl.h"

namespace devices {

namespace {

// PC colour 0-7 (black, blue, green, cyan, red, magenta, brown, grey) as curses colours.
constexpr std::array<short, 8> kCursesColour = {COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                                COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                                COLOR_YELLOW, COLOR_WHITE};

}  // namespace

short TerminalImpl::Pair(short fg, short bg) {
  short& p = pairs_[fg * 8 + bg];
  if (p == 0 && nextPair_ < COLOR_PAIRS) {
    init_pair(nextPair_, fg, bg);
    p = nextPair_++;
  }
  return p;
}

void TerminalImpl::Look(const Cell& cell, attr_t& attr, short& pair) {
  int fg = cell.fg & 15;
  int bg = cell.bg & 7;
  attr = (cell.fg & 16) ? A_BLINK : A_NORMAL;
  pair = 0;
  if (colours_ == 0) {
    if (fg >= 8) attr |= A_BOLD;
    if (bg != 0) attr |= A_REVERSE;
    return;
  }
  short cf = kCursesColour[fg & 7];
  if (fg >= 8) {
    // Eight-colour terminals show the bright colours as bold.
    if (colours_ >= 16) {
      cf = static_cast<short>(cf + 8);
    } else {
      attr |= A_BOLD;
    }
  }
  pair = Pair(cf, kCursesColour[bg]);
}

void TerminalImpl::DrawTooSmall() {
  wattrset(stdscr, A_NORMAL);
  werase(stdscr);
  const std::string request[3] = {
      "Trapwise needs a terminal of at least 80 x 25.",
      "This one is " + std::to_string(COLS) + " x " + std::to_string(LINES) +
          ": please make it larger.",
      "Enlarge the window (drag a corner, or maximise it); Ctrl-C ends Trapwise.",
  };
  for (int i = 0; i < 3 && i < LINES; ++i) mvwaddnstr(stdscr, i, 0, request[i].c_str(), COLS);
}

void TerminalImpl::DrawBorder(int top, int left) {
  Cell blank{' ', 7, static_cast<std::uint8_t>(screen_.BorderColour() & 7)};
  attr_t attr;
  short pair;
  Look(blank, attr, pair);
  cchar_t cc;
  const wchar_t space[2] = {L' ', 0};
  setcchar(&cc, space, attr, pair, nullptr);
  for (int y = 0; y < LINES; ++y) {
    bool inside = y >= top && y < top + kRows;
    for (int x = 0; x < COLS; ++x) {
      if (inside && x == left) x += kCols;
      if (x < COLS) mvwadd_wch(stdscr, y, x, &cc);
    }
  }
}

void TerminalImpl::DrawGrid(int top, int left) {
  cchar_t cc;
  wchar_t text[2] = {0, 0};
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) {
      const Cell& cell = screen_.At(r, c);
      attr_t attr;
      short pair;
      Look(cell, attr, pair);
      if (acs_[cell.ch] != 0) {
        mvwaddch(stdscr, top + r - 1, left + c - 1,
                 NCURSES_ACS(acs_[cell.ch]) | attr | static_cast<chtype>(COLOR_PAIR(pair)));
        continue;
      }
      text[0] = glyphs_[cell.ch];
      setcchar(&cc, text, attr, pair, nullptr);
      mvwadd_wch(stdscr, top + r - 1, left + c - 1, &cc);
    }
  }
}

void TerminalImpl::HoldWhileTooSmall() {
  while (LINES < kRows || COLS < kCols) {
    if (!tooSmall_) pending_.clear();  // what was read with the resize was typed at the request
    if (!tooSmall_ || LINES != shownLines_ || COLS != shownCols_) {
      shownLines_ = LINES;
      shownCols_ = COLS;
      DrawTooSmall();
      curs_set(0);
      shownCursor_ = 0;
      wrefresh(stdscr);
      tooSmall_ = true;
    }
    // Nothing typed now reaches the hidden screen, and no pause runs out behind it: every key
    // is dropped (Ctrl-C is a signal and ends Trapwise); a resize is looked at again.
    TermInput in;
    if (!ReadInput(-1, in) && TerminalGone()) throw std::runtime_error("the terminal was closed");
  }
  if (tooSmall_) dirty_ = true;
  tooSmall_ = false;
}

void TerminalImpl::Present() {
  HoldWhileTooSmall();
  if (LINES != shownLines_ || COLS != shownCols_) {
    shownLines_ = LINES;
    shownCols_ = COLS;
    dirty_ = true;
  }
  const int top = (LINES - kRows) / 2;
  const int left = (COLS - kCols) / 2;
  bool changed = false;
  if (dirty_ || screen_.BorderColour() != shownBorder_) {
    DrawBorder(top, left);
    shownBorder_ = screen_.BorderColour();
    changed = true;
  }
  if (dirty_ || screen_.Generation() != shownGeneration_) {
    DrawGrid(top, left);
    shownGeneration_ = screen_.Generation();
    changed = true;
  }
  int cursor = screen_.CursorVisible() ? 1 : 0;
  if (cursor != shownCursor_) {
    curs_set(cursor);
    shownCursor_ = cursor;
    changed = true;
  }
  if (changed || screen_.Row() != shownRow_ || screen_.Col() != shownCol_) {
    shownRow_ = screen_.Row();
    shownCol_ = screen_.Col();
    wmove(stdscr, top + shownRow_ - 1, left + shownCol_ - 1);
    wrefresh(stdscr);
  }
  dirty_ = false;
}

}  // namespace devices
