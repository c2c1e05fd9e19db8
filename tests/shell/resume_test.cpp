// The resume question for a vehicle saved unfinished, and its three answers.
#include <gtest/gtest.h>

#include <vector>

#include "shell_fixture.h"
#include "support/help_fixture.h"
#include "support/test_support.h"

namespace {

using shell_fixture::Finished;
using shell_fixture::FixtureVehicle;
using shell_fixture::RunWith;
using shell_fixture::WriteDatabase;
using testing_support::TempFolder;
using testing_support::Trimmed;

// What a chain saw when the shell started it.
struct ChainCall {
  // The index in ModeTable::chains of the chain that ran, 1 to 4.
  int mode;
  bool resumed;
  // Taken from run.AC when the chain starts; a vehicle resumed from the second record gives 2.
  float ac;
  // Taken from run.NextFree at the same moment: 3 when slots 1 and 2 are filled.
  int nextFree;
  // Lets EXPECT_EQ compare whole call lists, so an extra, missing or reordered call fails too.
  bool operator==(const ChainCall&) const = default;
};

// A mode table whose four chains only record their call.
shell::ModeTable RecordingModes(std::vector<ChainCall>& calls) {
  shell::ModeTable modes;
  for (int m = 1; m <= 4; ++m) {
    // The number m is captured by value because the loop changes it; calls is held by reference,
    // so the vector must outlive the table.
    modes.chains[m] = [&calls, m](shell::Context& x, bool resumed) {
      calls.push_back({m, resumed, x.run.AC, x.run.NextFree});
      return shell::ChainEnd::kNotAvailable;
    };
  }
  return modes;
}

// One unfinished vehicle: the code stored as its parameter 7, the caption expected on row 13 and
// the chain expected to resume it.
struct ResumeCase {
  int modeCode;
  const char* caption;
  int mode;
};

// The members are built before SetUp runs, so the temporary folder is already current when the
// configuration and the database are written, and each test starts from fresh files.
class ResumeQuestion : public ::testing::TestWithParam<ResumeCase> {
 protected:
  void SetUp() override {
    testing_support::WriteColourConfig();
    original = WriteDatabase(
        {Finished("FIRST CAR"),
         FixtureVehicle{.name = "INCOMPLETE", .modeCode = GetParam().modeCode, .et = 0}});
  }
  TempFolder folder;
  // The database bytes as first written, kept to compare with the backup after a save.
  std::string original;
  devices::Headless h;
};

TEST_P(ResumeQuestion, NamesTheModeTheVehicleWasEnteredIn) {
  // The single key starts the program from the main menu. The script then runs out while the
  // question waits, which leaves the question on the screen for the checks.
  EXPECT_FALSE(RunWith(h, "1", shell::DefaultModeTable()));
  EXPECT_EQ(Trimmed(h, 12), "THE LAST VEHICLE IN THE DATABASE WAS SAVED UNFINISHED IN");
  EXPECT_EQ(h.screen.At(12, 1).fg, 11);
  EXPECT_EQ(Trimmed(h, 13), GetParam().caption);
  // The caption for mode 4 is empty, so there is no text on row 13 whose colour could be checked.
  if (GetParam().mode < 4) {
    EXPECT_EQ(h.screen.At(13, 1).fg, 14);
  }
  EXPECT_EQ(Trimmed(h, 15), "Do you wish to:");
  EXPECT_EQ(h.screen.At(15, 1).fg, 10);
  EXPECT_EQ(Trimmed(h, 16), "");
  EXPECT_EQ(Trimmed(h, 17), " 1) Resume entering data for this unfinished vehicle");
  EXPECT_EQ(Trimmed(h, 18), " 2) Start all over with a brand new vehicle");
  EXPECT_EQ(h.screen.At(17, 2).fg, 7);
  EXPECT_EQ(Trimmed(h, 24), "<F1 = HELP><Esc = Exit>");
  EXPECT_EQ(h.screen.At(24, 1).fg, 7);
  // The text "<F1 = HELP>" fills columns 1 to 11, so column 12 is where the Esc label begins.
  EXPECT_EQ(h.screen.At(24, 12).fg, 3);
}

TEST_P(ResumeQuestion, OneResumesTheVehicleInItsOwnSlot) {
  std::vector<ChainCall> calls;
  EXPECT_FALSE(RunWith(h, "1 1", RecordingModes(calls)));
  // The vehicle in slot 2 is resumed; NextFree already counts it.
  EXPECT_EQ(calls, (std::vector<ChainCall>{{GetParam().mode, true, 2, 3}}));
  // The first tone also opens the run that answers 2; the second is the one that ErrorBeeps
  // counts.
  EXPECT_EQ(h.speaker.tones, (std::vector<devices::ToneRecord>{{1100, 0.5}, {160, 1}}));
}

// After the answer 2 the script leaves with F10 and Y, which saves and brings back the main menu
// without starting a chain.
TEST_P(ResumeQuestion, TwoDropsTheVehicleAtTheNextSave) {
  std::vector<ChainCall> calls;
  EXPECT_FALSE(RunWith(h, "1 2 {F10} Y", RecordingModes(calls)));
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(h.speaker.tones.front(), (devices::ToneRecord{1100, 0.5}));
  const std::string saved = folder.Read("DODE007.DB");
  // Header plus one vehicle make 772 bytes, so the unfinished record is gone. This must be an
  // ASSERT, because substr below throws if the string ends before its offset.
  ASSERT_EQ(saved.size(), 2u * 386);
  // A name starts at offset 10 of its record, and the first vehicle follows the 386-byte header,
  // so it is read at 396.
  EXPECT_EQ(saved.substr(386 + 10, 9), "FIRST CAR");
  EXPECT_EQ(folder.Read("DODE007.DBK"), original);
  EXPECT_NE(h.Row(8).find("M A I N    M E N U"), std::string::npos);
}

// The tens digit of each code is the mode expected: 15 gives 1 and 39 gives 3. The values 20, 39
// and 40 sit on the edges of their ranges.
INSTANTIATE_TEST_SUITE_P(Modes, ResumeQuestion,
                         ::testing::Values(ResumeCase{15, "CALCULATOR MODE", 1},
                                           ResumeCase{20, "DETAILED ANALYSIS MODE", 2},
                                           ResumeCase{39, "DYNO MODE", 3}, ResumeCase{40, "", 4}));

class DecliningTheQuestion : public ::testing::TestWithParam<const char*> {};

// The final key in the script starts the program a second time, after the restart, so the run ends
// on the question again.
TEST_P(DecliningTheQuestion, KeepsTheVehicleAndOffersItAgainAfterARestart) {
  TempFolder folder;
  testing_support::WriteColourConfig();
  const std::string original = WriteDatabase(
      {Finished("FIRST CAR"), FixtureVehicle{.name = "INCOMPLETE", .modeCode = 25, .et = 0}});
  devices::Headless h;
  // Must be attached before the run. Screen 0 is then the main menu, 1 the question and 2 what the
  // declining key led to.
  shell_fixture::ScreenLog log(h);
  std::vector<ChainCall> calls;
  shell::RunCounters counters;
  EXPECT_FALSE(
      RunWith(h, std::string("1 ") + GetParam() + " {F10} Y 1", RecordingModes(calls), &counters));
  EXPECT_TRUE(calls.empty());
  // Declining leads to the mode menu; nothing changed, so nothing is written.
  ASSERT_GE(log.screens.size(), 3u);
  EXPECT_NE(log.screens[2].find(" SELECT A PROGRAM ANALYSIS MODE:"), std::string::npos);
  EXPECT_EQ(folder.Read("DODE007.DB"), original);
  EXPECT_FALSE(folder.Exists("DODE007.DBK"));
  EXPECT_EQ(counters.restarts, 1);
  EXPECT_EQ(Trimmed(h, 13), "DETAILED ANALYSIS MODE");
}

INSTANTIATE_TEST_SUITE_P(Keys, DecliningTheQuestion, ::testing::Values("{Esc}", "{F8}"));

TEST(ResumeQuestionKeys, HelpShowsItsTopicAndOtherKeysBeep) {
  TempFolder folder;
  testing_support::WriteColourConfig();
  testing_support::WriteTopicTitleFiles();
  WriteDatabase({FixtureVehicle{.name = "INCOMPLETE", .modeCode = 11, .et = 0}});
  devices::Headless h;
  shell_fixture::ScreenLog log(h);
  EXPECT_FALSE(RunWith(h, "1 x 3 {F1} {Enter}", shell::DefaultModeTable()));
  EXPECT_EQ(h.speaker.tones, (std::vector<devices::ToneRecord>{{160, 1}, {160, 1}}));
  // Five keys give six waits, the last one finding the script empty. The help page is number 4,
  // where Enter is awaited, after the main menu and three waits at the question.
  ASSERT_EQ(log.screens.size(), 6u);
  // Searching backwards from position 0 can match only there, so this tests how the screen begins.
  EXPECT_EQ(log.screens[4].rfind("     TOPIC 360 ", 0), 0u);
  // The key that ends the help belongs to it; the question is asked again.
  EXPECT_EQ(Trimmed(h, 13), "CALCULATOR MODE");
  EXPECT_EQ(Trimmed(h, 25), "");
}

struct NoQuestionCase {
  // Printed when the check fails, to tell which database was in use.
  const char* what;
  std::vector<FixtureVehicle> vehicles;
};

class NoResumeQuestion : public ::testing::TestWithParam<NoQuestionCase> {};

TEST_P(NoResumeQuestion, GoesStraightToTheModeMenu) {
  TempFolder folder;
  testing_support::WriteColourConfig();
  WriteDatabase(GetParam().vehicles);
  devices::Headless h;
  EXPECT_FALSE(RunWith(h, "1", shell::DefaultModeTable()));
  EXPECT_EQ(Trimmed(h, 4), " SELECT A PROGRAM ANALYSIS MODE:") << GetParam().what;
}

// The name must match as a whole: "MY INCOMPLETE" raises no question although it holds the word.
// Codes 5 and 50 lie just outside the tens that the resume cases cover.
INSTANTIATE_TEST_SUITE_P(
    Cases, NoResumeQuestion,
    ::testing::Values(
        NoQuestionCase{"finished last vehicle", {Finished("FIRST CAR")}},
        NoQuestionCase{"mode code below 10", {FixtureVehicle{.name = "INCOMPLETE", .modeCode = 5}}},
        NoQuestionCase{"mode code 50", {FixtureVehicle{.name = "INCOMPLETE", .modeCode = 50}}},
        NoQuestionCase{"another name", {FixtureVehicle{.name = "MY INCOMPLETE", .modeCode = 15}}},
        NoQuestionCase{
            "not the last slot",
            {FixtureVehicle{.name = "INCOMPLETE", .modeCode = 15}, Finished("FIRST CAR")}}));

TEST(ResumeInTheActiveSlot, CountsTheVehicleInNextFree) {
  // A quick-compute vehicle left in slot 1 of a header-only database (as backing out leaves
  // it) is found in the active slot itself at the next cycle.
  TempFolder folder;
  testing_support::WriteColourConfig();
  WriteDatabase({});
  std::vector<ChainCall> calls;
  shell::ModeTable modes;
  modes.chains[1] = [&calls](shell::Context& x, bool resumed) {
    calls.push_back({1, resumed, x.run.AC, x.run.NextFree});
    // The second call stops here; without this the chain would ask for another cycle.
    if (resumed) return shell::ChainEnd::kNotAvailable;
    x.run.P(7) = 11;
    x.run.VehicleName[x.run.Slot()] = "INCOMPLETE";
    return shell::ChainEnd::kVehicleCycle;
  };
  devices::Headless h;
  // The three keys start the program, choose mode 1 and then answer the question with 1.
  EXPECT_FALSE(RunWith(h, "1 1 1", modes));
  // The slot stays 1 in both calls, while NextFree moves from 1 to 2 once the vehicle is resumed.
  EXPECT_EQ(calls, (std::vector<ChainCall>{{1, false, 1, 1}, {1, true, 1, 2}}));
}

}  // namespace
