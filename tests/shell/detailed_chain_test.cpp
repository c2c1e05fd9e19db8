// The detailed-analysis chain from the mode menu to the results, walked with one key script,
// and the engine test mode.
#include <gtest/gtest.h>

#include <string>

#include "chain_rig.h"
#include "shell/chains/chains.h"
#include "shell/fields/field_change.h"
#include "shell/fields/field_screens.h"
#include "shell/mode_menu.h"
#include "shell_fixture.h"

namespace {

using chain_rig::Rig;

// Every screen of a new detailed vehicle, from the mode menu up to the name.
const std::string kDetailedVehicle =
    "2                  # the mode menu: detailed analysis\n"
    "180 3200 2         # driver and vehicle weight, no nitrous\n"
    "4500 2 411         # stall, exhaust Free Flowing, rear gear 4.11\n"
    "1 30{Enter} 2      # Slicks, tire height 30, traction Good\n"
    "1 3 5              # headers: yes, 1 3/4; exhaust pipe 2 1/2\n"
    "350 {Enter}{Enter} # 350 CID, 8 cylinders and Chevy by default (small block by size)\n"
    "2 {Enter}          # Turbo 400 with its 3 gears\n"
    "{Enter}{Enter}{Enter} # the default ratios 2.48, 1.48, 1.00\n"
    "{Enter}{Enter}     # finish-line gear 3 (the 1:1 gear), slippage 10\n"
    "1 290 250 650      # Roller cam, durations 290 and 250, lift .650\n"
    "{Enter} 108 70{Enter} # rocker ratio 1.5 by default, lobe separation, overlap\n"
    "1 4                # cam timing 4 degrees advanced\n"
    "1 {Enter}{Enter}   # Racing Aluminum heads with their valves 2.05 and 1.60\n"
    "2 1 12.5{Enter}    # Generous port job, Forged pistons, compression 12.5\n"
    "1 1050 3           # Dominator, 1050 CFM, Hood Scoop\n"
    "1 1 3 2            # Tunnel Ram, MSD ignition, 110+ octane, 125+ gph pump\n"
    "0{Enter} 75{Enter} 2992 40{Enter} 2 # sea level, 75 degrees, 29.92, 40%, Warm\n"
    "6 {Enter}{Enter}{Enter} # Sedan with its 26 square feet, build quality, driver\n";

// The parameters of the finished vehicle: what was typed and the defaults that were accepted.
struct Expected {
  int parameter;
  // Values are in stored form, which for some parameters is a scaled whole number: gear 4.11 is
  // 411, ratio 2.48 is 248, lift .650 is 650 and 29.92 is 2992. Others, such as compression 12.5,
  // are stored as typed.
  float value;
};
// The table serves twice: as the expected outcome of the kDetailedVehicle script and, through
// DetailedVehicle, as the starting state of later tests. A changed value affects both uses.
constexpr Expected kRow[] = {
    {2, 411},  {3, 30},    {5, 10},    {7, -9},   {8, 180},  {9, 3200},  {10, 2},   {11, 0},
    {12, 2},   {14, 4500}, {15, 1},    {16, 2},   {21, 0},   {26, 4},    {27, 1},   {28, 8},
    {29, 350}, {32, 3},    {33, 5},    {34, 2},   {35, 248}, {36, 148},  {37, 100}, {38, 0},
    {39, 0},   {40, 3},    {41, 1},    {42, 290}, {44, 250}, {46, 108},  {47, 70},  {48, 4},
    {49, 650}, {51, 150},  {53, 205},  {54, 160}, {55, 1},   {56, 1050}, {57, 1},   {58, 1},
    {59, 1},   {60, 12.5}, {61, 1},    {62, 2},   {63, 3},   {64, 2},    {65, 3},   {66, 0},
    {67, 0},   {68, 2},    {71, 2992}, {72, 3},   {75, 6},   {77, 26},   {78, 75},  {79, 40},
    {80, 50},  {81, 2},
};

TEST(DetailedChain, NewVehicleFromTheModeMenuToTheResults) {
  Rig r;
  r.Keys(kDetailedVehicle + "TEST{Space}CAR{Enter}");
  // The lambda returns 0 because Until wraps the result in an optional, which cannot hold void.
  // What ModeMenu itself gives back plays no part in the test.
  r.Until([](shell::Context& x) {
    shell::ModeMenu(x, shell::DefaultModeTable());
    return 0;
  });
  EXPECT_EQ(r.Row(1), "                     COMPUTER ENGINE ANALYSIS RESULTS");
  // The script types no MPH or RPM, so 118.6 and 6011 are worked out from the engine; gear, tire
  // and slip are the entered figures.
  EXPECT_EQ(r.Row(6), "118.6   4.11   30.0   6011   10.0");
  // The elevation was typed as 0, yet the report speaks of 50 feet, and 50 is also what the table
  // expects in parameter 80.
  EXPECT_EQ(r.Row(22), "         All calculations based upon current Elevation of 50 feet.");
  EXPECT_EQ(r.run.VehicleName[5], "TEST CAR");
  EXPECT_EQ(r.run.NextFree, 6);
  EXPECT_EQ(r.run.EntryFinished, 1);
  auto& p = r.run.A[5];
  for (const Expected& e : kRow) EXPECT_EQ(p[e.parameter], e.value) << "parameter " << e.parameter;
  // The net horsepower has no entry in kRow, so only its sign is checked here.
  EXPECT_GT(p[vehicle::NetHp], 0);
}

// F8 on the name brings the engine screens back; a back result from them goes back to the
// traction, although the engine was complete (mode code -9), and on to the tire height.
TEST(DetailedChain, F8OnTheNameThenOnTheFirstEngineScreenGoesBackToTheTraction) {
  struct Case {
    const char* keys;
    int row;
    const char* text;
  } cases[] = {
      {"{F8}{F8}", 11, "Enter traction:"},
      {"{F8}{F8}{F8}", 16, "Enter Tire height (including Tire growth): _"},
  };
  for (const Case& k : cases) {
    Rig r;
    r.Keys(kDetailedVehicle + k.keys);
    r.Until([](shell::Context& x) {
      shell::ModeMenu(x, shell::DefaultModeTable());
      return 0;
    });
    EXPECT_EQ(r.Row(k.row), k.text) << k.keys;
    EXPECT_EQ(r.run.VehicleName[5], "INCOMPLETE") << k.keys;
  }
}

}  // namespace

namespace {

// The engine and vehicle screens of kDetailedVehicle, after the traction.
const std::string kEngineScreens = kDetailedVehicle.substr(kDetailedVehicle.find("1 3 5"));

// Shift-F8 in the mode menu goes straight to the engine screens. The script is therefore the tail
// of kDetailedVehicle from the headers on, followed by a name, with no weights, stall, gear or
// tires typed.
TEST(EngineTestMode, ShiftF8ComputesTheEngineInTheFixedTestVehicle) {
  Rig r;
  r.Keys("{Shift-F8}" + kEngineScreens + "ENGINE{Enter} X");
  r.Until([](shell::Context& x) {
    shell::ModeMenu(x, shell::DefaultModeTable());
    return 0;
  });
  // Only the horsepower, the basis line and the key bar, drawn over the messages of the run.
  EXPECT_EQ(r.Row(1), "");
  // Row keeps leading blanks, so the 41 spaces also check that the figures stand in the right half
  // of the screen.
  EXPECT_EQ(r.Row(14), std::string(41, ' ') + "Gross Horsepower(aprox): 647.00");
  EXPECT_EQ(r.Row(15), std::string(41, ' ') + "Net Horsepower (exact):  517.61");
  EXPECT_EQ(r.Row(22), "   All calculations based upon MPH & Shift Point data supplied by user.");
  EXPECT_EQ(r.Row(24),
            "<F1=HELP> <F2=NEW VEHICLE> <F4=DATABASE> <ENTER=CONTINUE> <F7=PRINT> <F10=QUIT>");
  auto& p = r.run.A[5];
  // The mode code is -40 here, against -9 for a detailed vehicle. The parameters checked below
  // were not typed; they come with the fixed test vehicle, such as its weight of 3000 pounds.
  EXPECT_EQ(p[7], -40);
  EXPECT_EQ(p[34], 1);
  // The f suffix matters: the parameter is a float, and its nearest value to 0.1 is not equal to
  // the double 0.1.
  EXPECT_EQ(p[5], 0.1f);
  EXPECT_EQ(p[12], 1);
  EXPECT_EQ(p[9], 3000);
  EXPECT_EQ(r.run.VehicleName[5], "ENGINE");
}

// The fixed test vehicle is set before the name; F8 there starts the test again with the values
// that were typed on the engine screens.
TEST(EngineTestMode, F8OnTheNameGivesBackTheTypedTransmission) {
  Rig r;
  r.Keys("{Shift-F8}" + kEngineScreens + "{F8}");
  r.Until([](shell::Context& x) {
    shell::ModeMenu(x, shell::DefaultModeTable());
    return 0;
  });
  EXPECT_EQ(r.Row(14), "Does this vehicle have headers?");
  auto& p = r.run.A[5];
  EXPECT_EQ(p[7], -40);
  EXPECT_EQ(p[34], 2);
  EXPECT_EQ(p[5], 10);
  EXPECT_EQ(p[9], 0);
}

// F8 on the first engine screen of the test leaves the mode: the next free slot as it was, and
// nothing of the test kept in the slot.
TEST(EngineTestMode, F8OnTheFirstEngineScreenKeepsNothing) {
  Rig r;
  r.Keys("{Shift-F8}{F8}");
  r.Until([](shell::Context& x) {
    shell::ModeMenu(x, shell::DefaultModeTable());
    return 0;
  });
  EXPECT_EQ(r.run.NextFree, 5);
  EXPECT_EQ(r.run.VehicleName[5], "");
  EXPECT_FALSE(vehicle::SlotInUse(r.run, 5));
}

}  // namespace

namespace {

using shell_fixture::RunWith;
using testing_support::Trimmed;

// From the title screen into the detailed chain, up to the cam type screen, then F10 and "Y".
const std::string kDetailedToCamTypeThenExit =
    "1 " + kDetailedVehicle.substr(0, kDetailedVehicle.find("1 290 250")) + "{F10} Y";

class DetailedResume : public ::testing::Test {
 protected:
  // The members are built before SetUp runs, so the temporary folder exists by the time the
  // configuration and the one-vehicle database are written.
  void SetUp() override {
    testing_support::WriteColourConfig();
    shell_fixture::WriteDatabase({shell_fixture::Finished("FIRST CAR")});
  }
  testing_support::TempFolder folder;
  devices::Headless h;
};

TEST_F(DetailedResume, UnfinishedVehicleIsOfferedAndGoesOnWhereItWasLeft) {
  EXPECT_FALSE(RunWith(h, kDetailedToCamTypeThenExit + "1", shell::DefaultModeTable()));
  EXPECT_EQ(Trimmed(h, 12), "THE LAST VEHICLE IN THE DATABASE WAS SAVED UNFINISHED IN");
  EXPECT_EQ(Trimmed(h, 13), "DETAILED ANALYSIS MODE");

  // The same again from the first database, going on after the resume.
  shell_fixture::WriteDatabase({shell_fixture::Finished("FIRST CAR")});
  // A second console keeps the screens of the two runs apart. The database was written anew
  // because the first run left its own unfinished vehicle in it.
  devices::Headless again;
  shell_fixture::ScreenLog log(again);
  // Resuming starts again at the driver weight, not at the cam type screen. Enter accepts the
  // saved value on nearly every screen; only the header size is typed again, as 3.
  EXPECT_FALSE(RunWith(again,
                       kDetailedToCamTypeThenExit +
                           "1 1                 # resume\n"
                           "{Enter}{Enter}{Enter}{Enter} # weights, no nitrous, stall\n"
                           "{Enter}{Enter}{Enter}{Enter}{Enter} # exhaust to traction\n"
                           "{Enter} 3 {Enter}   # headers: yes, 1 3/4 again; exhaust pipe\n"
                           "{Enter}{Enter}{Enter} # engine size, cylinders, manufacturer\n"
                           "{Enter}{Enter}{Enter}{Enter}{Enter} # transmission, gears, ratios\n"
                           "{Enter}{Enter}      # finish-line gear, slippage\n",
                       shell::DefaultModeTable()));
  // These values were typed before the exit, so seeing them as current shows they were saved and
  // read back. The log is needed because the console holds only the last screen, the cam type,
  // where the vehicle had been left.
  EXPECT_TRUE(log.Showed("Current weight of driver:  180"));
  EXPECT_TRUE(log.Showed("Current Engine size:  350"));
  EXPECT_TRUE(log.Showed("Current transmission type:  Turbo 400 / C6 / 727"));
  EXPECT_TRUE(log.Showed("Default Gear #1 ratio is:  2.48"));
  EXPECT_EQ(Trimmed(again, 12), "Select type of Camshaft:");
}

}  // namespace

namespace {

// A finished detailed vehicle in slot 5: the quick vehicle of the rig with its engine entered.
void DetailedVehicle(Rig& r) {
  // The quick vehicle must come first, since kRow overwrites the parameters they share: the mode
  // code goes from 4 to -9, the slip from 5 to 10 and the driver weight from 200 to 180. In the
  // other order the vehicle would end up as a quick one. Values kRow lacks, such as the 117.5 MPH,
  // stay.
  chain_rig::QuickVehicle(r.run);
  for (const Expected& e : kRow) r.P(e.parameter) = e.value;
}

// The switch asks the same screens as the detailed chain from the headers on, but no name: the
// script has none and the vehicle keeps "MY CAR". The mode code turns from 4 to -9.
TEST(EngineEntryCallers, EngineAnalysisSwitchOfAQuickVehicleAsksTheWholeEngine) {
  Rig r;
  chain_rig::QuickVehicle(r.run);
  r.Keys(kEngineScreens);
  EXPECT_EQ(r.Until(shell::EngineAnalysisSwitch), 0);
  EXPECT_EQ(r.P(7), -9);
  EXPECT_EQ(r.P(29), 350);
  EXPECT_EQ(r.P(68), 2);
  EXPECT_EQ(r.run.VehicleName[5], "MY CAR");
}

TEST(EngineEntryCallers, NewBodyStyleAsksItsFrontalAreaThenTheVehicleWeight) {
  Rig r;
  DetailedVehicle(r);
  r.run.SubField = 16;
  // 2 picks the new body style and Enter accepts the area offered for it. That area must follow
  // the new style: 13 replaces the 26 of the former body. The keys then run out on the vehicle
  // weight, hence the empty result.
  r.Keys("2 {Enter}");
  EXPECT_FALSE(r.Until([](shell::Context& x) { return shell::BodyOrWeatherChange(x, 16); }));
  EXPECT_EQ(r.P(75), 2);
  EXPECT_EQ(r.P(77), 13);  // a dragster's frontal area
  EXPECT_EQ(r.Row(16), "Enter vehicle's weight:");
}

// A quick vehicle has mode code 4 and no engine data, so the call shows the message, beeps once
// and returns the back result without asking for any weather value.
TEST(EngineEntryCallers, WeatherFieldOfAQuickVehicleIsRefused) {
  Rig r;
  chain_rig::QuickVehicle(r.run);
  r.run.SubField = 18;
  r.Keys("X");
  EXPECT_EQ(r.Until([](shell::Context& x) { return shell::BodyOrWeatherChange(x, 18); }),
            vehicle::kBackResult);
  EXPECT_EQ(r.Row(10), "THIS FEATURE IS AVAILABLE ONLY DURING TRAPWISE' ENGINE ANALYSIS MODE");
  EXPECT_EQ(r.Beeps(), 1);
}

TEST(EngineEntryCallers, NewExhaustOfAnEngineVehicleAsksHeadersAndExhaustPipe) {
  Rig r;
  DetailedVehicle(r);
  // The starting values differ from those typed, so the header size 4 and pipe 6 checked below can
  // only come from this script. The keys are the exhaust, yes to headers, the header size and the
  // pipe size.
  r.P(12) = 5;
  r.P(32) = 0;
  r.run.SubField = 11;
  r.Keys("2 1 4 6");
  EXPECT_EQ(r.Until(shell::ExhaustScreen), 2);
  // The question has left the screen by the end of the script, so the screens recorded at the
  // pauses are searched instead of the current one.
  EXPECT_TRUE(r.ShowedAtPause(14, "Does this vehicle have headers?"));
  EXPECT_EQ(r.P(32), 4);
  EXPECT_EQ(r.P(33), 6);
}

}  // namespace

namespace {

using shell_fixture::RunWith;
using shell_fixture::ScreenLog;
using testing_support::Trimmed;

constexpr std::size_t kRecord = 386;

// A vehicle typed up to its name screen and left there with F10 and "Y" is offered at the next
// start, and "1" goes on at its name screen: the name finishes it.
class LeftOnItsNameScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::WriteColourConfig();
    shell_fixture::WriteDatabase({shell_fixture::Finished("FIRST CAR")});
  }
  // Leaves the vehicle typed by `keys` on its name screen, then starts again and answers "1".
  void LeaveThenResume(const std::string& keys, const std::string& after) {
    ScreenLog first(h);
    EXPECT_FALSE(RunWith(h, "1 " + keys + "{F10} Y", shell::DefaultModeTable()));
    EXPECT_TRUE(first.Showed("WARNING: IF YOU DO NOT NAME THIS NEW VEHICLE, IT WILL NOT BE SAVED"));
    const std::string db = folder.Read("DODE007.DB");
    ASSERT_EQ(db.size(), 3 * kRecord);
    EXPECT_NE(db.substr(2 * kRecord).find("INCOMPLETE"), std::string::npos);
    EXPECT_FALSE(RunWith(again, "1 " + after, shell::DefaultModeTable()));
  }
  testing_support::TempFolder folder;
  devices::Headless h;
  devices::Headless again;
};

TEST_F(LeftOnItsNameScreen, DetailedVehicleIsOfferedAndNamedAtItsNameScreen) {
  ScreenLog log(again);
  LeaveThenResume(kDetailedVehicle, "1 DETAILED{Enter}");
  EXPECT_TRUE(log.Showed("THE LAST VEHICLE IN THE DATABASE WAS SAVED UNFINISHED IN"));
  EXPECT_TRUE(log.Showed("DETAILED ANALYSIS MODE"));
  // The name is the first screen after the question (the title, the question, the name); the
  // results follow it.
  ASSERT_GE(log.screens.size(), 3u);
  EXPECT_NE(log.screens[2].find("WARNING: IF YOU DO NOT NAME THIS NEW VEHICLE"), std::string::npos);
  EXPECT_EQ(Trimmed(again, 1), "                     COMPUTER ENGINE ANALYSIS RESULTS");
  EXPECT_EQ(Trimmed(again, 6), "118.6   4.11   30.0   6011   10.0");

  devices::Headless third;
  EXPECT_FALSE(RunWith(third, "1 1 DETAILED{Enter} {F10} Y", shell::DefaultModeTable()));
  const std::string db = folder.Read("DODE007.DB");
  ASSERT_EQ(db.size(), 3 * kRecord);
  EXPECT_NE(db.substr(2 * kRecord).find("DETAILED"), std::string::npos);
  EXPECT_EQ(db.find("INCOMPLETE"), std::string::npos);
}

TEST_F(LeftOnItsNameScreen, EngineTestVehicleIsOfferedAndNamedAtItsNameScreen) {
  ScreenLog log(again);
  LeaveThenResume("{Shift-F8}" + kEngineScreens, "1 ENGINE{Enter} X");
  EXPECT_TRUE(log.Showed("DETAILED ANALYSIS MODE"));
  ASSERT_GE(log.screens.size(), 3u);
  EXPECT_NE(log.screens[2].find("WARNING: IF YOU DO NOT NAME THIS NEW VEHICLE"), std::string::npos);
  // The engine computed in the fixed test vehicle, as when it is named at once.
  EXPECT_EQ(Trimmed(again, 14), std::string(41, ' ') + "Gross Horsepower(aprox): 647.00");
  EXPECT_EQ(Trimmed(again, 15), std::string(41, ' ') + "Net Horsepower (exact):  517.61");
}

TEST_F(LeftOnItsNameScreen, F8OnTheResumedNameStepsBackToTheEngineScreens) {
  // F8 on the resumed name screen steps back to the engine screens, as in a new vehicle.
  ScreenLog log(again);
  LeaveThenResume(kDetailedVehicle, "1 {F8}");
  EXPECT_EQ(Trimmed(again, 10), "Current status: Yes");
  EXPECT_EQ(Trimmed(again, 14), "Does this vehicle have headers?");
}

// Backing out of the engine test (F8 on its first engine screen), then leaving: the database
// holds no record of it, and the next start asks no resume question.
TEST_F(LeftOnItsNameScreen, EngineTestBackedOutOfIsNotSavedNorOffered) {
  ScreenLog first(h);
  EXPECT_FALSE(RunWith(h, "1 {Shift-F8} {F8} {F10} Y", shell::DefaultModeTable()));
  EXPECT_FALSE(first.Showed("THE LAST VEHICLE IN THE DATABASE WAS SAVED UNFINISHED IN"));
  // The exit saved the database (the backup is the file that was there).
  EXPECT_TRUE(folder.Exists("DODE007.DBK"));
  const std::string db = folder.Read("DODE007.DB");
  EXPECT_EQ(db.size(), 2 * kRecord);
  EXPECT_EQ(db.find("INCOMPLETE"), std::string::npos);
  EXPECT_FALSE(RunWith(again, "1", shell::DefaultModeTable()));
  EXPECT_EQ(Trimmed(again, 4), " SELECT A PROGRAM ANALYSIS MODE:");
}

// The resumed detailed vehicle: F8 on its name, then on the first engine screen, reaches the
// traction.
TEST_F(LeftOnItsNameScreen, F8TwiceOnTheResumedNameReachesTheTraction) {
  LeaveThenResume(kDetailedVehicle, "1 {F8}{F8}");
  EXPECT_EQ(Trimmed(again, 11), "Enter traction:");
}

// An engine test left among its engine screens is offered too and goes through them again, with
// what was typed as the current values.
TEST_F(LeftOnItsNameScreen, EngineTestLeftOnItsEngineScreensGoesThroughThemAgain) {
  EXPECT_FALSE(RunWith(h, "1 {Shift-F8} 1 3 5 350 {F10} Y", shell::DefaultModeTable()));
  ScreenLog log(again);
  EXPECT_FALSE(RunWith(again, "1 1", shell::DefaultModeTable()));
  EXPECT_TRUE(log.Showed("DETAILED ANALYSIS MODE"));
  EXPECT_EQ(Trimmed(again, 14), "Does this vehicle have headers?");
  EXPECT_FALSE(RunWith(again, "1 1 {Enter} 3 {Enter}", shell::DefaultModeTable()));
  EXPECT_TRUE(log.Showed("Current Engine size:  350"));
}

// A dyno vehicle has its MPH from the horsepower before the tires, the traction and the name;
// left on its name screen it is offered in the dyno mode and asked again from the horsepower.
TEST_F(LeftOnItsNameScreen, DynoVehicleIsOfferedInTheDynoMode) {
  ScreenLog log(again);
  LeaveThenResume("3 400{Enter} 2 200 3000 2 6500 3500 {Enter} 1 411 1 30{Enter} 2", "1");
  EXPECT_TRUE(log.Showed("DYNO MODE"));
  EXPECT_EQ(Trimmed(again, 16), "Enter new horsepower level:");
}

}  // namespace
