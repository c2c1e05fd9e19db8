// The computation run of a finished vehicle, its results display, the horsepower check and the
// batch step.
#include <vector>

#include "compute_fixture.h"
#include "devices/keys.h"
#include "shell/report_navigation.h"

namespace compute_test {
namespace {

using shell::ChainEnd;

// The quick vehicle in slot 5: 401.32 net horsepower from 117.5 MPH and 3200 pounds, the E.T.
// 11.52 with 0.20 stall and 0.13 traction losses, best possible 10.93, optimum stall 3700,
// gear 4.16 and tire 29.6" (quarter mile), 5.17 and 23.8" (eighth mile).
TEST_F(ComputeTest, ComputesTheVehicleAndShowsItsResults) {
  QuickVehicle(5);
  EXPECT_FALSE(Compute(""));
  EXPECT_EQ(P(5, 17), 2000);
  EXPECT_NEAR(P(5, 20), 401.32138, 1e-4);
  EXPECT_EQ(P(5, 4), 5685);
  EXPECT_NEAR(P(5, 18), 11.51648, 1e-4);
  EXPECT_EQ(run.LastComputed, 5);
  EXPECT_EQ(run.HelpTopic, 297);
  const char* rows[] = {
      "                      COMPUTER VEHICLE ANALYSIS",
      "                         (MPH/HP set by user)",
      "Vehicle: #5  MY NOVA                     Date: 12-23-2026  10:00:00  4.06",
      "",
      "MPH     Gear   Tire   RPM    Slip%",
      "117.5   4.11   30.0   5685   5.0",
      "",
      "Best possible ET, uncapped:   10.93      Using optimum Stall would",
      "                                         lower your estimated",
      "Est  60 foot ET: ( 37.5 mph)   1.67      1/4 mile E.T. to:  11.32 sec.",
      "Est 1/8 mile ET: ( 94.6 mph)   7.23",
      "Est 1/4 mile ET: (117.5 mph)  11.52      Optimum stall:           3700",
      "                                         Optimum 1/4 mile Gear:   4.16",
      "Biggest E.T. losses (in order):          or use tire height of:   29.6\"",
      "",
      "Stall        - 0.20                      Optimum 1/8 mile Gear:   5.17",
      "Traction     - 0.13                      or use tire height of:   23.8\"",
      "--------------------",
      "Total Losses:  0.33 seconds              Gross Horsepower(aprox): 521.00",
      "                                         Net Horsepower (exact):  401.32",
      "",
      "   All calculations based upon MPH & Shift Point data supplied by user.",
      "",
      "<F1=HELP> <F2=NEW VEHICLE> <F4=DATABASE> <ENTER=CONTINUE> <F7=PRINT> <F10=QUIT>",
      "",
  };
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(Row(r), rows[r - 1]) << "row " << r;
}

// A vehicle without MPH gives no horsepower: ComputeHP reports it, then the computation run
// itself; after the key the vehicle cycle follows and nothing of the vehicle is shown or kept.
TEST_F(ComputeTest, NoHorsepowerShowsTheMessageAndLeadsToTheVehicleCycle) {
  QuickVehicle(5);
  EXPECT_FALSE(Compute(""));
  QuickVehicle(6, "NO SPEED");
  P(6, 1) = 0;
  run.LastLoaded = 6;
  // The screen at each key wait: ComputeHP's message, then the computation run's.
  std::vector<std::string> screens;
  h.keyboard.onWait = [&] { screens.push_back(h.ScreenText()); };
  EXPECT_EQ(Compute("{Enter}{Enter}"), ChainEnd::kVehicleCycle);
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_NE(screens[0].find("(ComputeHP)"), std::string::npos);
  int row = 0;
  for (int r = 1; r <= 25; ++r) {
    if (Row(r).find("(Main Module)") != std::string::npos) row = r;
  }
  ASSERT_GT(row, 0) << h.ScreenText();
  EXPECT_EQ(Row(row), "PROGRAM RUN TIME ERROR #2 (Main Module):  Hp =  0");
  EXPECT_EQ(h.screen.At(row, 1).fg, 12);
  EXPECT_EQ(Row(row + 2), "Press any key to continue");
  EXPECT_EQ(h.screen.At(row + 2, 1).fg, 15);
  EXPECT_EQ(run.LastComputed, 5);
  // The results held for slot 5 are still those of slot 5.
  run.AC = 5;
  EXPECT_FALSE(Run(shell::ShowResultsAgain, ""));
  EXPECT_EQ(At(12, 30, 6), " 11.52");
  EXPECT_EQ(At(3, 1, 20), "Vehicle: #5  MY NOVA");
}

// Results again (mode selection -8): the held results are drawn without computing.
TEST_F(ComputeTest, ResultsAgainDoNotCompute) {
  QuickVehicle(5);
  EXPECT_FALSE(Compute(""));
  P(5, 17) = 0;
  EXPECT_FALSE(Run(shell::ShowResultsAgain, ""));
  EXPECT_EQ(P(5, 17), 0);
  EXPECT_EQ(Row(12), "Est 1/4 mile ET: (117.5 mph)  11.52      Optimum stall:           3700");
  EXPECT_EQ(run.LastComputed, 5);
}

class BatchStep : public ComputeTest {
 protected:
  void SetUp() override {
    for (int s = 5; s <= 9; ++s) QuickVehicle(s, "CAR " + std::to_string(s));
    run.NextFree = 10;
    run.LastLoaded = 9;
  }
};

// Shift-F8 as the last key from slot 5 with slot 9 the last loaded: slots 6 to 9 are computed,
// slot 5 is not, and the results of slot 9 are shown.
TEST_F(BatchStep, ComputesTheSlotsAfterTheStartUpToTheLastLoaded) {
  run.AC = 5;
  run.LastKey = devices::keys::kShiftF8;
  EXPECT_FALSE(Compute(""));
  EXPECT_EQ(P(5, 17), 0);
  for (int s = 6; s <= 9; ++s) {
    EXPECT_EQ(P(s, 17), 2000) << "slot " << s;
    EXPECT_NEAR(P(s, 18), 11.51648, 1e-4) << "slot " << s;
  }
  EXPECT_EQ(run.Slot(), 9);
  EXPECT_EQ(run.LastComputed, 9);
  EXPECT_EQ(At(3, 1, 16), "Vehicle: #9  CAR");
  EXPECT_EQ(run.LastKey, "");
}

// A start at or after the last loaded slot computes that slot itself.
TEST_F(BatchStep, StartAtTheLastLoadedSlotComputesIt) {
  run.AC = 9;
  run.LastKey = devices::keys::kShiftF8;
  EXPECT_FALSE(Compute(""));
  EXPECT_EQ(P(8, 17), 0);
  EXPECT_EQ(P(9, 17), 2000);
  EXPECT_EQ(run.LastComputed, 9);
}

// Without Shift-F8 as the last key only AC is computed.
TEST_F(BatchStep, OtherLastKeysComputeOnlyTheActiveSlot) {
  run.AC = 5;
  run.LastKey = devices::keys::kF8;
  EXPECT_FALSE(Compute(""));
  EXPECT_EQ(P(5, 17), 2000);
  EXPECT_EQ(P(6, 17), 0);
  EXPECT_EQ(run.LastComputed, 5);
}

// The start point question: a slot from 1 to the last vehicle starts the batch there
// (DbChanged = 1); any other number, the next free slot and the ones after it among them,
// leads to the vehicle data summary.
TEST_F(BatchStep, StartPointQuestion) {
  struct Case {
    std::string keys;
    bool computes;
  } cases[] = {{"5{Enter}", true},   {"9{Enter}", true},  {"10{Enter}", false},
               {"11{Enter}", false}, {"0{Enter}", false}, {"{Enter}", false}};
  for (const Case& k : cases) {
    run.AC = 9;
    run.DbChanged = 0;
    run.LastKey.clear();
    h.Keys(k.keys);
    const shell::ReportStep step = shell::BatchRecomputation(x);
    if (k.computes) {
      EXPECT_EQ(At(8, 1, 19), "Enter start point: ") << k.keys;
      EXPECT_EQ(step.kind, shell::ReportStep::Kind::kCompute) << k.keys;
      EXPECT_EQ(run.Slot(), std::stoi(k.keys)) << k.keys;
      EXPECT_EQ(run.DbChanged, 1) << k.keys;
      EXPECT_EQ(run.LastKey, devices::keys::kShiftF8) << k.keys;
    } else {
      EXPECT_EQ(step.kind, shell::ReportStep::Kind::kShow) << k.keys;
      EXPECT_EQ(step.screen, shell::ReportScreen::kVehicleSummary) << k.keys;
      EXPECT_EQ(run.Slot(), 9) << k.keys;
      EXPECT_EQ(run.DbChanged, 0) << k.keys;
      EXPECT_EQ(Row(8), "") << k.keys;  // the question was cleared away
    }
  }
}

// A full database has its last vehicle in slot 115, where the next free slot stays: a batch may
// start there.
TEST_F(BatchStep, StartPointInTheLastSlotOfAFullDatabase) {
  QuickVehicle(vehicle::kMaxVehicles, "LAST CAR");
  run.NextFree = vehicle::kMaxVehicles;
  run.LastLoaded = vehicle::kMaxVehicles;
  h.Keys("115{Enter}");
  EXPECT_EQ(shell::BatchRecomputation(x).kind, shell::ReportStep::Kind::kCompute);
  EXPECT_EQ(run.Slot(), vehicle::kMaxVehicles);
  // Without a vehicle there, slot 115 is refused like any empty slot.
  run.VehicleName[vehicle::kMaxVehicles].clear();
  run.AC = 9;
  h.Keys("115{Enter}");
  EXPECT_EQ(shell::BatchRecomputation(x).kind, shell::ReportStep::Kind::kShow);
  EXPECT_EQ(run.Slot(), 9);
}

// The batch started from the question runs through the computation run: from slot 7, slots 8
// and 9 are computed and slot 9 is shown.
TEST_F(BatchStep, StartPointThenComputation) {
  run.AC = 5;
  h.Keys("7{Enter}");
  ASSERT_EQ(shell::BatchRecomputation(x).kind, shell::ReportStep::Kind::kCompute);
  ASSERT_TRUE(shell::ComputationRun(x));
  EXPECT_EQ(P(7, 17), 0);
  EXPECT_EQ(P(8, 17), 2000);
  EXPECT_EQ(P(9, 17), 2000);
  EXPECT_EQ(run.Slot(), 9);
  EXPECT_EQ(run.LastKey, "");
}

}  // namespace
}  // namespace compute_test
