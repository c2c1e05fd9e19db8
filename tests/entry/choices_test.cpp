// The exhaust, tire and traction choice screens with their speed checks, and the
// horsepower-kind and nitrous-included questions.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "choice_rig.h"
#include "devices/keys.h"
#include "entry/choice_screens.h"

namespace choice_test {
namespace {

using entry::EditResult;
using entry::EditStatus;

// Drives the three choice screens through one call, so that parameterised tests can name a screen
// by the parameter it edits. Keys come from a script, the vehicle lives in slot kSlot, and the
// engine screens are replaced by a recorder.
class Choices : public ScreenTest {
 protected:
  // Parameter 12 is the exhaust and 15 the tires; any other number, 16 in these tests, goes to
  // traction. The screen writes the accepted choice to the vehicle's parameter as well as
  // returning it, so tests can check both.
  EditResult Choose(int parameter, const std::string& script) {
    Keys(script);
    const entry::ScreenRows rows;
    switch (parameter) {
      case 12:
        return entry::ChooseExhaust(c, run, services, kSlot, rows, 7, engineScreen);
      case 15:
        return entry::ChooseTires(c, run, services, kSlot, rows, 11);
      default:
        return entry::ChooseTraction(c, run, services, kSlot, rows, 12);
    }
  }
  std::vector<int> engineCalls;
  // Stands in for the engine entry screens and only notes the code it is called with, so
  // parameters 32 and 33 change only through the choice screen itself. It is a member so that a
  // test can empty it before calling Choose.
  entry::EngineEntryScreen engineScreen = [this](int code) { engineCalls.push_back(code); };
};

struct SpeedCase {
  const char* name;
  int parameter;
  float mph;
  int choice;
  bool refused;
};

class SpeedChecks : public Choices, public ::testing::WithParamInterface<SpeedCase> {};

// A refused choice sends the user back to the same question. The script holds only one key, so the
// second request for a key throws ScriptEnded, and that exception is the expected way out of a
// refusal.
TEST_P(SpeedChecks, RefuseAChoiceTooWeakForTheSpeed) {
  const SpeedCase& t = GetParam();
  P(1) = t.mph;
  // A stored choice of 1 differs from every refused choice in the table, so the check after a
  // refusal can tell the restored value from the typed one.
  P(t.parameter) = 1;
  const std::string key = std::to_string(t.choice);
  if (!t.refused) {
    const EditResult r = Choose(t.parameter, key);
    EXPECT_EQ(r.status, EditStatus::kAccepted);
    EXPECT_EQ(r.value, t.choice);
    EXPECT_EQ(P(t.parameter), t.choice);
    // Only three-second pauses are counted, because that is how long the error message stays up;
    // pauses of other lengths do not matter here.
    EXPECT_EQ(std::count(h.clock.pauses.begin(), h.clock.pauses.end(), 3.0), 0);
    return;
  }
  EXPECT_THROW(Choose(t.parameter, key), devices::ScriptEnded);
  EXPECT_EQ(P(t.parameter), 1);  // the kept choice is put back
  EXPECT_EQ(std::count(h.clock.pauses.begin(), h.clock.pauses.end(), 3.0), 1);
  // The message has to be read from the screen kept at the three-second pause, since the live
  // screen already shows the question again.
  const devices::Screen& s = AtPause(h, 3);
  // The exhaust error is printed on row 4 over the choice screen, so its prompt is still on row
  // 11. The tire and traction errors use row 7 of a cleared screen, where the prompt row is empty.
  if (t.parameter == 12) {
    EXPECT_EQ(Trimmed(s, 4), "ERROR: A VEHICLE THIS FAST NEEDS A BETTER EXHAUST SYSTEM!");
    EXPECT_EQ(Trimmed(s, 11), "Select vehicle exhaust system:");  // not cleared
  } else {
    EXPECT_EQ(Trimmed(s, 7), t.parameter == 15
                                 ? "ERROR:  A VECHICE THIS FAST NEEDS BETTER TIRES!"
                                 : "ERROR:  A VEHICLE THIS FAST NEEDS BETTER TRACTION!");
    EXPECT_EQ(Trimmed(s, 12), "");  // shown on a cleared screen
  }
  EXPECT_EQ(s.At(t.parameter == 12 ? 4 : 7, 1).fg, 12);
  EXPECT_EQ(tones().back().hz, 160);  // the error tone before the redraw
  // The screen is asked again.
  EXPECT_EQ(Trimmed(screen(), 24).substr(0, 11), "<F1 = HELP>");
}

// Many cases sit on both sides of a limit: single exhaust passes at 110 and fails at 111,
// McCrearys pass at 150 and fail at 151, good traction passes at 230 and fails at 231. Choice 1
// passes at the highest speed tried on each screen. A speed of 0 means no MPH is known, and then
// even the last choice of each list is accepted.
INSTANTIATE_TEST_SUITE_P(Choices, SpeedChecks,
                         ::testing::Values(SpeedCase{"ExhaustAverageAt145", 12, 145, 3, true},
                                           SpeedCase{"ExhaustFreeFlowingAt145", 12, 145, 2, false},
                                           SpeedCase{"ExhaustDualAt145", 12, 145, 4, true},
                                           SpeedCase{"ExhaustSingleAt111", 12, 111, 5, true},
                                           SpeedCase{"ExhaustDualAt110", 12, 110, 4, false},
                                           SpeedCase{"ExhaustSingleAt110", 12, 110, 5, false},
                                           SpeedCase{"ExhaustFreeFlowingAt170", 12, 170, 2, true},
                                           SpeedCase{"ExhaustOpenAt300", 12, 300, 1, false},
                                           SpeedCase{"TiresRadialsAt125", 15, 125, 4, true},
                                           SpeedCase{"TiresProTracsAt125", 15, 125, 3, false},
                                           SpeedCase{"TiresMcCrearysAt151", 15, 151, 2, true},
                                           SpeedCase{"TiresProTracsAt151", 15, 151, 3, true},
                                           SpeedCase{"TiresSlicksAt151", 15, 151, 1, false},
                                           SpeedCase{"TiresMcCrearysAt150", 15, 150, 2, false},
                                           SpeedCase{"TractionGoodAt231", 16, 231, 2, true},
                                           SpeedCase{"TractionSatisfactoryAt231", 16, 231, 3, true},
                                           SpeedCase{"TractionExcellentAt231", 16, 231, 1, false},
                                           SpeedCase{"TractionPoorAt135", 16, 135, 5, true},
                                           SpeedCase{"TractionMarginalAt135", 16, 135, 4, false},
                                           SpeedCase{"TractionMarginalAt141", 16, 141, 4, true},
                                           SpeedCase{"TractionSatisfactoryAt181", 16, 181, 3, true},
                                           SpeedCase{"TractionGoodAt230", 16, 230, 2, false},
                                           SpeedCase{"ExhaustSingleWithoutMph", 12, 0, 5, false},
                                           SpeedCase{"TiresRadialsWithoutMph", 15, 0, 4, false},
                                           SpeedCase{"TractionPoorWithoutMph", 16, 0, 5, false}),
                         [](const ::testing::TestParamInfo<SpeedCase>& param) {
                           return std::string(param.param.name);
                         });

// With an empty script the screen is drawn in full and the first request for a key throws, which
// leaves the finished layout on the live screen to be read. The other layout tests work the same
// way.
TEST_F(Choices, ExhaustScreenLayout) {
  P(12) = 3;
  EXPECT_THROW(Choose(12, ""), devices::ScriptEnded);
  EXPECT_EQ(Trimmed(screen(), 6), "Current exhaust system:  Average");
  EXPECT_EQ(Trimmed(screen(), 11), "Select vehicle exhaust system:");
  EXPECT_EQ(Trimmed(screen(), 12), "");
  const char* lines[] = {" 1) Open", " 2) Free Flowing", " 3) Average", " 4) Dual", " 5) Single"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Trimmed(screen(), 13 + i), lines[i]);
  EXPECT_EQ(Trimmed(screen(), 18), "");  // the one-place field of the editor
}

// This screen lies one row lower than the exhaust and traction screens: the current line on 7
// instead of 6, the prompt on 12 instead of 11 and the first choice on 14 instead of 13.
TEST_F(Choices, TiresScreenLayout) {
  P(15) = 2;
  EXPECT_THROW(Choose(15, ""), devices::ScriptEnded);
  EXPECT_EQ(Trimmed(screen(), 7), "Current tires:  McCrearys");
  EXPECT_EQ(Trimmed(screen(), 12), "Enter tires:");
  const char* lines[] = {" 1) Slicks", " 2) McCrearys", " 3) Pro-Tracs", " 4) Radials"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Trimmed(screen(), 14 + i), lines[i]);
}

// A caller's column moves the prompt and the "Current" lines, but the tires' "Current" line
// always starts at column 1.
TEST_F(Choices, CallersColumnMovesAllButTheTiresCurrentLine) {
  // The last value is the column. Column 5 shows up as four leading blanks in the texts compared
  // below.
  const entry::ScreenRows rows{10, 16, 5};
  P(12) = 3;
  P(15) = 2;
  Keys("");
  EXPECT_THROW(entry::ChooseExhaust(c, run, services, kSlot, rows, 7), devices::ScriptEnded);
  // Thirty cells end exactly at the first letter of "Average": four blanks, 23 characters of
  // label, two blanks and the A.
  EXPECT_EQ(testing_support::Text(screen(), 6, 1, 30), "    Current exhaust system:  A");
  EXPECT_EQ(testing_support::Text(screen(), 11, 1, 10), "    Select");
  Keys("");
  EXPECT_THROW(entry::ChooseTires(c, run, services, kSlot, rows, 11), devices::ScriptEnded);
  EXPECT_EQ(Trimmed(screen(), 7), "Current tires:  McCrearys");
  EXPECT_EQ(testing_support::Text(screen(), 12, 1, 16), "    Enter tires:");
}

// Parameter 16 is not set, so the row that would name the current traction stays empty while the
// prompt and choices keep their rows.
TEST_F(Choices, TractionScreenLayoutWithoutAStoredChoice) {
  EXPECT_THROW(Choose(16, ""), devices::ScriptEnded);
  EXPECT_EQ(Trimmed(screen(), 6), "");
  EXPECT_EQ(Trimmed(screen(), 11), "Enter traction:");
  const char* lines[] = {" 1) Excellent", " 2) Good", " 3) Satisfactory", " 4) Marginal",
                         " 5) Poor"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Trimmed(screen(), 13 + i), lines[i]);
}

TEST_F(Choices, TractionCurrentLine) {
  P(16) = 2;
  EXPECT_THROW(Choose(16, ""), devices::ScriptEnded);
  EXPECT_EQ(Trimmed(screen(), 6), "Current traction:  Good");
}

TEST_F(Choices, BackAndEndAreGivenBackHelpAsksAgain) {
  EXPECT_EQ(Choose(15, "{F8}").status, EditStatus::kBack);
  EXPECT_EQ(Choose(15, "{F10}").status, EditStatus::kEnd);
  // F1 shows help and then asks again within the same call, so the 2 that follows is still taken
  // as the choice.
  EXPECT_EQ(Choose(12, "{F1} 2").value, 2);
  // This must be an assertion that stops the test, because the next line reads the first element
  // and would run past the end of an empty list. The pair expected there holds the 7 that Choose
  // passes in and the parameter number 12.
  ASSERT_EQ(services.helps.size(), 1u);
  EXPECT_EQ(services.helps[0], (std::pair<int, int>{7, 12}));
}

// In calls, code 1 is the headers screen, which belongs to parameter 32, and code 2 the pipe
// screen, which belongs to parameter 33.
struct FollowUp {
  const char* name;
  float modeCode;
  float kept;
  const char* script;
  std::vector<int> calls;  // entry codes of the engine screens run
  float headers, pipe;     // parameters 32 and 33 afterwards (3 and 4 before)
};

class ExhaustFollowUps : public Choices, public ::testing::WithParamInterface<FollowUp> {};

TEST_P(ExhaustFollowUps, EngineScreensOnlyForAVehicleWithEngineData) {
  const FollowUp& f = GetParam();
  P(7) = f.modeCode;
  P(12) = f.kept;
  // Both values start above zero, so a parameter cleared by the screen can be told from one left
  // alone.
  P(32) = 3;
  P(33) = 4;
  EXPECT_EQ(Choose(12, f.script).status, EditStatus::kAccepted);
  EXPECT_EQ(engineCalls, f.calls);
  EXPECT_EQ(P(32), f.headers);
  EXPECT_EQ(P(33), f.pipe);
}

// The negative mode codes -9 and -4 lead to follow-ups, while 4 and 14 neither ask nor clear.
// Choices 2 and 3 ask for both headers and pipe; open exhaust sets the pipe to 0 and dual sets the
// headers to 0, and each asks only for the other. In the unchanged case ENTER keeps choice 4: no
// screen runs, yet the headers are still set to 0.
INSTANTIATE_TEST_SUITE_P(
    Choices, ExhaustFollowUps,
    ::testing::Values(FollowUp{"FreeFlowingAsksHeadersAndPipe", -9, 5, "2", {1, 2}, 3, 4},
                      FollowUp{"OpenClearsPipeAsksHeaders", -9, 5, "1", {1}, 3, 0},
                      FollowUp{"DualClearsHeadersAsksPipe", -9, 2, "4", {2}, 0, 4},
                      FollowUp{"UnchangedChoiceAsksNothing", -9, 4, "{Enter}", {}, 0, 4},
                      FollowUp{"TypedMphVehicle", -4, 5, "3", {1, 2}, 3, 4},
                      FollowUp{"QuickVehicleAsksAndClearsNothing", 4, 5, "1", {}, 3, 4},
                      FollowUp{"UnfinishedQuickVehicle", 14, 2, "5", {}, 3, 4}),
    [](const ::testing::TestParamInfo<FollowUp>& param) { return std::string(param.param.name); });

// Going from 5 to 2 with mode code -9 would run screens 1 and 2, as in the first table case. With
// an empty callback the choice must still be accepted and nothing called.
TEST_F(Choices, ExhaustFollowUpsSkippedWithoutEngineScreens) {
  P(7) = -9;
  P(12) = 5;
  engineScreen = nullptr;
  EXPECT_EQ(Choose(12, "2").value, 2);
  EXPECT_TRUE(engineCalls.empty());
}

// ---- ChooseHorsepowerKind

class HorsepowerKind : public ScreenTest {
 protected:
  // The defaults describe a plain first entry: mode selection 1, no kept figure and no completed
  // vehicle. The result is "1" for gross, "2" for net, or a function key code.
  std::string Ask(const std::string& script, int modeSelection = 1, int keep = 0,
                  int completed = 0) {
    Keys(script);
    return entry::ChooseHorsepowerKind(c, run, kSlot, 10, 1, modeSelection, keep, completed);
  }
};

// ENTER takes the kind of the figure already stored: 450 in parameter 21 is gross, so the answer
// is "1". Parameter 20 is the net figure and stays 0.
TEST_F(HorsepowerKind, GrossValueShownAndEnterMeansGross) {
  P(21) = 450;
  EXPECT_EQ(Ask("{Enter}"), "1");
  // The estimate note and the echoed answer are read from the screen kept at the three-second
  // pause that follows the answer.
  const devices::Screen& s = AtPause(h, 3);
  EXPECT_EQ(Trimmed(s, 10), "Current horsepower value is  450 :  Gross hp.");
  EXPECT_EQ(Trimmed(s, 16), "Data input is:");
  EXPECT_EQ(Trimmed(s, 18), "1) Gross Horsepower");
  EXPECT_EQ(Trimmed(s, 19), "2) Net Horsepower");
  // The digit of the kind now stored is drawn in 15 and the other digit in 11. For a net figure
  // the two colours change places.
  EXPECT_EQ(s.At(18, 1).fg, 15);
  EXPECT_EQ(s.At(18, 2).fg, 11);
  EXPECT_EQ(s.At(19, 1).fg, 11);
  EXPECT_EQ(Trimmed(s, 20), "1");
  EXPECT_EQ(s.At(20, 1).fg, 11);
  EXPECT_EQ(Trimmed(s, 22), "PREDICTED MPH & E.T. WILL BE AN BALLPARK ESTIMATE ONLY");
  EXPECT_EQ(s.At(22, 1).fg, 30);
  EXPECT_EQ(Trimmed(s, 24), "<F1=HELP>     <F8=BACK>     <F10=END>");
  EXPECT_EQ(s.At(24, 15).fg, 3);
  // The second tone lasts 1 here, twice as long as in the chirp of the nitrous question.
  EXPECT_EQ(tones(), (Tones{{1100, 0.5}, {1500, 1}}));
  EXPECT_EQ(P(21), 450);
  EXPECT_EQ(P(20), 0);
  EXPECT_EQ(P(7), 4);
}

struct KindCase {
  const char* name;
  float gross, net;
  const char* script;
  int modeSelection, keep, completed;
  float modeBefore;
  float grossAfter, netAfter, modeAfter;
};

class HorsepowerKinds : public HorsepowerKind, public ::testing::WithParamInterface<KindCase> {};

// The answer leaves one figure, in 21 for gross or in 20 for net, and sets the other to 0. The
// figure to move is taken from 20 when that is filled: with 450 and 380 stored, declaring gross
// gives 380 in parameter 21. When 20 is empty, declaring net moves the 450 across.
TEST_P(HorsepowerKinds, MoveTheFigureAndSetTheModeCode) {
  const KindCase& k = GetParam();
  P(21) = k.gross;
  P(20) = k.net;
  P(7) = k.modeBefore;
  Ask(k.script, k.modeSelection, k.keep, k.completed);
  EXPECT_EQ(P(21), k.grossAfter);
  EXPECT_EQ(P(20), k.netAfter);
  EXPECT_EQ(P(7), k.modeAfter);
}

// The mode code becomes 4 or -4 with the sign it had before: 1 gives 4 and -9 gives -4. Under mode
// selection 3 it is left as it was, so 30 stays 30 and the 4 of a finished vehicle stays 4.
INSTANTIATE_TEST_SUITE_P(
    HorsepowerKind, HorsepowerKinds,
    ::testing::Values(
        // A typed figure (held in parameter 20) declared gross.
        KindCase{"TypedFigureIsGross", 0, 400, "1", 1, 0, 0, 1, 400, 0, 4},
        KindCase{"GrossDeclaredNet", 450, 0, "2", 1, 0, 0, 1, 0, 450, 4},
        KindCase{"GrossDeclaredNetKept", 450, 380, "2", 1, 1, 0, 1, 0, 380, 4},
        KindCase{"KeptNetDeclaredGross", 450, 380, "1", 1, 1, 0, 1, 380, 0, 4},
        KindCase{"NetEnterMeansNet", 0, 350.5f, "{Enter}", 1, 0, 0, -9, 0, 350.5f, -4},
        KindCase{"DynoChainKeepsModeCode", 0, 350, "2", 3, 0, 0, 30, 0, 350, 30},
        KindCase{"FinishedDynoVehicle", 0, 350, "2", 3, 0, 1, 4, 0, 350, 4}),
    [](const ::testing::TestParamInfo<KindCase>& param) { return std::string(param.param.name); });

// A net figure is shown with one decimal even when it is whole, so 1250 reads 1250.0. The gross
// line in the test above prints 450 without decimals and with a blank on each side.
TEST_F(HorsepowerKind, NetValueWithItsPicture) {
  P(20) = 350.5f;
  EXPECT_THROW(Ask(""), devices::ScriptEnded);
  EXPECT_EQ(Trimmed(screen(), 10), "Current horsepower value is 350.5:  Net hp.");
  EXPECT_EQ(screen().At(18, 1).fg, 11);
  EXPECT_EQ(screen().At(19, 1).fg, 15);
  P(20) = 1250;
  EXPECT_THROW(Ask(""), devices::ScriptEnded);
  EXPECT_EQ(Trimmed(screen(), 10), "Current horsepower value is 1250.0:  Net hp.");
}

TEST_F(HorsepowerKind, NoCurrentLineWithoutAFigure) {
  EXPECT_THROW(Ask(""), devices::ScriptEnded);
  EXPECT_EQ(Trimmed(screen(), 10), "");
}

// Here F1 is handed back to the caller instead of opening help inside the question. The tones of
// all three calls add up in one list, so the single error tone for "x" also shows that the
// function keys make no sound and that blanks in a script are not keys.
TEST_F(HorsepowerKind, FunctionKeysReturnAtOnceOtherKeysBeep) {
  P(20) = 300;
  EXPECT_EQ(Ask("x {F1}"), devices::keys::kF1);
  EXPECT_EQ(Ask("{F8}"), devices::keys::kF8);
  EXPECT_EQ(Ask("{F10}"), devices::keys::kF10);
  EXPECT_EQ(tones(), (Tones{{160, 1}}));
  EXPECT_EQ(P(20), 300);
}

// ---- AskNitrousIncluded

class NitrousIncluded : public ScreenTest {
 protected:
  // Neither the run nor the slot is passed in, so the answer reaches the caller only as the
  // returned string.
  std::string Ask(const std::string& script) {
    Keys(script);
    return entry::AskNitrousIncluded(c, services);
  }
};

TEST_F(NitrousIncluded, Layout) {
  EXPECT_THROW(Ask(""), devices::ScriptEnded);
  EXPECT_EQ(Trimmed(screen(), 24), "<F1 = HELP>     <F8 = BACK>      <F10 = End>");
  // The F8 label starts at column 17, after eleven characters of the F1 label and five blanks. The
  // horsepower question has no blanks around the equals sign, which puts its F8 label at 15.
  EXPECT_EQ(screen().At(24, 17).fg, 3);
  EXPECT_EQ(Trimmed(screen(), 13), "SELECT ONE OF THE FOLLOWING:");
  EXPECT_EQ(screen().At(13, 1).fg, 14);
  EXPECT_EQ(Trimmed(screen(), 15),
            " 1) The Nitrous Oxide Hp level you just entered IS INCLUDED in the engine's");
  // Column 1 is blank, so the highlighted digit is in column 2, and the bracket after it is
  // already back in colour 7.
  EXPECT_EQ(screen().At(15, 2).fg, 15);
  EXPECT_EQ(screen().At(15, 3).fg, 7);
  EXPECT_EQ(Trimmed(screen(), 16), "    horsepower figure you supplied earlier.");
  EXPECT_EQ(Trimmed(screen(), 17), "");
  EXPECT_EQ(Trimmed(screen(), 18),
            " 2) The Nitrous Oxide Hp you just entered IS IN ADDITION TO the engine");
  EXPECT_EQ(Trimmed(screen(), 19), "    horsepower figure you supplied earlier.");
}

// The three keys take three paths in one call: "x" sounds the error tone, F1 opens help under the
// pair 350 and 0 and returns to the question, and 2 answers it with the chirp.
TEST_F(NitrousIncluded, AnswersAndKeys) {
  EXPECT_EQ(Ask("x {F1} 2"), "2");
  EXPECT_EQ(services.helps, (std::vector<std::pair<int, int>>{{350, 0}}));
  EXPECT_EQ(tones(), (Tones{{160, 1}, {1100, 0.5}, {1500, 0.5}}));
  EXPECT_EQ(Ask("1"), "1");
  EXPECT_EQ(Ask("{F8}"), devices::keys::kF8);
  EXPECT_EQ(Ask("{F10}"), devices::keys::kF10);
  // The list keeps growing over the calls: three tones from the first, two from the chirp for "1",
  // and none from F8 or F10.
  EXPECT_EQ(tones().size(), 5u);  // no chirp for the function keys
}

}  // namespace
}  // namespace choice_test
