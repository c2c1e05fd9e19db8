// The engine data summary of a vehicle described part by part.
#include "reports/summaries.h"
#include "reports_fixture.h"

namespace {

using reports_test::Expect;

// Works on slot 9 throughout: DetailedVehicle fills and activates it, Set changes single
// parameters, and Show draws the screen that Left and Right read back. DetailedVehicle has to run
// first, because Set does not make the slot active.
class EngineSummaryTest : public reports_test::ReportsTest {
 protected:
  // A big-block Chevy with a three-speed automatic, described for the engine analysis.
  void DetailedVehicle() {
    // Several values are stored scaled: 248 in parameter 35 is a gear ratio of 2.48, 165 in 51 a
    // rocker ratio of 1.65 and 219 in 53 a valve size of 2.19, while 650 in 49 is a lift of .650,
    // in thousandths.
    Vehicle(9, "DETAILED CHEVELLE",
            {{7, -9},   {12, 3},   {26, 4}, {29, 454}, {32, 2},     {33, 6},   {34, 2},   {35, 248},
             {36, 148}, {37, 100}, {38, 0}, {39, 0},   {40, 3},     {41, 2},   {42, 290}, {44, 248},
             {46, 110}, {47, 0},   {48, 4}, {49, 650}, {51, 165},   {53, 219}, {54, 188}, {55, 1},
             {56, 850}, {57, 2},   {58, 1}, {59, 1},   {60, 12.5f}, {61, 1},   {62, 3},   {63, 3},
             {64, 2},   {65, 3},   {66, 0}, {67, 0},   {68, 2},     {72, 3}});
  }
  // Clears before drawing, so text from an earlier Show in the same test cannot be read as the new
  // result.
  void Show() {
    h.screen.Clear();
    reports::ShowEngineSummary(c(), run);
  }
  void Set(std::initializer_list<std::pair<int, float>> values) {
    for (auto [k, v] : values) run.A[9][k] = v;
  }
  // Left covers columns 1 to 35 and Right columns 36 to 80 (36 + 45 - 1), so together they read
  // the whole row.
  std::string Left(int row) const { return At(row, 1, 35); }
  std::string Right(int row) const { return At(row, 36, 45); }
};

TEST_F(EngineSummaryTest, ShowsEveryPartInItsColumn) {
  DetailedVehicle();
  Show();
  EXPECT_EQ(At(1, 26, 30), "ENGINE DATA SUMMARY");
  EXPECT_EQ(Fg(1, 26), 3);
  EXPECT_EQ(At(3, 1, 42), "Vehicle: #9  DETAILED CHEVELLE");
  EXPECT_EQ(At(3, 43, 38), "Date: 12-23-2026");
  const std::vector<Expect> texts = {
      {5, 1, "1) Header Tube size:  1 5/8"},
      {5, 36, "E) Ex.Valve Size: 1.88"},
      {6, 1, "2) Exh. Pipe size:    2 3/4"},
      {6, 36, "F) Rocker Ratio:  1.65 : 1"},
      {7, 1, "3) Engine CID:        454 Chevy"},
      {7, 36, "G) Carburetor:    Dominator"},
      {8, 1, "4) Transmission:      Turbo 400"},
      {8, 36, "H) Carb. CFM:     850"},
      {9, 1, "       1st Gear:      2.48"},
      {9, 36, "J) Air Induction: Hood Scoop"},
      {10, 1, "       2nd Gear:      1.48"},
      {10, 36, "K) Boost:         N/A"},
      {11, 1, "       3rd Gear:      1.00"},
      {11, 36, "L) InterCooler:   N/A"},
      {12, 1, "       4th Gear:      N/A"},
      {12, 36, "M) Manifold:      Hi-rise single plane"},
      {13, 1, "       5th Gear:      N/A"},
      {13, 36, "N) Ignition:      Crank-triggered MSD"},
      {14, 1, "5) Finish Line Gear:  3rd"},
      {14, 36, "P) Pistons:       Forged"},
      {15, 1, "6) Camshaft:          Solid"},
      {15, 36, "Q) Compression:   12.5 : 1"},
      {16, 1, "7) Tot. Duration:     290"},
      {16, 36, "R) Head Type:     Racing Aluminum"},
      {17, 1, "8) Dur. @ .050':      248"},
      {17, 36, "S) Port Job:      Thorough"},
      {18, 1, "9) Valve lift:        .650\""},
      {18, 36, "T) Fuel:          110+ octane Racing Fuel"},
      {19, 1, "A) Lobe Separation:   110"},
      {19, 36, "U) Fuel pump:     125+ gph Electric"},
      {20, 1, "B) Cam Overlap:       Unknown"},
      {20, 36, "V) Engine Quality:Excellent (Most Cars)"},
      {21, 1, "C) Cam Timing:        4 Advanced"},
      {21, 36, "W) Driver Skill:  Experienced"},
      {22, 1, "D) In. Valve Size:    2.19"},
  };
  for (const Expect& e : texts) {
    // The column just selects the half; the comparison covers that whole half, so stray text
    // beside an expected entry fails too.
    EXPECT_EQ(e.col == 1 ? Left(e.row) : Right(e.row), e.text) << e.row << "," << e.col;
  }
  // The left list runs from row 5 to 22 but the right one ends at row 21, so this half row has to
  // stay blank.
  EXPECT_EQ(Right(22), "");
  // Keys bright white, labels and values grey; the gear rows have no key.
  for (int row : {5, 8, 14, 22}) {
    EXPECT_EQ(Fg(row, 1), 15) << row;
    EXPECT_EQ(Fg(row, 2), 7) << row;
  }
  for (int row = 5; row <= 21; ++row) {
    EXPECT_EQ(Fg(row, 36), 15) << row;
    EXPECT_EQ(Fg(row, 37), 7) << row;
  }
  // The gear rows are indented by seven blanks, so column 8 holds the first character of the
  // label.
  EXPECT_EQ(Fg(9, 8), 7);
  EXPECT_EQ(At(23, 16, 60), "PRESS HIGHLIGHTED KEYS TO CHANGE ENGINE DATA");
  EXPECT_EQ(Row(24),
            "<F1=HELP> <F2=NEW VEHICLE> <F4=DATABASE> <ENTER=CONTINUE> <F8=BACK> <F10=QUIT>");
  EXPECT_EQ(testing_support::CompareGolden(h, "engine_summary"), "");
}

// Parameter 12 overrides the stored sizes: parameter 33 stays 6 in each case, yet the pipe reads
// N/A for exhaust 1, and header size 2 reads N/A for exhausts 4 and 5. "None" is what header value
// 0 reads with exhaust 3.
TEST_F(EngineSummaryTest, ExhaustSystemDecidesHeaderAndPipe) {
  struct Case {
    float exhaust, header;
    std::string headerText, pipeText;
  };
  const Case cases[] = {
      {1, 2, "1 5/8", "N/A"},  // open exhaust: no pipe
      {3, 0, "None", "2 3/4"},
      {4, 2, "N/A", "2 3/4"},  // dual: no headers
      {5, 2, "N/A", "2 3/4"},
  };
  for (const Case& k : cases) {
    DetailedVehicle();
    Set({{12, k.exhaust}, {32, k.header}});
    Show();
    EXPECT_EQ(Left(5), "1) Header Tube size:  " + k.headerText) << k.exhaust;
    EXPECT_EQ(Left(6), "2) Exh. Pipe size:    " + k.pipeText) << k.exhaust;
  }
}

// For a turbocharger the sign of parameter 66 gives the number of turbos and its size the
// pressure: -12 reads as two turbos at 12 PSI, 8 as one turbo at 8 PSI, and 0 leaves the number
// out. Fuel 1 marks the supercharger's boost and the carburetor flow as ignored, while fuel 2 with
// the same values shows both. The flow also reads N/A for carburetor 4 or a stored flow of 0.
TEST_F(EngineSummaryTest, InductionBoostAndIntercooler) {
  struct Case {
    float induction, boost, intercooler, fuel, carb, cfm;
    std::string cfmText, inductionText, boostText, coolerText;
  };
  const Case cases[] = {
      {1, 15, 0, 1, 1, 850, " [CURRENTLY IGNORED]", "Supercharger", " [CURRENTLY IGNORED]",
       "  N/A"},
      {1, 15, 0, 2, 1, 850, " 850", "Supercharger", " 15 PSI", "  N/A"},
      {2, -12, 0, 3, 1, 850, " 850", "Turbocharger (two turbos)", " 12 PSI", "  NOT SELECTED YET"},
      {2, 8, 2, 3, 4, 850, " N/A", "Turbocharger (one turbo)", " 8 PSI", "  Hi-performance"},
      {2, 0, 0, 3, 1, 0, " N/A", "Turbocharger", " 0 PSI", "  NOT SELECTED YET"},
      {5, 0, 0, 3, 2, 600, " 600", "No Hood Scoop", " N/A", "  N/A"},
  };
  for (const Case& k : cases) {
    DetailedVehicle();
    Set({{65, k.induction},
         {66, k.boost},
         {67, k.intercooler},
         {63, k.fuel},
         {55, k.carb},
         {56, k.cfm}});
    Show();
    EXPECT_EQ(Right(8), "H) Carb. CFM:    " + k.cfmText) << k.induction << " " << k.boost;
    EXPECT_EQ(Right(9), "J) Air Induction: " + k.inductionText) << k.induction;
    EXPECT_EQ(Right(10), "K) Boost:        " + k.boostText) << k.induction;
    EXPECT_EQ(Right(11), "L) InterCooler: " + k.coolerText) << k.induction;
  }
}

// For types 2 and 3, makers 4, 5 and 6 each select their own name, while makers 3 and 0 get the
// combined text that lists all three. Types 1, 4 and 5 are tried with one maker each.
TEST_F(EngineSummaryTest, TransmissionNamesFollowTheMaker) {
  struct Case {
    float type, maker;
    std::string text;
  };
  const Case cases[] = {
      {2, 4, "Turbo 400"}, {3, 4, "Turbo 350"},  {2, 5, "727"},          {3, 5, "903"},
      {2, 6, "C6"},        {3, 6, "C4"},         {2, 3, "400 /C6 /727"}, {3, 0, "350 /C4 /903"},
      {1, 4, "MANUAL"},    {4, 5, "PowerGlide"}, {5, 6, "4-speed auto"},
  };
  for (const Case& k : cases) {
    DetailedVehicle();
    Set({{34, k.type}, {26, k.maker}});
    Show();
    EXPECT_EQ(Left(8), "4) Transmission:      " + k.text) << k.type << " " << k.maker;
  }
}

TEST_F(EngineSummaryTest, NumberFormsOfTheCamAndValvetrain) {
  DetailedVehicle();
  // Covers the forms DetailedVehicle does not reach: a rocker ratio of 150 drops its last zero
  // (1.5), a lift of 1050 keeps three decimals, and the sign of parameter 48 becomes the word
  // Retarded. The fourth gear is stored as 85, a hundred times its ratio.
  Set({{51, 150}, {49, 1050}, {48, -2}, {47, 62}, {57, 0}, {26, 0}, {40, 4}, {38, 0.85f * 100}});
  Show();
  EXPECT_EQ(Right(6), "F) Rocker Ratio:  1.5 : 1");
  EXPECT_EQ(Left(18), "9) Valve lift:        1.050\"");
  EXPECT_EQ(Left(21), "C) Cam Timing:        2 Retarded");
  EXPECT_EQ(Left(20), "B) Cam Overlap:       62");
  EXPECT_EQ(Right(12), "M) Manifold:      N/A");
  EXPECT_EQ(Left(7), "3) Engine CID:        454");
  EXPECT_EQ(Left(14), "5) Finish Line Gear:  4th");
  EXPECT_EQ(Left(12), "       4th Gear:      0.85");
  Set({{48, 0}, {51, 160}});
  Show();
  EXPECT_EQ(Left(21), "C) Cam Timing:        0 degrees");
  EXPECT_EQ(Right(6), "F) Rocker Ratio:  1.6 : 1");
}

// A ratio of 0 normally means the gear does not exist and reads N/A, as second gear does here;
// first gear prints the number 0.00 instead.
TEST_F(EngineSummaryTest, FirstGearIsAlwaysShown) {
  DetailedVehicle();
  Set({{35, 0}, {36, 0}});
  Show();
  EXPECT_EQ(Left(9), "       1st Gear:      0.00");
  EXPECT_EQ(Left(10), "       2nd Gear:      N/A");
}

}  // namespace
