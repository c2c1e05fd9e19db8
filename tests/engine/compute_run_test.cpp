// Whole computations of one vehicle through the computation run, checked against figures
// worked out by hand from the vehicle's data.
#include "engine/compute_run.h"

#include "engine_fixture.h"
#include "vehicle/tables.h"

namespace engine_test {
namespace {

using engine::ComputeVehicle;
using engine::Prediction;

class ComputeRun : public EngineTest {
 protected:
  vehicle::Run run;
  void SetUp() override {
    vehicle::FillTables(run);
    FillLimits(run);
    run.AC = 5;
    run.ModeSelection = 3;
  }
  engine::Row& Slot() { return run.A[5]; }
  // 117.5 MPH, 4.11 gear, 30 inch tire, 5% slip, 3200 pounds with the driver, average
  // exhaust, shift point 5700, Turbo 400 with a 3000 stall, slicks, good traction.
  void QuickVehicle(float mode) {
    const std::pair<int, float> values[] = {{1, 117.5f}, {2, 411},  {3, 30}, {5, 5},  {7, mode},
                                            {8, 200},    {9, 3000}, {10, 2}, {12, 3}, {13, 5700},
                                            {14, 3000},  {15, 1},   {16, 2}, {34, 2}};
    for (auto [k, v] : values) Slot()[k] = v;
  }
};

// Quick vehicle (mode code 4):
// horsepower: m = 117.5 * 0.00426 = 0.50055 (single), 3200 * m^3 = 401.32138;
// RPM: N = floor(4.11 * 124080 / (30 * pi)) = 5410, RPM = 5410 + 270 + 5 = 5685;
// no transmission ratios, so the finish-line gear is left alone;
// gear loss: margin 5700 - 5685 = 15, under 50: 0;
// stall: recommended 5700 - 2000 = 3700, 700 tighter: 700 * 0.17 / 600 = 0.1983;
// traction "Good": 401.32 / 3000 = 0.1338, rounded 0.13; total 0.3283;
// E.T.: w = 3200 / 401.32 = 7.97366, 10.75 + 0.45 * 9.7366 / 10 = 11.1881, plus losses
// 11.5165; best: exhaust "Average" loses floor((371.32 / 29970 * 32.4 + 1) * 10 + 3) - 10 = 7,
// 2 * 7 / 1.8 = 7.78%, 31.21 hp; w = 3200 / 432.54 = 7.39824: 10.75 + 0.45 * 3.98 / 10 =
// 10.9292 and 11.2575 with losses;
// optimum: t = 5700 - 285 + 67 = 5482, gear floor(5482 * 30 / 124080 * pi * 100) / 100 = 4.16,
// tire 117.5 * 411 / (5482 * 6000) * 63360 / pi = 29.61;
// 60 feet: cube root of 401.32 / 3200 = 0.50055 (single 0.5003), 37.5 MPH, 1.62 s;
// 660 feet: 94.6 MPH, 7.13 s; 1/8 mile gear floor(5482 * 30 / 99897.6 * pi * 100) / 100 =
// 5.17, tire 411 / (5482 * 6000) * 94.6 * 63360 / pi = 23.84.
TEST_F(ComputeRun, QuickVehicle) {
  QuickVehicle(4);
  Prediction r = ComputeVehicle(run, c());
  EXPECT_FALSE(r.noHorsepower);
  EXPECT_FALSE(r.analysed);
  EXPECT_EQ(run.ModeSelection, 0);
  EXPECT_EQ(Slot()[17], 2000);
  EXPECT_NEAR(Slot()[20], 401.32138, 1e-4);
  EXPECT_EQ(Slot()[6], 5410);
  EXPECT_EQ(Slot()[4], 5685);
  EXPECT_FLOAT_EQ(Slot()[1], 117.5f);
  EXPECT_NEAR(r.E[1][1], 11.18815, 1e-4);
  EXPECT_NEAR(r.QuarterEt(), 11.51648, 1e-4);
  EXPECT_FLOAT_EQ(Slot()[18], r.QuarterEt());
  EXPECT_NEAR(r.BestEt(), 10.92921, 1e-4);
  EXPECT_NEAR(r.E[2][2], 11.25754, 1e-4);
  ASSERT_EQ(r.losses.count, 3);
  EXPECT_EQ(r.losses.names[1], "Stall     ");
  EXPECT_EQ(r.losses.names[2], "Traction  ");
  EXPECT_EQ(r.losses.names[3], "Gear      ");
  EXPECT_NEAR(r.losses.losses[1], 0.198333, 1e-6);
  EXPECT_FLOAT_EQ(r.losses.losses[2], 0.13f);
  EXPECT_EQ(r.losses.losses[3], 0);
  EXPECT_FLOAT_EQ(r.optimumStall, 3700);
  EXPECT_FLOAT_EQ(r.optimumGear, 4.16f);
  EXPECT_DOUBLE_EQ(Rounded(r.optimumTire, 2), 29.61);
  EXPECT_FLOAT_EQ(r.mph60, 37.5f);
  EXPECT_FLOAT_EQ(r.et60, 1.62f);
  EXPECT_FLOAT_EQ(r.mph660, 94.6f);
  EXPECT_FLOAT_EQ(r.et660, 7.13f);
  EXPECT_FLOAT_EQ(r.gear18, 5.17f);
  EXPECT_DOUBLE_EQ(Rounded(r.tire18, 2), 23.84);
  EXPECT_EQ(Row(5), "Processing Vehicle data...");
}

// Engine ignored (mode code -14): the same figures as the quick vehicle; the analysis only
// sets the RPM drop and leaves the ratings of the last analysis (ranking them again finds no
// positive rating, so the order list is empty).
TEST_F(ComputeRun, EngineIgnoredVehicle) {
  QuickVehicle(-14);
  Prediction r;
  r.ratings[41] = -60;
  r.stats.averageRating = 55;
  ComputeVehicle(run, c(), r);
  EXPECT_TRUE(r.analysed);
  EXPECT_EQ(Slot()[17], 2000);
  EXPECT_NEAR(Slot()[20], 401.32138, 1e-4);
  EXPECT_NEAR(r.QuarterEt(), 11.51648, 1e-4);
  EXPECT_NEAR(r.BestEt(), 10.92921, 1e-4);
  EXPECT_FLOAT_EQ(r.ratings[41], -60);
  EXPECT_FLOAT_EQ(r.stats.averageRating, 55);
  EXPECT_EQ(r.order[0], 0);
  EXPECT_FALSE(ScreenHas("Analyzing"));
}

// Dyno vehicle: 500 gross horsepower at 5% slip gave 387.5 net and 116.3 MPH when it was
// entered (mode code 4). The run computes the horsepower from that MPH again:
// m = 116.3 * 0.00426 = 0.495438, 3200 * m^3 = 389.15076; N = floor(4.11 * 122815.6 /
// (30 * pi)) = 5355, RPM 5627; margin 73: 73 / 600 * 0.25 = 0.0304, 0.03; stall 0.1983;
// traction 389.15 / 3000 = 0.13; total 0.3583. w = 8.22303: 11.20 + 0.40 * 2.2303 / 10 =
// 11.28921, with losses 11.64755; exhaust 6.67% = 25.94 hp, w = 7.70909: 10.75 + 0.45 *
// 7.0909 / 10 = 11.06909 and 11.42743; optimum gear floor(5482 * 30 / 122815.6 * pi * 100) /
// 100 = 4.20, tire 29.31; 60 feet 37.2 MPH 1.63 s; 660 feet 93.6 MPH 7.20 s; 1/8 mile 5.22
// and 23.59.
TEST_F(ComputeRun, DynoVehicle) {
  QuickVehicle(4);
  Slot()[1] = 116.3f;
  Slot()[20] = 387.5f;
  Slot()[21] = 500;
  Prediction r = ComputeVehicle(run, c());
  EXPECT_NEAR(Slot()[20], 389.15076, 1e-4);
  EXPECT_EQ(Slot()[21], 500);
  EXPECT_EQ(Slot()[4], 5627);
  EXPECT_NEAR(r.losses.losses[1], 0.198333, 1e-6);
  EXPECT_EQ(r.losses.names[3], "Gear      ");
  EXPECT_FLOAT_EQ(r.losses.losses[3], 0.03f);
  EXPECT_NEAR(r.E[1][1], 11.28921, 1e-4);
  EXPECT_NEAR(r.QuarterEt(), 11.64755, 1e-4);
  EXPECT_NEAR(r.BestEt(), 11.06909, 1e-4);
  EXPECT_NEAR(r.E[2][2], 11.42743, 1e-4);
  EXPECT_FLOAT_EQ(r.optimumGear, 4.20f);
  EXPECT_DOUBLE_EQ(Rounded(r.optimumTire, 2), 29.31);
  EXPECT_FLOAT_EQ(r.mph60, 37.2f);
  EXPECT_FLOAT_EQ(r.et60, 1.63f);
  EXPECT_FLOAT_EQ(r.mph660, 93.6f);
  EXPECT_FLOAT_EQ(r.et660, 7.20f);
  EXPECT_FLOAT_EQ(r.gear18, 5.22f);
  EXPECT_DOUBLE_EQ(Rounded(r.tire18, 2), 23.59);
}

// Detailed vehicle (mode code -9): a 350 CID small block, hydraulic cam (285 / 265 degrees,
// 625 lift, 60 overlap, lobe centers 110), 750 CFM Holley, medium-rise manifold, stock
// aluminium heads with a thorough port job, 11:1, 110+ racing fuel, no hood scoop, headers 5
// with pipes 5, "Free Flowing" exhaust, Turbo 400 with a 3500 stall, 3200 pounds.
//
// Ratings (limits of the parameter table, no adjustments; the same in all four passes since
// the header flow (cfm + 2 * 750) / 3 stays below 800 and nothing is boosted or alcohol):
// headers 50 + 27 + 0.28 = 77.28, pipes 50 - 10 + 0.42 = 40.42, cam type 36.67, lift 55,
// intake valve 48.2, exhaust valve 47.5, durations 50 and 50, overlap 34 + 8 = 42, carburetor
// 26.25 + 22.5 + 0.30 = 49.05, manifold 53, compression 57.5, heads 32, fuel 67.14; port job
// 50. Engine mean 705.76 / 14 = 50.41143; the lowest is 32 (heads) and, since the first
// rating (headers) was taken as the lowest at first, the highest is 67.14 (fuel): trimmed
// mean (705.76 - 32 - 67.14) / 12 = 50.55167. Bounds 32.91 and 70.41: heads below, headers
// above: 2 badly mismatched parts. Design figure 2 * (67.14 - 50.41) = 33.457 (smaller than
// 50.41 - 32); RPM drop floor(100 * |10 - 3.3598| * 3.5 - 350) = 1969.
// Horsepower: 0.43 + floor(1000 * ((50.41 - 0.9) / 4.5 * 2.8 + 1) * 2.4) / 100000 = 1.19337,
// times 0.99 for the heads: 1.18144 hp/CID, 413.50 hp; the carburetor (49.05 below the mean)
// gives ((100 - 1.36) / 100 + 1) / 2 = 0.99318: 410.688 hp; cam rating (50 + 50 + 55 + 42) / 4
// = 49.25 is not 5 below the mean. Net floor(410.688 - 28.03 - 20.53) = 362; exhaust
// floor((332 / 29970 * 32.4 + 1) * 10 + 3) - 10 = 6, / 1.8 = 3.33%: 12.067 hp; Turbo 400
// - 10: 339.933. HP per CID 410.688 / 350 = 1.17339.
// Shift point: a = (50.5517 + 50.4114) / 2 = 50.4815: floor(1000 * (40.48 / 80 * 6.7 + 1) -
// 125 + 3000) = 7265, + 80 for the port job, - 300 for the exhaust: 7045; headers g = 126.8,
// factor at most 1.031: 7263; size factor 1.0: 7263. Needed flow 7263 * 350 * 1.18144 /
// 3456 = 869.0, less a 15th 811.07: 810 CFM; the 750 CFM carburetor is 60 short:
// (100 - 0.48) / 100 * 339.933 = 338.3017 net (the 30.00 inch barometer leaves it).
// MPH: cube root of 338.3017 / 3200 * 235 = 111.1; RPM floor(4.11 * 117321.6 / (30 * pi)) =
// 5116 + 255 + 5 = 5376.
// E.T.: margin 7263 - 5376 = 1887: 1887 / 600 * 0.25 = 0.786, 0.78; stall: recommended 7263 -
// 1969 = 5294, 1794 tighter: 0.5083; total 1.2883; w = 9.45901: 11.60 + 0.35 * 4.5901 / 10 =
// 11.76065, 13.04895; exhaust 3.33% = 11.277 hp, w = 9.15388: 11.65386 and 12.94216.
// Optimum t = 7263 - 363.15 + 67 = 6966.85: gear 5.59, tire 22.03; 60 feet 35.5 MPH 1.71 s;
// 660 feet 89.4 MPH 7.54 s; 1/8 mile 6.95 and 17.73. No severe mismatch (best headers
// 100 + 26.73, worst heads 100 - 18.55) and the vehicle has headers: the E.T. stands.
TEST_F(ComputeRun, DetailedVehicle) {
  const std::pair<int, float> values[] = {
      {1, 150},  {2, 411},  {3, 30},   {4, 7000},  {5, 5},     {7, -9},    {8, 200},
      {9, 3000}, {10, 2},   {12, 2},   {13, 6500}, {14, 3500}, {15, 1},    {16, 1},
      {26, 4},   {27, 1},   {29, 350}, {32, 5},    {33, 5},    {34, 2},    {41, 3},
      {42, 285}, {44, 265}, {46, 110}, {47, 60},   {49, 625},  {51, 150},  {53, 200},
      {54, 155}, {55, 2},   {56, 750}, {57, 3},    {60, 11},   {61, 5},    {62, 3},
      {63, 3},   {65, 5},   {72, 3},   {78, 80},   {81, 1},    {71, 3000}, {21, 450}};
  for (auto [k, v] : values) Slot()[k] = v;
  Prediction r = ComputeVehicle(run, c());
  const engine::EngineStatistics& s = r.stats;
  EXPECT_TRUE(r.analysed);
  EXPECT_FALSE(r.combinationError);
  EXPECT_NEAR(s.engineMean, 50.41143, 1e-4);
  EXPECT_NEAR(s.averageRating, 50.55167, 1e-4);
  EXPECT_NEAR(s.designFigure, 33.45714, 1e-4);
  EXPECT_NEAR(s.lowerBound, 32.91143, 1e-4);
  EXPECT_NEAR(s.upperBound, 70.41143, 1e-4);
  EXPECT_EQ(s.badParts, 2);
  EXPECT_FLOAT_EQ(s.camRating, 49.25f);
  EXPECT_EQ(s.shiftPoint, 7263);
  EXPECT_EQ(s.baseFlow, 810);
  EXPECT_NEAR(s.hpPerCid, 1.17339, 1e-5);
  EXPECT_NEAR(s.lostExhaustHp, 12.06667, 1e-4);
  EXPECT_EQ(Slot()[13], 7263);
  EXPECT_EQ(Slot()[17], 1969);
  EXPECT_EQ(Slot()[21], 0);
  EXPECT_NEAR(Slot()[20], 338.30167, 1e-3);
  EXPECT_FLOAT_EQ(Slot()[1], 111.1f);
  EXPECT_EQ(Slot()[4], 5376);

  // Order: headers 77.28, fuel 67.14, compression 57.5, lift 55, manifold 53, the three 50s
  // (durations, port job) by number, the camshaft 49.25, carburetor 49.05, intake valve 48.2,
  // exhaust valve 47.5, overlap 42, pipes 40.42, cam type 36.67, heads 32.
  const int order[] = {32, 63, 60, 49, 57, 42, 44, 62, 68, 56, 53, 54, 47, 33, 41, 61};
  ASSERT_EQ(r.order[0], 16);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(r.order[i + 1], order[i]) << i + 1;
  EXPECT_FLOAT_EQ(r.ratings[32], -77.28f);
  EXPECT_FLOAT_EQ(r.ratings[68], -49.25f);
  EXPECT_FLOAT_EQ(r.ratings[62], -50);

  EXPECT_FLOAT_EQ(r.losses.losses[1], 0.78f);
  EXPECT_EQ(r.losses.names[1], "Gear      ");
  EXPECT_NEAR(r.losses.losses[2], 0.5083, 1e-6);
  EXPECT_EQ(r.losses.losses[3], 0);
  EXPECT_NEAR(r.E[1][1], 11.76065, 1e-4);
  EXPECT_NEAR(r.QuarterEt(), 13.04895, 1e-4);
  EXPECT_NEAR(r.BestEt(), 11.65386, 1e-4);
  EXPECT_NEAR(r.E[2][2], 12.94216, 1e-4);
  EXPECT_FLOAT_EQ(r.optimumStall, 5294);
  EXPECT_FLOAT_EQ(r.optimumGear, 5.59f);
  EXPECT_DOUBLE_EQ(Rounded(r.optimumTire, 2), 22.03);
  EXPECT_FLOAT_EQ(r.mph60, 35.5f);
  EXPECT_FLOAT_EQ(r.et60, 1.71f);
  EXPECT_FLOAT_EQ(r.mph660, 89.4f);
  EXPECT_FLOAT_EQ(r.et660, 7.54f);
  EXPECT_FLOAT_EQ(r.gear18, 6.95f);
  EXPECT_DOUBLE_EQ(Rounded(r.tire18, 2), 17.73);
  EXPECT_EQ(Row(4), "Analyzing engine combination...");
  EXPECT_EQ(Row(6), "Processing Vehicle data...");
}

TEST_F(ComputeRun, NoHorsepowerStopsTheComputation) {
  QuickVehicle(4);
  Slot()[1] = 0;
  Slot()[18] = 12.5f;
  h.Keys("{Enter}{Enter}");
  Prediction r = ComputeVehicle(run, c());
  EXPECT_TRUE(r.noHorsepower);
  EXPECT_EQ(Slot()[20], 0);
  EXPECT_EQ(Slot()[18], 12.5f);
  EXPECT_TRUE(ScreenHas("PROGRAM RUN TIME ERROR #2 (ComputeHP):  Hp =  0"));
  EXPECT_TRUE(ScreenHas("PROGRAM RUN TIME ERROR #2 (Main Module):  Hp =  0"));
  EXPECT_EQ(h.keyboard.Remaining(), 0u);
}

// The detailed vehicle of the test above without headers.
class DetailedWithoutHeaders : public ComputeRun {
 protected:
  void SetUp() override {
    ComputeRun::SetUp();
    const std::pair<int, float> values[] = {
        {1, 150},  {2, 411},  {3, 30},   {4, 7000},  {5, 5},     {7, -9},   {8, 200},
        {9, 3000}, {10, 2},   {12, 2},   {13, 6500}, {14, 3500}, {15, 1},   {16, 1},
        {26, 4},   {27, 1},   {29, 350}, {32, 0},    {33, 5},    {34, 2},   {41, 3},
        {42, 285}, {44, 265}, {46, 110}, {47, 60},   {49, 625},  {51, 150}, {53, 200},
        {54, 155}, {55, 2},   {56, 750}, {57, 3},    {60, 11},   {61, 5},   {62, 3},
        {63, 3},   {65, 5},   {72, 3},   {78, 80},   {81, 1},    {71, 3000}};
    for (auto [k, v] : values) Slot()[k] = v;
    h.Keys("{Enter}");
  }
};

// With a "Free Flowing" exhaust the header size is rated: 0 + 27 - 10 + 0.28 = 17.28, the
// worst part, 100 - |avg - 17.28| below 75: reported insufficient and the E.T. cancelled.
TEST_F(DetailedWithoutHeaders, WorstPartCancelsThePrediction) {
  Prediction r = ComputeVehicle(run, c());
  EXPECT_TRUE(r.combinationError);
  EXPECT_EQ(r.QuarterEt(), 0);
  EXPECT_EQ(Slot()[18], 0);
  EXPECT_EQ(r.TotalLoss(), 0);
  EXPECT_FLOAT_EQ(r.BestEt(), static_cast<float>(engine::EstimateETfromMPH(Slot()[1], 1320)));
  EXPECT_EQ(Row(8), "COMBINATION ERROR: ONE OR MORE SEVERELY MISMATCHED ENGINE COMPONENT(S):");
  EXPECT_EQ(Row(9), "  Header size               [Insufficient]");
  EXPECT_EQ(Row(13), "Press any key to continue");
  EXPECT_EQ(h.keyboard.Remaining(), 0u);
}

// With a "Dual" exhaust the header size is not rated; above 105 MPH without headers the
// check asks for them.
TEST_F(DetailedWithoutHeaders, HeadersNeeded) {
  Slot()[12] = 4;
  Prediction r = ComputeVehicle(run, c());
  ASSERT_GE(Slot()[1], 105);
  EXPECT_TRUE(r.combinationError);
  EXPECT_EQ(r.QuarterEt(), 0);
  EXPECT_EQ(Row(9), "  Headers needed");
}

}  // namespace
}  // namespace engine_test
