// The mode menu: its layout, the keys, the dispatch to the modes and results paths.
#include <gtest/gtest.h>

#include <vector>

#include "devices/config.h"
#include "devices/files.h"
#include "engine/speed_relations.h"
#include "shell_fixture.h"
#include "support/help_fixture.h"
#include "support/test_support.h"

namespace {

using devices::ToneRecord;
using shell_fixture::Finished;
using shell_fixture::RunWith;
using shell_fixture::WriteDatabase;
using testing_support::TempFolder;
using testing_support::Trimmed;

// Runs the shell on headless devices with scripted keys and checks the screen text, colours and
// tones that the mode menu leaves. A first "1" brings up the menu, and the keys after it act on
// the menu. Tests replace entries of a ModeTable with lambdas, so they can see which chain or hook
// was reached and with what run state, and can choose by the returned ChainEnd what the shell does
// next. The fixture writes a configuration and a one-vehicle database into a temporary folder;
// tests that need other files open a second folder over it.
class ModeMenu : public ::testing::Test {
 protected:
  // The folder member is constructed before SetUp runs, so both files land in the temporary folder
  // and not in the directory the tests were started from.
  void SetUp() override {
    testing_support::WriteColourConfig();
    WriteDatabase({Finished("FIRST CAR")});
  }
  // The tones given after the menu first appeared.
  std::vector<ToneRecord> TonesAfterStart(const std::string& keys, const shell::ModeTable& modes) {
    // A separate run with only "1" measures how many tones the start gives, and that many are cut
    // from the front of h's list. This holds only if both runs start alike, from the same files,
    // and if h has not been run before, since its tones accumulate.
    devices::Headless first;
    RunWith(first, "1", modes);
    RunWith(h, "1 " + keys, modes);
    return std::vector<ToneRecord>(h.speaker.tones.begin() + first.speaker.tones.size(),
                                   h.speaker.tones.end());
  }
  // Declared before h, so the folder is still there while h is destroyed.
  TempFolder folder;
  devices::Headless h;
};

TEST_F(ModeMenu, ShowsTheThreeModesAndTheKeyBar) {
  EXPECT_FALSE(RunWith(h, "1", shell::DefaultModeTable()));
  const char* rows[] = {
      "",
      "",
      "",
      " SELECT A PROGRAM ANALYSIS MODE:",
      "",
      "",
      "",
      " 1) `Quick Compute'       You supply only parts related to the vehicle plus",
      "                          its finish-line MPH or RPM, and Trapwise",
      "                          will compute its E.T.  Quick but highly accurate!",
      "",
      " 2) `Detailed Analysis'   THIS IS TRAPWISE' BEST MODE!  You describe",
      "                          all engine and vehicle parts, and Trapwise will",
      "                          compute everything else: your vehicle's finish line",
      "                          MPH, RPM, and E.T., and also generate a comprehensive",
      "                          engine and vehicle analysis for your combination.",
      "",
      " 3) `Dyno Approach'       You furnish the vehicle's gross or net horsepower,",
      "                          and Trapwise will compute its E.T. and MPH.",
      "",
      "",
      "",
      "",
      "F1=HELP      F3=SOUND<ON>       F4=DATABASE       F8=ET SCREEN       F10=END",
      "",
  };
  // Screen rows count from 1 and the array from 0, so the table needs exactly 25 entries; the key
  // bar, for instance, is rows[23] and screen row 24.
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(Trimmed(h, r), rows[r - 1]) << "row " << r;
  // Each entry samples one character cell, counted from 1. In row 24, "F3" starts in column 14,
  // its "=" is in 16 and "<ON>" begins in 22, so a changed spacing in the bar moves these columns
  // too.
  struct Colour {
    int row, col, fg;
  } colours[] = {
      {4, 2, 13},
      {8, 2, 15},
      {8, 4, 11},
      {8, 30, 10},
      {9, 27, 10},
      {12, 2, 15},
      {12, 4, 11},
      {12, 27, 15},
      {12, 57, 10},
      {19, 27, 10},
      {18, 2, 15},
      // The key bar: key names in 15, help in red, the rest grey while nothing was computed.
      {24, 1, 15},
      {24, 2, 15},
      {24, 3, 4},
      {24, 14, 15},
      {24, 16, 7},
      {24, 22, 11},
      {24, 33, 15},
      {24, 35, 7},
      {24, 51, 15},
      {24, 53, 7},
      {24, 70, 15},
      {24, 73, 7},
  };
  for (auto [row, col, fg] : colours) EXPECT_EQ(h.screen.At(row, col).fg, fg) << row << "," << col;
  EXPECT_EQ(h.screen.At(24, 1).bg, 0);
}

TEST_F(ModeMenu, MonochromeUsesGreyAndBrightWhite) {
  // The new folder becomes the current one, which hides the colour configuration and database of
  // SetUp; both files are therefore written again here.
  testing_support::TempFolder mono;
  devices::WriteTextLines("DODE.CFG", {devices::ConfigurationLine(0, 1)});
  WriteDatabase({});
  EXPECT_FALSE(RunWith(h, "1", shell::DefaultModeTable()));
  for (auto [row, col] : {std::pair{4, 2}, {8, 4}, {8, 30}, {12, 27}, {19, 27}})
    EXPECT_EQ(h.screen.At(row, col).fg, 7) << row << "," << col;
  for (int row : {8, 12, 18}) EXPECT_EQ(h.screen.At(row, 2).fg, 15) << row;
}

TEST_F(ModeMenu, F8BeforeAnyComputationOnlyBeeps) {
  shell_fixture::ScreenLog log(h);
  EXPECT_EQ(TonesAfterStart("{F8}", shell::DefaultModeTable()),
            (std::vector<ToneRecord>{{160, 1}}));
  // One screen is logged per wait for a key: before "1", before F8, and once more when the keys
  // have run out. Equal second and third screens mean that F8 left the menu unchanged.
  ASSERT_EQ(log.screens.size(), 3u);
  EXPECT_EQ(log.screens[1], log.screens[2]);
}

TEST_F(ModeMenu, F8ShowsTheLastComputedVehicleAgain) {
  shell::ModeTable modes;
  // Stands in for a computation: it only records slot 1 as the last computed and asks for the next
  // vehicle cycle, which brings the menu back for F8.
  modes.chains[1] = [](shell::Context& x, bool) {
    x.run.LastComputed = 1;
    return shell::ChainEnd::kVehicleCycle;
  };
  std::vector<float> shown;
  modes.showResults = [&shown](shell::Context& x) {
    shown.push_back(x.run.AC);
    return shell::ChainEnd::kNotAvailable;
  };
  shell_fixture::ScreenLog log(h);
  EXPECT_FALSE(RunWith(h, "1 1 {F8}", modes));
  // Exactly one call, with AC equal to the slot that the chain stored in LastComputed.
  EXPECT_EQ(shown, std::vector<float>{1});
  // The key bar shows the results key in yellow once there are results.
  ASSERT_EQ(log.screens.size(), 4u);
  // Column 53 is the "=" of "F8=ET SCREEN", the same cell that is expected in 7 while nothing was
  // computed.
  EXPECT_EQ(h.screen.At(24, 53).fg, 14);
}

struct ChoiceCase {
  // The key as the key script spells it; mode is the index in ModeTable::chains that it must
  // reach.
  const char* key;
  int mode;
};

class ModeChoice : public ModeMenu, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ModeChoice, ReachesTheChainOfItsMode) {
  std::vector<int> reached;
  std::string echo;
  int echoColour = 0;
  shell::ModeTable modes;
  for (int m = 1; m <= 4; ++m) {
    // m is captured by value because the loop variable is gone when the chain runs; the result
    // variables are captured by reference so that the test can read them afterwards.
    modes.chains[m] = [&, m](shell::Context&, bool resumed) {
      EXPECT_FALSE(resumed);
      reached.push_back(m);
      // The echo has to be read inside the chain, because the menu drawn after kNotAvailable
      // leaves row 21 empty again.
      echo = Trimmed(h, 21);
      echoColour = h.screen.At(21, 2).fg;
      return shell::ChainEnd::kNotAvailable;
    };
  }
  // The 1100 tone accepts the key, and the 160 beep follows because the chain reports
  // kNotAvailable.
  EXPECT_EQ(TonesAfterStart(GetParam().key, modes),
            (std::vector<ToneRecord>{{1100, 0.5}, {160, 1}}));
  EXPECT_EQ(reached, std::vector<int>{GetParam().mode});
  EXPECT_EQ(echo, " " + std::to_string(GetParam().mode));
  EXPECT_EQ(echoColour, 11);
  // Not available: the menu again.
  EXPECT_EQ(Trimmed(h, 4), " SELECT A PROGRAM ANALYSIS MODE:");
  EXPECT_EQ(Trimmed(h, 21), "");
}

INSTANTIATE_TEST_SUITE_P(Keys, ModeChoice,
                         ::testing::Values(ChoiceCase{"1", 1}, ChoiceCase{"2", 2},
                                           ChoiceCase{"3", 3}, ChoiceCase{"{Shift-F8}", 4}));

TEST_F(ModeMenu, ModesWithoutAChainBeepAndStayOnTheMenu) {
  // An empty table is handled like a chain that returns kNotAvailable: each of the four keys is
  // first accepted with 1100 and then refused with 160, which makes eight tones.
  EXPECT_EQ(TonesAfterStart("1 2 3 {Shift-F8}", shell::ModeTable{}),
            (std::vector<ToneRecord>{{1100, 0.5},
                                     {160, 1},
                                     {1100, 0.5},
                                     {160, 1},
                                     {1100, 0.5},
                                     {160, 1},
                                     {1100, 0.5},
                                     {160, 1}}));
  EXPECT_EQ(Trimmed(h, 4), " SELECT A PROGRAM ANALYSIS MODE:");
}

TEST_F(ModeMenu, OtherKeysBeepIncludingAPlainFour) {
  std::vector<int> reached;
  shell::ModeTable modes;
  // Chain 4 is filled in so that a plain "4" reaching it would show up in reached; only Shift-F8
  // may lead there.
  modes.chains[4] = [&reached](shell::Context&, bool) {
    reached.push_back(4);
    return shell::ChainEnd::kNotAvailable;
  };
  // Five keys give five error beeps and no 1100 tone, so none of them was accepted as a choice.
  // The blanks in the script separate keys and are not keys themselves.
  EXPECT_EQ(TonesAfterStart("4 5 {Enter} {F2} {Esc}", modes),
            (std::vector<ToneRecord>(5, ToneRecord{160, 1})));
  EXPECT_TRUE(reached.empty());
}

struct SoundCase {
  const char* keys;
  const char* label;
  int colour;
  // Tones are recorded with the sound off as well, but with 0 as their second number. F3 flips the
  // switch before its tone, so switching off gives {700, 0} and switching on again {700, 0.5}.
  std::vector<ToneRecord> tones;
};

class SoundSwitch : public ModeMenu, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(SoundSwitch, F3TogglesTheSwitchWithItsTone) {
  EXPECT_EQ(TonesAfterStart(GetParam().keys, shell::DefaultModeTable()), GetParam().tones);
  // substr counts from 0, so 21 is screen column 22. Five characters are compared, which is why
  // the "<ON> " label carries a blank: it must cover the last character of "<OFF>".
  EXPECT_EQ(h.Row(24).substr(21, 5), GetParam().label);
  EXPECT_EQ(h.screen.At(24, 22).fg, GetParam().colour);
  EXPECT_EQ(Trimmed(h, 4), " SELECT A PROGRAM ANALYSIS MODE:");
}

INSTANTIATE_TEST_SUITE_P(Keys, SoundSwitch,
                         ::testing::Values(SoundCase{"{F3}", "<OFF>", 12, {{700, 0}}},
                                           SoundCase{
                                               "{F3} {F3}", "<ON> ", 11, {{700, 0}, {700, 0.5}}},
                                           // With the switch off the error beep is silent.
                                           SoundCase{"{F3} x", "<OFF>", 12, {{700, 0}, {160, 0}}}));

TEST_F(ModeMenu, AVehicleLoadedFromTheDatabaseIsComputedWithItsRpm) {
  // Mode code 3: the RPM is derived from the MPH.
  WriteDatabase({shell_fixture::FixtureVehicle{.name = "FIRST CAR", .modeCode = 3}});
  engine::Row row{};
  float ac = 0;
  bool cleared = false;
  std::pair<int, int> cursor;
  shell::ModeTable modes;
  // The values are copied inside the hook, since the menu is drawn over the screen once it
  // returns.
  modes.computeAndShow = [&](shell::Context& x) {
    ac = x.run.AC;
    row = x.run.A[x.run.Slot()];
    // A device set that was never run supplies the text of an empty screen for the comparison.
    cleared = h.ScreenText() == devices::Headless().ScreenText();
    cursor = {h.screen.Row(), h.screen.Col()};
    return shell::ChainEnd::kNotAvailable;
  };
  EXPECT_FALSE(RunWith(h, "1 {F4} {F4} 1{Enter}", modes));
  EXPECT_EQ(ac, 1);
  EXPECT_TRUE(cleared);
  EXPECT_EQ(cursor, std::pair(4, 1));
  // The RPM the speed relations give for the vehicle's MPH, gear, tire and slip.
  engine::Row expected{};
  // These inputs must agree with what the fixture vehicle stores, or the comparison below fails;
  // the gear ratio is held times 100, so 411 is 4.11.
  expected[1] = 100;
  expected[2] = 411;
  expected[3] = 28;
  expected[5] = 5;
  expected[7] = 3;
  devices::Headless scratch;
  engine::CalculateRPM(expected, scratch.console());
  // Without this check, two RPM values of 0 would compare equal and the test would pass with
  // nothing computed.
  ASSERT_GT(expected[4], 0);
  EXPECT_EQ(row[4], expected[4]);
  EXPECT_EQ(row[6], expected[6]);
  // Not available yet: the error beep and the menu again.
  EXPECT_EQ(h.speaker.tones.back(), (ToneRecord{160, 1}));
  EXPECT_EQ(Trimmed(h, 4), " SELECT A PROGRAM ANALYSIS MODE:");
}

TEST_F(ModeMenu, LeavingTheDatabaseScreenShowsTheMenuAgain) {
  bool computed = false;
  shell::ModeTable modes;
  modes.computeAndShow = [&computed](shell::Context&) {
    computed = true;
    return shell::ChainEnd::kVehicleCycle;
  };
  shell_fixture::ScreenLog log(h);
  EXPECT_FALSE(RunWith(h, "1 {F4} {Esc}", modes));
  EXPECT_FALSE(computed);
  // The four waits are the start, the menu, the database screen and the menu again; the last must
  // match the second character for character.
  ASSERT_EQ(log.screens.size(), 4u);
  EXPECT_NE(log.screens[2].find("FIRST CAR"), std::string::npos);
  EXPECT_EQ(log.screens[3], log.screens[1]);
}

TEST_F(ModeMenu, F1ShowsItsHelpTopicAndTheMenuAgain) {
  testing_support::WriteTopicTitleFiles();
  shell_fixture::ScreenLog log(h);
  EXPECT_FALSE(RunWith(h, "1 {F1} {Enter}", shell::DefaultModeTable()));
  ASSERT_EQ(log.screens.size(), 4u);
  // rfind with position 0 can only match at the very start, so this tests that the help screen
  // begins with the topic title.
  EXPECT_EQ(log.screens[2].rfind("     TOPIC 260 ", 0), 0u);
  EXPECT_EQ(log.screens[3], log.screens[1]);
  EXPECT_TRUE(h.speaker.tones.empty());
}

TEST_F(ModeMenu, TheDatabaseFullMessageShowsOnEveryCycle) {
  testing_support::TempFolder full;
  testing_support::WriteColourConfig();
  std::vector<shell_fixture::FixtureVehicle> vehicles;
  // The fixture fills the database with 115 vehicles, the number at which the warning appears,
  // each under its own name.
  for (int i = 1; i <= 115; ++i) vehicles.push_back(Finished("CAR " + std::to_string(i)));
  WriteDatabase(vehicles);
  shell::ModeTable modes;
  modes.chains[1] = [](shell::Context&, bool) { return shell::ChainEnd::kVehicleCycle; };
  const std::string warning = "WARNING!: YOUR VEHICLE DATABASE IS FULL AND HAS REACHED THE";
  {
    // The first cycle warns too, also after a restart; a key, then the menu.
    devices::Headless first;
    EXPECT_FALSE(RunWith(first, "1", modes));
    EXPECT_EQ(Trimmed(first, 10).rfind(warning, 0), 0u);
    devices::Headless restarted;
    // X dismisses the warning, F10 and Y leave the menu and restart the program, and the last "1"
    // passes the start again, where the warning must be waiting.
    EXPECT_FALSE(RunWith(restarted, "1 X {F10} Y 1", modes));
    EXPECT_EQ(Trimmed(restarted, 10).rfind(warning, 0), 0u);
    devices::Headless menu;
    EXPECT_FALSE(RunWith(menu, "1 X", modes));
    EXPECT_EQ(Trimmed(menu, 4), " SELECT A PROGRAM ANALYSIS MODE:");
  }
  // The next cycle warns again.
  EXPECT_FALSE(RunWith(h, "1 X 1", modes));
  EXPECT_EQ(Trimmed(h, 10).rfind(warning, 0), 0u);
}

TEST_F(ModeMenu, WithoutADatabaseTheProgramEndsAfterItsMessage) {
  testing_support::TempFolder empty;
  testing_support::WriteColourConfig();
  shell::RunCounters counters;
  h.Keys("1");
  // Main is called directly so that its return value of 1 can be checked; the empty folder hides
  // the database that SetUp wrote.
  EXPECT_EQ(shell::Main(h.console(), counters, shell::DefaultModeTable()), 1);
  EXPECT_EQ(Trimmed(h, 9), "ERROR:  PROGRMAM FILE \"DODE007.DB\" NOT FOUND IN CURRENT DIRECTORY");
}

}  // namespace
