// The whole-number editor: key rules, messages, tones, pauses and the key line.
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

// The slot the cases edit; SlotAndParameterRoundHalfToEven passes a fractional slot instead.
constexpr int kSlot = 1;

// One row of the table below: what is stored and typed beforehand, and what the call must give and
// leave behind.
struct NumberCase {
  const char* name;
  int parameter;
  float stored;
  // Names in braces are special keys. A blank does not count as a key: "5000 7" leaves 1 key once
  // the four digits are read.
  const char* keys;
  EditStatus status;
  // For an accepted entry this is the value itself, otherwise a negative code such as -10 for kEnd
  // or -88 for kBack. An accepted -10 looks the same as kEnd here, so the status has to be checked
  // beside it.
  float code;         // the result as a single
  float storedAfter;  // A(slot, parameter) afterwards
  Tones tones;
  // A refused key costs one pause, and so does a full field that changes the stored value without
  // Enter. "5A000" over 3000 therefore gives 2: one for the A, one for the accepted 5000. An
  // INVALID ENTRY adds none.
  int pauses;    // pauses of 1 second
  // Typed-ahead keys are dropped when a full field changes the value, and kept when the value is
  // the same or Enter ended the entry.
  int keysLeft;  // keys still waiting afterwards
};

// clang-format off
const NumberCase kNumberCases[] = {
  // name, parameter, stored, keys, status, code, stored afterwards, tones, pauses, keys left
  {"FieldFullAcceptsWithoutEnterAndDropsTypedAhead", 4, 3000, "5000 7",
   EditStatus::kAccepted, 5000, 5000, {kChirpLow, kChirpHigh}, 1, 0},
  {"FieldFullSameValueKeepsTypedAhead", 4, 5000, "5000 7",
   EditStatus::kAccepted, 5000, 5000, {kChirpLow, kChirpHigh}, 0, 1},
  {"EnterOnEmptyTakesStoredValue", 4, 6000, "{Enter} 7",
   EditStatus::kAccepted, 6000, 6000, {kChirpLow, kChirpHigh}, 0, 1},
  {"EnterAfterDigitsNoPause", 5, 3, "7{Enter} 7",
   EditStatus::kAccepted, 7, 7, {kChirpLow, kChirpHigh}, 0, 1},
  {"EnterOnEmptyOutOfRangeStoresZeroWhenLowestIsZero", 5, 40, "{Enter}",
   EditStatus::kAccepted, 0, 0, {kChirpLow, kChirpHigh}, 0, 0},
  {"EnterOnEmptyOutOfRangeIsInvalid", 4, 100, "{Enter}5000",
   EditStatus::kAccepted, 5000, 5000, {kInvalidTone, kChirpLow, kChirpHigh}, 1, 0},
  {"ShortEntryIsInvalid", 4, 3000, "30{Enter}{F10}",
   EditStatus::kEnd, -10, 3000, {kInvalidTone}, 0, 0},
  {"ShiftPoint1400IsRefused", 13, 6000, "1400{F10}",
   EditStatus::kEnd, -10, 6000, {kInvalidTone}, 0, 0},
  {"F8WithZeroStored", 4, 0, "{F8}",
   EditStatus::kBack, -88, 0, {}, 0, 0},
  {"F8WithValueInLimits", 4, 5000, "12{F8}",
   EditStatus::kBack, -88, 5000, {}, 0, 0},
  {"F8RefusedOutOfLimits", 4, 100, "{F8}{F10}",
   EditStatus::kEnd, -10, 100, {kRedoTone}, 1, 0},
  {"F10Ends", 4, 5000, "12{F10}",
   EditStatus::kEnd, -10, 5000, {}, 0, 0},
  {"LetterIsRedo", 4, 3000, "5A000",
   EditStatus::kAccepted, 5000, 5000, {kRedoTone, kChirpLow, kChirpHigh}, 2, 0},
  {"DecimalPointIsRedo", 4, 3000, "5.000",
   EditStatus::kAccepted, 5000, 5000, {kRedoTone, kChirpLow, kChirpHigh}, 2, 0},
  {"OtherExtendedKeyIsRedo", 4, 3000, "{Up}{F10}",
   EditStatus::kEnd, -10, 3000, {kRedoTone}, 1, 0},
  {"BackspaceOnEmptyIsRedo", 4, 3000, "{Backspace}{F10}",
   EditStatus::kEnd, -10, 3000, {kRedoTone}, 1, 0},
  {"BackspaceDropsLastDigit", 4, 3000, "56{Backspace}000",
   EditStatus::kAccepted, 5000, 5000, {kChirpLow, kChirpHigh}, 1, 0},
  {"EscStartsAgain", 4, 3000, "56{Esc}5000",
   EditStatus::kAccepted, 5000, 5000, {kEscTone, kChirpLow, kChirpHigh}, 1, 0},
  {"NitrousDigitPassesAndIsStored", 11, 150, "3 7",
   EditStatus::kAccepted, 3, 3, {kChirpLow, kChirpHigh}, 1, 0},
  {"NitrousEnterTakesHorsepower", 11, 150, "{Enter}",
   EditStatus::kAccepted, 150, 150, {kChirpLow, kChirpHigh}, 0, 0},
  {"NitrousF8WithHorsepower", 11, 150, "{F8}",
   EditStatus::kBack, -88, 150, {}, 0, 0},
  {"NitrousF8WithMenuDigit", 11, 7, "{F8}",
   EditStatus::kBack, -88, 7, {}, 0, 0},
  {"NitrousF8Refused", 11, 50, "{F8}{F10}",
   EditStatus::kEnd, -10, 50, {kRedoTone}, 1, 0},
  {"StoredNegativeAcceptedIsAValue", 66, -10, "{Enter}",
   EditStatus::kAccepted, -10, -10, {kChirpLow, kChirpHigh}, 0, 0},
};
// clang-format on

void PrintTo(const NumberCase& tc, std::ostream* os) { *os << tc.name; }

class InputNumberCases : public ::testing::TestWithParam<NumberCase> {};

// Runs one row on a rig of its own, so no screen, tone or key carries over from the row before.
TEST_P(InputNumberCases, KeysGiveResult) {
  const NumberCase& tc = GetParam();
  Rig rig;
  // The row for parameter 66 brings its own limits: the stored -10 must lie inside them for Enter
  // to accept it.
  if (tc.parameter == 66) rig.SetLimits(66, -35, 35);
  // Must be in place before the call, because Enter on an empty field and F8 are both judged by
  // the stored value.
  rig.run.A[kSlot][tc.parameter] = tc.stored;
  rig.Keys(tc.keys);
  entry::EditResult r = entry::InputNumber(rig.c, rig.run, rig.services, kSlot, tc.parameter, 7);
  EXPECT_EQ(r.status, tc.status);
  EXPECT_EQ(r.Code(), tc.code);
  EXPECT_EQ(rig.run.A[kSlot][tc.parameter], tc.storedAfter);
  EXPECT_EQ(rig.tones(), tc.tones);
  // Compares number and length together: 2 expects {1.0, 1.0}, and 0 expects an empty list.
  EXPECT_EQ(rig.h.clock.pauses, std::vector<double>(tc.pauses, 1.0));
  EXPECT_EQ(rig.h.keyboard.Remaining(), static_cast<std::size_t>(tc.keysLeft));
}

// The row's name becomes part of the test name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Editor, InputNumberCases, ::testing::ValuesIn(kNumberCases),
                         [](const auto& tp) { return std::string(tp.param.name); });

// The fourth digit completes the field without Enter. As 5000 differs from the stored 3000, the
// waiting keys are discarded once.
TEST(InputNumber, FullFieldShowsDigitsOnEntryLine) {
  Rig rig;
  rig.run.A[kSlot][4] = 3000;
  rig.Keys("5000");
  entry::InputNumber(rig.c, rig.run, rig.services, kSlot, 4, 7);
  EXPECT_EQ(Text(rig.screen(), 18, 1, 6), "5000  ");
  EXPECT_EQ(rig.h.keyboard.discards, 1);
}

// The script runs dry in the middle of the entry, which leaves the half-typed field on the screen
// to be looked at.
TEST(InputNumber, DottedFieldAndBackspacePutsDotBack) {
  Rig rig;
  rig.run.A[kSlot][4] = 3000;
  rig.Keys("56{Backspace}");
  // ScriptEnded is the expected end here: the editor asks for another key when none is left.
  EXPECT_THROW(entry::InputNumber(rig.c, rig.run, rig.services, kSlot, 4, 7), devices::ScriptEnded);
  EXPECT_EQ(Text(rig.screen(), 18, 1, 6), "5...  ");
  EXPECT_EQ(rig.screen().Row(), 18);
  // One digit is left after the Backspace, so the cursor stands on the first dot, in column 2.
  EXPECT_EQ(rig.screen().Col(), 2);
}

// The refused letter replaces the field with a message for one pause; afterwards the digit typed
// before it is still there.
TEST(InputNumber, RedoShowsOnEntryLineThenFieldComesBack) {
  Rig rig;
  rig.run.A[kSlot][4] = 3000;
  rig.Keys("5A");
  EXPECT_THROW(entry::InputNumber(rig.c, rig.run, rig.services, kSlot, 4, 7), devices::ScriptEnded);
  ASSERT_EQ(rig.h.clock.atPause.size(), 1u);
  // The message is gone by the time the call ends, so it is read from the copy of the screen taken
  // at the pause.
  const devices::Screen& redo = rig.h.clock.atPause[0];
  EXPECT_EQ(Text(redo, 18, 1, 20), " Redo               ");
  EXPECT_TRUE(entry_test::Coloured(redo, 18, 1, 19, 14));
  EXPECT_EQ(Text(rig.screen(), 18, 1, 20), "5...                ");
  EXPECT_EQ(rig.screen().Col(), 2);
}

// With colourMode 0 the message is drawn in colour 7, where the test above finds 14.
TEST(InputNumber, RedoKeepsColourInMonochrome) {
  Rig rig;
  rig.h.settings.colourMode = 0;
  rig.run.A[kSlot][4] = 3000;
  rig.Keys("A");
  EXPECT_THROW(entry::InputNumber(rig.c, rig.run, rig.services, kSlot, 4, 7), devices::ScriptEnded);
  EXPECT_TRUE(entry_test::Coloured(rig.h.clock.atPause[0], 18, 1, 19, 7));
}

// 1400 fills the field and is refused, so the dots come back and the cursor returns to column 1
// while row 19 keeps the message.
TEST(InputNumber, InvalidEntryMessageStaysUntilNextDigit) {
  Rig rig;
  rig.run.A[kSlot][13] = 6000;
  rig.Keys("1400");
  EXPECT_THROW(entry::InputNumber(rig.c, rig.run, rig.services, kSlot, 13, 7),
               devices::ScriptEnded);
  EXPECT_EQ(Text(rig.screen(), 18, 1, 8), "....    ");
  EXPECT_EQ(testing_support::Trimmed(rig.h, 19), "INVALID ENTRY --TRY AGAIN!");
  EXPECT_TRUE(entry_test::Coloured(rig.screen(), 19, 1, 26, 12, 0));
  EXPECT_EQ(rig.screen().Row(), 18);
  EXPECT_EQ(rig.screen().Col(), 1);

  // The second call works on the same rig, so the message of the first is still on row 19 when it
  // starts. After the 6 the row must be empty.
  rig.Keys("6");
  EXPECT_THROW(entry::InputNumber(rig.c, rig.run, rig.services, kSlot, 13, 7),
               devices::ScriptEnded);
  EXPECT_EQ(testing_support::Trimmed(rig.h, 19), "");
  EXPECT_EQ(Text(rig.screen(), 18, 1, 4), "6...");
}

// Esc clears the message as a digit does. The two tones also prove the order: 1400 was refused
// first, then Esc was taken.
TEST(InputNumber, EscBlanksMessageRow) {
  Rig rig;
  rig.run.A[kSlot][13] = 6000;
  rig.Keys("1400 {Esc}");
  EXPECT_THROW(entry::InputNumber(rig.c, rig.run, rig.services, kSlot, 13, 7),
               devices::ScriptEnded);
  EXPECT_EQ(testing_support::Trimmed(rig.h, 19), "");
  EXPECT_EQ(rig.tones(), (Tones{kInvalidTone, kEscTone}));
}

// Parameter 11 is complete after one digit, so there is no Enter in the script. The digit stands
// in column 2, behind a blank.
TEST(InputNumber, NitrousDigitEchoedInColour11BehindBlank) {
  Rig rig;
  rig.run.A[kSlot][11] = 150;
  rig.Keys("3");
  entry::InputNumber(rig.c, rig.run, rig.services, kSlot, 11, 7);
  EXPECT_EQ(Text(rig.screen(), 18, 1, 3), " 3 ");
  EXPECT_EQ(rig.screen().At(18, 2).fg, 11);
}

// Enter takes the stored 150, which is printed as the four characters %150 from column 2. The
// cursor ends on the row below.
TEST(InputNumber, NitrousEnterPrintsStoredValueWithPicture) {
  Rig rig;
  rig.run.A[kSlot][11] = 150;
  rig.Keys("{Enter}");
  entry::InputNumber(rig.c, rig.run, rig.services, kSlot, 11, 7);
  EXPECT_EQ(Text(rig.screen(), 18, 1, 6), " %150 ");
  EXPECT_TRUE(entry_test::Coloured(rig.screen(), 18, 2, 4, 11));
  EXPECT_EQ(rig.screen().Row(), 19);
}

// Parameter 10 prints its stored value in the same place, but the single digit 2 has no % in
// front.
TEST(InputNumber, ChoiceEnterPrintsValueWithPicture) {
  Rig rig;
  rig.run.A[kSlot][10] = 2;
  rig.Keys("{Enter}");
  entry::EditResult r = entry::InputNumber(rig.c, rig.run, rig.services, kSlot, 10, 7);
  EXPECT_EQ(r.value, 2);
  EXPECT_EQ(Text(rig.screen(), 18, 1, 3), " 2 ");
}

// F1 ends the call with its own status and drops the typed 12, so the stored 5000 stays.
TEST(InputNumber, F1ShowsHelpForTopicAndParameter) {
  Rig rig;
  rig.run.A[kSlot][4] = 5000;
  rig.Keys("12{F1}");
  entry::EditResult r = entry::InputNumber(rig.c, rig.run, rig.services, kSlot, 4, 104);
  EXPECT_EQ(r.status, EditStatus::kHelp);
  EXPECT_EQ(r.Code(), -99);
  // The last argument of InputNumber is the help topic; it is recorded together with the parameter
  // being edited.
  EXPECT_EQ(rig.services.helps, (std::vector<std::pair<int, int>>{{104, 4}}));
  EXPECT_EQ(rig.run.A[kSlot][4], 5000);
}

// 2.5 becomes slot 2 and 4.5 becomes parameter 4. Rounding halves up would reach slot 3 and
// parameter 5 and leave A[2][4] at 3000.
TEST(InputNumber, SlotAndParameterRoundHalfToEven) {
  Rig rig;
  rig.run.A[2][4] = 3000;
  rig.Keys("5000");
  entry::InputNumber(rig.c, rig.run, rig.services, 2.5f, 4.5f, 7);
  EXPECT_EQ(rig.run.A[2][4], 5000);
}

// Silence means length 0: both chirp tones are still recorded with their pitch, so code that
// counts tones sees the same number.
TEST(InputNumber, SoundOffSilencesTones) {
  Rig rig;
  rig.h.settings.soundSwitch = 0;
  rig.run.A[kSlot][4] = 5000;
  rig.Keys("{Enter}");
  entry::InputNumber(rig.c, rig.run, rig.services, kSlot, 4, 7);
  EXPECT_EQ(rig.tones(), (Tones{{1100, 0}, {1500, 0}}));
}

// One key line as row 24 must show it for a stored value, with the columns where its coloured
// parts begin.
struct KeyLineCase {
  const char* name;
  int parameter;
  float stored;
  const char* text;
  int backCol;    // column of "     <F8 = BACK>" in colour 3, 0 when absent
  // With all parts shown, help fills columns 1 to 11, F8 12 to 27 and F10 28 to 43, so this part
  // begins at 44.
  int acceptCol;  // column of "      <ENTER = ACCEPT>" in colour 2 on 0, 0 when absent
};

// For parameter 4 the F8 part needs a stored 0 or a value in limits, and the Enter part needs a
// value in limits. Parameter 11 shows F8 in all three of its rows, but Enter just for the
// horsepower.
const KeyLineCase kKeyLines[] = {
    {"InLimits", 4, 5000, "<F1 = HELP>     <F8 = BACK>     <F10 = END>      <ENTER = ACCEPT>", 12,
     44},
    {"Zero", 4, 0, "<F1 = HELP>     <F8 = BACK>     <F10 = END>", 12, 0},
    {"OutOfLimits", 4, 100, "<F1 = HELP>     <F10 = END>", 0, 0},
    {"NitrousHorsepower", 11, 150,
     "<F1 = HELP>     <F8 = BACK>     <F10 = END>      <ENTER = ACCEPT>", 12, 44},
    {"NitrousMenuDigit", 11, 7, "<F1 = HELP>     <F8 = BACK>     <F10 = END>", 12, 0},
    {"NitrousOther", 11, 50, "<F1 = HELP>     <F8 = BACK>     <F10 = END>", 12, 0},
};

// Found by googletest through the argument's namespace; a failure then prints the row's name
// instead of its bytes.
void PrintTo(const KeyLineCase& tc, std::ostream* os) { *os << tc.name; }

class InputNumberKeyLine : public ::testing::TestWithParam<KeyLineCase> {};

// F10 ends the call at once, so row 24 is still as the editor drew it for the stored value.
TEST_P(InputNumberKeyLine, Row24) {
  const KeyLineCase& tc = GetParam();
  Rig rig;
  rig.run.A[kSlot][tc.parameter] = tc.stored;
  rig.Keys("{F10}");
  entry::InputNumber(rig.c, rig.run, rig.services, kSlot, tc.parameter, 7);
  EXPECT_EQ(testing_support::Trimmed(rig.h, 24), tc.text);
  EXPECT_TRUE(entry_test::Coloured(rig.screen(), 24, 1, 11, 7));
  if (tc.backCol) {
    EXPECT_TRUE(entry_test::Coloured(rig.screen(), 24, tc.backCol, 16, 3));
  }
  if (tc.acceptCol) {
    EXPECT_TRUE(entry_test::Coloured(rig.screen(), 24, tc.acceptCol, 22, 2, 0));
  }
  // Without the 16 columns of the F8 part the F10 part moves left, from 28 to 12.
  const int endCol = tc.backCol ? 28 : 12;
  EXPECT_TRUE(entry_test::Coloured(rig.screen(), 24, endCol, 16, 7));
}

INSTANTIATE_TEST_SUITE_P(Editor, InputNumberKeyLine, ::testing::ValuesIn(kKeyLines),
                         [](const auto& tp) { return std::string(tp.param.name); });

// The stored value is in limits, so the line has all its parts, and not one may differ from colour
// 7 across the 80 columns.
TEST(InputNumber, KeyLineInMonochromeHasNoColours) {
  Rig rig;
  rig.h.settings.colourMode = 0;
  rig.run.A[kSlot][4] = 5000;
  rig.Keys("{F10}");
  entry::InputNumber(rig.c, rig.run, rig.services, kSlot, 4, 7);
  EXPECT_TRUE(entry_test::Coloured(rig.screen(), 24, 1, 80, 7));
}

}  // namespace
