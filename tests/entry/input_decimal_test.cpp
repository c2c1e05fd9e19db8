// The decimal editor: key rules, rounding, the colon, messages at the field and the key line.
#include <gtest/gtest.h>

#include "entry/editor_rig.h"
#include "entry/editors.h"

namespace {

using entry::EditStatus;
using entry_test::kChirpHigh;
using entry_test::kChirpLow;
using entry_test::kEscTone;
using entry_test::kInvalidTone;
using entry_test::kRedoTone;
using entry_test::Rig;
using entry_test::Text;
using entry_test::Tones;

// Tests the decimal editor on one parameter with known limits, checking the result, the stored
// value, tones, pauses and screen cells. Edit is the shared path: it stores a value, queues the
// keys, prints the prompt and starts the editor at the cursor. A script with a finishing key such
// as Enter, the colon or F10 gives an EditResult. A script that runs out earlier throws
// ScriptEnded, which lets a test look at the field in the middle of typing.
constexpr int kSlot = 3;
constexpr int kCompression = 60;  // limits 5 to 17 in the rig
constexpr int kRow = 10;
// The prompt is 19 characters long and printed from column 1, so the field starts in column 20.
// Changing the text means changing kField too.
const std::string kPrompt = "Compression ratio: ";
constexpr int kField = 20;  // the column behind the prompt

// Shows the prompt the way a screen does and runs the editor behind it.
entry::EditResult Edit(Rig& rig, float stored, const std::string& keys) {
  rig.run.A[kSlot][kCompression] = stored;
  rig.Keys(keys);
  // The prompt has to be printed before the editor starts, because the cursor it leaves behind is
  // where the field begins.
  rig.c.screen.Locate(kRow, 1);
  rig.c.screen.Print(kPrompt);
  // The last argument is the help topic, which comes back in the F1 test together with the
  // parameter.
  return entry::InputDecimal(rig.c, rig.run, rig.services, kSlot, kCompression, 12);
}

// For an accepted entry code is the value itself; for the other endings it is a negative number,
// -10 for F10 and -88 for F8. keysLeft counts keys the editor did not take, and blanks in the
// script are not keys.
struct DecimalCase {
  const char* name;
  float stored;
  const char* keys;
  EditStatus status;
  float code;
  float storedAfter;
  Tones tones;
  int pauses;
  int keysLeft;
};

// GoogleTest finds this overload by argument lookup and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const DecimalCase& tc, std::ostream* os) { *os << tc.name; }

// clang-format off
const DecimalCase kDecimalCases[] = {
  // name, stored, keys, status, code, stored afterwards, tones, pauses, keys left
  {"ColonEndsAndDropsTypedAhead", 9, "10.5: 7",
   EditStatus::kAccepted, 10.5f, 10.5f, {kChirpLow, kChirpHigh}, 1, 0},
  {"ColonSameValueNoPause", 10.5f, "10.5: 7",
   EditStatus::kAccepted, 10.5f, 10.5f, {kChirpLow, kChirpHigh}, 0, 1},
  {"EnterNoPause", 9, "10.5{Enter} 7",
   EditStatus::kAccepted, 10.5f, 10.5f, {kChirpLow, kChirpHigh}, 0, 1},
  {"RoundsUpToTwoDecimals", 9, "10.456{Enter}",
   EditStatus::kAccepted, 10.46f, 10.46f, {kChirpLow, kChirpHigh}, 0, 0},
  {"RoundsDownToTwoDecimals", 9, "10.454{Enter}",
   EditStatus::kAccepted, 10.45f, 10.45f, {kChirpLow, kChirpHigh}, 0, 0},
  {"TextReadAsFarAsItFormsANumber", 9, "8.5.3{Enter}",
   EditStatus::kAccepted, 8.5f, 8.5f, {kChirpLow, kChirpHigh}, 0, 0},
  {"EnterOnEmptyReturnsStoredUnchanged", 9.876f, "{Enter}",
   EditStatus::kAccepted, 9.876f, 9.876f, {kChirpLow, kChirpHigh}, 0, 0},
  {"EnterOnEmptyNegativeIsAValue", -12, "{Enter}",
   EditStatus::kAccepted, -12, -12, {kChirpLow, kChirpHigh}, 0, 0},
  {"EnterOnEmptyOutOfRangeIsRedo", 30, "{Enter}{F10}",
   EditStatus::kEnd, -10, 30, {kRedoTone}, 1, 0},
  {"ColonOnEmptyReadsZero", 9, ":{F10}",
   EditStatus::kEnd, -10, 9, {kInvalidTone}, 1, 0},
  {"OutOfRangeIsInvalid", 9, "40{Enter}12{Enter}",
   EditStatus::kAccepted, 12, 12, {kInvalidTone, kChirpLow, kChirpHigh}, 1, 0},
  {"LetterIsRedo", 9, "1A2{Enter}",
   EditStatus::kAccepted, 12, 12, {kRedoTone, kChirpLow, kChirpHigh}, 1, 0},
  {"BackspaceOnEmptyIsIgnored", 9, "{Backspace}{F10}",
   EditStatus::kEnd, -10, 9, {}, 0, 0},
  {"BackspaceDropsLastCharacter", 9, "13{Backspace}2{Enter}",
   EditStatus::kAccepted, 12, 12, {kChirpLow, kChirpHigh}, 0, 0},
  {"EscStartsAgain", 9, "40{Esc}12{Enter}",
   EditStatus::kAccepted, 12, 12, {kEscTone, kChirpLow, kChirpHigh}, 0, 0},
  {"F8AlwaysAccepted", 30, "1{F8}",
   EditStatus::kBack, -88, 30, {}, 0, 0},
  {"F10Ends", 9, "1{F10}",
   EditStatus::kEnd, -10, 9, {}, 0, 0},
};
// clang-format on

class InputDecimalCases : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(InputDecimalCases, KeysGiveResult) {
  const DecimalCase& tc = GetParam();
  Rig rig;
  entry::EditResult r = Edit(rig, tc.stored, tc.keys);
  EXPECT_EQ(r.status, tc.status);
  // Typed numbers are rounded to two decimals, 10.456 to 10.46, but Enter on an empty field
  // returns the stored 9.876 unrounded.
  EXPECT_EQ(r.Code(), tc.code);
  // Leaving with F8 or F10 keeps the old value, even a stored 30 that lies outside the limits of 5
  // to 17.
  EXPECT_EQ(rig.run.A[kSlot][kCompression], tc.storedAfter);
  EXPECT_EQ(rig.tones(), tc.tones);
  // Expects exactly tc.pauses pauses, each of length 1.0. A colon that changes the value pauses
  // once; the same value again does not pause.
  EXPECT_EQ(rig.h.clock.pauses, std::vector<double>(tc.pauses, 1.0));
  // With "10.5: 7" the pause after a changed value also discards the typed-ahead 7, leaving 0
  // keys; without the pause the 7 remains and 1 is left.
  EXPECT_EQ(rig.h.keyboard.Remaining(), static_cast<std::size_t>(tc.keysLeft));
}

// The case name becomes part of the test name, so it may hold only letters and digits and must be
// unique in its table.
INSTANTIATE_TEST_SUITE_P(Editor, InputDecimalCases, ::testing::ValuesIn(kDecimalCases),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST(InputDecimal, ColonShowsRatioBehindPrompt) {
  Rig rig;
  Edit(rig, 9, "10.5:");
  EXPECT_EQ(testing_support::Trimmed(rig.h, kRow), kPrompt + "10.5:1");
  // The editor adds the 1 behind the typed colon, so "10.5:1" fills six cells, columns 20 to 25.
  EXPECT_TRUE(entry_test::Coloured(rig.screen(), kRow, kField, 6, 11));
  EXPECT_EQ(rig.screen().Row(), kRow + 1);
  EXPECT_EQ(rig.screen().Col(), 1);
}

TEST(InputDecimal, EchoInColour11EvenInMonochrome) {
  Rig rig;
  rig.h.settings.colourMode = 0;
  // No finishing key, so the script ends while the editor waits and the field stays visible as
  // typed.
  EXPECT_THROW(Edit(rig, 9, "10.5"), devices::ScriptEnded);
  EXPECT_EQ(Text(rig.screen(), kRow, kField, 6), "10.5_ ");
  // Four cells cover the typed "10.5" alone; the mark behind it has a colour of its own.
  EXPECT_TRUE(entry_test::Coloured(rig.screen(), kRow, kField, 4, 11));
}

// Both mark colours are a normal colour plus 16 for blinking: 23 is 7 + 16 and 31 is 15 + 16.
struct MarkCase {
  const char* name;
  int colourMode;
  int markColour;
};

void PrintTo(const MarkCase& tc, std::ostream* os) { *os << tc.name; }

class InputDecimalMark : public ::testing::TestWithParam<MarkCase> {};

TEST_P(InputDecimalMark, BlinkingUnderscoreAtCursor) {
  Rig rig;
  rig.h.settings.colourMode = GetParam().colourMode;
  EXPECT_THROW(Edit(rig, 9, "1"), devices::ScriptEnded);
  EXPECT_EQ(Text(rig.screen(), kRow, kField, 3), "1_ ");
  EXPECT_EQ(rig.screen().At(kRow, kField + 1).fg, GetParam().markColour);
  EXPECT_EQ(rig.screen().Row(), kRow);
  // The cursor rests on the mark, not behind it, so the next character typed replaces the mark.
  EXPECT_EQ(rig.screen().Col(), kField + 1);
  // Drawing the mark must not leave its blinking colour set for later printing.
  EXPECT_EQ(rig.screen().Foreground(), 7);
}

INSTANTIATE_TEST_SUITE_P(Editor, InputDecimalMark,
                         ::testing::Values(MarkCase{"Colour", 1, 23},
                                           MarkCase{"Monochrome", 0, 31}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST(InputDecimal, BackspaceMovesMarkBack) {
  Rig rig;
  EXPECT_THROW(Edit(rig, 9, "13{Backspace}"), devices::ScriptEnded);
  // The mark moves onto the deleted 3, and the cell where it stood before is blanked.
  EXPECT_EQ(Text(rig.screen(), kRow, kField, 4), "1_  ");
  EXPECT_EQ(rig.screen().Col(), kField + 1);
}

TEST(InputDecimal, EscBlanksFromCursorAndPutsMarkAtFieldStart) {
  Rig rig;
  // The x shows how far the blanking reaches. "123" fills columns 20 to 22, so 36 blanks from
  // column 23 run to column 58 and wipe out column 40. The mark then covers the 1, which leaves
  // "_23".
  rig.c.screen.Locate(kRow, 40);
  rig.c.screen.Print("x");
  EXPECT_THROW(Edit(rig, 9, "123{Esc}"), devices::ScriptEnded);
  // The 36 blanks start at the mark behind the text; the mark then goes back to the start.
  EXPECT_EQ(testing_support::Trimmed(rig.h, kRow), kPrompt + "_23");
  EXPECT_EQ(rig.screen().Row(), kRow);
  EXPECT_EQ(rig.screen().Col(), kField);
}

TEST(InputDecimal, RedoAtFieldThenTextComesBack) {
  Rig rig;
  EXPECT_THROW(Edit(rig, 9, "1A"), devices::ScriptEnded);
  // An ASSERT, since the paused screen is indexed next.
  ASSERT_EQ(rig.h.clock.atPause.size(), 1u);
  const devices::Screen& redo = rig.h.clock.atPause[0];
  EXPECT_EQ(testing_support::Trimmed(rig.h, kRow), kPrompt + "1_");
  // The message is 6 characters behind the 19 of the prompt, so 25 are compared.
  EXPECT_EQ(redo.RowText(kRow).substr(0, kField + 5), kPrompt + " Redo ");
  // The message colour covers 26 cells, more than the word itself, so blanks behind it are written
  // too.
  EXPECT_TRUE(entry_test::Coloured(redo, kRow, kField, 26, 14));
  // The rejected A is gone, but the 1 typed before it is back in the echo colour and typing can go
  // on.
  EXPECT_TRUE(entry_test::Coloured(rig.screen(), kRow, kField, 1, 11));
}

TEST(InputDecimal, InvalidEntryAtFieldThenBlanked) {
  Rig rig;
  EXPECT_THROW(Edit(rig, 9, "40{Enter}"), devices::ScriptEnded);
  ASSERT_EQ(rig.h.clock.atPause.size(), 1u);
  const devices::Screen& invalid = rig.h.clock.atPause[0];
  // 19 characters of prompt and 25 of message make the 44 compared.
  EXPECT_EQ(invalid.RowText(kRow).substr(0, kField + 24), kPrompt + "INVALID ENTRY -TRY AGAIN!");
  EXPECT_TRUE(entry_test::Coloured(invalid, kRow, kField, 38, 12));
  // Afterwards the field starts again with the mark alone.
  EXPECT_EQ(testing_support::Trimmed(rig.h, kRow), kPrompt + "_");
  // Unlike after a redo, the typed text is dropped and the next character starts a new number.
  EXPECT_EQ(rig.screen().Col(), kField);
}

TEST(InputDecimal, F1ShowsHelpForTopicAndParameter) {
  Rig rig;
  entry::EditResult r = Edit(rig, 9, "{F1}");
  // F1 ends the edit with a status of its own after the help has been requested.
  EXPECT_EQ(r.status, EditStatus::kHelp);
  EXPECT_EQ(r.Code(), -99);
  EXPECT_EQ(rig.services.helps, (std::vector<std::pair<int, int>>{{12, kCompression}}));
}

// The stored value decides which keys are offered. Its size without the sign is held against 5 to
// 17, so -12 counts as valid; 0 loses ENTER, and 30 loses F8 as well, although the editor still
// obeys F8 there.
struct DecimalKeyLineCase {
  const char* name;
  float stored;
  const char* text;
  bool back;
  bool accept;
};

void PrintTo(const DecimalKeyLineCase& tc, std::ostream* os) { *os << tc.name; }

// clang-format off
const DecimalKeyLineCase kDecimalKeyLines[] = {
  {"InLimits", 9, "<F1 = HELP>      <F8 = BACK>      <F10 = END>      <ENTER = ACCEPT>", true, true},
  {"NegativeCountsByItsSize", -12,
   "<F1 = HELP>      <F8 = BACK>      <F10 = END>      <ENTER = ACCEPT>", true, true},
  {"Zero", 0, "<F1 = HELP>      <F8 = BACK>      <F10 = END>", true, false},
  {"OutOfLimits", 30, "<F1 = HELP>      <F10 = END>", false, false},
};
// clang-format on

class InputDecimalKeyLine : public ::testing::TestWithParam<DecimalKeyLineCase> {};

TEST_P(InputDecimalKeyLine, Row24) {
  const DecimalKeyLineCase& tc = GetParam();
  Rig rig;
  // F10 leaves at once, so row 24 still holds the line drawn for the stored value.
  Edit(rig, tc.stored, "{F10}");
  EXPECT_EQ(testing_support::Trimmed(rig.h, 24), tc.text);
  if (tc.back) {
    // A key's colour includes the six blanks before it: with the 11 characters of F8 that makes 17
    // cells from column 12.
    EXPECT_TRUE(entry_test::Coloured(rig.screen(), 24, 12, 17, 3));
  }
  if (tc.accept) {
    // Six blanks and the 16 characters of ENTER make 22 cells.
    EXPECT_TRUE(entry_test::Coloured(rig.screen(), 24, 46, 22, 2, 0));
  }
  // F10 closes the gap when F8 is not offered: it then starts in column 12 instead of 29.
  EXPECT_TRUE(entry_test::Coloured(rig.screen(), 24, tc.back ? 29 : 12, 17, 7));
}

INSTANTIATE_TEST_SUITE_P(Editor, InputDecimalKeyLine, ::testing::ValuesIn(kDecimalKeyLines),
                         [](const auto& tp) { return std::string(tp.param.name); });

}  // namespace
