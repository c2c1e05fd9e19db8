// The engine and vehicle entry screens called directly: their rules as short key scripts.
#include <gtest/gtest.h>

#include <string>

#include "detailed_rig.h"

namespace {

using detailed_rig::DetailedEnd;
using detailed_rig::DetailedEntry;
using detailed_rig::kEngineVehicle;
using detailed_rig::kSlot;
using testing_support::Trimmed;

// Runs the engine and vehicle entry screens on key scripts and checks what they store, draw and
// return. A typical test fills parameters of the slot through P, calls Entry with a screen code,
// then reads the parameters and rows back. An empty result means the keys ran out while a screen
// was waiting, so Row shows that screen; a DetailedEnd value means the screens returned.
// Parameters persist between the calls of one test. Showed searches the screens kept in waited and
// those kept at pauses, so waited is cleared where an earlier call's screens would blur a later
// check.
TEST_F(DetailedEntry, SingleExhaustSkipsTheHeadersAndF8PassesBackOverThem) {
  P(7) = 20;
  P(12) = 5;
  EXPECT_FALSE(Entry(0, ""));
  EXPECT_EQ(Row(7), "Enter Exhaust pipe size:");
  EXPECT_EQ(Row(9), " 1)  1 1/2");
  EXPECT_EQ(Row(17), " 9)  4 0/0");
  EXPECT_EQ(Entry(0, "{F8}"), DetailedEnd::kBack);
  EXPECT_EQ(run.VehicleName[kSlot], "INCOMPLETE");
}

TEST_F(DetailedEntry, HeaderQuestionComesFirstAndAYesAsksTheSize) {
  P(7) = 20;
  P(12) = 2;
  EXPECT_FALSE(Entry(0, ""));
  EXPECT_EQ(Row(10), "Current status: Yes");
  EXPECT_EQ(Row(14), "Does this vehicle have headers?");
  EXPECT_EQ(P(32), 2);
  EXPECT_FALSE(Entry(0, "1"));
  EXPECT_EQ(Row(7), "Enter Header tube size:");
  EXPECT_EQ(Row(4), "");  // no current size in the full sequence
  EXPECT_EQ(P(32), 0);
  // F8 on the size list asks the question again; F8 there leaves the entry screens.
  EXPECT_EQ(Entry(0, "{F8}{F8}"), DetailedEnd::kBack);
  EXPECT_EQ(P(32), 0);
}

// A change of one screen on a vehicle without headers: the question reads "Yes" for its status
// line only. The size list shows no current size, and F8 or F10 there keep the vehicle without
// headers.
TEST_F(DetailedEntry, HeaderQuestionOfASingleChangeKeepsTheEarlierSize) {
  for (const auto& [k, v] : kEngineVehicle) P(k) = v;
  P(32) = 0;
  EXPECT_FALSE(Entry(1, "1"));
  EXPECT_TRUE(Showed(10, "Current status: Yes"));
  EXPECT_EQ(Row(7), "Enter Header tube size:");
  EXPECT_EQ(Row(4), "");
  EXPECT_EQ(Row(24).find("ENTER = ACCEPT"), std::string::npos);
  P(32) = 0;
  EXPECT_EQ(Entry(1, "1 {F8}"), DetailedEnd::kBack);
  EXPECT_EQ(P(32), 0);
  P(32) = 0;
  EXPECT_FALSE(Entry(1, "1 {F10}"));
  EXPECT_EQ(services.exits, 1);
  EXPECT_EQ(P(32), 0);
  // A size chosen from the list is kept.
  P(32) = 0;
  EXPECT_EQ(Entry(1, "1 4"), DetailedEnd::kDone);
  EXPECT_EQ(P(32), 4);
}

// The expected category is a float because parameters are floats and the two are compared
// directly.
struct CategoryCase {
  float size;
  float category;  // 0: the category screen is shown
};

class EngineCategory : public DetailedEntry, public ::testing::WithParamInterface<CategoryCase> {};

TEST_P(EngineCategory, FollowsTheSizeOfAChevy) {
  const CategoryCase k = GetParam();
  // The cast drops the decimals that std::to_string would write for a float: 383 is typed as
  // "383", not "383.000000". The third digit completes the size, and the two Enters accept the
  // proposed cylinders and manufacturer.
  const auto end = Entry(3, std::to_string(static_cast<int>(k.size)) + "{Enter}{Enter}");
  EXPECT_EQ(P(26), 4);  // Chevy, guessed from the size
  if (k.category == 0) {
    EXPECT_FALSE(end);
    EXPECT_EQ(Row(14), "Select engine block category:");
    EXPECT_EQ(Row(16), " 1)  Small Block");
    EXPECT_EQ(Row(17), " 2)  Big Block");
    // The category stays empty until the user picks one, since a size of 400 does not settle it.
    EXPECT_EQ(P(27), 0);
  } else {
    EXPECT_EQ(end, DetailedEnd::kDone);
    EXPECT_EQ(P(27), k.category);
  }
}

// 383 gives category 1 and 454 gives category 2, matching the numbers of the Small Block and Big
// Block choices; 400 has to be asked.
INSTANTIATE_TEST_SUITE_P(Sizes, EngineCategory,
                         ::testing::Values(CategoryCase{383, 1}, CategoryCase{400, 0},
                                           CategoryCase{454, 2}));

struct CylinderCase {
  const char* size;
  float cylinders;
};

class CylinderDefault : public DetailedEntry, public ::testing::WithParamInterface<CylinderCase> {};

TEST_P(CylinderDefault, FollowsTheEngineSize) {
  // No Enter follows the size: the third digit accepts it and the cylinder question appears.
  EXPECT_FALSE(Entry(3, GetParam().size));
  // The default is already stored while the question is still waiting for an answer.
  EXPECT_EQ(P(28), GetParam().cylinders);
  EXPECT_EQ(Row(10), "Default number of Engine Cylinders:  " +
                         std::to_string(static_cast<int>(GetParam().cylinders)));
  EXPECT_EQ(Row(16), "Enter number of Engine Cylinders:");
}

// The sizes pin the default from both sides: 265 still gives 8 cylinders and 250 gives 6, so a
// change lies between them, and another between 250 and 190.
INSTANTIATE_TEST_SUITE_P(Sizes, CylinderDefault,
                         ::testing::Values(CylinderCase{"300", 8}, CylinderCase{"265", 8},
                                           CylinderCase{"250", 6}, CylinderCase{"190", 4}));

TEST_F(DetailedEntry, PowerGlideHasTwoGearsAndItsDirectGearIsTheFinishLineGear) {
  // A leftover third gear as finish line gear, which a two-gear transmission cannot have; it must
  // end up as 2.
  P(40) = 3;
  // Type 4, then Enter for the two gears, for both ratios and for the finish line gear. Blanks in
  // a script only group the keys.
  EXPECT_EQ(Entry(4, "4 {Enter} {Enter}{Enter} {Enter}"), DetailedEnd::kDone);
  EXPECT_TRUE(
      Showed(10, "Current number of transmission gears:   2      (Press ENTER if correct)"));
  EXPECT_TRUE(Showed(10, "Default Gear #1 ratio is:  1.76     (Press ENTER if correct)"));
  EXPECT_TRUE(Showed(10, "Current finish line gear:  2nd     (Press ENTER if correct)"));
  // Ratios are stored in hundredths: 1.76 becomes 176 and the direct gear 100. The unused third
  // gear stays 0.
  EXPECT_EQ(P(35), 176);
  EXPECT_EQ(P(36), 100);
  EXPECT_EQ(P(37), 0);
  EXPECT_EQ(P(40), 2);
  EXPECT_EQ(P(5), 0);  // the first transmission type chosen changes no slip
}

TEST_F(DetailedEntry, GearsWithoutAOneToOneGearAreAskedAgain) {
  // The second ratio is typed as 1.20, so neither 176 nor 120 is the 100 that marks a direct gear.
  // X dismisses the message.
  EXPECT_FALSE(Entry(4, "4 {Enter} {Enter} 120 X"));
  // Stops the test before the unsigned subtraction below could wrap around and index outside the
  // vector.
  ASSERT_GE(waited.size(), 2u);
  // The last kept screen is the repeated gear question on which the script ended; the message is
  // the one before it.
  const devices::Screen& message = waited[waited.size() - 2];
  EXPECT_EQ(Trimmed(message, 8),
            "ERROR IN TRANSMISSION GEAR INPUT: NO 1 : 1 TRANSMISSION GEAR FOUND.");
  EXPECT_EQ(Trimmed(message, 9), "CHECK AND RE-ENTER ALL TRANSMISSION GEARS");
  EXPECT_EQ(message.At(8, 1).fg, 12);
  EXPECT_EQ(message.At(9, 1).fg, 14);
  EXPECT_EQ(testing_support::ErrorBeeps(h), 1);
  EXPECT_EQ(Row(16), "Enter number of (forward) transmission gears:");
}

// After the 1:1 error of the full sequence the number of gears did not change: the ratios just
// typed stay, offered as the current values, and Enter takes them again.
TEST_F(DetailedEntry, RatiosTypedBeforeTheOneToOneErrorStay) {
  P(7) = 20;
  EXPECT_FALSE(Entry(0, "1 3 5 350 {Enter}{Enter} 2 {Enter} 250 150 120 X {Enter}{Enter}{Enter}"));
  EXPECT_TRUE(Showed(8, "ERROR IN TRANSMISSION GEAR INPUT: NO 1 : 1 TRANSMISSION GEAR FOUND."));
  EXPECT_TRUE(Showed(10, "Default Gear #1 ratio is:  2.50     (Press ENTER if correct)"));
  EXPECT_TRUE(Showed(10, "Default Gear #2 ratio is:  1.50     (Press ENTER if correct)"));
  EXPECT_EQ(Row(10), "Default Gear #3 ratio is:  1.20     (Press ENTER if correct)");
  EXPECT_EQ(P(35), 250);
  EXPECT_EQ(P(36), 150);
  EXPECT_EQ(P(37), 120);
}

TEST_F(DetailedEntry, NumberOfGearsShowsItsCountAndEchoesTheDigitInThePromptColour) {
  // A new manual transmission proposes no gears, and the screen says so.
  EXPECT_FALSE(Entry(4, "1"));
  EXPECT_EQ(Row(10), "Current number of transmission gears:   0      (Press ENTER if correct)");
  EXPECT_EQ(h.screen.At(10, 45).fg, 11);
  EXPECT_EQ(Row(16), "Enter number of (forward) transmission gears:");
  // The digit typed is echoed behind the prompt in its colour, then the chirp.
  EXPECT_FALSE(Entry(4, "{Enter}4"));
  ASSERT_FALSE(h.clock.atPause.empty());
  // The accepted digit is shown during a pause, so the last screen kept there holds the echo
  // before the next question replaces it.
  const devices::Screen& echo = h.clock.atPause.back();
  EXPECT_EQ(Trimmed(echo, 16), "Enter number of (forward) transmission gears:  4");
  // The prompt has 45 characters and two blanks follow, which puts the digit in column 48.
  EXPECT_EQ(echo.At(16, 48).fg, 7);
}

TEST_F(DetailedEntry, ManualToAutomaticSetsTheSlipOfAnAutomatic) {
  // A type must already be set for the slip to change: as the PowerGlide test shows, a first
  // choice leaves parameter 5 alone.
  P(34) = 1;
  P(35) = 100;
  P(5) = 0.1f;
  EXPECT_FALSE(Entry(4, "2"));
  EXPECT_EQ(P(5), 10);
  EXPECT_EQ(Row(10), "Current number of transmission gears:   3      (Press ENTER if correct)");
}

TEST_F(DetailedEntry, DurationAt050ThatDoesNotFitTheTotalIsRefused) {
  P(42) = 300;
  P(44) = 240;
  // 290 is below the total of 300 and still refused, so being merely smaller is not enough.
  EXPECT_FALSE(Entry(8, "290"));
  EXPECT_EQ(P(44), 240);
  bool message = false;
  // The message appears during a pause, not while waiting for a key, so the paused screens are
  // searched, on all 25 rows.
  for (const devices::Screen& s : h.clock.atPause) {
    for (int r = 1; r <= 25; ++r) {
      message |= Trimmed(s, r) == "ERROR --THIS VALUE MUST BE LESS THAN CAMSHAFT'S TOTAL DURATION!";
    }
  }
  EXPECT_TRUE(message);
  EXPECT_EQ(Row(16), "Enter TOTAL (advertised) camshaft duration:");
  // 285 fits a total of 300.
  EXPECT_EQ(Entry(8, "{Enter} 285"), DetailedEnd::kDone);
}

TEST_F(DetailedEntry, RetardedCamTimingIsStoredNegative) {
  P(53) = 205;
  // Choice 3 is retarded and 4 the degrees. The sign carries the direction: -4 is retarded, a
  // positive value advanced and 0 straight up.
  EXPECT_EQ(Entry(12, "3 4"), DetailedEnd::kDone);
  EXPECT_EQ(P(48), -4);
  EXPECT_TRUE(Showed(8, "Current camshaft installation timing:  'Straight Up'"));
  EXPECT_TRUE(Showed(16, "Enter number of degrees retarded:"));
  waited.clear();
  // Accepting both screens unchanged must keep the sign, although the degrees are shown as a plain
  // 4.
  EXPECT_EQ(Entry(12, "{Enter}{Enter}"), DetailedEnd::kDone);
  EXPECT_TRUE(Showed(10, "Current camshaft installation timing:  4 degree(s) Retarded"));
  EXPECT_EQ(P(48), -4);
  EXPECT_EQ(Entry(12, "2"), DetailedEnd::kDone);
  EXPECT_EQ(P(48), 0);
}

TEST_F(DetailedEntry, TwinTurbosStoreTheBoostNegative) {
  P(67) = 2;
  // Type 2 is the turbocharger, followed by a boost of 15 and two turbochargers.
  EXPECT_FALSE(Entry(18, "2 15{Enter} 2 {Enter}"));
  EXPECT_EQ(P(65), 2);
  EXPECT_EQ(P(66), -15);
  EXPECT_TRUE(Showed(14, "Select number of Turbochargers:"));
  // The boost changed: the compression follows.
  EXPECT_TRUE(Row(16).starts_with("Enter compression ratio (example: 10 = 10:1): "));
  waited.clear();
  EXPECT_FALSE(Entry(19, ""));
  // The minus sign marks the second turbocharger and is not part of the boost, so it is left out
  // on screen.
  EXPECT_EQ(Row(10), "Current TurboCharger Boost:  15");
}

TEST_F(DetailedEntry, ElevationZeroIsStoredAsFifty) {
  // The weather screens open with -9 in this parameter; with 4 there they are refused, as a later
  // test shows.
  P(7) = -9;
  // The other weather values are filled in so that the call ends after the elevation instead of
  // going on to an empty one.
  P(78) = 70;
  P(71) = 2990;
  P(79) = 50;
  P(81) = 2;
  EXPECT_EQ(Entry(33, "0{Enter}"), DetailedEnd::kDone);
  EXPECT_EQ(P(80), 50);
}

TEST_F(DetailedEntry, EmptyPressureShowsAsThirtyInches) {
  P(7) = -9;
  EXPECT_FALSE(Entry(35, ""));
  EXPECT_EQ(Row(10), "Current Adjusted Barometric Air Pressure is:  30.00");
  // Drawing the screen already stores the default, in hundredths, before a key is typed.
  EXPECT_EQ(P(71), 3000);
}

TEST_F(DetailedEntry, WeatherScreensAfterTheChangedOneFollowWhileEmpty) {
  P(7) = -9;
  P(78) = 70;
  // The fourth digit completes the elevation, so the next screen appears without Enter.
  EXPECT_FALSE(Entry(33, "1200"));
  EXPECT_EQ(P(80), 1200);
  // Air temperature is set; the pressure is the next one still empty.
  EXPECT_EQ(Row(16), "Enter Adjusted Barometric Air Pressure at time of run:");
}

TEST_F(DetailedEntry, RockerRatioChangeRescalesTheValveLift) {
  P(26) = 4;
  P(27) = 1;
  P(28) = 8;
  P(51) = 150;
  P(49) = 510;
  EXPECT_FALSE(Entry(15, "160"));
  EXPECT_EQ(P(51), 160);
  // The lift follows the ratio: 510 * 160 / 150 = 544, shown as .544 inch.
  EXPECT_EQ(P(49), 544);
  EXPECT_EQ(Row(10), "Current average Valve lift:  .544\"");
}

TEST_F(DetailedEntry, BodyAndWeatherScreensNeedACompleteEngineAnalysisVehicle) {
  for (const int code : {31, 33, 37}) {
    // A new rig for each code keeps beeps, screens and parameters of one pass out of the next.
    testing_support::ScreenRig rig;
    rig.run.A[kSlot][7] = 4;
    rig.Keys("X");
    // The qualified name is the function under test; the unqualified one is the fixture.
    EXPECT_EQ(entry::DetailedEntry(rig.c, rig.run, rig.services, kSlot, code), DetailedEnd::kBack);
    const devices::Screen& s = rig.screen();
    EXPECT_EQ(Trimmed(s, 10),
              "THIS FEATURE IS AVAILABLE ONLY DURING TRAPWISE' ENGINE ANALYSIS MODE");
    EXPECT_EQ(s.At(10, 1).fg, 14);
    EXPECT_EQ(Trimmed(s, 13), "Press any key to continue");
    EXPECT_EQ(s.At(13, 1).fg, 15);
    EXPECT_EQ(testing_support::ErrorBeeps(rig.h), 1);
    EXPECT_EQ(rig.run.A[kSlot][80], 0);
  }
}

TEST_F(DetailedEntry, F8OnAFollowOnScreenShowsTheScreenBeforeIt) {
  for (const auto& [k, v] : kEngineVehicle) P(k) = v;
  // A new piston brings the compression; F8 there shows the piston list again.
  EXPECT_FALSE(Entry(23, "2 {F8}"));
  // Going back does not undo the choice: the new piston stays stored and is shown as the current
  // one.
  EXPECT_EQ(P(59), 2);
  EXPECT_EQ(Row(12), "Select type of Piston:");
  EXPECT_EQ(Row(8), "Current Piston type:  Hyperutectic");
}

TEST_F(DetailedEntry, ScreensThatNeedAnotherChoiceFirstSendTheUserThere) {
  for (const auto& [k, v] : kEngineVehicle) P(k) = v;
  P(55) = 4;  // injected: no carburetor size
  EXPECT_FALSE(Entry(17, "X"));
  EXPECT_TRUE(
      Showed(7, "YOU MUST FIRST SELECT A NEW CARB TYPE CATEGORY BEFORE SELECTING CARB SIZE"));
  EXPECT_EQ(Row(12), "Select type of Carburetor:");
  waited.clear();
  P(65) = 1;  // a supercharger has no intake manifold
  EXPECT_FALSE(Entry(21, "X"));
  EXPECT_TRUE(
      Showed(7, "INVALID SELECTION WITH A SUPERCHARGER: YOU MUST SELECT A NEW AIR INDUCTION"));
  // The refused screen also clears the manifold, which the vehicle had set to 1.
  EXPECT_EQ(P(57), 0);
  EXPECT_EQ(Row(11), "Select type of Air Induction system:");
  waited.clear();
  P(65) = 4;  // no blower: no boost
  EXPECT_FALSE(Entry(19, "X"));
  EXPECT_TRUE(
      Showed(7, "YOU MUST FIRST SELECT A NEW AIR INDUCTION CATEGORY BEFORE SELECTING BOOST"));
  EXPECT_EQ(Row(11), "Select type of Air Induction system:");
}

TEST_F(DetailedEntry, IntercoolerAloneIsAlwaysAsked) {
  for (const auto& [k, v] : kEngineVehicle) P(k) = v;
  P(65) = 2;
  P(66) = 10;
  P(67) = 2;
  EXPECT_EQ(Entry(20, "{Enter}"), DetailedEnd::kDone);
  EXPECT_TRUE(Showed(12, "Select type of InterCooler:"));
  // Through the induction with the same boost, a set intercooler is not asked again.
  waited.clear();
  EXPECT_EQ(Entry(18, "{Enter} {Enter} 1"), DetailedEnd::kDone);
  // The first call did show this list, so without the clearing above its kept screen would make
  // this check fail.
  EXPECT_FALSE(Showed(12, "Select type of InterCooler:"));
  EXPECT_EQ(P(66), 10);
}

TEST_F(DetailedEntry, FrontalAreaAloneIsFollowedByNoWeatherScreen) {
  for (const auto& [k, v] : kEngineVehicle) P(k) = v;
  P(79) = 0;  // a humidity typed as 0
  EXPECT_EQ(Entry(32, "{Enter}"), DetailedEnd::kDone);
  EXPECT_EQ(P(77), 26);
  EXPECT_EQ(P(79), 0);
  // After the body style, the frontal area and the empty weather screens follow.
  waited.clear();
  // An empty area is proposed anew from the body style: Enter keeps the sedan and a second Enter
  // accepts 26.
  P(77) = 0;
  EXPECT_FALSE(Entry(31, "{Enter}{Enter}"));
  EXPECT_EQ(P(77), 26);
  EXPECT_EQ(Row(16), "Enter relative Humidity at time of run:");
}

TEST_F(DetailedEntry, F10SavesAndShowsTheSameScreenAgain) {
  P(7) = 20;
  P(12) = 5;
  run.VehicleName[kSlot] = "INCOMPLETE";
  // F10 does not return to the caller: the script runs out on the redrawn screen, so the result is
  // empty.
  EXPECT_FALSE(Entry(0, "{F10}"));
  EXPECT_EQ(services.exits, 1);
  EXPECT_EQ(run.DbChanged, 1);
  EXPECT_EQ(Row(7), "Enter Exhaust pipe size:");
  // The questions that read their keys themselves do the same.
  services.exits = 0;
  for (const auto& [k, v] : kEngineVehicle) P(k) = v;
  EXPECT_FALSE(Entry(12, "{F10}"));
  EXPECT_EQ(services.exits, 1);
  EXPECT_EQ(Row(14), "Select camshaft installation:");
}

// A limits file may allow a boost of 0. Typed for a blower, it sounds the tone and brings back the
// induction list, from the engine data summary (code 19) as in the full sequence.
TEST_F(DetailedEntry, BoostZeroForABlowerGoesBackToTheInductionList) {
  for (const auto& [k, v] : kEngineVehicle) P(k) = v;
  P(65) = 1;  // supercharger
  P(66) = 8;
  run.Limits[66][1] = 0;  // the low limit of the boost
  EXPECT_FALSE(Entry(19, "0{Enter}"));
  EXPECT_EQ(testing_support::ErrorBeeps(h), 1);
  EXPECT_EQ(Row(11), "Select type of Air Induction system:");
  EXPECT_EQ(Row(6), "Current Vehicle Air Induction system:  Supercharger");

  // F8 on the boost screen still leaves without the induction list.
  P(66) = 8;
  EXPECT_EQ(Entry(19, "{F8}"), DetailedEnd::kBack);
  EXPECT_EQ(P(66), 8);
}

// The refused boost of 0 is never kept: leaving the induction list it returned to (F8, or F10
// and the exit's save) keeps the earlier boost, the same blower again shows it as current, and
// only a new induction without a blower clears it.
struct RefusedBoostCase {
  const char* name;
  const char* keys;  // after "0{Enter}" on the boost of a single turbocharger at 10 psi
  float induction, boost;
  int exits;
};

class RefusedBoost : public DetailedEntry,
                     public ::testing::WithParamInterface<RefusedBoostCase> {};

TEST_P(RefusedBoost, TheEarlierBoostStaysUnlessANewInductionIsChosen) {
  const RefusedBoostCase& k = GetParam();
  for (const auto& [p, v] : kEngineVehicle) P(p) = v;
  P(65) = 2;  // turbocharger
  P(66) = 10;
  P(67) = 1;
  run.Limits[66][1] = 0;
  Entry(19, std::string("0{Enter}") + k.keys);
  EXPECT_TRUE(Showed(11, "Select type of Air Induction system:"));
  EXPECT_EQ(P(65), k.induction);
  EXPECT_EQ(P(66), k.boost);
  EXPECT_EQ(services.exits, k.exits);
}

INSTANTIATE_TEST_SUITE_P(AfterTheInductionList, RefusedBoost,
                         ::testing::Values(RefusedBoostCase{"F8", "{F8}", 2, 10, 0},
                                           RefusedBoostCase{"F10", "{F10}", 2, 10, 1},
                                           RefusedBoostCase{"HoodScoop", "3", 3, 0, 0},
                                           RefusedBoostCase{"TurbochargerAgain", "2", 2, 10, 0}),
                         [](const ::testing::TestParamInfo<RefusedBoostCase>& param) {
                           return std::string(param.param.name);
                         });

TEST_F(DetailedEntry, RefusedBoostLeavesTheEarlierBoostAsTheCurrentOne) {
  for (const auto& [p, v] : kEngineVehicle) P(p) = v;
  P(65) = 2;
  P(66) = 10;
  P(67) = 1;
  run.Limits[66][1] = 0;
  EXPECT_FALSE(Entry(19, "0{Enter} 2"));
  EXPECT_EQ(Row(10), "Current TurboCharger Boost:  10");
  EXPECT_EQ(Row(16), "Enter TurboCharger Boost: _");
}

// A change of one screen left with F10 on a screen that it pulled in: the change is marked, so
// that the exit saves it.
TEST_F(DetailedEntry, F10OnAFollowOnScreenOfASingleChangeMarksTheChange) {
  for (const auto& [k, v] : kEngineVehicle) P(k) = v;
  run.VehicleName[kSlot] = "MY CAR";
  run.DbChanged = 0;
  EXPECT_FALSE(Entry(6, "2 {F10}"));
  EXPECT_EQ(P(41), 2);
  EXPECT_EQ(services.exits, 1);
  EXPECT_EQ(run.DbChanged, 1);
  EXPECT_EQ(Row(16), "Enter TOTAL (advertised) camshaft duration:");
}

}  // namespace
