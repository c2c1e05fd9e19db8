// The engine combination analysis: ranking, RPM drop, early stops and the mismatch check.
#include "engine/combination.h"

#include "engine/et_prediction.h"
#include "engine_fixture.h"
#include "vehicle/tables.h"

namespace engine_test {
namespace {

using namespace engine;

TEST(RankRatingsTest, BestFirstTiesToTheLowerNumber) {
  RatingList d{};
  OrderList o{};
  d[30] = 60;
  d[41] = 75;
  d[49] = 75;
  d[20] = 99;  // below the ranked range
  RankRatings(d, o);
  EXPECT_EQ(o[0], 3);
  EXPECT_EQ(o[1], 41);
  EXPECT_EQ(o[2], 49);
  EXPECT_EQ(o[3], 30);
  EXPECT_FLOAT_EQ(d[41], -75);
  EXPECT_FLOAT_EQ(d[49], -75);
  EXPECT_FLOAT_EQ(d[30], -60);
  EXPECT_FLOAT_EQ(d[20], 99);
  EXPECT_EQ(d[0], 0);
}

struct DropCase {
  double design;
  float nitrous, boost;
  float drop;
};

class RpmDrops : public EngineTest, public ::testing::WithParamInterface<DropCase> {};

// Design 85: floor(100 * |10 - 10| * 3.5 - 350) = -350, raised to 800; design 15:
// floor(100 * 9 * 3.5 - 350) = 2800; design 50: floor(100 * 4.5 * 3.5 - 350) = 1225, with a
// nitrous rating of 400 (used or not) 2025, with 10 psi boost 2775; 20 psi: capped at 2800.
TEST_P(RpmDrops, RpmDropAtAGearChange) {
  p[10] = 2;
  p[11] = GetParam().nitrous;
  p[66] = GetParam().boost;
  GearChangeRpmDrop(p, GetParam().design);
  EXPECT_EQ(p[17], GetParam().drop);
}

INSTANTIATE_TEST_SUITE_P(Examples, RpmDrops,
                         ::testing::Values(DropCase{85, 0, 0, 800}, DropCase{15, 0, 0, 2800},
                                           DropCase{50, 0, 0, 1225}, DropCase{50, 400, 0, 2025},
                                           DropCase{50, 400, -10, 2775},
                                           DropCase{50, 400, 20, 2800}));

// A naturally aspirated petrol small block with a hydraulic cam.
class Analysis : public EngineTest {
 protected:
  vehicle::Run run;
  RatingList d{};
  EngineStatistics stats;
  void SetUp() override {
    FillLimits(run);
    const std::pair<int, float> values[] = {
        {1, 150},  {2, 411},  {3, 30},   {4, 7000},  {5, 5},     {7, -9},   {8, 200},
        {9, 3000}, {10, 2},   {12, 2},   {13, 6500}, {14, 3500}, {15, 1},   {16, 1},
        {26, 4},   {27, 1},   {29, 350}, {32, 5},    {33, 5},    {34, 2},   {41, 3},
        {42, 285}, {44, 265}, {46, 110}, {47, 60},   {49, 625},  {51, 150}, {53, 200},
        {54, 155}, {55, 2},   {56, 750}, {57, 3},    {60, 11},   {61, 5},   {62, 3},
        {63, 3},   {65, 5},   {72, 3},   {78, 80},   {81, 1},    {71, 3000}};
    for (auto [k, v] : values) p[k] = v;
  }
  void Analyze() { AnalyzeEngine(p, run.Limits, run.Ratings, d, stats, c()); }
};

TEST_F(Analysis, EngineIgnoredOnlySetsTheRpmDrop) {
  p[7] = -14;
  p[17] = 1500;
  d[41] = -55;
  stats.averageRating = 61;
  Analyze();
  EXPECT_EQ(p[17], 2000);
  EXPECT_FLOAT_EQ(d[41], -55);
  EXPECT_FLOAT_EQ(stats.averageRating, 61);
  EXPECT_FALSE(ScreenHas("Analyzing"));
}

TEST_F(Analysis, TypedMphOrRpmStopsAfterTheStatistics) {
  for (float mode : {-4.0f, -1.0f}) {
    p[7] = mode;
    p[13] = 6500;
    p[20] = 321;
    p[17] = 0;
    stats = EngineStatistics{};
    Analyze();
    EXPECT_EQ(p[13], 6500);
    EXPECT_EQ(p[20], 321);
    EXPECT_GE(p[17], 800);
    EXPECT_GT(stats.averageRating, 0);
    EXPECT_EQ(stats.shiftPoint, 0);
    EXPECT_EQ(stats.baseFlow, 0);
  }
  EXPECT_EQ(Row(1), "Analyzing engine combination...");
}

// An injected engine is rated in the second pass with the flow the first pass found needed;
// its own flow figure comes back afterwards, and its carburetor rating is left out of the
// horsepower and the ranking.
TEST_F(Analysis, InjectedEngineGetsItsFlowBack) {
  p[55] = 4;
  p[56] = 900;
  p[21] = 450;
  Analyze();
  EXPECT_EQ(p[56], 900);
  EXPECT_EQ(d[56], 0);
  EXPECT_EQ(p[21], 0);
  EXPECT_GT(p[20], 0);
  EXPECT_EQ(p[13], stats.shiftPoint);
}

// An injected engine without a flow figure (0) has nothing saved to give back: it keeps the
// needed flow of the first pass, a whole number of tens.
TEST_F(Analysis, InjectedEngineWithoutFlowKeepsTheFirstPassFlow) {
  p[55] = 4;
  p[56] = 0;
  Analyze();
  EXPECT_GT(p[56], 100);
  EXPECT_EQ(std::fmod(p[56], 10.0f), 0);
}

// The engine test mode keeps the gross horsepower and the RPM: no RPM from the new MPH.
TEST_F(Analysis, EngineTestModeLeavesTheRpm) {
  p[7] = -40;
  p[21] = 450;
  Analyze();
  EXPECT_EQ(p[21], 450);
  EXPECT_EQ(p[4], 7000);
  EXPECT_NE(p[1], 150);
}

// Vehicle ratings 30 and 50; engine ratings 50 (k 32), 40 (41), 40 (42), 70 (49), 60 (53).
// The lowest is 40 at 41 (the first found); the "else" of the lowest test makes 40 at 42 the
// highest so far, then 70. Mean 260 / 5 = 52. The trimmed mean skips 40 once (the second 40
// counts after the lowest was negated) and 70: (50 + 40 + 60) / 3 = 50. Design: 70 - 52 = 18
// is not below 52 - 40 = 12, so 2 * 12 = 24.
TEST(PassStatisticsTest, TiedLowestRatingStaysInTheTrimmedMean) {
  RatingList d{};
  EngineStatistics s;
  d[1] = 30.004f;
  d[4] = 50;
  d[32] = 50;
  d[41] = 40;
  d[42] = 40;
  d[49] = 70;
  d[53] = 60;
  EXPECT_FLOAT_EQ(PassStatistics(d, s), 52);
  EXPECT_FLOAT_EQ(d[1], 30);
  EXPECT_FLOAT_EQ(s.vehicleRating, 40);
  EXPECT_FLOAT_EQ(s.engineMean, 52);
  EXPECT_FLOAT_EQ(s.averageRating, 50);
  EXPECT_FLOAT_EQ(s.designFigure, 24);
  EXPECT_FLOAT_EQ(s.lowerBound, 34.5f);
  EXPECT_FLOAT_EQ(s.upperBound, 72);
  EXPECT_EQ(s.badParts, 0);
  // A part of 20 (k 54): mean 280 / 6 = 46.667, bounds 29.167 and 66.667: 20 below and 70
  // above are badly mismatched; trimmed (50 + 40 + 40 + 60) / 4 = 47.5; design 2 * (70 - 46.667)
  // = 46.667.
  d[54] = 20;
  PassStatistics(d, s);
  EXPECT_EQ(s.badParts, 2);
  EXPECT_FLOAT_EQ(s.averageRating, 47.5f);
  EXPECT_NEAR(s.designFigure, 46.6667, 1e-3);
}

// Twenty engine ratings whose sum in single precision (1189.13013) is not their sum in double
// (1189.13001). The sums and the mean run in double; what the statistics keep is the double
// result held as a single. (Summed in float: mean 59.4565048, bounds 41.9565048 and
// 79.4565048, average 59.4777832, design 30.1669922.) Lowest 43.99 (k 34), highest 74.54
// (k 41): design 2 * (74.54 - 59.4565006) = 30.167.
TEST(PassStatisticsTest, SumsAndMeansRunInDouble) {
  constexpr float kRatings[20] = {71.3f,  64.62f, 43.99f, 61.78f, 68.26f, 52.85f, 68.75f,
                                  54.62f, 66.37f, 74.54f, 60.26f, 60.62f, 65.55f, 48.09f,
                                  52.64f, 46.15f, 54.57f, 61.65f, 51.64f, 60.88f};
  RatingList d{};
  for (int i = 0; i < 20; ++i) d[32 + i] = kRatings[i];
  EngineStatistics s;
  const double m = PassStatistics(d, s);
  EXPECT_DOUBLE_EQ(m, 59.45650062561035);
  EXPECT_DOUBLE_EQ(s.engineMean, 59.45650062561035);
  EXPECT_EQ(s.averageRating, 59.4777794f);
  EXPECT_EQ(s.lowerBound, 41.956501f);
  EXPECT_EQ(s.upperBound, 79.4564972f);
  EXPECT_EQ(s.designFigure, 30.1669998f);
  EXPECT_EQ(s.badParts, 0);
}

// A mismatch check over a small order list: avg 60, best carburetor 95 (x1 = 135).
class Check : public EngineTest {
 protected:
  vehicle::Run run;
  RatingList d{};
  OrderList o{};
  LossList losses;
  EtResults e{};
  void SetUp() override {
    vehicle::FillTables(run);
    p[1] = 150;
    p[32] = 5;
    p[18] = 11.5f;
    e[1][2] = 11.5f;
    losses.losses[1] = 0.2f;
  }
  void Order(std::initializer_list<std::pair<int, float>> parts) {
    int i = 0;
    for (auto [k, r] : parts) {
      o[++i] = k;
      d[k] = -r;
    }
    o[0] = i;
  }
  bool Run(double avg = 60) {
    return CheckCombination(p, o, run.ParamName, d, losses, e, avg, c());
  }
};

TEST_F(Check, OversizedBestPartCancelsThePrediction) {
  Order({{56, 95}, {41, 65}, {42, 58}, {44, 55}});
  h.Keys("{Enter}");
  EXPECT_TRUE(Run());
  EXPECT_EQ(e[1][2], 0);
  EXPECT_EQ(p[18], 0);
  EXPECT_EQ(losses.losses[1], 0);
  EXPECT_FLOAT_EQ(e[2][1], 9.04f);  // 1320 * 1.005 / (150 * 1.4667 / 1.5) = 9.045
  EXPECT_EQ(Row(2), "COMBINATION ERROR: ONE OR MORE SEVERELY MISMATCHED ENGINE COMPONENT(S):");
  EXPECT_EQ(h.screen.At(2, 1).fg, 12);
  EXPECT_EQ(Row(3), "  Carburetor CFM            [Oversized]");
  EXPECT_EQ(h.screen.At(3, 3).fg, 14);
  EXPECT_EQ(Row(7), "Press any key to continue");
  EXPECT_EQ(h.keyboard.Remaining(), 0u);
}

TEST_F(Check, TooMuchCompressionAndInsufficientWorstParts) {
  Order({{41, 70}, {60, 95}, {42, 58}, {49, 30}, {44, 20}});
  h.Keys("{Enter}");
  EXPECT_TRUE(Run());
  EXPECT_EQ(Row(3), "  Compression               [Too much]");
  EXPECT_EQ(Row(4), "  Duration @.050''          [Insufficient]");
  EXPECT_EQ(Row(5), "  Valve lift                [Insufficient]");
}

// The carburetor as the worst part with y1 = 100 - |60 - 32| = 72 is forgiven; 28 gives 68.
TEST_F(Check, SlightlySmallCarburetorIsForgiven) {
  Order({{41, 65}, {42, 58}, {44, 55}, {56, 32}});
  EXPECT_FALSE(Run());
  EXPECT_FLOAT_EQ(e[1][2], 11.5f);
  d[56] = -28;
  h.Keys("{Enter}");
  EXPECT_TRUE(Run());
  EXPECT_EQ(Row(3), "  Carburetor CFM            [Insufficient]");
}

TEST_F(Check, PortJobIsNeverReported) {
  Order({{41, 65}, {42, 58}, {44, 55}, {62, 20}});
  EXPECT_FALSE(Run());
}

TEST_F(Check, HeadersNeededFrom105Mph) {
  Order({{41, 65}, {42, 58}, {44, 55}});
  p[32] = 0;
  p[1] = 104.9f;
  EXPECT_FALSE(Run());
  p[1] = 105;
  h.Keys("{Enter}");
  EXPECT_TRUE(Run());
  EXPECT_EQ(e[1][2], 0);
  EXPECT_EQ(p[18], 0);
  EXPECT_FLOAT_EQ(e[2][1], static_cast<float>(EstimateETfromMPH(105, 1320)));
  EXPECT_EQ(Row(2), "COMBINATION ERROR: ONE OR MORE SEVERELY MISMATCHED ENGINE COMPONENT(S):");
  EXPECT_EQ(Row(3), "  Headers needed");
  EXPECT_EQ(Row(7), "Press any key to continue");
}

TEST_F(Check, MonochromeListsInBrightWhite) {
  h.settings.colourMode = 0;
  Order({{56, 95}, {41, 65}, {42, 58}, {44, 55}});
  h.Keys("{Enter}");
  EXPECT_TRUE(Run());
  EXPECT_EQ(h.screen.At(2, 1).fg, 7);
  EXPECT_EQ(h.screen.At(3, 3).fg, 15);
}

}  // namespace
}  // namespace engine_test
