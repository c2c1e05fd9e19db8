// The engine statistics and part-ratings screens of a detailed vehicle, checked row by row
// against the figures its computation gives.
#include <memory>

#include "devices/headless.h"
#include "engine/compute_run.h"
#include "reports/engine_statistics.h"
#include "reports/part_ratings.h"
#include "reports/results.h"
#include "reports_fixture.h"
#include "support/fakes.h"

namespace reports_test {
namespace {

class EngineReports : public ReportsTest {
 protected:
  void SetUp() override {
    run.Limits = testing_support::MakeTestRun()->Limits;
    run.AC = 5;
    run.VehicleName[5] = "SMALL BLOCK NOVA";
    for (auto [k, v] : kDetailed) run.A[5][k] = v;
  }
  engine::Prediction Compute() {
    h.Keys("{Enter}{Enter}{Enter}");
    engine::Prediction r = engine::ComputeVehicle(run, h.console());
    h.keyboard.Discard();
    return r;
  }
  // 350 CID Chevy, hydraulic cam, 750 CFM Holley, free-flowing exhaust with 2 0/0 headers.
  static constexpr std::pair<int, float> kDetailed[] = {
      {1, 150},   {2, 411},  {3, 30},    {4, 7000},  {5, 5},    {7, -9},   {8, 200},  {9, 3000},
      {10, 2},    {12, 2},   {13, 6500}, {14, 3500}, {15, 1},   {16, 1},   {26, 4},   {27, 1},
      {29, 350},  {32, 5},   {33, 5},    {34, 2},    {41, 3},   {42, 285}, {44, 265}, {46, 110},
      {47, 60},   {49, 625}, {51, 150},  {53, 200},  {54, 155}, {55, 2},   {56, 750}, {57, 3},
      {60, 11},   {61, 5},   {62, 3},    {63, 3},    {65, 5},   {72, 3},   {78, 80},  {81, 1},
      {71, 3000}, {21, 450}, {35, 248},  {36, 148},  {37, 100}};
};

// The engine statistics of the detailed vehicle, from its computation: design figure 33.45714,
// average 50.55167, losses 0.78 + 0.5083 + 0, shift point 7263, RPM drop 1969, HP per CID
// 1.17339, lost exhaust 12.06667, two badly mismatched parts, base flow 810, best headers
// (77.28) and fuel (67.14), worst cam type (36.67) and heads (32), bounds 32.91 and 70.41; the
// analysis sets the finish-line RPM to 5376.
TEST_F(EngineReports, StatisticsRowByRow) {
  const engine::Prediction r = Compute();
  reports::ShowEngineStatistics(h.console(), run, r);
  const Expect rows[] = {
      {1, 26, "ENGINE STATISTICS SCREEN"},
      {3, 1, "Vehicle: #5  SMALL BLOCK NOVA"},
      {3, 48, "Date: 12-23-2026"},
      // 100 - 33.45714; 100 - 30 x 1.2883 = 61.351; the average.
      {5, 1, "Combination / Design Rating:       66.5"},
      {6, 1, "Engine-to-Vehicle Matchup Rating:  61.4"},
      {7, 1, "Engine Overall Power Rating:       50.6"},
      {9, 1, "Computer Estimated Shift Point:    7263"},
      {10, 1, "Estimated Engine Powerband Width:  1969"},
      {12, 1, "Engine Size in CID :               350"},
      // floor(117.339 + 0.05) / 100; floor(120.6667 + 0.5) / 10.
      {13, 1, "Computer Predicted HP per CID:     1.17"},
      {14, 1, "Computer Est. of Lost Exhaust HP:  12.1"},
      {16, 1, "Nr. of Badly Mismatched Parts:     2"},
      // 100 + |50.55 - 77.28|, 100 + |50.55 - 67.14|; 100 - |50.55 - 36.67|, 100 - |50.55 - 32|.
      {18, 1, "Highest Rated Engine Part(s):      Header size             Rating: 126.7"},
      {19, 1, "(100 = Perfect)                    Fuel octane             Rating: 116.6"},
      {20, 1, ""},
      {21, 1, "Lowest Rated Engine Part(s):       Cam type                Rating: 86.1"},
      {22, 1, "                                   Head type               Rating: 81.4"},
      // 810 CFM: floor(0.8 x 810) = 648, floor(1.03 x 810) = 834.
      {5, 48, "Optimum Carb CFM: 648 - 834"},
      {6, 48, ""},
      // 2 inch tubes: 350 / (5376 x 2 x 2) x 1900 = 30.92.
      {7, 48, "Opt Primary Header Len: 30.9\""},
      {8, 48, ""},
      // Shift at 0.95 x 7263 on the 4.11 gear and 30 inch tire: 2.48, 1.48 and 1.00 give 60.42,
      // 101.24 and 149.83 MPH.
      {9, 48, "Shift MPH in 1st gear:   60.4"},
      {10, 48, "             2nd gear:  101.2"},
      {11, 48, "             3rd gear:  149.8"},
      {12, 48, ""},
      {24, 1, "<F1=HELP> <F2=NEW VEHICLE> <F3=ADVICE> <ENTER=CONTINUE> <F8=BACK> <F10=QUIT>"},
  };
  for (const Expect& e : rows) {
    const int width = e.col == 1 ? 47 : 33;
    std::string expected = e.text.substr(0, width);
    while (!expected.empty() && expected.back() == ' ') expected.pop_back();
    EXPECT_EQ(At(e.row, e.col, width), expected) << e.row;
  }
  EXPECT_EQ(Row(18), "Highest Rated Engine Part(s):      Header size             Rating: 126.7");
  EXPECT_EQ(Row(22), "                                   Head type               Rating: 81.4");
  // Blue background; the headers above the upper bound, the count and the heads below the
  // lower bound in red; the fuel and the cam type inside the band in 7.
  EXPECT_EQ(Fg(1, 26), 3);
  EXPECT_EQ(Bg(1, 1), 1);
  EXPECT_EQ(Bg(12, 60), 1);
  EXPECT_EQ(Fg(16, 36), 12);
  EXPECT_EQ(Fg(18, 36), 12);
  EXPECT_EQ(Fg(18, 72), 12);
  EXPECT_EQ(Fg(18, 1), 7);
  EXPECT_EQ(Fg(19, 36), 7);
  EXPECT_EQ(Fg(21, 36), 7);
  EXPECT_EQ(Fg(22, 36), 12);
  // A prediction exists: the F3 label blinks bright white; ENTER=CONTINUE on brown.
  EXPECT_EQ(Fg(24, 28), 31);
  EXPECT_EQ(Fg(24, 1), 2);
  EXPECT_EQ(Bg(24, 41), 6);
  EXPECT_EQ(Fg(24, 41), 7);
}

TEST_F(EngineReports, StatisticsGolden) {
  reports::ShowEngineStatistics(h.console(), run, Compute());
  EXPECT_EQ(testing_support::CompareGolden(h, "engine_statistics"), "");
}

// The part ratings: 100 - 50.55167 + abs(d(k)) for each part from best to worst, the camshaft
// rating (49.25) on the line of parameter 68, and the suggestions of the rules that hold.
TEST_F(EngineReports, PartRatingsRowByRow) {
  const engine::Prediction r = Compute();
  reports::ShowPartRatings(h.console(), run, r);
  const char* list[] = {
      "Header size                 126.7", "Fuel octane                 116.6",
      "Compression                 106.9", "Valve lift                  104.4",
      "Intake Manifold             102.4", "Total Duration               99.4",
      "Duration @.050''             99.4", "Port job                     99.4",
      "Overall Camshaft Profile     98.7", "Carburetor CFM               98.5",
      "Intake valve size            97.6", "Exhaust valve size           96.9",
      "Cam Overlap                  91.4", "Exhaust pipe size            89.9",
      "Cam type                     86.1", "Head type                    81.4",
  };
  for (int i = 0; i < 16; ++i) EXPECT_EQ(At(7 + i, 1, 33), list[i]) << i;
  EXPECT_EQ(At(23, 1, 38), "");
  // Rule 1 (shift point 7263 above 5376 + 300), rule 4 (hydraulic, 86.1, shift point above
  // 6800), rule 5 (headers 126.7, size 5), rule 11 (heads 81.4), rule 15 (fuel 116.6 above the
  // compression 106.9, no boost), rule 24 (matchup 61.4).
  const Expect suggestions[] = {
      {5, 39, "Computer Suggestion(s):"},
      {6, 39, std::string(41, '-')},
      {7, 39, "Advance CAM -or- add more gear"},
      {8, 39, ""},
      {9, 39, "You MUST upgrade to a Solid or Roller CAM"},
      {10, 39, ""},
      {11, 39, "Try smaller headers. (Press F1 for Help)"},
      {12, 39, ""},
      {13, 39, "Better cylinder heads needed"},
      {14, 39, ""},
      {15, 39, "Using lower fuel octane will help (if"},
      {16, 39, "distributor timing on vehicle is reset)"},
      {17, 39, ""},
      {18, 39, "Either make engine less radical, or"},
      {19, 39, "improve chassis (gear, stall, tires)"},
      {20, 39, ""},
      {21, 39, ""},
      {1, 23, "COMBINATION PART RATINGS"},
      {3, 1, "Vehicle: #5  SMALL BLOCK NOVA       Date: 12-23-2026"},
      {24, 1, "<F1=HELP>  <F4=DATABASE>  <F7=PRINT>  <ESC=EXIT>  <ENTER=CONTINUE>  <F10=QUIT>"},
  };
  for (const Expect& e : suggestions) EXPECT_EQ(At(e.row, e.col, 80 - e.col + 1), e.text) << e.row;
  EXPECT_EQ(At(5, 1, 38), "RATING OF 100 = PERFECT:");
  EXPECT_EQ(At(6, 1, 38), std::string(33, '-'));
  EXPECT_EQ(Fg(1, 23), 11);
  EXPECT_EQ(Fg(5, 1), 14);
  EXPECT_EQ(Fg(7, 1), 7);
  EXPECT_EQ(Fg(5, 39), 13);
  EXPECT_EQ(Fg(6, 39), 4);
  EXPECT_EQ(Fg(7, 39), 3);
  EXPECT_EQ(Fg(24, 2), 15);
  EXPECT_EQ(Fg(24, 3), 15);
  EXPECT_EQ(Fg(24, 4), 7);
  EXPECT_EQ(Fg(24, 12), 3);
  EXPECT_EQ(Fg(24, 29), 11);
  EXPECT_EQ(Fg(24, 40), 14);
  EXPECT_EQ(Fg(24, 52), 2);
}

TEST_F(EngineReports, PartRatingsGolden) {
  reports::ShowPartRatings(h.console(), run, Compute());
  EXPECT_EQ(testing_support::CompareGolden(h, "part_ratings"), "");
}

// In monochrome the suggestions and the red parts are in 7, the background black; the F1 of
// the part ratings' key bar stays bright white.
TEST_F(EngineReports, Monochrome) {
  const engine::Prediction r = Compute();
  h.console().settings.colourMode = 0;
  reports::ShowEngineStatistics(h.console(), run, r);
  EXPECT_EQ(Bg(1, 1), 0);
  EXPECT_EQ(Fg(18, 36), 7);
  EXPECT_EQ(Fg(24, 28), 7);
  reports::ShowPartRatings(h.console(), run, r);
  EXPECT_EQ(Fg(7, 39), 7);
  EXPECT_EQ(Fg(5, 39), 7);
  EXPECT_EQ(Fg(24, 2), 15);
  EXPECT_EQ(Fg(24, 4), 7);
}

// While printing the statistics' background is black.
TEST_F(EngineReports, PrintingBackgroundIsBlack) {
  const engine::Prediction r = Compute();
  h.console().settings.printFlag = 1;
  reports::ShowEngineStatistics(h.console(), run, r);
  EXPECT_EQ(Bg(1, 1), 0);
  EXPECT_EQ(Fg(1, 26), 3);
}

// Without headers the free-flowing exhaust's header rating (17.28) is far below the band: the
// combination error report, the results without an E.T., and the part ratings' advice.
TEST_F(EngineReports, SeverelyMismatchedCombination) {
  run.A[5][32] = 0;
  for (int k = 35; k <= 37; ++k) run.A[5][k] = 0;
  h.Keys("{Enter}");
  const engine::Prediction r = engine::ComputeVehicle(run, h.console());
  EXPECT_EQ(Row(8), "COMBINATION ERROR: ONE OR MORE SEVERELY MISMATCHED ENGINE COMPONENT(S):");
  EXPECT_EQ(Row(9), "  Header size               [Insufficient]");
  ASSERT_TRUE(r.combinationError);

  reports::ShowResults(h.console(), run, r);
  EXPECT_EQ(Row(10), "Est  60 foot ET: NOT COMPUTABLE");
  EXPECT_EQ(Row(11), "Est 1/8 mile ET: NOT COMPUTABLE");
  EXPECT_EQ(Row(12), "Est 1/4 mile ET: NOT COMPUTABLE");
  EXPECT_EQ(Fg(12, 18), 12);
  EXPECT_EQ(Row(13), "SUGGESTION:  CORRECT YOUR VEHICLE'S COMBINATION ERROR(S)");

  // No prediction: the losses are 0, the matchup rating 100; the F3 label does not blink.
  reports::ShowEngineStatistics(h.console(), run, r);
  EXPECT_EQ(At(6, 1, 40), "Engine-to-Vehicle Matchup Rating:  100");
  EXPECT_EQ(Fg(24, 28), 7);
  EXPECT_EQ(At(7, 48, 33), "");  // no header length without headers
  // The average 46.7783: heads 100 - |46.78 - 32|, headers 100 - |46.78 - 17.28|, in red.
  EXPECT_EQ(Row(21), "Lowest Rated Engine Part(s):       Head type               Rating: 85.2");
  EXPECT_EQ(Row(22), "                                   Header size             Rating: 70.5");
  EXPECT_EQ(Fg(22, 36), 12);

  // The headers last in the list; rule 1 (shift point 5781 above 5274 + 300), rule 4 (cam type
  // 89.9, shift point below 6800), rule 11 (heads 85.2), rule 15 (fuel 120.4 above the
  // compression 110.7). No losses: the matchup rating 100 gives no balance advice.
  reports::ShowPartRatings(h.console(), run, r);
  EXPECT_EQ(At(r.order[0] + 6, 1, 33), "Header size                  70.5");
  std::vector<std::string> advice;
  for (int row = 7; row <= 23; ++row) {
    const std::string text = At(row, 39, 42);
    if (!text.empty()) advice.push_back(text);
  }
  const std::vector<std::string> expected = {
      "Advance CAM -or- add more gear", "Consider upgrading to a Solid-lift CAM",
      "Better cylinder heads needed", "Using lower fuel octane will help (if",
      "distributor timing on vehicle is reset)"};
  EXPECT_EQ(advice, expected);
}

}  // namespace
}  // namespace reports_test
