// A dyno vehicle left on its stall screen with F10 and "Y" is saved unfinished and resumed.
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

class DynoResume : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::WriteColourConfig();
    WriteDatabase({Finished("FIRST CAR")});
  }
  TempFolder folder;
  devices::Headless h;
};

TEST_F(DynoResume, UnfinishedVehicleIsSavedAtTheExit) {
  EXPECT_FALSE(RunWith(h, kDynoToStallThenExit, shell::DefaultModeTable()));
  const std::string db = folder.Read("DODE007.DB");
  ASSERT_EQ(db.size(), 3 * kRecord);
  EXPECT_NE(db.substr(2 * kRecord).find("INCOMPLETE"), std::string::npos);
  EXPECT_TRUE(folder.Exists("DODE007.DBK"));
}

TEST_F(DynoResume, NextStartOffersDynoModeAndOneResumesIt) {
  EXPECT_FALSE(RunWith(h, std::string(kDynoToStallThenExit) + "1", shell::DefaultModeTable()));
  EXPECT_EQ(Trimmed(h, 12), "THE LAST VEHICLE IN THE DATABASE WAS SAVED UNFINISHED IN");
  EXPECT_EQ(Trimmed(h, 13), "DYNO MODE");
}

TEST_F(DynoResume, OneResumesTheDynoChainAtItsFirstScreen) {
  ScreenLog log(h);
  EXPECT_FALSE(RunWith(h, std::string(kDynoToStallThenExit) + "1 1", shell::DefaultModeTable()));
  EXPECT_TRUE(log.Showed("DYNO MODE"));
  EXPECT_EQ(Trimmed(h, 16), "Enter new horsepower level:");
  EXPECT_EQ(Trimmed(h, 10), "");
}

TEST_F(DynoResume, ResumedVehicleIsFinishedInItsOwnSlot) {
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

}  // namespace
