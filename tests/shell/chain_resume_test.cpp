// A dyno vehicle left on its stall screen, and a quick-compute vehicle left on its name screen,
// with F10 and "Y" are saved unfinished and resumed.
#include <gtest/gtest.h>

#include <string>

#include "shell_fixture.h"
#include "support/test_support.h"

namespace {

using shell_fixture::Finished;
using shell_fixture::RunWith;
using shell_fixture::ScreenLog;
using shell_fixture::WriteDatabase;
using testing_support::TempFolder;
using testing_support::Trimmed;

constexpr std::size_t kRecord = 386;

// From the title screen into the dyno chain, up to the stall screen, then F10 and "Y".
const char* const kDynoToStallThenExit =
    "1 3                # start the program, dyno approach\n"
    "400{Enter} 2       # net horsepower\n"
    "200 3000 2 6500    # weights, no nitrous, shift point\n"
    "{F10} Y            # leave on the stall screen\n";

class ChainResume : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::WriteColourConfig();
    WriteDatabase({Finished("FIRST CAR")});
  }
  TempFolder folder;
  devices::Headless h;
};

TEST_F(ChainResume, UnfinishedVehicleIsSavedAtTheExit) {
  EXPECT_FALSE(RunWith(h, kDynoToStallThenExit, shell::DefaultModeTable()));
  const std::string db = folder.Read("DODE007.DB");
  ASSERT_EQ(db.size(), 3 * kRecord);
  EXPECT_NE(db.substr(2 * kRecord).find("INCOMPLETE"), std::string::npos);
  EXPECT_TRUE(folder.Exists("DODE007.DBK"));
}

TEST_F(ChainResume, NextStartOffersDynoModeAndOneResumesIt) {
  EXPECT_FALSE(RunWith(h, std::string(kDynoToStallThenExit) + "1", shell::DefaultModeTable()));
  EXPECT_EQ(Trimmed(h, 12), "THE LAST VEHICLE IN THE DATABASE WAS SAVED UNFINISHED IN");
  EXPECT_EQ(Trimmed(h, 13), "DYNO MODE");
}

TEST_F(ChainResume, OneResumesTheDynoChainAtItsFirstScreen) {
  ScreenLog log(h);
  EXPECT_FALSE(RunWith(h, std::string(kDynoToStallThenExit) + "1 1", shell::DefaultModeTable()));
  EXPECT_TRUE(log.Showed("DYNO MODE"));
  EXPECT_EQ(Trimmed(h, 16), "Enter new horsepower level:");
  EXPECT_EQ(Trimmed(h, 10), "");
}

TEST_F(ChainResume, ResumedVehicleIsFinishedInItsOwnSlot) {
  EXPECT_FALSE(RunWith(h,
                       std::string(kDynoToStallThenExit) +
                           "1 1                 # resume\n"
                           "400{Enter} 2 200 3000 2 6500 3500 {Enter} 1 411\n"
                           "1 30{Enter} 2 DYNO{Enter} {F10} Y",
                       shell::DefaultModeTable()));
  const std::string db = folder.Read("DODE007.DB");
  ASSERT_EQ(db.size(), 3 * kRecord);
  EXPECT_NE(db.substr(2 * kRecord).find("DYNO"), std::string::npos);
  EXPECT_EQ(db.find("INCOMPLETE"), std::string::npos);
}

// From the title screen through the quick-compute chain to the name screen, then F10 and "Y".
const char* const kQuickToNameThenExit =
    "1 1                         # start the program, quick compute\n"
    "{Space} 411 30 7257 05 {F2} # calculator: the MPH from the RPM\n"
    "180 3000 {Enter}            # driver, vehicle weight, no nitrous\n"
    "2 6500 3500 1 2             # exhaust, shift point, stall, tires, traction\n"
    "{F10} Y                     # leave on the name screen\n";

TEST_F(ChainResume, QuickVehicleLeftOnItsNameScreenIsSavedAndResumed) {
  ScreenLog log(h);
  EXPECT_FALSE(RunWith(h, std::string(kQuickToNameThenExit) + "1", shell::DefaultModeTable()));
  EXPECT_TRUE(log.Showed("WARNING: IF YOU DO NOT NAME THIS NEW VEHICLE, IT WILL NOT BE SAVED"));
  const std::string db = folder.Read("DODE007.DB");
  ASSERT_EQ(db.size(), 3 * kRecord);
  EXPECT_NE(db.substr(2 * kRecord).find("INCOMPLETE"), std::string::npos);
  EXPECT_EQ(Trimmed(h, 12), "THE LAST VEHICLE IN THE DATABASE WAS SAVED UNFINISHED IN");
  EXPECT_EQ(Trimmed(h, 13), "CALCULATOR MODE");

  // The next start: "1" resumes it at the driver weight, and the chain names it.
  devices::Headless again;
  ScreenLog resumed(again);
  EXPECT_FALSE(RunWith(again,
                       "1 1                 # start the program, resume\n"
                       "180 3000 {Enter} 2 6500 3500 1 2 QUICK{Enter} {F10} Y",
                       shell::DefaultModeTable()));
  EXPECT_TRUE(resumed.Showed("Current weight of driver:  180"));
  const std::string named = folder.Read("DODE007.DB");
  ASSERT_EQ(named.size(), 3 * kRecord);
  EXPECT_NE(named.substr(2 * kRecord).find("QUICK"), std::string::npos);
  EXPECT_EQ(named.find("INCOMPLETE"), std::string::npos);
}

// A resumed vehicle whose first screen is accepted, stepped back onto with F8 and left there
// with F10 and "Y" is saved unfinished again, not dropped with an empty name.
TEST_F(ChainResume, ResumedVehicleLeftOnItsFirstScreenStaysUnfinished) {
  EXPECT_FALSE(RunWith(h, kQuickToNameThenExit, shell::DefaultModeTable()));
  devices::Headless again;
  EXPECT_FALSE(RunWith(again,
                       "1 1                 # start the program, resume\n"
                       "180 {F8}            # driver weight accepted, back onto it\n"
                       "{F10} Y             # leave there\n",
                       shell::DefaultModeTable()));
  const std::string db = folder.Read("DODE007.DB");
  ASSERT_EQ(db.size(), 3 * kRecord);
  EXPECT_NE(db.substr(2 * kRecord).find("INCOMPLETE"), std::string::npos);
  devices::Headless third;
  EXPECT_FALSE(RunWith(third, "1", shell::DefaultModeTable()));
  EXPECT_EQ(Trimmed(third, 13), "CALCULATOR MODE");
}

}  // namespace
