// The terminal backend's life: the terminal opened (the character tables of the locale, the
// terminal type checked, the keyboard modes, the colours) and closed again on every way out.
#include "devices/terminal.h"

#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "devices/cp437.h"
#include "devices/terminal_glyphs.h"
#include "devices/terminal_impl.h"

namespace devices {

namespace {

// How long curses waits for the rest of an escape sequence after its ESC.
constexpr int kEscapeDelayMs = 25;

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

}  // namespace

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

Terminal::Terminal() : impl_(std::make_unique<TerminalImpl>()) {}
Terminal::~Terminal() = default;
Console& Terminal::console() { return impl_->console(); }

}  // namespace devices
