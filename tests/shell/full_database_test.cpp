// A full database (115 vehicles): the warning on the first cycle too, and its last vehicle
// changed only by a new vehicle that is named; an entry abandoned on the way leaves the saved
// record as it was, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell_fixture.h"
#include "support/test_support.h"

namespace {

using shell_fixture::Finished;
using shell_fixture::FixtureVehicle;
using shell_fixture::RunWith;
using shell_fixture::ScreenLog;
using testing_support::TempFolder;
using testing_support::Trimmed;

constexpr std::size_t kRecord = 386;
const std::string kWarning = "WARNING!: YOUR VEHICLE DATABASE IS FULL AND HAS REACHED THE";

// The record of slot `slot` in a database file's bytes.
std::string RecordOf(const std::string& db, int slot) {
  return db.size() >= (slot + 1) * kRecord ? db.substr(slot * kRecord, kRecord) : std::string();
}

class FullDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::WriteColourConfig();
    std::vector<FixtureVehicle> vehicles;
    for (int i = 1; i <= 115; ++i) vehicles.push_back(Finished("CAR " + std::to_string(i)));
    original = shell_fixture::WriteDatabase(vehicles);
  }
  std::string Saved() const { return folder.Read("DODE007.DB"); }
  TempFolder folder;
  devices::Headless h;
  std::string original;
};

// Each way of leaving a new entry over vehicle 115 unfinished, then a save: the record of slot
// 115 is the one that was loaded.
struct AbandonedCase {
  const char* name;
  const char* keys;  // after the start and the warning's key
};

class AbandonedEntry : public FullDatabase, public ::testing::WithParamInterface<AbandonedCase> {};

TEST_P(AbandonedEntry, LeavesVehicle115ByteForByte) {
  EXPECT_FALSE(RunWith(h, std::string("1 X ") + GetParam().keys, shell::DefaultModeTable()));
  const std::string db = Saved();
  ASSERT_EQ(db.size(), 116 * kRecord);
  EXPECT_EQ(RecordOf(db, 115), RecordOf(original, 115));
  EXPECT_EQ(db.find("INCOMPLETE"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    FullDatabase, AbandonedEntry,
    ::testing::Values(
        // The calculator stores each accepted value at once: MPH 99, then back to the mode
        // choice; a detailed vehicle begun, and the program left on its second screen.
        AbandonedCase{"CalculatorThenDetailedLeftWithF10", "1 099 {F8} X 2 180 {F10} Y"},
        AbandonedCase{"DetailedLeftOnItsSecondScreen", "2 180 {F10} Y"},
        AbandonedCase{"QuickLeftOnItsNameScreen",
                      "1 {Space} 411 30 7257 05 {F2} 180 3000 {Enter} 2 6500 3500 1 2 {F10} Y"},
        // Finished without a name (Enter on the name screen): computed, never saved.
        AbandonedCase{"QuickFinishedWithoutAName",
                      "1 {Space} 411 30 7257 05 {F2} 180 3000 {Enter} 2 6500 3500 1 2 {Enter} X "
                      "{F10} Y"}),
    [](const ::testing::TestParamInfo<AbandonedCase>& param) {
      return std::string(param.param.name);
    });

TEST_F(FullDatabase, TheWarningComesBeforeTheFirstMenu) {
  ScreenLog log(h);
  EXPECT_FALSE(RunWith(h, "1", shell::DefaultModeTable()));
  EXPECT_EQ(Trimmed(h, 10).rfind(kWarning, 0), 0u);
  EXPECT_FALSE(log.Showed("SELECT A PROGRAM ANALYSIS MODE"));
}

TEST_F(FullDatabase, ANamedNewVehicleTakesTheLastSlot) {
  EXPECT_FALSE(RunWith(h,
                       "1 X 1 {Space} 411 30 7257 05 {F2} 180 3000 {Enter} 2 6500 3500 1 2 "
                       "LAST{Enter} X {F10} Y",
                       shell::DefaultModeTable()));
  const std::string db = Saved();
  ASSERT_EQ(db.size(), 116 * kRecord);
  EXPECT_EQ(RecordOf(db, 115).substr(10, 4), "LAST");
  EXPECT_EQ(RecordOf(db, 114), RecordOf(original, 114));
}

// The calculator's database screen lists the database's vehicles: vehicle 115 with its own MPH,
// not the one just typed over it.
TEST_F(FullDatabase, TheCalculatorsDatabaseScreenListsVehicle115AsItIs) {
  EXPECT_FALSE(
      RunWith(h, "1 X 1 099 {F4}{Enter}{Enter}{Enter}{Enter}{Enter}", shell::DefaultModeTable()));
  EXPECT_EQ(Trimmed(h, 17).substr(0, 14), "115        CAR");
  EXPECT_EQ(Trimmed(h, 17).substr(Trimmed(h, 17).size() - 5), "100.0");
}

// "2" on the resume question of an unfinished vehicle 114 drops it; vehicle 115 stays.
TEST_F(FullDatabase, StartingAfreshKeepsVehicle115) {
  std::vector<FixtureVehicle> vehicles;
  for (int i = 1; i <= 115; ++i) vehicles.push_back(Finished("CAR " + std::to_string(i)));
  vehicles[113] = FixtureVehicle{.name = "INCOMPLETE", .modeCode = 11};
  original = shell_fixture::WriteDatabase(vehicles);
  ScreenLog log(h);
  EXPECT_FALSE(RunWith(h, "1 X 2 {F10} Y", shell::DefaultModeTable()));
  EXPECT_TRUE(log.Showed("CALCULATOR MODE"));
  const std::string db = Saved();
  ASSERT_EQ(db.size(), 115 * kRecord);
  EXPECT_EQ(RecordOf(db, 114).substr(10, 7), "CAR 115");
}

}  // namespace
