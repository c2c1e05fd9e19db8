// The field changes that run more than one screen: weights with the use-data question, the
// nitrous change, ignoring the engine, the engine analysis switch and the name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chain_rig.h"
#include "shell/fields/field_change.h"
#include "shell/fields/field_screens.h"

namespace {

using chain_rig::QuickVehicle;
using chain_rig::Rig;

// Until gives back an empty result when the script runs out while a screen is still waiting, so
// EXPECT_FALSE here means that the question is on screen and unanswered. The rows and colours
// below are read from that waiting screen.
TEST(UseDataQuestion, DrawnAfterAChangedWeight) {
  Rig r;
  QuickVehicle(r.run);
  // No {Enter} is needed: the weight editor takes the value at its fourth digit, so the next key
  // in a script already answers the question. Blanks in a script just separate keys; a typed blank
  // is written {Space}.
  r.Keys("2800");
  EXPECT_FALSE(r.Until(shell::VehicleWeightChange));
  EXPECT_EQ(r.Row(16), "Use this data to:");
  EXPECT_EQ(r.Row(17), "");
  EXPECT_EQ(r.Row(18), "1) Recalculate Vehicle Horsepower");
  EXPECT_EQ(r.Row(19), "2) Compute New E.T. and MPH");
  EXPECT_EQ(r.Row(24), "<F1=HELP><F8=BACK><F10=END>");
  const devices::Screen& s = r.h.screen;
  EXPECT_EQ(s.At(18, 1).fg, 15);
  EXPECT_EQ(s.At(18, 2).fg, 7);
  EXPECT_EQ(s.At(19, 1).fg, 15);
  EXPECT_EQ(s.At(19, 2).fg, 11);
  EXPECT_EQ(s.At(24, 10).fg, 3);
  EXPECT_EQ(s.At(24, 19).fg, 7);
  EXPECT_EQ(r.run.HelpTopic, 17);
}

TEST(UseDataQuestion, ComputeNewMphFromTheHorsepower) {
  Rig r;
  QuickVehicle(r.run);
  // The weight is moved to 2800 first so that typing 3000 counts as a change and brings up the
  // question. With the driver's 200 pounds, 3000 gives the 3200 used below.
  r.P(9) = 2800;
  r.Keys("3000 2");
  EXPECT_EQ(r.Until(shell::VehicleWeightChange), 2);
  // 400 net horsepower over 3200 pounds.
  EXPECT_FLOAT_EQ(r.P(1), 117.5f);
  // The two RPM figures are proportional to the MPH. At 150 MPH the same gearing gives 6907
  // without slip and 7257 with it; times 117.5 / 150 that is about 5410 and 5685.
  EXPECT_EQ(r.P(6), 5410);
  EXPECT_EQ(r.P(4), 5685);
  EXPECT_EQ(r.Row(20), "2");
  EXPECT_EQ(r.h.screen.At(20, 1).fg, 11);
}

// Enter alone must give the same result code, 2, as typing the 2, because callers see just that
// code.
TEST(UseDataQuestion, EnterCountsAsComputeNewMph) {
  Rig r;
  QuickVehicle(r.run);
  r.P(9) = 2800;
  r.Keys("3000 {Enter}");
  EXPECT_EQ(r.Until(shell::VehicleWeightChange), 2);
  EXPECT_FLOAT_EQ(r.P(1), 117.5f);
}

struct RecalculateCase {
  float mode;
  float modeAfter;
};

// Answer 1 keeps the stored MPH and changes the mode code instead: 4 stays 4, while -9 and -14
// both become -4, keeping their negative sign.
class RecalculateHorsepower : public ::testing::TestWithParam<RecalculateCase> {};

TEST_P(RecalculateHorsepower, KeepsTheMphAndLetsTheHorsepowerFollow) {
  Rig r;
  QuickVehicle(r.run);
  r.P(7) = GetParam().mode;
  // 120 differs from the 117.5 that the vehicle starts with, so an MPH worked out again would show
  // up in the check below.
  r.P(1) = 120;
  r.Keys("3100 1");
  EXPECT_EQ(r.Until(shell::VehicleWeightChange), 1);
  EXPECT_EQ(r.P(9), 3100);
  EXPECT_EQ(r.P(1), 120);
  EXPECT_EQ(r.P(7), GetParam().modeAfter);
}

INSTANTIATE_TEST_SUITE_P(ModeCodes, RecalculateHorsepower,
                         ::testing::Values(RecalculateCase{4, 4}, RecalculateCase{-9, -4},
                                           RecalculateCase{-14, -4}));

// Back without a new weight must not bring up the use-data question, for the vehicle's weight and
// the driver's alike. If it did, the script would run out there and the result would be empty
// instead of kBackResult.
TEST(WeightChange, BackWithTheWeightUnchangedReturnsAtOnce) {
  Rig r;
  QuickVehicle(r.run);
  r.Keys("{F8}");
  EXPECT_EQ(r.Until(shell::VehicleWeightChange), vehicle::kBackResult);
  Rig s;
  QuickVehicle(s.run);
  s.Keys("{F8}");
  EXPECT_EQ(s.Until(shell::DriverWeightChange), vehicle::kBackResult);
}

TEST(WeightChange, BackOnTheQuestionAsksTheWeightAgain) {
  Rig r;
  QuickVehicle(r.run);
  // The 3100 is stored before the question is asked, and F8 there does not undo it: the weight
  // screen comes back with 3100 as the current value.
  r.Keys("3100 {F8}");
  EXPECT_FALSE(r.Until(shell::VehicleWeightChange));
  EXPECT_EQ(r.Row(16), "Enter vehicle's weight:");
  EXPECT_EQ(r.Row(10), "Current weight of vehicle:  3100");
  Rig s;
  QuickVehicle(s.run);
  s.Keys("190 {F8}");
  EXPECT_FALSE(s.Until(shell::DriverWeightChange));
  EXPECT_EQ(s.Row(16), "Enter driver's weight:");
}

TEST(WeightChange, DriverWeightGoesStraightToTheQuestion) {
  Rig r;
  QuickVehicle(r.run);
  // The driver's weight ends at its third digit. F1 and F10 are then pressed on the question
  // itself, which must still be waiting afterwards to take the 1. That is why the help topic is
  // 17, the question's, and not the weight screen's.
  r.Keys("190 {F1} {F10} 1");
  EXPECT_EQ(r.Until(shell::DriverWeightChange), 1);
  EXPECT_EQ(r.P(8), 190);
  ASSERT_EQ(r.services.helps.size(), 1u);
  EXPECT_EQ(r.services.helps[0].first, 17);
  EXPECT_EQ(r.services.exits, 1);
}

// Taking the nitrous away costs the net figure less than the nitrous level itself: 500 - 81 = 419,
// not 500 - 150. The yes/no answer in P(10) has to turn to 2 together with the level going to 0,
// so that the two agree.
TEST(NitrousChange, From150ToNoneLowersTheNetHorsepowerBy81) {
  Rig r;
  QuickVehicle(r.run);
  r.P(10) = 1;
  r.P(11) = 150;
  r.P(20) = 500;
  r.Keys("0");
  EXPECT_FALSE(r.Until(shell::NitrousChange));
  EXPECT_EQ(r.P(20), 419);
  EXPECT_EQ(r.P(10), 2);
  EXPECT_EQ(r.P(11), 0);
  // The shift point and then the tires follow the change.
  EXPECT_EQ(r.Row(16), "Enter vehicle's optimum shift point:");
  Rig s;
  QuickVehicle(s.run);
  s.P(10) = 1;
  s.P(11) = 150;
  s.P(20) = 500;
  // Enter accepts the shift point already stored, which moves the change on to its next screen.
  s.Keys("0 {Enter}");
  EXPECT_FALSE(s.Until(shell::NitrousChange));
  EXPECT_EQ(s.Row(12), "Enter tires:");
}

// F8 goes back one screen at a time: from the tires to the shift point, and from the shift point
// to the nitrous level. It does not drop out of the whole change.
TEST(NitrousChange, BackStepsThroughTheScreensOfTheChange) {
  Rig r;
  QuickVehicle(r.run);
  r.P(10) = 1;
  r.P(11) = 150;
  r.Keys("0 {Enter} {F8}");
  EXPECT_FALSE(r.Until(shell::NitrousChange));
  EXPECT_EQ(r.Row(16), "Enter vehicle's optimum shift point:");
  Rig s;
  QuickVehicle(s.run);
  s.P(10) = 1;
  s.P(11) = 150;
  s.Keys("0 {F8}");
  EXPECT_FALSE(s.Until(shell::NitrousChange));
  EXPECT_EQ(s.Row(7), "Enter new Nitrous hp. level:");
}

TEST(NitrousChange, EngineVehicleGoesStraightToTheTires) {
  Rig r;
  QuickVehicle(r.run);
  // With mode code -9 the net horsepower is left at 400 and the shift point is skipped, unlike in
  // the tests above, where the same key lowers the figure and asks for the shift point.
  r.P(7) = -9;
  r.P(10) = 1;
  r.P(11) = 150;
  r.Keys("0");
  EXPECT_FALSE(r.Until(shell::NitrousChange));
  EXPECT_EQ(r.Row(12), "Enter tires:");
  EXPECT_EQ(r.P(20), 400);
}

TEST(NitrousChange, UnchangedNitrousAsksNothingMore) {
  Rig r;
  QuickVehicle(r.run);
  r.P(10) = 1;
  r.P(11) = 150;
  // Choice 3 is the 150 already stored, so neither the shift point nor the tires are asked. The
  // result is the number of the choice, whereas NitrousHorsepowerScreen returns the horsepower.
  r.Keys("3");
  EXPECT_EQ(r.Until(shell::NitrousChange), 3);
  EXPECT_EQ(r.P(11), 150);
}

TEST(IgnoreEngineChange, EngineVehicleGetsShiftPointAndFinishLineMph) {
  Rig r;
  QuickVehicle(r.run);
  r.P(7) = -9;
  // Enter passes the warning, then come four digits of shift point and three of MPH. The new mode
  // code, -14, is also the result.
  r.Keys("{Enter} 6800 125");
  EXPECT_EQ(r.Until(shell::IgnoreEngineChange), -14);
  EXPECT_EQ(r.P(7), -14);
  EXPECT_EQ(r.P(13), 6800);
  EXPECT_EQ(r.P(1), 125);
  EXPECT_EQ(r.run.HelpTopic, 265);
}

// Enter reaches the shift point, F8 returns to the warning and Esc leaves it. The mode code must
// still be -9 then; a vehicle left at -14 would count as having its engine ignored although the
// user backed out.
TEST(IgnoreEngineChange, BackToTheWarningAndOutLeavesTheModeCode) {
  Rig r;
  QuickVehicle(r.run);
  r.P(7) = -9;
  r.Keys("{Enter} {F8} {Esc}");
  EXPECT_EQ(r.Until(shell::IgnoreEngineChange), vehicle::kBackResult);
  EXPECT_EQ(r.P(7), -9);
}

// Neither vehicle gets a screen that waits for a key, and both calls return kBackResult. The beep
// alone tells the refused quick vehicle from the one whose engine is already ignored.
TEST(IgnoreEngineChange, QuickVehicleBeepsAndIgnoredEngineDoesNothing) {
  Rig r;
  QuickVehicle(r.run);
  EXPECT_EQ(r.Until(shell::IgnoreEngineChange), vehicle::kBackResult);
  EXPECT_EQ(r.Beeps(), 1);
  Rig s;
  QuickVehicle(s.run);
  s.P(7) = -14;
  EXPECT_EQ(s.Until(shell::IgnoreEngineChange), vehicle::kBackResult);
  EXPECT_EQ(s.Beeps(), 0);
  EXPECT_EQ(s.P(7), -14);
}

// The reverse of ignoring the engine: -14 goes back to -9 without a key being asked for.
TEST(EngineAnalysisSwitch, EngineVehicleIsAnalysedAgain) {
  Rig r;
  QuickVehicle(r.run);
  r.P(7) = -14;
  EXPECT_EQ(r.Until(shell::EngineAnalysisSwitch), -9);
  EXPECT_EQ(r.P(7), -9);
}

TEST(NameStep, TwoLeadingBlanksAreRefusedThreeTimes) {
  Rig r;
  QuickVehicle(r.run);
  const std::string twoBlanks = "{Space}{Space}X{Enter}";
  // The same bad name is entered four times. The first three are refused with a beep each, and the
  // fourth is taken as it stands, leading blanks included, so the user cannot be held on this
  // screen for ever.
  r.Keys(twoBlanks + twoBlanks + twoBlanks + twoBlanks);
  // NameStep takes a second argument, so a lambda adapts it to Until. Its normal result is 0,
  // which still counts as a result and differs from the empty one of a script that ran out.
  EXPECT_EQ(r.Until([](shell::Context& x) { return shell::NameStep(x, true); }), 0);
  EXPECT_EQ(r.Beeps(), 3);
  EXPECT_EQ(r.run.VehicleName[5], "  X");
  EXPECT_EQ(r.h.keyboard.Remaining(), 0u);
}

TEST(NameStep, NameTakenAfterARefusal) {
  Rig r;
  QuickVehicle(r.run);
  r.Keys("{Space}{Space}X{Enter} FAST{Enter}");
  EXPECT_EQ(r.Until([](shell::Context& x) { return shell::NameStep(x, true); }), 0);
  EXPECT_EQ(r.Beeps(), 1);
  EXPECT_EQ(r.run.VehicleName[5], "FAST");
  // Taking the name also marks the database as changed.
  EXPECT_EQ(r.run.DbChanged, 1);
}

// The screen shows no name, but the slot's name changes only when the screen ends with Enter.
TEST(NameStep, StartsFromNoNameAndStepsBack) {
  Rig r;
  QuickVehicle(r.run);
  r.Keys("{F8}");
  EXPECT_EQ(r.Until([](shell::Context& x) { return shell::NameStep(x, true); }),
            vehicle::kBackResult);
  EXPECT_EQ(r.Row(5), "Current name of vehicle:  none");
  EXPECT_EQ(r.run.VehicleName[5], "MY CAR");
}

struct NameStepCase {
  const char* keys;
  const char* name;  // the slot's name afterwards
};

class NameStepEnds : public ::testing::TestWithParam<NameStepCase> {};

TEST_P(NameStepEnds, TheEnteredTextBecomesTheName) {
  Rig r;
  QuickVehicle(r.run);
  // The slot starts with the text INCOMPLETE, so a name that was not replaced would show up in all
  // three cases, the bare Enter among them.
  r.run.VehicleName[5] = "INCOMPLETE";
  r.Keys(GetParam().keys);
  EXPECT_EQ(r.Until([](shell::Context& x) { return shell::NameStep(x, true); }), 0);
  EXPECT_EQ(r.run.VehicleName[5], GetParam().name);
}

// A name; Enter on no name leaves the vehicle unnamed, as the screen warns; a name of two
// blanks is asked again and a name then taken.
INSTANTIATE_TEST_SUITE_P(Examples, NameStepEnds,
                         ::testing::Values(NameStepCase{"NEW{Space}CAR{Enter}", "NEW CAR"},
                                           NameStepCase{"{Enter}", ""},
                                           NameStepCase{"{Space}{Space}X{Enter} Y{Enter}", "Y"}));

}  // namespace

namespace {

// On the warning F1 gives topic 14 and Esc leaves the mode code and the horsepower alone. Another
// key, here X, goes on to the entry screen, whose own topic is 15.
TEST(HorsepowerChange, EngineVehicleIsWarnedFirstAndEscChangesNothing) {
  Rig r;
  QuickVehicle(r.run);
  r.P(7) = -9;
  r.run.SubField = 9;
  r.Keys("{F1} {Esc}");
  EXPECT_EQ(r.Until(shell::HorsepowerScreen), vehicle::kBackResult);
  EXPECT_EQ(r.services.Topics(), std::vector<int>{14});
  EXPECT_EQ(r.P(7), -9);
  EXPECT_EQ(r.P(20), 400);
  Rig s;
  QuickVehicle(s.run);
  s.P(7) = -9;
  s.run.SubField = 9;
  s.Keys("X");
  EXPECT_FALSE(s.Until(shell::HorsepowerScreen));
  EXPECT_EQ(s.Row(16), "Enter new horsepower level:");
  EXPECT_EQ(s.run.HelpTopic, 15);
}

// The gross figure stays only while the typed figure is the net one rounded down.
struct GrossCase {
  const char* typed;
  float grossAfter;
};

class HorsepowerGross : public ::testing::TestWithParam<GrossCase> {};

// The stored net figure 387.5 counts as 387 when compared with the typed one. So 387 keeps the
// gross 500, while 388 sets it to 0 even though it is just as near to 387.5.
TEST_P(HorsepowerGross, KeptOnlyForTheSameWholeNetFigure) {
  Rig r;
  QuickVehicle(r.run);
  r.P(20) = 387.5f;
  r.P(21) = 500;
  r.run.SubField = 9;
  r.Keys(GetParam().typed);
  // The script ends on the gross-or-net question, before it changes anything.
  EXPECT_FALSE(r.Until(shell::HorsepowerScreen));
  EXPECT_EQ(r.Row(16), "Data input is:");
  EXPECT_EQ(r.P(21), GetParam().grossAfter);
  EXPECT_EQ(r.run.HelpTopic, 16);
}

INSTANTIATE_TEST_SUITE_P(Figures, HorsepowerGross,
                         ::testing::Values(GrossCase{"387{Enter}", 500}, GrossCase{"388{Enter}", 0},
                                           GrossCase{"400{Enter}", 0}));

// Both runs change the tire type and then the height. With EntryFinished 0 the screen then returns
// the type, 3; with 1 it goes on to the traction and the script runs out there.
TEST(TireTypeChange, DynoEntryAsksTheTractionOnlyOnceFinished) {
  Rig r;
  QuickVehicle(r.run);
  r.P(1) = 100;
  r.run.ModeSelection = 3;
  r.run.EntryFinished = 0;
  r.run.SubField = 14;
  r.Keys("3 28{Enter}");
  EXPECT_EQ(r.Until(shell::TireTypeScreen), 3);
  EXPECT_EQ(r.P(3), 28);
  Rig s;
  QuickVehicle(s.run);
  s.P(1) = 100;
  s.run.ModeSelection = 3;
  s.run.EntryFinished = 1;
  s.run.SubField = 14;
  s.Keys("3 28{Enter}");
  EXPECT_FALSE(s.Until(shell::TireTypeScreen));
  EXPECT_EQ(s.Row(11), "Enter traction:");
}

TEST(FinishLineGearCheck, SmallerChangeLeavesTheGear) {
  Rig r;
  QuickVehicle(r.run);
  // This is a reference into the run, so the settings below reach the vehicle that the screen
  // works on, and the checks at the end read what the screen stored.
  auto& p = r.run.A[5];
  p[34] = 2;
  p[35] = 252;
  p[36] = 152;
  p[37] = 100;
  p[40] = 2;
  p[1] = 180;
  p[2] = 456;
  // SubField 2 marks the gear ratio as the one field being changed. Without it neither the
  // traction nor the gear check would follow.
  r.run.SubField = 2;
  // 4.56 down to 4.11 asks for the traction, but moves no gear.
  r.Keys("411 2");
  // The drop is 45 hundredths. That is enough for the traction question, answered by the 2, but
  // the finish-line gear stays; the drop of 139 from 5.50 is what moves it.
  EXPECT_EQ(r.Until(shell::GearRatioScreen), 411);
  EXPECT_EQ(p[40], 2);
}

TEST(FinishLineGearCheck, GearToSetByHandIsAskedAfterTheTraction) {
  Rig r;
  QuickVehicle(r.run);
  auto& p = r.run.A[5];
  p[34] = 5;
  p[35] = 130;
  p[36] = 120;
  p[37] = 110;
  p[38] = 100;
  p[40] = 2;
  p[2] = 550;
  r.run.SubField = 2;
  // 5.50 down to 4.11 puts the finish line in a gear the check cannot set by itself: after the
  // traction the finish-line gear screen asks for it, its 2nd gear proposed.
  r.Keys("411 2 4");
  EXPECT_EQ(r.Until(shell::GearRatioScreen), 411);
  EXPECT_EQ(p[2], 411);
  EXPECT_EQ(p[16], 2);
  EXPECT_EQ(p[40], 4);
  // Later output may have replaced these rows by the time the call returns, so they are looked for
  // in the screens recorded at the pauses.
  EXPECT_TRUE(r.ShowedAtPause(10, "Current finish line gear:  2nd     (Press ENTER if correct)"));
  EXPECT_TRUE(r.ShowedAtPause(16, "Enter finish line gear:"));
}

// A change from the vehicle summary left with F10 on a screen that it pulled in (the tire height
// after a new tire type, the use-data question after a new weight, the shift point after new
// nitrous) is marked, so that the exit saves it.
TEST(FieldChangeLeftOnAFollowOnScreen, IsMarkedForTheSave) {
  struct Case {
    int field;
    const char* keys;
    int parameter;
    float changed;
  } cases[] = {{14, "3 {F10}", 15, 3}, {8, "3200 {F10}", 9, 3200}, {10, "3 {F10}", 11, 150}};
  for (const Case& k : cases) {
    Rig r;
    QuickVehicle(r.run);
    // Cleared so that the 1 checked at the end can come just from the change made here.
    r.run.DbChanged = 0;
    r.Keys(k.keys);
    // F10 runs the exit handling and the follow-on screen then asks again, so the script runs out
    // and the result is empty. The change therefore has to be marked before the whole sequence of
    // screens is finished.
    EXPECT_FALSE(r.Until([&k](shell::Context& x) { return shell::ChangeVehicleField(x, k.field); }))
        << k.field;
    EXPECT_EQ(r.P(k.parameter), k.changed) << k.field;
    EXPECT_EQ(r.services.exits, 1) << k.field;
    EXPECT_EQ(r.run.DbChanged, 1) << k.field;
  }
}

}  // namespace
