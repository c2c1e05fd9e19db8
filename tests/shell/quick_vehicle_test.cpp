// One quick-compute vehicle through the whole program: from the title screen and the mode menu
// through the calculator and the entry chain to its results, its summary and a changed field.
#include <gtest/gtest.h>

#include <string>

#include "shell_fixture.h"
#include "support/test_support.h"

namespace {

using testing_support::RunProgram;
using testing_support::TempFolder;
using testing_support::Trimmed;

const std::string kQuickVehicle =
    "1 1                         # start the program, quick compute\n"
    "{Space} 411 30 7257 05 {F2} # calculator: the MPH from the RPM\n"
    "180 3000 {Enter}            # driver, vehicle weight, no nitrous\n"
    "2 6500 3500                 # exhaust Free Flowing, shift point, stall\n"
    "1 2                         # Slicks, traction Good\n"
    "MY{Space}CAR{Enter}         # the name\n";

class QuickVehicle : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::WriteColourConfig();
    shell_fixture::WriteDatabase({shell_fixture::Finished("FIRST CAR")});
  }
  // The first `length` columns of a row, trailing blanks removed (the left column of a screen).
  std::string Left(int row, int length = 37) const {
    std::string s = testing_support::Text(h, row, 1, length);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  TempFolder folder;
  devices::Headless h;
};

// The calculator leaves P6 = (7257 - 7257 * 5 / 100) + 57 = 6951.15 for the MPH:
// 30 * (6951.15 / 411 * 100) * 188.49555918 / 63360 = 150.946, 150.9. The computation:
// m = 150.9 * 0.00426 (single), 3180 * m^3 = 844.74 net horsepower; gross 844.74 + 211.19 +
// 42.24 = 1098. w = 3180 / 844.74 = 3.7645: 8.35 + 0.75 * 7.645 / 10 = 8.9234. Stall: 6500 -
// 2000 = 4500 recommended, 1000 tighter: 0.2833; gear: 7257 is 757 above the shift point:
// 757 / 350 * 0.12 = 0.2595, 0.25 (too much); traction 844.74 / 3000 = 0.28; total 0.81,
// E.T. 9.74, 9.45 with the optimum stall. Optimum gear: t = 6500 - 325 + 67 = 6242,
// floor(6242 * 30 / (150.9 * 1056) * pi * 100) / 100 = 3.69; tire 150.9 * 411 / (6242 * 6000)
// * 63360 / pi = 33.4.
const char* const kResults[] = {
    "                      COMPUTER VEHICLE ANALYSIS",
    "                         (MPH/HP set by user)",
    "Vehicle: #2  MY CAR                      Date: 12-23-2026  10:00:00  4.06",
    "",
    "MPH     Gear   Tire   RPM    Slip%",
    "150.9   4.11   30.0   7257   5.0",
    "",
    "Best possible ET, uncapped:    8.76      Using optimum Stall would",
    "                                         lower your estimated",
    "Est  60 foot ET: ( 48.2 mph)   1.37      1/4 mile E.T. to:  9.45 sec.",
    "Est 1/8 mile ET: (121.5 mph)   5.81",
    "Est 1/4 mile ET: (150.9 mph)   9.74      Optimum stall:           4500",
    "                                         Optimum 1/4 mile Gear:   3.69",
    "Biggest E.T. losses (in order):          or use tire height of:   33.4\"",
    "",
    "Stall        - 0.28                      Optimum 1/8 mile Gear:   4.58",
    "Traction     - 0.28                      or use tire height of:   26.9\"",
    "Gear         - 0.25   (too much)",
    "--------------------                     Gross Horsepower(aprox): 1098.00",
    "Total Losses:  0.81 seconds              Net Horsepower (exact):  844.74",
    "",
    "   All calculations based upon MPH & Shift Point data supplied by user.",
    "",
    "<F1=HELP> <F2=NEW VEHICLE> <F4=DATABASE> <ENTER=CONTINUE> <F7=PRINT> <F10=QUIT>",
    "",
};

TEST_F(QuickVehicle, FromTheModeMenuToTheResults) {
  EXPECT_FALSE(RunProgram(h, kQuickVehicle));
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(Trimmed(h, r), kResults[r - 1]) << "row " << r;
}

TEST_F(QuickVehicle, EnterShowsTheVehicleDataSummary) {
  EXPECT_FALSE(RunProgram(h, kQuickVehicle + "{Enter}"));
  EXPECT_EQ(Trimmed(h, 1), "                         VEHICLE DATA SUMMARY");
  EXPECT_EQ(Trimmed(h, 3), "Vehicle: #2  MY CAR                       Date: 12-23-2026");
  EXPECT_EQ(Trimmed(h, 6), "150.9   4.11   30.0   7257   5.0");
  EXPECT_EQ(Left(8), "1) Finish-line MPH:  150.9");
  EXPECT_EQ(Left(14), "7) Driver Weight:    180");
  EXPECT_EQ(Left(16), "9) Net HP:           844.74");
  EXPECT_EQ(Left(20), "D) Stall:            3500");
}

// The stall raised to the recommended 4500 from the summary: no stall loss any more, the E.T.
// 8.9234 + 0.25 + 0.28 = 9.45, and the vehicle counts as changed.
TEST_F(QuickVehicle, ChangedStallIsComputedAgain) {
  EXPECT_FALSE(RunProgram(h, kQuickVehicle + "{Enter} D 4500"));
  EXPECT_EQ(Trimmed(h, 1), "                      COMPUTER VEHICLE ANALYSIS");
  EXPECT_EQ(Left(12, 40), "Est 1/4 mile ET: (150.9 mph)   9.45");
  EXPECT_EQ(Left(16, 40), "Traction     - 0.28");
  EXPECT_EQ(Left(17, 40), "Gear         - 0.25   (too much)");
}

// F2 starts the next vehicle: the mode menu again, with the results reachable by F8.
TEST_F(QuickVehicle, F2ThenResultsAgainFromTheModeMenu) {
  EXPECT_FALSE(RunProgram(h, kQuickVehicle + "{F2}"));
  EXPECT_EQ(Trimmed(h, 4), " SELECT A PROGRAM ANALYSIS MODE:");
  devices::Headless again;
  EXPECT_FALSE(RunProgram(again, kQuickVehicle + "{F2}{F8}"));
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(Trimmed(again, r), kResults[r - 1]) << "row " << r;
}

// The vehicle data summary of the same vehicle, as it is printed after the results.
const char* const kSummary[] = {
    "                         VEHICLE DATA SUMMARY",
    "",
    "Vehicle: #2  MY CAR                       Date: 12-23-2026",
    "",
    "MPH     Gear   Tire   RPM    Slip%",
    "150.9   4.11   30.0   7257   5.0",
    "",
    "1) Finish-line MPH:  150.9            G) Body Style:          N/A",
    "2) Gear:             4.11             H) Frontal Area:        N/A",
    "3) Tire Height:      30.0\"            J) Elevation:           N/A",
    "4) Finish-line RPM:  7257             K) Air Temperature:     N/A",
    "5) Converter Slip%:  5                L) Air Pressure:        N/A",
    "6) E.T.:             9.74             M) Relative Humidity:   N/A",
    "7) Driver Weight:    180              N) Engine Temperature:  N/A",
    "8) Vehicle Weight:   3000             P) Change Vehicle Name",
    "9) Net HP:           844.74           Q) Vehicle DataBase",
    "A) Nitrous HP:       None             R) Ignore engine data (if any)",
    "B) Exhaust System:   Free Flowing     S) Computer engine analysis",
    "C) Shift Point:      6500",
    "D) Stall:            3500",
    "E) Tires:            Slicks",
    "F) Traction:         Good",
    "               PRESS HIGHLIGHTED KEYS TO CHANGE ENGINE DATA",
};

// One printed page: an empty line, rows 1-23 as 80 characters each ending in LF CR, five empty
// lines.
std::string Page(const char* const rows[]) {
  std::string bytes = "\r\n";
  for (int r = 0; r < 23; ++r) {
    std::string row = rows[r];
    row.resize(80, ' ');
    bytes += row + "\n\r";
  }
  for (int k = 0; k < 5; ++k) bytes += "\r\n";
  return bytes;
}

// F7 and F7 on the results of a quick-compute vehicle print the results, then the vehicle data
// summary, then a form feed, on the port of the configuration; the results are shown again.
TEST_F(QuickVehicle, F7PrintsTheResultsAndTheSummary) {
  EXPECT_FALSE(RunProgram(h, kQuickVehicle + "{F7}{F7}"));
  EXPECT_EQ(folder.Read("LPT1.PRN"), Page(kResults) + Page(kSummary) + "\x0c");
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(Trimmed(h, r), kResults[r - 1]) << "row " << r;
  EXPECT_EQ(h.settings.printFlag, 0);
}

// The port of DODE.CFG serves all printing; the results display does not set it back to 1.
TEST_F(QuickVehicle, PrintingUsesThePortOfTheConfiguration) {
  folder.Write("DODE.CFG", "   C LPT:2 \r\n");
  EXPECT_FALSE(RunProgram(h, kQuickVehicle + "{F7}{F7}{Enter}{F7}{F7}"));
  EXPECT_FALSE(folder.Exists("LPT1.PRN"));
  EXPECT_EQ(folder.Read("LPT2.PRN"),
            Page(kResults) + Page(kSummary) + "\x0c" + Page(kSummary) + "\x0c");
}

}  // namespace
