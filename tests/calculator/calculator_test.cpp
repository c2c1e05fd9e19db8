// The MPH/RPM calculator typed through with key scripts: derived values, result lines, tones,
// messages and the keys that leave the screen.
#include "calculator/calculator.h"

#include <gtest/gtest.h>

#include "calculator_rig.h"

namespace calculator_test {
namespace {

using calculator::MphRpmCalculator;

// The three rows count from the same R = 12, the row of the column headings, and have to move
// together.
constexpr int kEntryRow = 13;    // row R + 1
constexpr int kMessageRow = 15;  // row R + 3
constexpr int kResultRow = 17;   // row R + 5

// Adds the calculator call to the shared rig, whose vehicle is in slot 5.
class Calculator : public CalculatorTest {
 protected:
  // The keys are set before the call because the calculator reads them while it runs. A script has
  // to end with a key that leaves the screen; otherwise the call ends in ScriptEnded. Space as a
  // key is written {Space}, while plain blanks just separate groups.
  int RunCalculator(const std::string& script) {
    Keys(script);
    return MphRpmCalculator(c, run, services);
  }
};

// One case of the table below: the keys typed and what the slot and the screen must hold
// afterwards.
struct Derivation {
  // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
  // or underscores.
  const char* name;
  const char* script;
  // Expected parameters 1 to 7 of the slot. The last one is the number of the field that was
  // worked out: 1 MPH, 2 gear, 3 tire, 4 RPM, 5 slip. Gear ratios are stored times 100, 4.11 as
  // 411.
  float p1, p2, p3, p4, p5, p6, p7;
  const char* resultLine;  // row R + 5 from column C - 1
};

class Derivations : public Calculator, public ::testing::WithParamInterface<Derivation> {};

// Leaves one field for the calculator to work out, accepts the result with F2 and checks the slot
// as well as the printed line.
TEST_P(Derivations, DeriveTheBlankFieldAndShowAllFive) {
  const Derivation& d = GetParam();
  // Starts from a value other than 0, so the check for 0 further down proves that the calculator
  // reset it.
  run.LastComputed = 3;
  EXPECT_EQ(RunCalculator(d.script), calculator::kResultAccepted);
  EXPECT_FLOAT_EQ(P(1), d.p1);
  EXPECT_FLOAT_EQ(P(2), d.p2);
  EXPECT_FLOAT_EQ(P(3), d.p3);
  EXPECT_FLOAT_EQ(P(4), d.p4);
  EXPECT_FLOAT_EQ(P(5), d.p5);
  EXPECT_FLOAT_EQ(P(6), d.p6);
  EXPECT_FLOAT_EQ(P(7), d.p7);
  EXPECT_EQ(run.LastComputed, 0);
  EXPECT_EQ(Trimmed(screen(), kResultRow - 1), "    RESULT:");
  // The three blanks are columns 1 to 3; the expected line brings its own leading blank, which
  // puts the first digit in column 5, under the entry field.
  EXPECT_EQ(Trimmed(screen(), kResultRow), std::string("   ") + d.resultLine);
}

// The last three cases type the 7257 RPM that the first case derived, yet do not get its inputs
// back exactly: 150.9 for 150 MPH, 413 for 411, 29.8 for 30 inches. The rounded results are what
// is expected here.
INSTANTIATE_TEST_SUITE_P(
    Calculator, Derivations,
    ::testing::Values(
        // RPM left blank with Space, slip typed as 0 and 5: 6907 no-slip, 6900 left after.
        Derivation{"RpmBlankSlip05", "150 411 30 {Space} 05 {F2}", 150, 411, 30, 7257, 5, 6900, 4,
                   " 150   411   30   7257   5 %"},
        // Enter on the empty RPM field starts at once; the slot's slip 0 becomes 0.1.
        Derivation{"EnterOnEmptyRpm", "150 411 30 {Enter} {F2}", 150, 411, 30, 6918, 0.1f, 6917, 4,
                   " 150   411   30   6918   .1 %"},
        // The slip left blank counts as 0, then 0.1 for the no-slip RPM, and is derived.
        Derivation{"SlipBlankWithSpace", "150 411 30 7257 {Space} {F2}", 150, 411, 30, 7257, 5,
                   6900, 5, " 150   411   30   7257   5 %"},
        Derivation{"SlipBlankWithEnter", "150 411 30 7257 {Enter} {F2}", 150, 411, 30, 7257, 5,
                   6900, 5, " 150   411   30   7257   5 %"},
        // With another field blank, Space on the empty slip field takes the template's 10.
        Derivation{"SlipDefaultTen", "150 411 30 {Space} {Space} {F2}", 150, 411, 30, 7602, 10,
                   6847, 4, " 150   411   30   7602   10 %"},
        // A two-digit MPH ended with Space.
        Derivation{"TwoDigitMph", "95{Space} 411 30 {Space} 05 {F2}", 95, 411, 30, 4597, 5, 4373, 4,
                   " 95   411   30   4597   5 %"},
        Derivation{"MphBlank", "{Space} 411 30 7257 05 {F2}", 150.9f, 411, 30, 7257, 5, 6900, 1,
                   " 150.9   411   30   7257   5 %"},
        Derivation{"GearBlank", "150 {Space} 30 7257 05 {F2}", 150, 413, 30, 7257, 5, 6900, 2,
                   " 150   413   30   7257   5 %"},
        Derivation{"TireBlank", "150 411 {Space} 7257 05 {F2}", 150, 411, 29.8f, 7257, 5, 6900, 3,
                   " 150   411   29.8   7257   5 %"}),
    [](const ::testing::TestParamInfo<Derivation>& param) {
      return std::string(param.param.name);
    });

// An empty script stops the calculator at its first key read, which leaves the freshly drawn
// screen to inspect. The cursor waits in column 5, the first dot of the MPH field.
TEST_F(Calculator, DrawsTitleHeadingsAndDottedEntryLine) {
  EXPECT_THROW(RunCalculator(""), devices::ScriptEnded);
  EXPECT_EQ(Trimmed(screen(), 3), std::string(19, ' ') + "TRAPWISE MPH/RPM CALCULATOR");
  EXPECT_EQ(screen().At(3, 20).fg, 2);
  EXPECT_EQ(Trimmed(screen(), 12), "    MPH  Gear Tire RPM  Slip%");
  EXPECT_EQ(Trimmed(screen(), kEntryRow), "    ...  ...  ..   .... 10%");
  EXPECT_EQ(screen().Row(), kEntryRow);
  EXPECT_EQ(screen().Col(), 5);
}

// A field that is full moves on by itself with 1100. The 700 belongs to the Space that leaves RPM
// blank, the final 1500 to the F2 that accepts.
TEST_F(Calculator, TonesOfAWholeEntry) {
  RunCalculator("150 411 30 {Space} 05 {F2}");
  const Tones expected{{1100, 0.3}, {1100, 0.3}, {1100, 0.3}, {700, 1}, {1100, 0.3}, {1500, 1}};
  EXPECT_EQ(tones(), expected);
}

// The script stops in the middle of the slip field. The four RPM dots are gone after the Space,
// and the first slip digit has replaced the default 10 with "0.", leaving the cursor on the point.
TEST_F(Calculator, TypedDigitsEchoInTheirColourAndSlipKeepsItsPoint) {
  EXPECT_THROW(RunCalculator("150 411 30 {Space} 0"), devices::ScriptEnded);
  EXPECT_EQ(Text(screen(), kEntryRow, 5, 23), "150  411  30        0.%");
  EXPECT_EQ(screen().At(kEntryRow, 5).fg, 3);
  EXPECT_EQ(screen().At(kEntryRow, 25).fg, 3);
  EXPECT_EQ(screen().Col(), 26);
}

// The third digit completes the field and triggers the range check, so 030 needs no ending key.
// The message has to be read from the screen kept at the pause, because the template is redrawn
// afterwards.
TEST_F(Calculator, ValueOutOfRangeShowsErrorAndStartsAgain) {
  EXPECT_EQ(RunCalculator("030 {F8}"), calculator::kModeChoice);
  ASSERT_EQ(h.clock.pauses.size(), 1u);
  EXPECT_EQ(h.clock.pauses[0], 2);
  const devices::Screen& s = h.clock.atPause[0];
  EXPECT_EQ(Trimmed(s, kEntryRow), "    030            Error -Data out of range");
  EXPECT_EQ(s.At(kEntryRow, 20).fg, 12);
  EXPECT_EQ(tones(), (Tones{{160, 2}}));
  EXPECT_EQ(P(1), 0);  // nothing stored
  EXPECT_EQ(Trimmed(screen(), kEntryRow), "    ...  ...  ..   .... 10%");
}

// With all five fields typed there is nothing to derive. The typed values are already in the slot
// by then, but parameter 7 stays 0 because no field was worked out.
TEST_F(Calculator, NoBlankFieldAsksToReenterAndKeepsTheValues) {
  EXPECT_EQ(RunCalculator("150 411 30 7257 05 {F8}"), calculator::kModeChoice);
  ASSERT_EQ(h.clock.pauses.size(), 1u);
  const devices::Screen& s = h.clock.atPause[0];
  EXPECT_EQ(Text(s, kEntryRow, 32, 44), "Re-enter Data -leave one variable area blank");
  EXPECT_EQ(s.At(kEntryRow, 32).fg, 12);
  EXPECT_EQ(tones().back(), (devices::ToneRecord{160, 1}));
  EXPECT_FLOAT_EQ(P(1), 150);
  EXPECT_FLOAT_EQ(P(4), 7257);
  EXPECT_FLOAT_EQ(P(5), 5);
  EXPECT_EQ(P(7), 0);
}

// The result is still printed and stored when its slip is out of range; what is withheld is
// accepting it with F2.
TEST_F(Calculator, DerivedSlipOutOfRangeIsNotOffered) {
  // 9999 RPM at 150 MPH needs 44.7 percent slip.
  EXPECT_EQ(RunCalculator("150 411 30 9999 {Space} {F2} {F8}"), calculator::kModeChoice);
  ASSERT_EQ(h.clock.pauses.size(), 1u);
  const devices::Screen& s = h.clock.atPause[0];
  EXPECT_EQ(Text(s, kMessageRow, 37, 44), "Slip percentage out of range -re-enter data.");
  EXPECT_EQ(Trimmed(s, kResultRow), "    150   411   30   9999   44.7 %");
  EXPECT_FLOAT_EQ(P(5), 44.7f);
  // F2 afterwards is a wrong key.
  EXPECT_EQ(tones().back(), (devices::ToneRecord{160, 2}));
}

// F2 is refused with the wrong-key tone until a result stands, and the screen stays open for F8.
TEST_F(Calculator, F2BeforeAResultIsAWrongKey) {
  EXPECT_EQ(RunCalculator("{F2} {F8}"), calculator::kModeChoice);
  EXPECT_EQ(tones(), (Tones{{160, 2}}));
}

// Column 13 is the first letter of COMPUTE. It is drawn in 7 while F2 would be refused and in 10
// once a result can be accepted.
TEST_F(Calculator, KeyBarHighlightsComputeOnceAResultIsShown) {
  EXPECT_THROW(RunCalculator(""), devices::ScriptEnded);
  EXPECT_EQ(h.Row(24),
            "F1=HELP  F2=COMPUTE E.T.  F3=SOUND<ON>   F4=DATABASE   F8=MODE CHOICE  F10=QUIT ");
  EXPECT_EQ(screen().At(24, 1).fg, 15);
  EXPECT_EQ(screen().At(24, 3).fg, 4);
  EXPECT_EQ(screen().At(24, 13).fg, 7);
  EXPECT_EQ(screen().At(24, 37).fg, 11);
  EXPECT_EQ(screen().At(24, 60).fg, 14);
  Keys("150 411 30 {Space} 05");
  EXPECT_THROW(MphRpmCalculator(c, run, services), devices::ScriptEnded);
  EXPECT_EQ(screen().At(24, 13).fg, 10);
}

// The digit 1 withdraws the offer of the old result, so the F2 label goes back to 7, although the
// result line itself stays on the screen.
TEST_F(Calculator, TypingAfterAResultStartsANewEntry) {
  EXPECT_EQ(RunCalculator("150 411 30 {Space} 05  1 {F2} {F8}"), calculator::kModeChoice);
  EXPECT_EQ(screen().At(24, 13).fg, 7);
  EXPECT_EQ(Trimmed(screen(), kResultRow), "    150   411   30   7257   5 %");
  // The F2 after the new digit was refused.
  EXPECT_EQ(tones().back(), (devices::ToneRecord{160, 2}));
}

// Only the typing starts over: the entry line shows its template again, while F2 still accepts the
// earlier result. With sound off that F2 adds no tone, so the silent one from F3 remains the last.
TEST_F(Calculator, F3SwitchesSoundAndRestartsTypingKeepingTheResult) {
  EXPECT_EQ(RunCalculator("150 411 30 {Space} 05 {F3} {F2}"), calculator::kResultAccepted);
  EXPECT_EQ(h.settings.soundSwitch, 0);
  // The tone sounds with the new switch value: silent.
  EXPECT_EQ(tones().back(), (devices::ToneRecord{700, 0}));
  EXPECT_EQ(Text(screen(), 24, 27, 13), "F3=SOUND<OFF>");
  EXPECT_EQ(screen().At(24, 35).fg, 12);
  EXPECT_EQ(Trimmed(screen(), kEntryRow), "    ...  ...  ..   .... 10%");
  EXPECT_EQ(Trimmed(screen(), kResultRow), "    150   411   30   7257   5 %");
}

// The tone's length follows the new switch value: 0 after switching off, 0.5 after switching on
// again. The blank after <ON> covers the last character of the longer <OFF>.
TEST_F(Calculator, F3TwiceTurnsSoundBackOn) {
  EXPECT_EQ(RunCalculator("{F3} {F3} {F8}"), calculator::kModeChoice);
  EXPECT_EQ(h.settings.soundSwitch, 1);
  EXPECT_EQ(tones(), (Tones{{700, 0}, {700, 0.5}}));
  EXPECT_EQ(Text(screen(), 24, 27, 13), "F3=SOUND<ON> ");
}

// The 15 is an unfinished new entry on top of a finished result; one Esc removes both from the
// screen.
TEST_F(Calculator, EscClearsTheEntryAndTheResult) {
  EXPECT_EQ(RunCalculator("150 411 30 {Space} 05 15 {Esc} {F8}"), calculator::kModeChoice);
  EXPECT_EQ(tones().back(), (devices::ToneRecord{1900, 1}));
  EXPECT_EQ(Trimmed(screen(), kEntryRow), "    ...  ...  ..   .... 10%");
  EXPECT_EQ(Trimmed(screen(), kResultRow), "");
  EXPECT_FLOAT_EQ(P(1), 150);  // values already stored stay in the slot
}

// A single digit is too short for an MPH, so Space does not end the field and nothing is stored.
// Two digits are enough, as the case with 95 shows.
TEST_F(Calculator, SpaceAfterOneMphDigitIsAWrongKey) {
  EXPECT_EQ(RunCalculator("9{Space} {F8}"), calculator::kModeChoice);
  EXPECT_EQ(tones(), (Tones{{160, 2}}));
  EXPECT_EQ(P(1), 0);
}

// Backspace turns 15 into 1, and 40 completes 140. The next Backspace falls on the empty gear
// field, where it is refused and does not reopen the MPH.
TEST_F(Calculator, BackspaceDropsADigitAndRefusesOnAnEmptyField) {
  EXPECT_THROW(RunCalculator("15{Backspace}40 {Backspace}"), devices::ScriptEnded);
  EXPECT_FLOAT_EQ(P(1), 140);
  EXPECT_EQ(tones(), (Tones{{1100, 0.3}, {160, 1}}));
  EXPECT_EQ(Text(screen(), kEntryRow, 5, 8), "140  ...");
}

// With NextFree at 1 there is no stored vehicle to show, so F4 does not leave the calculator.
TEST_F(Calculator, F4WithoutStoredVehiclesIsAWrongKey) {
  run.NextFree = 1;
  EXPECT_EQ(RunCalculator("{F4} {F8}"), calculator::kModeChoice);
  EXPECT_EQ(tones(), (Tones{{160, 2}}));
}

// F10 leaves at once, whereas help returns to the calculator and needs F8 to end the script.
// Leaving also puts the colours back to 7 on 0.
TEST_F(Calculator, LeavingKeysAndHelp) {
  EXPECT_EQ(RunCalculator("{F10}"), calculator::kExitRequest);
  EXPECT_EQ(RunCalculator("{F1} {F8}"), calculator::kModeChoice);
  ASSERT_EQ(services.helps.size(), 1u);
  EXPECT_EQ(services.helps[0], (std::pair<int, int>{2, 0}));
  EXPECT_EQ(screen().Foreground(), 7);
  EXPECT_EQ(screen().Background(), 0);
}

// The mode is set before the call because drawing starts right away. The places checked are 2, 3
// and 4 in colour.
TEST_F(Calculator, MonochromeDrawsEverythingInSeven) {
  h.settings.colourMode = 0;
  EXPECT_THROW(RunCalculator("1"), devices::ScriptEnded);
  EXPECT_EQ(screen().At(3, 20).fg, 7);
  EXPECT_EQ(screen().At(kEntryRow, 5).fg, 7);
  EXPECT_EQ(screen().At(24, 3).fg, 7);
}

}  // namespace
}  // namespace calculator_test
