// The quick-compute and dyno entry chains walked with key scripts: bookkeeping of a new
// vehicle, F8 stepping back, and the horsepower the dyno chain works out.
#include "shell/chains/chains.h"

#include <gtest/gtest.h>

#include <string>

#include "chain_rig.h"

namespace {

using chain_rig::Rig;

// The calculator with the MPH left blank (mode code 1), then F2 to take the result.
const std::string kCalculatorMphBlank = "{Space} 411 30 7257 05 {F2}";
// Every quick-compute screen after the calculator, up to the name.
const std::string kQuickScreens =
    "180 3000 {Enter}  # driver, vehicle weight, no nitrous\n"
    "2 6500 3500       # exhaust Free Flowing, shift point, stall\n"
    "1 2               # Slicks, traction Good\n";

// Both wrappers start a fresh entry (second argument false) and have the shape Rig::Until calls.
// Until gives an empty optional when the keys run out, so EXPECT_FALSE(r.Until(Quick)) means the
// chain was still waiting for a key, and the rows checked afterwards belong to the screen it was
// waiting on.
shell::ChainEnd Quick(shell::Context& x) { return shell::QuickComputeChain(x, false); }
shell::ChainEnd Dyno(shell::Context& x) { return shell::DynoChain(x, false); }

TEST(QuickComputeChain, DriverWeightMakesTheSlotANewVehicle) {
  Rig r;
  r.Keys(kCalculatorMphBlank + "180");
  EXPECT_FALSE(r.Until(Quick));
  EXPECT_EQ(r.run.VehicleName[5], "INCOMPLETE");
  // 11 while the vehicle is open and 1 once it is named in the next test: this chain keeps the
  // mode code ten higher until the entry is finished.
  EXPECT_EQ(r.P(7), 11);
  // Passing the driver weight is what takes the slot: NextFree goes from 5 to 6 here, long before
  // the vehicle has a name.
  EXPECT_EQ(r.run.NextFree, 6);
  EXPECT_EQ(r.run.DbChanged, 1);
  EXPECT_EQ(r.P(8), 180);
  EXPECT_EQ(r.Row(16), "Enter vehicle's weight:");
}

TEST(QuickComputeChain, WholeChainFromTheCalculatorToTheName) {
  Rig r;
  r.Keys(kCalculatorMphBlank + kQuickScreens + "MY{Space}CAR{Enter}");
  // The result is not checked, so the test holds whether the chain returns after the name or goes
  // on until the script ends.
  r.Until(Quick);
  EXPECT_EQ(r.run.VehicleName[5], "MY CAR");
  EXPECT_EQ(r.P(7), 1);
  EXPECT_EQ(r.run.EntryFinished, 1);
  EXPECT_EQ(r.run.NextFree, 6);
  EXPECT_EQ(r.P(4), 7257);
  EXPECT_EQ(r.P(9), 3000);
  EXPECT_EQ(r.P(10), 2);
  EXPECT_EQ(r.P(12), 2);
  EXPECT_EQ(r.P(13), 6500);
  EXPECT_EQ(r.P(14), 3500);
  EXPECT_EQ(r.P(15), 1);
  EXPECT_EQ(r.P(16), 2);
}

// Two runs are needed because NextFree moves twice. Accepting the driver weight in slot 115 raises
// it to 116, and finishing the vehicle brings it back to 115, with the name stored in that slot
// all the same.
TEST(QuickComputeChain, LastSlotUsedShowsTheDatabaseFullMessageAtTheEnd) {
  Rig r;
  r.run.NextFree = 115;
  r.run.SavedNextFree = 115;
  r.run.AC = 115;
  r.Keys(kCalculatorMphBlank + "180");
  EXPECT_FALSE(r.Until(Quick));
  EXPECT_EQ(r.run.NextFree, 116);
  Rig s;
  s.run.NextFree = 115;
  s.run.SavedNextFree = 115;
  s.run.AC = 115;
  s.Keys(kCalculatorMphBlank + kQuickScreens + "LAST{Enter}");
  EXPECT_FALSE(s.Until(Quick));
  // Only the 39 characters of the opening sentence are compared, so any text after it on the row
  // does not matter.
  EXPECT_EQ(s.Row(10).substr(0, 39), "WARNING!: YOUR VEHICLE DATABASE IS FULL");
  EXPECT_EQ(s.run.NextFree, 115);
  EXPECT_EQ(s.run.EntryFinished, 1);
  EXPECT_EQ(s.run.VehicleName[115], "LAST");
}

TEST(QuickComputeChain, NameScreenComesAfterTractionAndStepsBackToIt) {
  Rig r;
  r.Keys(kCalculatorMphBlank + kQuickScreens);
  EXPECT_FALSE(r.Until(Quick));
  EXPECT_EQ(r.Row(3), "WARNING: IF YOU DO NOT NAME THIS NEW VEHICLE, IT WILL NOT BE SAVED");
  // The name step starts from no name; the slot keeps "INCOMPLETE" until a name is entered.
  EXPECT_EQ(r.Row(5), "Current name of vehicle:  none");
  EXPECT_EQ(r.run.VehicleName[5], "INCOMPLETE");
  Rig s;
  s.Keys(kCalculatorMphBlank + kQuickScreens + "{F8}");
  EXPECT_FALSE(s.Until(Quick));
  EXPECT_EQ(s.Row(11), "Enter traction:");
  EXPECT_EQ(s.Row(6), "Current traction:  Good");
  EXPECT_EQ(s.run.VehicleName[5], "INCOMPLETE");
}

// F8 comes before a driver weight is accepted, so the slot has not been taken yet: NextFree is
// still 5 and the name is still empty.
TEST(QuickComputeChain, BackOnTheDriverWeightReturnsToTheCalculator) {
  Rig r;
  r.Keys(kCalculatorMphBlank + "{F8}");
  EXPECT_FALSE(r.Until(Quick));
  EXPECT_EQ(r.run.NextFree, 5);
  EXPECT_EQ(r.run.VehicleName[5], "");
  EXPECT_EQ(r.Row(3).find("TRAPWISE MPH/RPM CALCULATOR") != std::string::npos, true);
}

TEST(QuickComputeChain, BackFromVehicleWeightAsksTheDriverWeightAgain) {
  Rig r;
  r.Keys(kCalculatorMphBlank + "180 {F8}");
  EXPECT_FALSE(r.Until(Quick));
  EXPECT_EQ(r.Row(10), "Current weight of driver:  180");
  EXPECT_EQ(r.Row(16), "Enter driver's weight:");
  // The name goes back to empty until the weight is passed again; the slot still counts.
  EXPECT_EQ(r.run.VehicleName[5], "");
  EXPECT_EQ(r.run.NextFree, 6);
  Rig s;
  // The second F8 goes from the driver weight to the calculator and gives the slot back, so
  // NextFree drops from 6 to 5. The first F8 alone leaves it at 6.
  s.Keys(kCalculatorMphBlank + "180 {F8} {F8}");
  EXPECT_FALSE(s.Until(Quick));
  EXPECT_EQ(s.run.NextFree, 5);
}

TEST(QuickComputeChain, BackOnTheCalculatorLeavesForTheVehicleCycle) {
  Rig r;
  r.Keys("{F8}");
  // The calculator is the first screen of a new entry, so F8 there ends the chain. A chain still
  // waiting for keys would give an empty optional and fail this comparison.
  EXPECT_EQ(r.Until(Quick), shell::ChainEnd::kVehicleCycle);
  EXPECT_EQ(r.run.NextFree, 5);
}

// Slot 4 is already counted, with NextFree at 5, so F8 on the driver weight must not clear the
// name or give the slot back as it does for a new vehicle. The chain also stays open instead of
// returning.
TEST(QuickComputeChain, ResumedVehicleStartsAtTheDriverWeightAndKeepsItsName) {
  Rig r;
  r.run.VehicleName[4] = "INCOMPLETE";
  r.run.A[4][7] = 14;
  r.run.AC = 4;
  r.Keys("{F8}");
  EXPECT_FALSE(r.Until([](shell::Context& x) { return shell::QuickComputeChain(x, true); }));
  EXPECT_EQ(r.run.VehicleName[4], "INCOMPLETE");
  EXPECT_EQ(r.run.NextFree, 5);
}

TEST(QuickComputeChain, NitrousHorsepowerIsAskedOnlyWithNitrous) {
  Rig r;
  r.Keys(kCalculatorMphBlank + "180 3000 1");
  EXPECT_FALSE(r.Until(Quick));
  EXPECT_EQ(r.Row(8), "Enter Nitrous hp. level:");
  // Back from the exhaust passes over the skipped nitrous horsepower to the question.
  Rig s;
  s.Keys(kCalculatorMphBlank + "180 3000 2 {F8}");
  EXPECT_FALSE(s.Until(Quick));
  EXPECT_EQ(s.Row(14), "Was this pass made with Nitrous Oxide?");
}

// The dyno chain up to the tire type screen: horsepower, kind, weights 200 + 3000, nitrous.
struct DynoCase {
  const char* name;
  const char* horsepower;  // the figure and its kind
  const char* nitrous;     // nitrous question, level and included or added
  float netHp;             // net horsepower once the MPH is worked out
};

class DynoChain : public ::testing::TestWithParam<DynoCase> {};

TEST_P(DynoChain, NetHorsepowerFromTheFigureAsEntered) {
  Rig r;
  const DynoCase& d = GetParam();
  r.Keys(std::string(d.horsepower) + " 200 3000 " + d.nitrous +
         " 6500 3500 {Enter}  # shift point, stall, slip as it is\n"
         "1 411               # Open exhaust, gear");
  EXPECT_FALSE(r.Until(Dyno));
  EXPECT_EQ(r.Row(12), "Enter tires:");
  EXPECT_FLOAT_EQ(r.P(20), d.netHp);
  // Unfinished until it is named, so that leaving here keeps it to be resumed.
  EXPECT_EQ(r.P(7), 30);
  EXPECT_EQ(r.P(5), 10);
  EXPECT_EQ(r.run.VehicleName[5], "INCOMPLETE");
}

// F8 and Enter pass the gear screen a second time. The result must come from the figure as entered
// and not from the last result: 400 with 81 added is 481 on both passes, where adding to the
// stored value would give 562.
TEST_P(DynoChain, PassedAgainTheNitrousIsNotAddedTwice) {
  Rig r;
  const DynoCase& d = GetParam();
  r.Keys(std::string(d.horsepower) + " 200 3000 " + d.nitrous +
         " 6500 3500 {Enter} 1 411 {F8} {Enter}  # back from the tires to the gear, on again");
  EXPECT_FALSE(r.Until(Dyno));
  EXPECT_EQ(r.Row(12), "Enter tires:");
  EXPECT_FLOAT_EQ(r.P(20), d.netHp);
}

// Gross figures are multiplied by 0.75, so 500 becomes 375. Nitrous level 3 adds 81 when it is not
// included, and it is added after that conversion: 375 + 81 = 456. Included nitrous leaves 400 as
// it is. The last argument names each test after its case, so case names must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    GrossNetNitrous, DynoChain,
    ::testing::Values(DynoCase{"Net", "400{Enter} 2", "2", 400},
                      DynoCase{"Gross", "500{Enter} 1", "2", 375},
                      DynoCase{"NetNitrousIncluded", "400{Enter} 2", "1 3 1", 400},
                      DynoCase{"NetNitrousAdded", "400{Enter} 2", "1 3 2", 481},
                      DynoCase{"GrossNitrousAdded", "500{Enter} 1", "1 3 2", 456}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(DynoChainScreens, MphFromTheNetHorsepowerThenTiresTractionAndName) {
  Rig r;
  r.Keys(
      "400{Enter} 2 200 3000 2 6500 3500 {Enter} 1 411\n"
      "1 30{Enter} 2 DYNO{Enter}  # Slicks, tire height, traction Good, name");
  r.Until(Dyno);
  // 400 hp over 3200 pounds: cube root of 0.125 times 235.
  EXPECT_FLOAT_EQ(r.P(1), 117.5f);
  EXPECT_EQ(r.P(3), 30);
  EXPECT_EQ(r.P(7), 4);
  EXPECT_EQ(r.run.VehicleName[5], "DYNO");
  EXPECT_EQ(r.run.EntryFinished, 1);
  EXPECT_EQ(r.run.NextFree, 6);
}

TEST(DynoChainScreens, HorsepowerIsTheFirstScreenAndBackLeavesTheChain) {
  Rig r;
  r.Keys("{F8}");
  EXPECT_EQ(r.Until(Dyno), shell::ChainEnd::kVehicleCycle);
  EXPECT_EQ(r.run.NextFree, 5);
  EXPECT_EQ(r.Row(16), "Enter new horsepower level:");
}

// Level 3 is stored as 150 horsepower. One F8 from the shift point passes over the
// included-or-added question and lands on the level itself.
TEST(DynoChainScreens, BackOnTheShiftPointSkipsTheNitrousQuestionAfterTheLevel) {
  Rig r;
  r.Keys("400{Enter} 2 200 3000 1 3 2 {F8}");
  EXPECT_FALSE(r.Until(Dyno));
  EXPECT_EQ(r.Row(8), "Enter Nitrous hp. level:");
  EXPECT_EQ(r.Row(5), "Current NOS Horsepower:  150");
}

TEST(DynoChainScreens, DriverWeightStepsBackToTheHorsepower) {
  Rig r;
  r.Keys("500{Enter} 1 {F8}");
  EXPECT_FALSE(r.Until(Dyno));
  // The figure is kept as typed, 500 in gross form, and not as the 375 net derived from it.
  EXPECT_EQ(r.Row(10), "Current horsepower rating (in GROSS form):  500");
  // In this chain the slot is taken by the horsepower entry, before any weight is accepted. The
  // second run gives it back by pressing F8 on the horsepower screen too.
  EXPECT_EQ(r.run.NextFree, 6);
  Rig s;
  s.Keys("500{Enter} 1 {F8} {F8}");
  EXPECT_EQ(s.Until(Dyno), shell::ChainEnd::kVehicleCycle);
  EXPECT_EQ(s.run.NextFree, 5);
}

}  // namespace
