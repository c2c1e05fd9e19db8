// The single-field screens and the field changes they make, called directly with key scripts.
#include "shell/fields/field_screens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "chain_rig.h"

namespace {

using chain_rig::QuickVehicle;
using chain_rig::Rig;

// F1 does not end the screen: after the help the same screen still takes 3100. The help call
// carries the topic, 4, and the index of the weight, 9, from which the help can show the accepted
// range.
TEST(FieldPattern, CurrentValuePromptAndEditor) {
  Rig r;
  QuickVehicle(r.run);
  r.Keys("{F1} 3100");
  EXPECT_EQ(r.Until(shell::VehicleWeightScreen), 3100);
  EXPECT_EQ(r.P(9), 3100);
  EXPECT_EQ(r.run.HelpTopic, 4);
  ASSERT_EQ(r.services.helps.size(), 1u);
  EXPECT_EQ(r.services.helps[0], std::make_pair(4, 9));
}

TEST(FieldPattern, ScreenRowsOfTheDriverWeight) {
  Rig r;
  QuickVehicle(r.run);
  EXPECT_FALSE(r.Until(shell::DriverWeightScreen));
  EXPECT_EQ(r.Row(10), "Current weight of driver:  200");
  EXPECT_EQ(r.Row(16), "Enter driver's weight:");
  EXPECT_EQ(r.Row(18), "...");
}

// The rig is used without QuickVehicle, so no shift point is stored. Row 10 then stays blank
// instead of showing a current value of 0.
TEST(FieldPattern, NoCurrentLineWithoutAValue) {
  Rig r;
  EXPECT_FALSE(r.Until(shell::ShiftPointScreen));
  EXPECT_EQ(r.Row(10), "");
  EXPECT_EQ(r.Row(16), "Enter vehicle's optimum shift point:");
}

TEST(FieldPattern, EndRunsTheExitHandlingAndAsksAgain) {
  Rig r;
  QuickVehicle(r.run);
  // The exit handling returns to the screen here, so a further key is needed to end it. Without
  // the F8 the script would run out and Until would give an empty result.
  r.Keys("{F10} {F8}");
  EXPECT_EQ(r.Until(shell::StallScreen), vehicle::kBackResult);
  EXPECT_EQ(r.services.exits, 1);
}

// The ratio is stored in hundredths, 411, and shown as 4.11; the MPH is stored as it is and shown
// with one decimal.
TEST(FieldPattern, PicturesOfTheFinishLineMphAndGear) {
  Rig r;
  QuickVehicle(r.run);
  EXPECT_FALSE(r.Until(shell::FinishLineMphScreen));
  EXPECT_EQ(r.Row(10), "Current finish line MPH:  117.5");
  EXPECT_EQ(r.Row(16), "Enter new finish line MPH:");
  EXPECT_FALSE(r.Until(shell::GearRatioScreen));
  EXPECT_EQ(r.Row(10), "Current Gear ratio: 4.11");
  EXPECT_EQ(r.Row(16), "Enter rear end Gear ratio:");
}

TEST(FieldPattern, TireHeightIsTypedBehindItsPrompt) {
  Rig r;
  QuickVehicle(r.run);
  // Unlike the weights, the tire height does not end by itself after these characters and needs
  // the Enter.
  r.Keys("29.5{Enter}");
  EXPECT_FLOAT_EQ(*r.Until(shell::TireHeightScreen), 29.5f);
  EXPECT_FLOAT_EQ(r.P(3), 29.5f);
  // Row 10 still shows the old height after the new one is stored, because the line is drawn
  // before the editing starts.
  EXPECT_EQ(r.Row(10), "Current Tire height (including Tire growth):  30");
  // The prompt with its closing blank takes 43 columns and the typed 29.5 four more; the rest of
  // the row is left out of the comparison.
  EXPECT_EQ(r.Row(16).substr(0, 47), "Enter Tire height (including Tire growth): 29.5");
}

// The limit is the vehicle's own shift point, 6500. 7000 is refused with a beep and the screen
// asks again, so the same script can go on with 4000.
TEST(StallScreen, StallAboveTheShiftPointIsRefused) {
  Rig r;
  QuickVehicle(r.run);
  r.Keys("7000 4000");
  EXPECT_EQ(r.Until(shell::StallScreen), 4000);
  EXPECT_EQ(r.P(14), 4000);
  EXPECT_TRUE(r.ShowedAtPause(5, "ERROR: STALL RPM CANNOT BE GREATER THAN SHIFT POINT -REDO"));
  EXPECT_EQ(r.Beeps(), 1);
  // The loop checks the colour just on recorded screens that hold the message. This flag makes the
  // test fail if no such screen exists, where the loop alone would pass without checking anything.
  bool found = false;
  for (const auto& s : r.h.clock.atPause) {
    if (s.RowText(5).starts_with("ERROR: STALL")) {
      EXPECT_EQ(s.At(5, 1).fg, 12);
      found = true;
    }
  }
  EXPECT_TRUE(found);
}

TEST(StallScreen, RefusedStallIsNotKeptWhileAskingAgain) {
  Rig r;
  QuickVehicle(r.run);
  // The script stops right after the refusal, so the checks see the vehicle while the screen is
  // asking again. The old 3500 must still be stored and shown.
  r.Keys("7000");
  EXPECT_FALSE(r.Until(shell::StallScreen));
  EXPECT_EQ(r.P(14), 3500);
  EXPECT_EQ(r.Row(10), "Current stall point:  3500");
}

TEST(StallScreen, DetailedEntryUnderWayTakesAStallAboveTheShiftPoint) {
  Rig r;
  QuickVehicle(r.run);
  // With mode code 20 the stall is not compared with the shift point: the 7000 refused above is
  // taken without a beep.
  r.P(7) = 20;
  r.Keys("7000");
  EXPECT_EQ(r.Until(shell::StallScreen), 7000);
  EXPECT_EQ(r.Beeps(), 0);
}

TEST(ShiftPointScreen, EngineVehicleIsWarnedThenAskedForItsFinishLineMph) {
  Rig r;
  QuickVehicle(r.run);
  r.P(7) = -9;
  // F1 and X are both pressed on the warning: F1 shows its topic, 13, and X goes on to the entry.
  // The new shift point turns the mode code from -9 to -4, and the finish-line MPH has to be asked
  // next.
  r.Keys("{F1} X 6800");
  EXPECT_FALSE(r.Until(shell::ShiftPointScreen));
  ASSERT_EQ(r.services.helps.size(), 1u);
  EXPECT_EQ(r.services.helps[0].first, 13);
  EXPECT_EQ(r.P(13), 6800);
  EXPECT_EQ(r.P(7), -4);
  EXPECT_EQ(r.Row(16), "Enter new finish line MPH:");
}

TEST(ShiftPointScreen, EscOnTheWarningChangesNothing) {
  Rig r;
  QuickVehicle(r.run);
  r.P(7) = -9;
  r.Keys("{Esc}");
  EXPECT_EQ(r.Until(shell::ShiftPointScreen), vehicle::kBackResult);
  EXPECT_EQ(r.P(7), -9);
  EXPECT_EQ(r.P(13), 6500);
}

struct MphCase {
  float mode;
  float modeAfter;
  float grossAfter;
};

// The cases pair the old mode code with the new one and with the gross horsepower left over. Where
// the code becomes -4, the gross 500 is set to 0; where it ends as 4 or stays -14, the 500 is
// kept.
class FinishLineMph : public ::testing::TestWithParam<MphCase> {};

TEST_P(FinishLineMph, ModeCodeAndRpmFollowTheNewMph) {
  Rig r;
  QuickVehicle(r.run);
  r.P(7) = GetParam().mode;
  r.P(21) = 500;
  r.Keys("150");
  EXPECT_EQ(r.Until(shell::FinishLineMphScreen), 150);
  EXPECT_EQ(r.P(7), GetParam().modeAfter);
  EXPECT_EQ(r.P(21), GetParam().grossAfter);
  // 150 MPH on 4.11 and 30 inches: no-slip RPM 6907, with 5 percent slip 7257.
  EXPECT_EQ(r.P(6), 6907);
  if (std::fabs(GetParam().modeAfter) != 1) {
    EXPECT_EQ(r.P(4), 7257);
  }
}

INSTANTIATE_TEST_SUITE_P(ModeCodes, FinishLineMph,
                         ::testing::Values(MphCase{1, 4, 500}, MphCase{4, 4, 500},
                                           MphCase{-9, -4, 0}, MphCase{-1, -4, 0},
                                           MphCase{-14, -14, 500}));

// A gear ratio change of a finished vehicle and whether the traction screen follows it.
struct GearCase {
  const char* name;
  float traction;
  const char* ratio;
  // True when the script is expected to run out on the traction screen.
  bool tractionAsked;
};

class GearRatioChange : public ::testing::TestWithParam<GearCase> {};

// The starting ratio is 411. With traction 2, a drop of 38 or a rise of 17 brings up the traction
// screen and a drop of 16 does not. With traction 1 even the drop of 38 is let through, while the
// rise of 45 to 456 still asks.
TEST_P(GearRatioChange, TractionFollowsABigEnoughChange) {
  Rig r;
  QuickVehicle(r.run);
  r.P(16) = GetParam().traction;
  r.run.SubField = 2;
  r.Keys(GetParam().ratio);
  const auto result = r.Until(shell::GearRatioScreen);
  // An empty result means that a further screen is waiting for keys; the row check below makes
  // sure that it is the traction screen.
  EXPECT_EQ(!result.has_value(), GetParam().tractionAsked);
  if (GetParam().tractionAsked) {
    EXPECT_EQ(r.Row(11), "Enter traction:");
  }
}

INSTANTIATE_TEST_SUITE_P(Changes, GearRatioChange,
                         ::testing::Values(GearCase{"LowerBy38", 2, "373", true},
                                           GearCase{"HigherBy17", 2, "428", true},
                                           GearCase{"LowerBy16", 2, "395", false},
                                           GearCase{"ExcellentAndLower", 1, "373", false},
                                           GearCase{"ExcellentAndHigher", 1, "456", true}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(GearRatioChangeRules, OnlyWhenOneFieldIsChanged) {
  Rig r;
  QuickVehicle(r.run);
  r.P(7) = 1;
  // SubField 0 means that no single field is being changed. The same drop to 373 that asks for the
  // traction elsewhere then ends the screen, and mode code 1 stays.
  r.run.SubField = 0;
  r.Keys("373");
  EXPECT_EQ(r.Until(shell::GearRatioScreen), 373);
  EXPECT_EQ(r.P(7), 1);
}

TEST(GearRatioChangeRules, TypedRpmBecomesDerivedAndBackOnTractionAsksTheRatioAgain) {
  Rig r;
  QuickVehicle(r.run);
  r.P(7) = 1;
  r.run.SubField = 2;
  // F8 on the traction screen returns to the ratio but does not take the change back: 3.73 is
  // shown as current and the mode code has already gone from 1 to 4.
  r.Keys("373 {F8}");
  EXPECT_FALSE(r.Until(shell::GearRatioScreen));
  EXPECT_EQ(r.P(7), 4);
  EXPECT_EQ(r.Row(16), "Enter rear end Gear ratio:");
  EXPECT_EQ(r.Row(10), "Current Gear ratio: 3.73");
}

// p refers to the vehicle itself. The drop of 139 hundredths is large enough for the gear check to
// store its own choice, so the finish-line gear moves from 2 to 3, the 1.00 gear. The 2 in the
// script answers the traction.
TEST(GearRatioChangeRules, FinishLineGearFollowsALargeChange) {
  Rig r;
  QuickVehicle(r.run);
  auto& p = r.run.A[5];
  p[34] = 2;  // automatic with gears 2.52, 1.52, 1.00
  p[35] = 252;
  p[36] = 152;
  p[37] = 100;
  p[40] = 2;
  p[1] = 180;
  r.run.SubField = 2;
  // 5.50 down to 4.11: the finish-line gear is the one the gear choice gives.
  p[2] = 550;
  r.Keys("411 2");
  EXPECT_EQ(r.Until(shell::GearRatioScreen), 411);
  EXPECT_EQ(p[40], 3);
}

TEST(TransmissionGearCheck, GearTheChoiceGivesAndWhetherItIsSetByHand) {
  Rig r;
  QuickVehicle(r.run);
  // Here the row is a copy, unlike the references in the other gear tests. That is why the
  // vehicle's own p[40] is still 0 at the end although the copy is given 3.
  engine::Row p = r.run.A[5];
  // No gear ratios have been put into the row yet, so the check reports that it did not run.
  // Callers need to look at ran before using the gear.
  EXPECT_FALSE(shell::TransmissionGearCheck(p, r.h.settings).ran);
  p[35] = 252;
  p[36] = 152;
  p[37] = 100;
  p[40] = 3;
  p[1] = 180;
  const shell::GearCheck check = shell::TransmissionGearCheck(p, r.h.settings);
  EXPECT_TRUE(check.ran);
  EXPECT_EQ(check.gear, 3);
  EXPECT_FALSE(check.setByHand);
  // Nothing of the check reaches the screen or the vehicle.
  EXPECT_EQ(r.h.speaker.tones.size(), 0u);
  EXPECT_EQ(r.run.A[5][40], 0);
}

TEST(NitrousScreens, QuestionSetsNoWithoutNitrousHorsepower) {
  Rig r;
  QuickVehicle(r.run);
  // A yes (1) with no nitrous horsepower contradicts itself. The screen turns it into a no (2)
  // before drawing, so the status line already says No while the question waits.
  r.P(10) = 1;
  r.P(11) = 0;
  EXPECT_FALSE(r.Until(shell::NitrousQuestionScreen));
  EXPECT_EQ(r.P(10), 2);
  EXPECT_EQ(r.Row(10), "Current status: No");
  EXPECT_EQ(r.Row(14), "Was this pass made with Nitrous Oxide?");
}

TEST(NitrousScreens, AnswerNoClearsTheNitrousHorsepower) {
  Rig r;
  QuickVehicle(r.run);
  r.P(10) = 1;
  r.P(11) = 150;
  r.Keys("2");
  EXPECT_EQ(r.Until(shell::NitrousQuestionScreen), 2);
  EXPECT_EQ(r.P(11), 0);
  Rig s;
  // F1 and F10 leave the question waiting, so it takes the F8 to end it. An unanswered question
  // returns the back result even on a vehicle with nothing entered.
  s.Keys("{F1} {F10} {F8}");
  EXPECT_EQ(s.Until(shell::NitrousQuestionScreen), vehicle::kBackResult);
  EXPECT_EQ(s.services.helps.at(0).first, 5);
  EXPECT_EQ(s.services.exits, 1);
}

// The key is the number in the list, but the result and the stored value are the horsepower: 4
// gives 200.
TEST(NitrousScreens, LevelListAndChoice) {
  Rig r;
  QuickVehicle(r.run);
  r.P(10) = 1;
  r.Keys("4");
  EXPECT_EQ(r.Until(shell::NitrousHorsepowerScreen), 200);
  EXPECT_EQ(r.P(11), 200);
  EXPECT_EQ(r.Row(8), "Enter Nitrous hp. level:");
  EXPECT_EQ(r.Row(9), " 1) 100");
  EXPECT_EQ(r.Row(17), " 9) 400");
}

TEST(NitrousScreens, LevelSkippedWithoutNitrous) {
  Rig r;
  QuickVehicle(r.run);
  // Without a yes in P(10) the screen is passed over and returns 0 without waiting for a key. That
  // 0 is a real result, not the empty one of a script that ran out.
  EXPECT_EQ(r.Until(shell::NitrousHorsepowerScreen), 0);
}

// Whether 0 is allowed depends on P(12), the exhaust. While it is unset the 0 is refused with a
// beep and the level asked again; once it holds 2, the same 0 is taken silently.
TEST(NitrousScreens, NoLevelIsRefusedOnANewVehicleOnly) {
  Rig r;
  r.P(10) = 1;
  r.Keys("0");
  EXPECT_FALSE(r.Until(shell::NitrousHorsepowerScreen));
  EXPECT_EQ(r.Beeps(), 1);
  EXPECT_EQ(r.P(11), 0);
  Rig s;
  s.P(10) = 1;
  s.P(12) = 2;
  s.Keys("0");
  EXPECT_EQ(s.Until(shell::NitrousHorsepowerScreen), 0);
  EXPECT_EQ(s.Beeps(), 0);
}

TEST(ExhaustScreen, ChangedExhaustCarriesTheHorsepowerOver) {
  Rig r;
  QuickVehicle(r.run);
  r.P(1) = 100;
  r.P(12) = 1;
  r.P(20) = 330;
  r.P(21) = 400;
  // SubField 11 marks the exhaust as the one field being changed. This is what makes the net
  // figure follow, 330 - 44 = 286, clears the gross one and works out a new MPH; the next test
  // leaves it out and both figures stay.
  r.run.SubField = 11;
  r.Keys("5");
  EXPECT_EQ(r.Until(shell::ExhaustScreen), 5);
  // "Single" loses 44 of 330 horsepower that "Open" keeps.
  EXPECT_NEAR(r.P(20), 286, 1e-3);
  EXPECT_EQ(r.P(21), 0);
  EXPECT_NE(r.P(1), 100);
}

TEST(ExhaustScreen, InTheChainTheHorsepowerStays) {
  Rig r;
  QuickVehicle(r.run);
  r.P(1) = 100;
  r.P(12) = 1;
  r.P(20) = 330;
  r.Keys("5");
  EXPECT_EQ(r.Until(shell::ExhaustScreen), 5);
  EXPECT_EQ(r.P(20), 330);
  EXPECT_EQ(r.P(1), 100);
}

// The new type replaces the stored height of 30 by its own, 27, and offers that for correction.
// Enter accepts it, and the traction comes next.
TEST(TireTypeScreen, ChangeOnAFinishedVehicleSetsTheHeightAndAsksHeightAndTraction) {
  Rig r;
  QuickVehicle(r.run);
  r.P(1) = 100;
  r.run.SubField = 14;
  r.run.ModeSelection = 0;
  r.Keys("3");
  EXPECT_FALSE(r.Until(shell::TireTypeScreen));
  EXPECT_EQ(r.P(15), 3);
  EXPECT_EQ(r.P(3), 27);
  EXPECT_EQ(r.Row(10), "Current Tire height (including Tire growth):  27");
  Rig s;
  QuickVehicle(s.run);
  s.P(1) = 100;
  s.run.SubField = 14;
  s.Keys("3 {Enter}");
  EXPECT_FALSE(s.Until(shell::TireTypeScreen));
  EXPECT_EQ(s.Row(11), "Enter traction:");
}

TEST(TireTypeScreen, QuickChainKeepsTheTireHeight) {
  Rig r;
  QuickVehicle(r.run);
  r.P(1) = 100;
  // With ModeSelection 1 and no SubField set, choosing type 3 ends the screen at once and the
  // height of 30 is left alone.
  r.run.ModeSelection = 1;
  r.Keys("3");
  EXPECT_EQ(r.Until(shell::TireTypeScreen), 3);
  EXPECT_EQ(r.P(3), 30);
}

TEST(HorsepowerScreen, GrossFigureBecomesNetThenShiftPointAndTires) {
  Rig r;
  QuickVehicle(r.run);
  r.run.SubField = 9;
  // The 1 answers the gross-or-net question with gross. 500 is then stored as typed and its net
  // form, 387.5, separately, so a later change of the net figure has to deal with both.
  r.Keys("500{Enter} 1");
  EXPECT_FALSE(r.Until(shell::HorsepowerScreen));
  EXPECT_EQ(r.P(21), 500);
  // 500 gross at 5 percent slip.
  EXPECT_FLOAT_EQ(r.P(20), 387.5f);
  EXPECT_EQ(r.P(7), 4);
  EXPECT_EQ(r.Row(16), "Enter vehicle's optimum shift point:");
}

TEST(HorsepowerScreen, CaptionNamesTheFormOfTheFigure) {
  Rig r;
  QuickVehicle(r.run);
  EXPECT_FALSE(r.Until(shell::HorsepowerScreen));
  EXPECT_EQ(r.Row(10), "Current horsepower rating (in NET form):  400");
  Rig s;
  QuickVehicle(s.run);
  // The net figure is shown when there is one. The gross figure stands in when the net is 0, and
  // it is cut to a whole number, not rounded: 450.7 shows as 450.
  s.P(20) = 0;
  s.P(21) = 450.7f;
  EXPECT_FALSE(s.Until(shell::HorsepowerScreen));
  EXPECT_EQ(s.Row(10), "Current horsepower rating (in GROSS form):  450");
}

TEST(NotReadyNotice, NoticeOnTheKeyBarRow) {
  Rig r;
  // Called directly and not through Until, because the notice takes no key: it beeps, pauses for
  // one second and returns. It must leave DbChanged at 0, as nothing in the vehicle has changed.
  shell::NotReadyNotice(r.x);
  EXPECT_EQ(r.Row(24), "THIS FEATURE NOT READY YET");
  EXPECT_EQ(r.h.screen.At(24, 1).fg, 12);
  EXPECT_EQ(r.Beeps(), 1);
  EXPECT_EQ(r.h.clock.pauses, std::vector<double>{1});
  EXPECT_EQ(r.run.DbChanged, 0);
  EXPECT_EQ(r.run.HelpTopic, 101);
}

}  // namespace
