#include "devices/terminal_keys.h"

#define NCURSES_NOMACROS
#include <curses.h>

#include <array>
#include <string_view>
#include <utility>

#include "devices/cp437.h"
#include "devices/keys.h"

namespace devices {

namespace {

constexpr int kEscChar = 27;

// A key curses decoded from the terminal's description.
std::string FromKeyCode(int code) {
  if (code >= KEY_F(1) && code <= KEY_F(10)) return keys::F(code - KEY_F(0));
  // Shifted function keys as xterm-like terminals report them (F13 = Shift-F1, ...).
  if (code == KEY_F(13)) return keys::kShiftF1;
  if (code == KEY_F(20)) return keys::kShiftF8;
  if (code == KEY_F(21)) return keys::kShiftF9;
  switch (code) {
    case KEY_UP:
      return keys::kUp;
    case KEY_DOWN:
      return keys::kDown;
    case KEY_PPAGE:
      return keys::kPgUp;
    case KEY_NPAGE:
      return keys::kPgDn;
    case KEY_ENTER:
      return keys::kEnter;
    case KEY_BACKSPACE:
      return keys::kBackspace;
    default:
      return {};
  }
}

// UTF-8 form of one Unicode character.
std::string Utf8(int cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

// A plain character: Enter, Backspace, control keys, printable text.
std::string FromChar(int ch) {
  if (ch == '\r' || ch == '\n') return keys::kEnter;
  if (ch == 127 || ch == 8) return keys::kBackspace;
  if (ch == 0) return {};  // a NUL would read as the start of an extended key
  if (ch < 128) return std::string(1, static_cast<char>(ch));
  // A non-ASCII character is its code page 437 byte when it has one.
  int b = Utf8ToCp437(Utf8(ch));
  if (b >= 128) return std::string(1, static_cast<char>(b));
  return {};
}

// Escape sequences (after ESC) of terminals whose keys curses did not decode.
const std::array<std::pair<std::string_view, const std::string*>, 30> kSequences = {{
    {"[A", &keys::kUp},          {"OA", &keys::kUp},          {"[B", &keys::kDown},
    {"OB", &keys::kDown},        {"[5~", &keys::kPgUp},       {"[6~", &keys::kPgDn},
    {"OP", &keys::kF1},          {"OQ", &keys::kF2},          {"OR", &keys::kF3},
    {"OS", &keys::kF4},          {"[11~", &keys::kF1},        {"[12~", &keys::kF2},
    {"[13~", &keys::kF3},        {"[14~", &keys::kF4},        {"[15~", &keys::kF5},
    {"[17~", &keys::kF6},        {"[18~", &keys::kF7},        {"[19~", &keys::kF8},
    {"[20~", &keys::kF9},        {"[21~", &keys::kF10},       {"[[A", &keys::kF1},
    {"[[B", &keys::kF2},         {"[[C", &keys::kF3},         {"[[D", &keys::kF4},
    {"[[E", &keys::kF5},         {"[1;2P", &keys::kShiftF1},  {"O2P", &keys::kShiftF1},
    {"[19;2~", &keys::kShiftF8}, {"[20;2~", &keys::kShiftF9}, {"OM", &keys::kEnter},
}};

// The length (after ESC) of a complete CSI or SS3 sequence starting at pending[1], 0 when it is
// not complete yet, or -1 when pending[1] does not start one.
int SequenceLength(std::span<const TermInput> pending, std::string& text) {
  auto charAt = [&](std::size_t i) -> int {
    if (i >= pending.size() || pending[i].keyCode) return -1;
    return pending[i].value;
  };
  int intro = charAt(1);
  if (intro != '[' && intro != 'O') return -1;
  text = std::string(1, static_cast<char>(intro));
  std::size_t i = 2;
  // The Linux console sends its first function keys as ESC [ [ letter.
  if (intro == '[' && charAt(2) == '[') {
    int letter = charAt(3);
    if (letter < 0) return pending.size() > 3 ? -1 : 0;
    text += '[';
    text += static_cast<char>(letter);
    return 3;
  }
  for (;; ++i) {
    int c = charAt(i);
    if (c < 0) return i < pending.size() ? -1 : 0;
    if (c >= 0x20 && c <= 0x3F) {  // parameter and intermediate bytes
      text += static_cast<char>(c);
      continue;
    }
    if (c >= 0x40 && c <= 0x7E) {  // the final byte
      text += static_cast<char>(c);
      return static_cast<int>(i);
    }
    return -1;
  }
}

// pending starts with ESC.
std::optional<DecodedKey> DecodeEscape(std::span<const TermInput> pending, bool moreMayCome) {
  if (pending.size() == 1) {
    if (moreMayCome) return std::nullopt;
    return DecodedKey{1, keys::kEsc};
  }
  const TermInput& next = pending[1];
  if (!next.keyCode && next.value >= '0' && next.value <= '9') {
    // Alt+1 ... Alt+9 and Alt+0 stand for F1 ... F10.
    int n = next.value == '0' ? 10 : next.value - '0';
    return DecodedKey{2, keys::F(n)};
  }
  std::string text;
  int len = SequenceLength(pending, text);
  if (len == 0) {
    if (moreMayCome) return std::nullopt;
    return DecodedKey{1, keys::kEsc};
  }
  if (len < 0) return DecodedKey{1, keys::kEsc};
  for (const auto& [seq, key] : kSequences)
    if (seq == text) return DecodedKey{static_cast<std::size_t>(len) + 1, *key};
  // A sequence of a key the system does not have is swallowed whole.
  return DecodedKey{static_cast<std::size_t>(len) + 1, {}};
}

}  // namespace

std::optional<DecodedKey> DecodeTerminalKey(std::span<const TermInput> pending, bool moreMayCome) {
  if (pending.empty()) return std::nullopt;
  const TermInput& first = pending[0];
  if (first.keyCode) return DecodedKey{1, FromKeyCode(first.value)};
  if (first.value == kEscChar) return DecodeEscape(pending, moreMayCome);
  return DecodedKey{1, FromChar(first.value)};
}

}  // namespace devices
