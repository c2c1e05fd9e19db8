// The exit handling: the database saved, the exit prompt and its answers, the restart.
#include "shell/exit_handling.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "devices/config.h"
#include "devices/files.h"
#include "devices/program_exit.h"
#include "shell_fixture.h"
#include "support/test_support.h"
#include "vehicle/run.h"

namespace {

using shell_fixture::Finished;
using shell_fixture::FixtureVehicle;
using shell_fixture::RunWith;
using shell_fixture::WriteDatabase;
using testing_support::TempFolder;
using testing_support::Trimmed;

// Counts CR LF pairs, so text after the last pair does not count as a line: "a\r\nb" gives 1.
std::size_t LineCount(const std::string& text) {
  std::size_t n = 0;
  // The step of 2 moves past the pair just found; without it the search would stop on the same
  // pair forever.
  for (std::size_t i = 0; (i = text.find("\r\n", i)) != std::string::npos; i += 2) ++n;
  return n;
}

class ExitHandling : public ::testing::Test {
 protected:
  // The members are built before SetUp runs, so the configuration is written once the temporary
  // folder exists. A test that needs other colours writes DODE.CFG again before it starts the
  // program.
  void SetUp() override { testing_support::WriteColourConfig(); }
  TempFolder folder;
  devices::Headless h;
};

TEST_F(ExitHandling, AsksAtRowNineInItsColours) {
  WriteDatabase({});
  EXPECT_FALSE(RunWith(h, "1 {F10}", shell::DefaultModeTable()));
  EXPECT_EQ(Trimmed(h, 9), "EXIT TO MAIN MENU (Yes or No) ?");
  // The untrimmed comparison of 32 characters also pins the blank after the question mark.
  EXPECT_EQ(h.Row(9).substr(0, 32), "EXIT TO MAIN MENU (Yes or No) ? ");
  // Columns 20 and 27 hold the Y and the N, the two letters drawn in 15; their neighbours show
  // that the highlight is one character wide.
  for (auto [col, fg] : {std::pair{1, 12}, {19, 12}, {20, 15}, {21, 12}, {27, 15}, {28, 12}})
    EXPECT_EQ(h.screen.At(9, col).fg, fg) << col;
  for (int row : {1, 4, 24}) EXPECT_EQ(Trimmed(h, row), "") << row;
}

TEST_F(ExitHandling, MonochromeKeepsTheLettersBright) {
  // Replaces the colour configuration that SetUp wrote, so it has to come before the run.
  devices::WriteTextLines("DODE.CFG", {devices::ConfigurationLine(0, 1)});
  WriteDatabase({});
  EXPECT_FALSE(RunWith(h, "1 {F10}", shell::DefaultModeTable()));
  for (auto [col, fg] : {std::pair{1, 7}, {20, 15}, {21, 7}, {27, 15}, {28, 7}})
    EXPECT_EQ(h.screen.At(9, col).fg, fg) << col;
}

class ExitRefused : public ExitHandling, public ::testing::WithParamInterface<const char*> {};

// The q is no answer: it costs one tone and the prompt stays. Four keys make five waits: main
// menu, mode menu, prompt, prompt again after q, and the mode menu, which must equal the one left
// with F10.
TEST_P(ExitRefused, ReturnsToTheModeMenu) {
  WriteDatabase({});
  shell_fixture::ScreenLog log(h);
  EXPECT_FALSE(RunWith(h, std::string("1 {F10} q ") + GetParam(), shell::DefaultModeTable()));
  EXPECT_EQ(h.speaker.tones, (std::vector<devices::ToneRecord>{{160, 1}}));
  ASSERT_EQ(log.screens.size(), 5u);
  EXPECT_EQ(log.screens[4], log.screens[1]);
}

INSTANTIATE_TEST_SUITE_P(Keys, ExitRefused, ::testing::Values("N", "n", "{Enter}", "{Esc}"));

TEST_F(ExitHandling, SavesFirstThenRestartsAndReadsEveryFileAgain) {
  const std::string original = WriteDatabase(
      {Finished("FIRST CAR"), FixtureVehicle{.name = "INCOMPLETE", .modeCode = 15, .et = 0}});
  std::string atPrompt;
  int prompts = 0;
  int titles = 0;
  // Runs at each wait for a key, which is the one moment the test can look at the screen and the
  // files in the middle of a run.
  h.keyboard.onWait = [&] {
    if (Trimmed(h, 9).starts_with("EXIT TO MAIN MENU")) {
      ++prompts;
      if (prompts == 1) atPrompt = folder.Read("DODE007.DB");
      // Files removed now must come back from the start-up after the restart.
      if (prompts == 2) {
        std::filesystem::remove("DODE016.PRM");
        std::filesystem::remove("DODE002.RTS");
      }
    }
    // The title is seen once before each "1" of the script, at the first start and after the
    // restart, hence 2 at the end.
    if (h.Row(8).find("M A I N    M E N U") != std::string::npos) ++titles;
  };
  shell::RunCounters counters;
  // "2" drops the unfinished vehicle and marks the database changed.
  EXPECT_FALSE(RunWith(h, "1 2 {F10} N {F10} Y 1", shell::DefaultModeTable(), &counters));
  // The database was saved before the first prompt: the unfinished vehicle left out.
  ASSERT_EQ(atPrompt.size(), 2u * 386);
  // Record 0 comes first, so the one vehicle kept starts at byte 386, with its name 10 bytes in.
  EXPECT_EQ(atPrompt.substr(386 + 10, 9), "FIRST CAR");
  EXPECT_EQ(folder.Read("DODE007.DB"), atPrompt);
  // The backup holds the database as it was before the save, with the unfinished vehicle still in
  // it.
  EXPECT_EQ(folder.Read("DODE007.DBK"), original);
  EXPECT_EQ(prompts, 2);
  EXPECT_EQ(titles, 2);
  EXPECT_EQ(counters.restarts, 1);
  EXPECT_EQ(LineCount(folder.Read("DODE016.PRM")), 174u);
  EXPECT_EQ(LineCount(folder.Read("DODE002.RTS")), 39u);
  // No resume question any more: the mode menu.
  EXPECT_EQ(Trimmed(h, 4), " SELECT A PROGRAM ANALYSIS MODE:");
}

TEST_F(ExitHandling, ARestartSetsTheSoundSwitchOnAgain) {
  WriteDatabase({});
  // F3 turns the sound off first; otherwise the final <ON> would prove nothing about the restart.
  EXPECT_FALSE(RunWith(h, "1 {F3} {F10} Y 1", shell::DefaultModeTable()));
  EXPECT_EQ(h.Row(24).substr(21, 5), "<ON> ");
  EXPECT_EQ(h.settings.soundSwitch, 1);
}

// Given a position, the handling goes straight to the save and the restart: zero waits show that
// no question was asked. The restart arrives as an exception, so nothing after the call runs in
// the caller.
TEST_F(ExitHandling, WithAPositionItSavesAndRestartsWithoutAsking) {
  auto run = std::make_unique<vehicle::Run>();
  // The next free slot is one past the last used one, so 2 means that slot 1 alone is filled.
  run->NextFree = 2;
  run->AC = 1;
  run->VehicleName[1] = "MY CAR";
  run->A[1][7] = 1;
  run->DbChanged = 1;
  EXPECT_THROW(shell::ExitHandling(h.console(), *run, 12, 1), devices::RestartProgram);
  EXPECT_EQ(h.keyboard.waits, 0);
  const std::string saved = folder.Read("DODE007.DB");
  ASSERT_EQ(saved.size(), 2u * 386);
  EXPECT_EQ(saved.substr(386 + 10, 6), "MY CAR");
}

TEST_F(ExitHandling, NothingIsWrittenWhenNothingChanged) {
  // A new run has its changed mark at 0, and that mark decides whether the database is written,
  // even though the exit is confirmed with Y.
  auto run = std::make_unique<vehicle::Run>();
  h.Keys("Y");
  EXPECT_THROW(shell::ExitHandling(h.console(), *run), devices::RestartProgram);
  EXPECT_FALSE(folder.Exists("DODE007.DB"));
  EXPECT_EQ(Trimmed(h, 9), "");
}

}  // namespace
