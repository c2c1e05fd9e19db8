// The slippage screen on its own: defaults, the typed 0 of a manual, and the question how a
// changed slip of a computed vehicle is used.
#include "entry/slippage_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "choice_rig.h"

namespace choice_test {
namespace {

using entry::EditResult;
using entry::EditStatus;

class Slippage : public ScreenTest {
 protected:
  // Queues the keys and runs the screen once. A script that stops before the screen is finished
  // ends in ScriptEnded, which the layout tests rely on.
  EditResult Enter(const std::string& script) {
    Keys(script);
    return entry::SlippageScreen(c, run, services, kSlot);
  }
  // A computed quick vehicle: 150 MPH, 4.11 gear, 30 inch tires, 7257 RPM, 5 percent slip.
  void QuickVehicle() {
    P(1) = 150;
    P(2) = 411;
    P(3) = 30;
    P(4) = 7257;
    P(5) = 5;
    P(6) = 6900;
    P(7) = 4;
  }
};

// The two dots show a field of two digits: "10" completes it, while a single digit needs Enter.
TEST_F(Slippage, ShowsTheCurrentSlipAndPrompt) {
  P(5) = 5;
  EXPECT_THROW(Enter(""), devices::ScriptEnded);
  EXPECT_EQ(Trimmed(screen(), 10), "Current transmission slippage:  5   (Press ENTER if correct)");
  EXPECT_EQ(Trimmed(screen(), 16), "Enter transmission & converter slip percentage:");
  EXPECT_EQ(Trimmed(screen(), 18), "..");
  EXPECT_EQ(run.HelpTopic, 285);
}

// The transmission goes into parameter 34, and slip is what parameter 5 must hold afterwards.
struct DefaultCase {
  const char* name;
  float transmission, slip;
};

// Slippage is already a test fixture, so just the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SlipDefaults : public Slippage, public ::testing::WithParamInterface<DefaultCase> {};

// Parameter 5 is not set here, so the screen has to fill it in first. Enter on the empty field
// then accepts that default, which shows in both the row and the result.
TEST_P(SlipDefaults, AMissingSlipIsSetBeforeTheScreen) {
  const DefaultCase& d = GetParam();
  P(34) = d.transmission;
  P(7) = 30;
  const EditResult r = Enter("{Enter}");
  EXPECT_EQ(r.status, EditStatus::kAccepted);
  EXPECT_FLOAT_EQ(P(5), d.slip);
  EXPECT_FLOAT_EQ(r.value, d.slip);
}

INSTANTIATE_TEST_SUITE_P(Slippage, SlipDefaults,
                         ::testing::Values(DefaultCase{"Automatic", 2, 10},
                                           DefaultCase{"Manual", 1, 0.1f},
                                           DefaultCase{"NoTransmissionYet", 0, 10}),
                         [](const ::testing::TestParamInfo<DefaultCase>& param) {
                           return std::string(param.param.name);
                         });

// The default is shown as .1, without a leading zero.
TEST_F(Slippage, ManualDefaultIsShown) {
  P(34) = 1;
  EXPECT_THROW(Enter(""), devices::ScriptEnded);
  EXPECT_EQ(Trimmed(screen(), 10), "Current transmission slippage:  .1   (Press ENTER if correct)");
}

// Parameter 34 is not set here: the typed 0 alone leads to the stored 0.1.
TEST_F(Slippage, TypedZeroIsStoredAsAManualsSlip) {
  P(5) = 10;
  P(7) = 30;  // a dyno vehicle in its chain: no question follows
  const EditResult r = Enter("0{Enter}");
  EXPECT_EQ(r.status, EditStatus::kAccepted);
  EXPECT_FLOAT_EQ(P(5), 0.1f);
  EXPECT_EQ(run.DbChanged, 1);
  EXPECT_EQ(Trimmed(screen(), 16), "");  // cleared on the way out
}

// F8 leaves the slip at 10, yet DbChanged is 1 here as well.
TEST_F(Slippage, BackResultEndsTheScreen) {
  P(5) = 10;
  EXPECT_EQ(Enter("{F8}").status, EditStatus::kBack);
  EXPECT_FLOAT_EQ(P(5), 10);
  EXPECT_EQ(run.DbChanged, 1);
}

TEST_F(Slippage, HelpAndExitShowTheScreenAgain) {
  P(5) = 10;
  EXPECT_EQ(Enter("{F1} {F10} {F8}").status, EditStatus::kBack);
  EXPECT_EQ(services.helps, (std::vector<std::pair<int, int>>{{285, 5}}));
  EXPECT_EQ(services.exits, 1);
}

// The slip goes from 5 to 10 on a computed vehicle, which brings up the question, and the script
// ends there. Each choice has its number in colour 15 and the text behind it in a colour of its
// own.
TEST_F(Slippage, UseDataQuestionLayout) {
  QuickVehicle();
  EXPECT_THROW(Enter("10"), devices::ScriptEnded);
  EXPECT_EQ(Trimmed(screen(), 24), "<F1=HELP>     <F8=BACK>     <F10=END>");
  EXPECT_EQ(screen().At(24, 15).fg, 3);
  EXPECT_EQ(Trimmed(screen(), 16), "Use this data to:");
  EXPECT_EQ(Trimmed(screen(), 17), "1) Change finish line MPH");
  EXPECT_EQ(Trimmed(screen(), 18), "2) Change RPM at finish line");
  EXPECT_EQ(screen().At(17, 1).fg, 15);
  EXPECT_EQ(screen().At(17, 2).fg, 7);
  EXPECT_EQ(screen().At(18, 1).fg, 15);
  EXPECT_EQ(screen().At(18, 2).fg, 11);
}

// modeBefore and mode are parameter 7 before and after; the script answers the slip entry first
// and then the question.
struct UseCase {
  const char* name;
  float modeBefore;
  const char* script;
  float mph, rpm, mode;
};

class UseData : public Slippage, public ::testing::WithParamInterface<UseCase> {};

// Each case types 10 over a slip of 5. Answer 1 changes the MPH and keeps the RPM; answer 2 keeps
// the MPH.
TEST_P(UseData, ChangedSlipChangesMphOrRpm) {
  const UseCase& u = GetParam();
  QuickVehicle();
  P(7) = u.modeBefore;
  const EditResult r = Enter(u.script);
  EXPECT_EQ(r.status, EditStatus::kAccepted);
  EXPECT_FLOAT_EQ(P(5), 10);
  EXPECT_FLOAT_EQ(P(1), u.mph);
  EXPECT_FLOAT_EQ(P(4), u.rpm);
  // Answer 1 leaves 1 and answer 2 leaves 4, with the sign of the old code: -9 becomes -1, and -4
  // stays -4.
  EXPECT_EQ(P(7), u.mode);
}

INSTANTIATE_TEST_SUITE_P(
    Slippage, UseData,
    ::testing::Values(
        // The no-slip RPM 7257 - 725.7 + 57 = 6588.3 gives 143.1 MPH.
        UseCase{"ChangeMph", 4, "10 1", 143.1f, 7257, 1},
        UseCase{"ChangeMphDetailed", -9, "10 1", 143.1f, 7257, -1},
        // 6907 no-slip RPM + 690 + 5.
        UseCase{"ChangeRpm", 4, "10 2", 150, 7602, 4},
        UseCase{"EnterChangesRpm", 5, "10 {Enter}", 150, 7602, 4},
        // A typed RPM (mode code 1) is kept by the RPM relation; the mode code 4 lets the
        // next computation rebuild it.
        UseCase{"TypedRpmVehicle", 1, "10 2", 150, 7257, 4},
        UseCase{"ChangeRpmDetailed", -4, "10 2", 150, 7602, -4},
        UseCase{"WrongKeyThenHelpThenAnswer", 4, "10 x {F1} {F10} 2", 150, 7602, 4}),
    [](const ::testing::TestParamInfo<UseCase>& param) { return std::string(param.param.name); });

// The wrong key x gives the first of the last three tones and the answer 2 the other two. Help and
// exit in between must add none, or the three would not be next to each other.
TEST_F(Slippage, UseDataKeysTones) {
  QuickVehicle();
  Enter("10 x {F1} {F10} 2");
  // The question has a help topic of its own, 17, and no parameter, hence the 0.
  EXPECT_EQ(services.helps, (std::vector<std::pair<int, int>>{{17, 0}}));
  EXPECT_EQ(services.exits, 1);
  const Tones last(tones().end() - 3, tones().end());
  EXPECT_EQ(last, (Tones{{160, 1}, {1100, 0.5}, {1500, 1}}));
}

// The first F8 leaves the question, the second the slip entry. As the question was never answered,
// the RPM is not recomputed.
TEST_F(Slippage, F8OnTheQuestionReturnsToTheSlipEntry) {
  QuickVehicle();
  EXPECT_EQ(Enter("10 {F8} {F8}").status, EditStatus::kBack);
  EXPECT_FLOAT_EQ(P(5), 10);  // the typed slip stays
  EXPECT_FLOAT_EQ(P(4), 7257);
}

// Two runs on one vehicle: the first leaves the slip at 5, the second changes it to 10 but has 14
// in parameter 7. Neither script holds an answer, so a question would end it with ScriptEnded.
TEST_F(Slippage, NoQuestionWhenUnchangedOrUnfinished) {
  QuickVehicle();
  EXPECT_EQ(Enter("{Enter}").status, EditStatus::kAccepted);
  EXPECT_FLOAT_EQ(P(4), 7257);
  P(7) = 14;  // an unfinished quick vehicle
  EXPECT_EQ(Enter("10").status, EditStatus::kAccepted);
  EXPECT_FLOAT_EQ(P(4), 7257);
  EXPECT_FLOAT_EQ(P(5), 10);
}

}  // namespace
}  // namespace choice_test
