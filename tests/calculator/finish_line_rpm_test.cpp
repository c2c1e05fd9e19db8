// The finish-line RPM change: the new RPM, the MPH or slip that follows it, and the limit errors.
#include <gtest/gtest.h>

#include "calculator/calculator.h"
#include "calculator_rig.h"

namespace calculator_test {
namespace {

using calculator::ChangeFinishLineRPM;

// A computed quick vehicle: 150 MPH, 4.11 gear, 30 inch tires, 7257 RPM, 5 percent slip.
class FinishLineRpm : public CalculatorTest {
 protected:
  FinishLineRpm() {
    P(1) = 150;
    P(2) = 411;
    P(3) = 30;
    P(4) = 7257;
    P(5) = 5;
    P(6) = 6900;
    P(7) = 4;
  }
  entry::EditResult Change(const std::string& script) {
    Keys(script);
    return ChangeFinishLineRPM(c, run, services);
  }
};

TEST_F(FinishLineRpm, ShowsTheCurrentRpmAndThePrompt) {
  EXPECT_THROW(Change(""), devices::ScriptEnded);
  EXPECT_EQ(Trimmed(screen(), 10), "Current finish line RPM:  7257");
  EXPECT_EQ(Trimmed(screen(), 16), "Enter new finish line RPM:");
  EXPECT_EQ(run.HelpTopic, 280);
}

TEST_F(FinishLineRpm, AsksWhatTheNewRpmChanges) {
  EXPECT_THROW(Change("8000"), devices::ScriptEnded);
  EXPECT_EQ(Trimmed(screen(), 14), "Use this RPM change to:");
  EXPECT_EQ(Trimmed(screen(), 15), "");
  EXPECT_EQ(Trimmed(screen(), 16), "1) Change MPH at finish line");
  EXPECT_EQ(Trimmed(screen(), 17), "2) Change transmission slippage");
  EXPECT_EQ(screen().At(16, 1).fg, 15);
  EXPECT_EQ(screen().At(16, 2).fg, 7);
  // The no-slip RPM of the new RPM and the mode code of a typed RPM.
  EXPECT_FLOAT_EQ(P(6), 7657);
  EXPECT_EQ(P(7), 1);
}

TEST_F(FinishLineRpm, NewRpmChangesTheMph) {
  const entry::EditResult r = Change("8000 x 1");
  EXPECT_EQ(r.status, entry::EditStatus::kAccepted);
  EXPECT_FLOAT_EQ(P(4), 8000);
  EXPECT_FLOAT_EQ(P(1), 166.3f);
  EXPECT_FLOAT_EQ(P(5), 5);
  // The wrong key, then the two tones of the choice.
  const Tones last(tones().end() - 3, tones().end());
  EXPECT_EQ(last, (Tones{{160, 1}, {1100, 0.5}, {1500, 1}}));
}

TEST_F(FinishLineRpm, NewRpmChangesTheSlip) {
  EXPECT_EQ(Change("7600 2").status, entry::EditStatus::kAccepted);
  EXPECT_FLOAT_EQ(P(5), 10);
  EXPECT_FLOAT_EQ(P(1), 150);
}

TEST_F(FinishLineRpm, ADetailedVehicleKeepsANegativeModeCode) {
  P(7) = -9;
  Change("7600 2");
  EXPECT_EQ(P(7), -1);
}

struct LimitError {
  const char* name;
  float gear, tire;
  const char* script;
  const char* message;  // the row below the choices
  float p1, p5;         // after the error
};

class LimitErrors : public FinishLineRpm, public ::testing::WithParamInterface<LimitError> {};

TEST_P(LimitErrors, NameTheResultAndAskAgain) {
  const LimitError& e = GetParam();
  P(2) = e.gear;
  P(3) = e.tire;
  const entry::EditResult r = Change(e.script);
  EXPECT_EQ(r.status, entry::EditStatus::kBack);
  // The editor's pause after the full field, then the error's.
  ASSERT_EQ(h.clock.pauses, (std::vector<double>{1, 3}));
  const devices::Screen& s = h.clock.atPause[1];
  EXPECT_EQ(Trimmed(s, 18), "");
  EXPECT_EQ(Trimmed(s, 19), e.message);
  EXPECT_EQ(s.At(19, 1).fg, 12);
  // The old RPM is back with the old MPH or slip (a refused value is never kept), and the screen
  // asked again.
  EXPECT_FLOAT_EQ(P(4), 7257);
  EXPECT_FLOAT_EQ(P(1), e.p1);
  EXPECT_FLOAT_EQ(P(5), e.p5);
  EXPECT_EQ(Trimmed(screen(), 10), "Current finish line RPM:  7257");
  EXPECT_EQ(tones()[tones().size() - 1], (devices::ToneRecord{160, 1}));
}

INSTANTIATE_TEST_SUITE_P(
    FinishLineRpm, LimitErrors,
    ::testing::Values(LimitError{"MphAboveLimits", 240, 44, "9999 1 {F8}",
                                 "ERROR --RESULTING MPH IS ABOVE LIMITS  ( 521.2 MPH)", 150, 5},
                      LimitError{"MphBelowLimits", 840, 20, "2500 1 {F8}",
                                 "ERROR --RESULTING MPH IS BELOW LIMITS  ( 17.2 MPH)", 150, 5},
                      LimitError{"RpmTooLowForMph", 411, 30, "2500 2 {F8}",
                                 "ERROR --RPM IS TOO LOW FOR CURRENT MPH  (-63.9 trans slip %)",
                                 150, 5},
                      LimitError{"RpmTooHighForMph", 411, 30, "9999 2 {F8}",
                                 "ERROR --RPM IS TOO HIGH FOR CURRENT MPH  ( 44.7 trans slip %)",
                                 150, 5}),
    [](const ::testing::TestParamInfo<LimitError>& param) {
      return std::string(param.param.name);
    });

TEST_F(FinishLineRpm, OldRpmIsPutBackRoundedToAWholeNumber) {
  P(4) = 7257.5f;
  Change("9999 2 {F8}");
  EXPECT_FLOAT_EQ(P(4), 7258);
}

TEST_F(FinishLineRpm, HelpAndExitAskAgain) {
  EXPECT_EQ(Change("{F1} {F10} {F8}").status, entry::EditStatus::kBack);
  ASSERT_EQ(services.helps.size(), 1u);
  EXPECT_EQ(services.helps[0], (std::pair<int, int>{280, 4}));
  EXPECT_EQ(services.exits, 1);
  EXPECT_FLOAT_EQ(P(4), 7257);
}

}  // namespace
}  // namespace calculator_test
