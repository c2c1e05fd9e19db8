// The terminal key decoder: curses key codes, characters and escape sequences to key strings.
#define NCURSES_NOMACROS
#include "devices/terminal_keys.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/keys.h"

namespace {

using devices::DecodeTerminalKey;
using devices::TermInput;
namespace keys = devices::keys;

// The flag tells a curses key code (true) from a character (false), so the decoder need not guess
// from the number: Backspace arrives here both as Code(KEY_BACKSPACE) and as Char(127) or Char(8).
TermInput Code(int code) { return {true, code}; }
TermInput Char(int ch) { return {false, ch}; }

std::vector<TermInput> Chars(const std::string& text) {
  std::vector<TermInput> in;
  // Each byte becomes one input, read as unsigned so that a byte above 127 would not turn
  // negative. UTF-8 is not decoded here, which is why the e acute case passes Char(0xE9) directly.
  for (unsigned char c : text) in.push_back(Char(c));
  return in;
}

// Decodes a whole burst of input the way the terminal reads it once nothing more arrives;
// inputs that are no key of the system leave no key.
std::vector<std::string> Decode(std::vector<TermInput> in) {
  std::vector<std::string> out;
  // A view into the by-value parameter; it stays valid because the vector is not changed while the
  // loop runs.
  std::span<const TermInput> rest(in);
  while (!rest.empty()) {
    // False says that nothing more will arrive, so the decoder has to settle a lone Esc now
    // instead of asking to wait.
    auto d = DecodeTerminalKey(rest, false);
    EXPECT_TRUE(d.has_value());
    // EXPECT_TRUE does not stop the function, so this guards the dereferences below; a decoded
    // step that used no input would otherwise repeat forever.
    if (!d || d->used == 0) break;
    // Input can be used up without giving a key: "\x1b[3~z" must leave only "z" in the result.
    if (!d->key.empty()) out.push_back(d->key);
    // Only the inputs used are dropped; the rest is decoded afresh. For "\x1b[" the first round
    // takes Esc alone, and the next one gives "[".
    rest = rest.subspan(d->used);
  }
  return out;
}

// One burst of input and the keys it must give, in order. An empty key list means that the whole
// burst is swallowed.
struct Case {
  const char* what;
  std::vector<TermInput> in;
  std::vector<std::string> keys;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case;
// without it a failing parameter is printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class DecodeCase : public ::testing::TestWithParam<Case> {};

TEST_P(DecodeCase, GivesTheSystemsKeys) {
  const Case& c = GetParam();
  std::vector<std::string> got = Decode(c.in);
  // Both sides are turned into script names, so a mismatch lists names rather than control bytes.
  std::vector<std::string> gotNames, wantNames;
  for (const auto& k : got) gotNames.push_back(keys::ScriptName(k));
  for (const auto& k : c.keys) wantNames.push_back(keys::ScriptName(k));
  EXPECT_EQ(gotNames, wantNames) << c.what;
}

// A hex escape in C++ takes in every hex digit after it, so "\x1b" and a following digit must be
// separate literals; joined, "\x1b1" would be read as one character. Letters such as x or O end
// the escape by themselves. Shifted function keys lie 12 above the plain ones in curses codes
// (Shift-F8 is 20), while the raw sequences mark Shift with ";2": "\x1b[19~" is F8 and
// "\x1b[19;2~" is Shift-F8.
INSTANTIATE_TEST_SUITE_P(
    Keys, DecodeCase,
    ::testing::Values(
        Case{"F1 code", {Code(KEY_F(1))}, {keys::kF1}},
        Case{"F5 code", {Code(KEY_F(5))}, {keys::kF5}},
        Case{"F10 code", {Code(KEY_F(10))}, {keys::kF10}},
        Case{"Shift-F1 is F13", {Code(KEY_F(13))}, {keys::kShiftF1}},
        Case{"Shift-F8 is F20", {Code(KEY_F(20))}, {keys::kShiftF8}},
        Case{"Shift-F9 is F21", {Code(KEY_F(21))}, {keys::kShiftF9}},
        Case{"F11, F12, Home are no keys", {Code(KEY_F(11)), Code(KEY_F(12)), Code(KEY_HOME)}, {}},
        Case{"arrows and pages",
             {Code(KEY_UP), Code(KEY_DOWN), Code(KEY_PPAGE), Code(KEY_NPAGE)},
             {keys::kUp, keys::kDown, keys::kPgUp, keys::kPgDn}},
        Case{"Enter as CR, LF, keypad",
             {Char('\r'), Char('\n'), Code(KEY_ENTER)},
             {keys::kEnter, keys::kEnter, keys::kEnter}},
        Case{"Backspace as code, DEL, BS",
             {Code(KEY_BACKSPACE), Char(127), Char(8)},
             {keys::kBackspace, keys::kBackspace, keys::kBackspace}},
        Case{"control keys",
             {Char(1), Char(4), Char(5), Char(18), Char(19), Char(22)},
             {keys::kCtrlA, keys::kCtrlD, keys::kCtrlE, keys::kCtrlR, keys::kCtrlS, keys::kCtrlV}},
        Case{"printable characters", Chars("a7 Y"), {"a", "7", " ", "Y"}},
        Case{"a NUL is no key", {Char(0), Char('x')}, {"x"}},
        Case{"e acute is its code page byte", {Char(0xE9)}, {"\x82"}},
        Case{"a character outside the code page is no key", {Char(0x20AC)}, {}},
        Case{"lone Esc", Chars("\x1b"), {keys::kEsc}},
        Case{"Esc then Esc", Chars("\x1b\x1b"), {keys::kEsc, keys::kEsc}},
        Case{"Alt+1 is F1",
             Chars("\x1b"
                   "1"),
             {keys::kF1}},
        Case{"Alt+9 is F9",
             Chars("\x1b"
                   "9"),
             {keys::kF9}},
        Case{"Alt+0 is F10",
             Chars("\x1b"
                   "0"),
             {keys::kF10}},
        Case{"Alt+digits in a row",
             Chars("\x1b"
                   "3\x1b"
                   "8"),
             {keys::kF3, keys::kF8}},
        Case{"Esc then a letter", Chars("\x1bx"), {keys::kEsc, "x"}},
        Case{"Esc before a decoded key", {Char(27), Code(KEY_F(2))}, {keys::kEsc, keys::kF2}},
        Case{"Esc and [ alone", Chars("\x1b["), {keys::kEsc, "["}},
        Case{"raw Shift-F1", Chars("\x1b[1;2P"), {keys::kShiftF1}},
        Case{"raw Shift-F8", Chars("\x1b[19;2~"), {keys::kShiftF8}},
        Case{"raw Shift-F9", Chars("\x1b[20;2~"), {keys::kShiftF9}},
        Case{"raw F1 (SS3) and F4", Chars("\x1bOP\x1bOS"), {keys::kF1, keys::kF4}},
        Case{"raw F5 to F10",
             Chars("\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~"),
             {keys::kF5, keys::kF6, keys::kF7, keys::kF8, keys::kF9, keys::kF10}},
        Case{"raw arrows and pages",
             Chars("\x1b[A\x1bOB\x1b[5~\x1b[6~"),
             {keys::kUp, keys::kDown, keys::kPgUp, keys::kPgDn}},
        Case{"Linux console F1", Chars("\x1b[[A"), {keys::kF1}},
        Case{"unknown sequence swallowed whole", Chars("\x1b[3~z\x1b[1;5C"), {"z"}}));

// The text is an unfinished sequence starting with Esc; Chars turns it into inputs.
struct PendingCase {
  const char* what;
  std::string in;
};

void PrintTo(const PendingCase& c, std::ostream* os) { *os << c.what; }

class WaitsForMore : public ::testing::TestWithParam<PendingCase> {};

// While more input may come, a prefix of a sequence is not yet a key.
TEST_P(WaitsForMore, ThenDecidesWhenNothingFollows) {
  std::vector<TermInput> in = Chars(GetParam().in);
  // True means more input may come. No value is the request to wait, which differs from a value
  // with an empty key.
  EXPECT_FALSE(DecodeTerminalKey(in, true).has_value()) << GetParam().what;
  // The same inputs again, now final: only Esc is taken. Of the six in "\x1b[19;2", five are left
  // to be read as ordinary characters.
  auto d = DecodeTerminalKey(in, false);
  ASSERT_TRUE(d.has_value());
  EXPECT_EQ(d->key, keys::kEsc) << GetParam().what;
  EXPECT_EQ(d->used, 1u) << GetParam().what;
}

// Each prefix stops just before a character that could complete it: "\x1b[19;2" lacks its "~", and
// "\x1b[[" lacks a letter such as the A of the console's F1.
INSTANTIATE_TEST_SUITE_P(Prefixes, WaitsForMore,
                         ::testing::Values(PendingCase{"lone Esc", "\x1b"},
                                           PendingCase{"CSI", "\x1b["}, PendingCase{"SS3", "\x1bO"},
                                           PendingCase{"half Shift-F8", "\x1b[19;2"},
                                           PendingCase{"console prefix", "\x1b[["}));

// The counterpart of WaitsForMore: a finished key must be given even while more may come, or it
// would be held back until the next key press.
TEST(DecodeTerminalKey, CompleteKeysNeedNoMoreInput) {
  for (const std::string& text : {std::string("\x1b"
                                              "5"),
                                  std::string("\x1b[1;2P"), std::string("a")}) {
    std::vector<TermInput> in = Chars(text);
    auto d = DecodeTerminalKey(in, true);
    ASSERT_TRUE(d.has_value()) << keys::ScriptName(text);
    // Chars makes one input per byte, so the sizes match: 2 for Alt+5, 6 for raw Shift-F1 and 1
    // for "a".
    EXPECT_EQ(d->used, text.size());
  }
}

TEST(DecodeTerminalKey, NothingPendingIsNoKey) {
  EXPECT_FALSE(DecodeTerminalKey({}, false).has_value());
}

}  // namespace
