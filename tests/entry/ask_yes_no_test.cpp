// The yes/no question, and the ordinal numbers the messages print.
#include <gtest/gtest.h>

#include "devices/get_key.h"
#include "devices/keys.h"
#include "entry/editor_rig.h"
#include "entry/editors.h"

namespace {

using entry_test::Rig;
using entry_test::Text;
using entry_test::Tones;

constexpr int kStatusRow = 5;
// AskYesNo lays the screen out around this row: the question two rows above it, the choices on it
// and the next row, the echo two rows below. With 12 those are rows 10, 12, 13 and 14.
constexpr int kQuestionRow = 12;
constexpr int kColumn = 20;
// The tones expected once an answer is accepted, each as frequency and length. It has to stay
// above kAnswers, which copies it while the namespace-scope objects are initialised in order of
// definition.
const Tones kYesNoChirp{{1100, 0.5}, {1500, 0.5}};

// Loads the script before the call because the question reads its keys from it. The result is "1"
// for yes, "2" for no, or the code of a function key.
std::string Ask(Rig& rig, float current, int parameter, const std::string& keys) {
  rig.Keys(keys);
  return entry::AskYesNo(rig.c, "Use nitrous oxide?", current, parameter, kStatusRow, kQuestionRow,
                         kColumn);
}

// pauses is the number of one-second pauses expected: 1 when the answer differs from the current
// value, as with "y" over 0, and 0 when it confirms that value or a function key leaves the
// question.
struct AnswerCase {
  const char* name;
  int parameter;
  float current;
  const char* keys;
  std::string answer;
  Tones tones;
  int pauses;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in
// failure messages instead of the raw bytes of the struct.
void PrintTo(const AnswerCase& tc, std::ostream* os) { *os << tc.name; }

// clang-format off
const AnswerCase kAnswers[] = {
  // name, parameter, current value, keys, answer, tones, pauses
  {"EnterForNitrousIsNoEvenWhenYes", 10, 1, "{Enter}", "2", kYesNoChirp, 1},
  {"EnterForNitrousWhenNo", 10, 2, "{Enter}", "2", kYesNoChirp, 0},
  {"EnterForHeadersIsYes", 32, 1, "{Enter}", "1", kYesNoChirp, 0},
  {"YMeansYes", 10, 0, "y", "1", kYesNoChirp, 1},
  {"NMeansNo", 10, 1, "N", "2", kYesNoChirp, 1},
  {"DigitTwo", 32, 2, "2", "2", kYesNoChirp, 0},
  {"OtherKeyBeepsAndWaits", 32, 1, "X{F2}1", "1",
   {{160, 1}, {160, 1}, {1100, 0.5}, {1500, 0.5}}, 0},
  {"F1ReturnedWithoutEcho", 32, 1, "{F1}", devices::keys::kF1, {}, 0},
  {"F8ReturnedWithoutEcho", 32, 1, "{F8}", devices::keys::kF8, {}, 0},
  {"F10ReturnedWithoutEcho", 32, 1, "{F10}", devices::keys::kF10, {}, 0},
};
// clang-format on

class AskYesNoAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(AskYesNoAnswers, KeyGivesAnswer) {
  const AnswerCase& tc = GetParam();
  Rig rig;
  EXPECT_EQ(Ask(rig, tc.current, tc.parameter, tc.keys), tc.answer);
  EXPECT_EQ(rig.tones(), tc.tones);
  // The parentheses matter: they build a vector of tc.pauses elements, each 1.0, so 0 gives an
  // empty list. Braces would ask for a list of two values.
  EXPECT_EQ(rig.h.clock.pauses, std::vector<double>(tc.pauses, 1.0));
  // Tells a digit from a function key by length alone, so it relies on the key codes being longer
  // than one character.
  const bool echoed = tc.answer.size() == 1;
  // The echo is a blank followed by the digit, so the digit sits at kColumn + 1. Both cells must
  // stay blank after a function key.
  EXPECT_EQ(Text(rig.screen(), kQuestionRow + 2, kColumn, 2),
            echoed ? " " + tc.answer : std::string("  "));
}

INSTANTIATE_TEST_SUITE_P(Question, AskYesNoAnswers, ::testing::ValuesIn(kAnswers),
                         [](const auto& tp) { return std::string(tp.param.name); });

struct StatusCase {
  const char* name;
  int parameter;
  float current;
  std::string status;  // row statusRow from the column, "" when no status line
};

void PrintTo(const StatusCase& tc, std::ostream* os) { *os << tc.name; }

// Parameter 10 distinguishes 1, 2 and other positive values, and 3 leaves the label without a
// word. Parameter 32 reads 5 as yes. Zero and negative values print no line at all.
const StatusCase kStatuses[] = {
    {"NitrousYes", 10, 1, "Current status: Yes"},
    {"NitrousNo", 10, 2, "Current status: No"},
    {"NitrousOther", 10, 3, "Current status:"},
    {"OtherParameter", 32, 5, "Current status: Yes"},
    {"ZeroHasNone", 10, 0, ""},
    {"NegativeHasNone", 32, -1, ""},
};

class AskYesNoStatus : public ::testing::TestWithParam<StatusCase> {};

// F10 leaves the question without an answer, so the status row can be read as it was first drawn.
TEST_P(AskYesNoStatus, StatusLine) {
  const StatusCase& tc = GetParam();
  Rig rig;
  Ask(rig, tc.current, tc.parameter, "{F10}");
  std::string row = testing_support::Trimmed(rig.h, kStatusRow);
  EXPECT_EQ(row, tc.status.empty() ? "" : std::string(kColumn - 1, ' ') + tc.status);
}

INSTANTIATE_TEST_SUITE_P(Question, AskYesNoStatus, ::testing::ValuesIn(kStatuses),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST(AskYesNo, LayoutEchoAndKeyLine) {
  Rig rig;
  // Text put on row 1 beforehand shows that the question clears the screen: the row must be empty
  // afterwards.
  rig.h.screen.Locate(1, 1);
  rig.h.screen.Print("left over from the screen before");
  EXPECT_EQ(Ask(rig, 1, 32, "1"), "1");
  EXPECT_EQ(testing_support::Trimmed(rig.h, 1), "");
  EXPECT_EQ(testing_support::Trimmed(rig.h, kQuestionRow - 2),
            std::string(kColumn - 1, ' ') + "Use nitrous oxide?");
  EXPECT_EQ(testing_support::Trimmed(rig.h, kQuestionRow - 1), "");
  // Unlike the question and the echo, the two choices start at the left edge and ignore the
  // caller's column.
  EXPECT_EQ(testing_support::Trimmed(rig.h, kQuestionRow), " 1) Yes");
  EXPECT_EQ(testing_support::Trimmed(rig.h, kQuestionRow + 1), " 2) No");
  EXPECT_EQ(testing_support::Trimmed(rig.h, kQuestionRow + 2),
            std::string(kColumn - 1, ' ') + " 1");
  EXPECT_EQ(rig.screen().At(kQuestionRow + 2, kColumn + 1).fg, 11);
  EXPECT_EQ(rig.screen().Row(), kQuestionRow + 3);
  EXPECT_EQ(testing_support::Trimmed(rig.h, 24),
            "<F1=HELP>     <F8=BACK>     <F10=END>      <ENTER = ACCEPT>");
  // The start columns follow from the label widths: nine characters and five blanks put F8 at 15
  // and F10 at 29. The last stretch begins at 38 and covers six blanks plus the sixteen characters
  // of the ENTER label.
  EXPECT_TRUE(entry_test::Coloured(rig.screen(), 24, 15, 9, 3));
  EXPECT_TRUE(entry_test::Coloured(rig.screen(), 24, 29, 9, 7));
  EXPECT_TRUE(entry_test::Coloured(rig.screen(), 24, 38, 22, 2, 0));
}

// A current value of 0 gives ENTER nothing to accept, so its label is left out. With colour mode 0
// the whole key line and the echo use colour 7.
TEST(AskYesNo, NoEnterLabelWithoutValueAndNoColoursInMonochrome) {
  Rig rig;
  rig.h.settings.colourMode = 0;
  Ask(rig, 0, 10, "2");
  EXPECT_EQ(testing_support::Trimmed(rig.h, 24), "<F1=HELP>     <F8=BACK>     <F10=END>");
  EXPECT_TRUE(entry_test::Coloured(rig.screen(), 24, 1, 80, 7));
  EXPECT_EQ(rig.screen().At(kQuestionRow + 2, kColumn + 1).fg, 7);
}

// The current value is rounded before it is compared with the answer: 1.4 becomes 1 and matches,
// so there is no pause, while 1.5 becomes 2 and differs from the answer 1.
TEST(AskYesNo, RoundedValueDecidesThePause) {
  Rig rig;
  Ask(rig, 1.4f, 32, "1");
  EXPECT_TRUE(rig.h.clock.pauses.empty());
  Rig halfToEven;
  Ask(halfToEven, 1.5f, 32, "1");
  EXPECT_EQ(halfToEven.h.clock.pauses, std::vector<double>{1.0});
}

struct OrdinalCase {
  int n;
  std::string text;
};

class PrintOrdinalCases : public ::testing::TestWithParam<OrdinalCase> {};

TEST_P(PrintOrdinalCases, Text) {
  Rig rig;
  rig.h.screen.Locate(3, 5);
  devices::PrintOrdinal(rig.c, GetParam().n);
  // One cell more than the text is read, so that anything printed right after the suffix would
  // fail the comparison. The row check below shows that no line break is printed.
  EXPECT_EQ(Text(rig.screen(), 3, 5, GetParam().text.size() + 1), GetParam().text + " ");
  EXPECT_EQ(rig.screen().Row(), 3);
}

// The suffix is chosen from the whole number and not from its last digit, so 21 gets the same "th"
// as 11. A three-digit 100 comes out with a leading percent sign.
INSTANTIATE_TEST_SUITE_P(Ordinal, PrintOrdinalCases,
                         ::testing::Values(OrdinalCase{1, "1st"}, OrdinalCase{2, "2nd"},
                                           OrdinalCase{3, "3rd"}, OrdinalCase{4, "4th"},
                                           OrdinalCase{0, "0th"}, OrdinalCase{9, "9th"},
                                           OrdinalCase{12, "12th"}, OrdinalCase{11, "11th"},
                                           OrdinalCase{21, "21th"}, OrdinalCase{100, "%100th"}));

}  // namespace
