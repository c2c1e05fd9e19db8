#include "devices/terminal.h"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "devices/cp437.h"
#include "devices/keys.h"
#include "devices/terminal_glyphs.h"
#include "devices/terminal_keys.h"
#include "devices/terminal_signals.h"

namespace devices {

namespace {

using SteadyClock = std::chrono::steady_clock;

// How long the rest of an escape sequence may take after its ESC (curses waited already).
constexpr int kEscapeDelayMs = 25;
constexpr int kSequenceWaitMs = 25;
constexpr double kTicksPerSecond = 18.2;
constexpr double kErrorToneHz = 160;

// PC colour 0-7 (black, blue, green, cyan, red, magenta, brown, grey) as curses colours.
constexpr std::array<short, 8> kCursesColour = {COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                                COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                                COLOR_YELLOW, COLOR_WHITE};

// The TERM value for a message: printable characters only, at most 40 of them.
std::string TermName() {
  const char* term = std::getenv("TERM");
  std::string name;
  for (const char* p = term ? term : ""; *p != 0 && name.size() < 40; ++p)
    name += (*p >= 0x20 && *p < 0x7F) ? *p : '?';
  return name;
}

bool LocaleIsUtf8() {
  const char* set = nl_langinfo(CODESET);
  return set != nullptr && (std::strcmp(set, "UTF-8") == 0 || std::strcmp(set, "utf8") == 0);
}

// The terminal capability text, or "" when the terminal has none.
std::string Capability(const char* name) {
  char* s = tigetstr(const_cast<char*>(name));
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return s;
}

// True when the keyboard side of the terminal has hung up or was closed.
bool TerminalGone() {
  pollfd p{STDIN_FILENO, POLLIN, 0};
  if (::poll(&p, 1, 0) < 0) return errno != EINTR;
  return (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

std::string LocalTime(const char* format) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::array<char, 32> text{};
  std::strftime(text.data(), text.size(), format, &local);
  return text.data();
}

}  // namespace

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

TerminalImpl::TerminalImpl() {
  // Esc on this keyboard ends a print command that does not finish.
  printer_.keyboard = this;
  printer_.timeout = PrintTimeoutFromEnvironment();
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO))
    throw std::runtime_error("Trapwise must be started in a terminal");
  std::setlocale(LC_ALL, "");
  // A UTF-8 locale shows every character in its Unicode form; any other locale gets the
  // terminal's own line-drawing characters for frames and blocks, and ASCII for the rest.
  const bool utf8 = LocaleIsUtf8();
  for (int i = 0; i < 256; ++i) {
    wchar_t cp = FirstCodePoint(Cp437ToUtf8(static_cast<std::uint8_t>(i)));
    glyphs_[i] = utf8 ? cp : AsciiStandIn(cp);
    acs_[i] = utf8 ? 0 : AcsKey(cp);
  }
  term_ = newterm(nullptr, stdout, stdin);
  if (term_ == nullptr) throw std::runtime_error("this terminal type is not known (TERM)");
  set_term(term_);
  // A terminal that cannot place the cursor (TERM=dumb) would show a blank screen while keys
  // act on it unseen.
  if (Capability("cup").empty()) {
    endwin();
    delscreen(term_);
    throw std::runtime_error("TERM=" + TermName() +
                             " cannot place the cursor; use a full-screen terminal");
  }
  SetUpModes();
  SetUpColours();
  guard_.SetResetBytes(Capability("sgr0") + Capability("cnorm") + Capability("rmkx") +
                       Capability("rmcup"));
}

TerminalImpl::~TerminalImpl() {
  endwin();
  delscreen(term_);
}

void TerminalImpl::SetUpModes() {
  set_escdelay(kEscapeDelayMs);
  // Raw: Ctrl-S, Ctrl-Q and Ctrl-V reach the program instead of the terminal driver.
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  // Ctrl-C still ends the program at once (the terminal restored); Ctrl-\ does nothing.
  termios t{};
  if (::tcgetattr(STDIN_FILENO, &t) == 0) {
    t.c_lflag |= ISIG;
    t.c_cc[VQUIT] = _POSIX_VDISABLE;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &t);
    def_prog_mode();
  }
}

void TerminalImpl::SetUpColours() {
  if (!has_colors()) return;
  start_color();
  colours_ = COLORS >= 16 ? 16 : (COLORS >= 8 ? 8 : 0);
}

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

bool TerminalImpl::ReadInput(int timeoutMs, TermInput& in) {
  wtimeout(stdscr, timeoutMs);
  wint_t ch = 0;
  int r = wget_wch(stdscr, &ch);
  if (r == ERR) return false;
  in = TermInput{r == KEY_CODE_YES, static_cast<int>(ch)};
  if (in.keyCode && in.value == KEY_RESIZE) dirty_ = true;
  return true;
}

std::optional<std::string> TerminalImpl::NextKey(int waitMs) {
  const auto deadline = SteadyClock::now() + std::chrono::milliseconds(waitMs > 0 ? waitMs : 0);
  for (;;) {
    while (!pending_.empty()) {
      auto d = DecodeTerminalKey(pending_, true);
      if (!d) {
        TermInput more;
        if (ReadInput(kSequenceWaitMs, more)) {
          pending_.push_back(more);
          continue;
        }
        d = DecodeTerminalKey(pending_, false);
      }
      pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(d->used));
      if (!d->key.empty()) return d->key;
      // A resize: a terminal now too small holds here, before the keys read with it.
      if (dirty_) Present();
    }
    if (dirty_) Present();
    int ms = -1;
    if (waitMs >= 0) {
      auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
      ms = left.count() > 0 ? static_cast<int>(left.count()) : 0;
    }
    TermInput in;
    if (ReadInput(ms, in)) {
      pending_.push_back(in);
      continue;
    }
    if (waitMs == 0 || (waitMs > 0 && SteadyClock::now() >= deadline)) return std::nullopt;
    // A read that fails at once while waiting: an interrupted wait, or a terminal that is gone.
    if (TerminalGone()) throw std::runtime_error("the terminal was closed");
  }
}

std::string TerminalImpl::WaitKey() {
  Present();
  if (ahead_) {
    std::string k = std::move(*ahead_);
    ahead_.reset();
    return k;
  }
  return *NextKey(-1);
}

bool TerminalImpl::KeyWaiting() {
  Present();
  if (!ahead_) ahead_ = NextKey(0);
  return ahead_.has_value();
}

void TerminalImpl::Discard() {
  ahead_.reset();
  pending_.clear();
  TermInput in;
  while (ReadInput(0, in)) {
  }
}

void TerminalImpl::Pause(double seconds) {
  Present();
  if (ahead_ || !(seconds > 0)) return;
  ahead_ = NextKey(static_cast<int>(seconds * 1000 + 0.5));
}

void TerminalImpl::Tone(double hz, double ticks) {
  if (!(ticks > 0)) return;
  Present();
  if (hz == kErrorToneHz) beep();
  std::this_thread::sleep_for(
      std::chrono::microseconds(static_cast<long long>(ticks / kTicksPerSecond * 1e6)));
}

Terminal::Terminal() : impl_(std::make_unique<TerminalImpl>()) {}
Terminal::~Terminal() = default;
Console& Terminal::console() { return impl_->console(); }

}  // namespace devices
