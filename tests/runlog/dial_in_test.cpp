// The dial-in: the physics offset, the regression on density altitude, their leave-one-out
// back-tests and the choice between them, on small logs worked out by hand.
#include "runlog/dial_in.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace runlog {
namespace {

constexpr double kEps = 1e-9;

// Three runs (DA, actual, predicted):
//   (1000, 10.50, 10.40)  (2000, 10.60, 10.45)  (3000, 10.80, 10.60)
// Physics: differences 0.10, 0.15, 0.20; offset 0.15. Left out one at a time the others'
//   offsets are 0.175, 0.15, 0.125, so the errors are 0.10 - 0.175 = -0.075, 0, +0.075;
//   back-test (0.075 + 0 + 0.075) / 3 = 0.05.
// Regression on x = DA / 1000 = 1, 2, 3 and y = 10.5, 10.6, 10.8: means 2 and 10.6333;
//   Sxx = 2, Sxy = (-1)(-0.1333) + 0 + (1)(0.1667) = 0.3; slope 0.15 s per 1000 ft,
//   intercept 10.6333 - 0.3 = 10.3333. Left out: run 1, the line through (2, 10.6) and
//   (3, 10.8) gives 10.4 at 1, error +0.10; run 2, through (1, 10.5), (3, 10.8): 10.65 at 2,
//   error -0.05; run 3, through (1, 10.5), (2, 10.6): 10.7 at 3, error +0.10;
//   back-test 0.25 / 3 = 0.08333.
// The physics' 0.05 is the smaller: for a day predicted at 10.50 with DA 2500 the dial-in is
//   10.50 + 0.15 = 10.65, the regression's 10.3333 + 0.15 * 2.5 = 10.7083 beside it, the range
//   10.65 + [-0.075, +0.075].
const std::vector<LoggedRun> kThree = {
    {1000, 10.50, 10.40}, {2000, 10.60, 10.45}, {3000, 10.80, 10.60}};

TEST(DialIn, OffsetRegressionAndBothBackTestsOnThreeRuns) {
  const DialIn d = ComputeDialIn(kThree, 10.50, 2500);
  EXPECT_EQ(d.physics.runs, 3);
  EXPECT_NEAR(d.physics.offset, 0.15, kEps);
  EXPECT_NEAR(d.physics.et, 10.65, kEps);
  ASSERT_TRUE(d.physics.backTestError);
  EXPECT_NEAR(*d.physics.backTestError, 0.05, kEps);
  ASSERT_TRUE(d.regression);
  EXPECT_EQ(d.regression->runs, 3);
  EXPECT_NEAR(d.regression->slopePer1000ft, 0.15, kEps);
  EXPECT_NEAR(d.regression->intercept, 10.333333333333, 1e-9);
  EXPECT_NEAR(d.regression->et, 10.708333333333, 1e-9);
  EXPECT_NEAR(d.regression->backTestError, 0.25 / 3, kEps);
  EXPECT_EQ(d.method, "physics");
  EXPECT_NEAR(d.dialIn, 10.65, kEps);
  ASSERT_TRUE(d.range);
  EXPECT_NEAR(d.range->first, 10.575, kEps);
  EXPECT_NEAR(d.range->second, 10.725, kEps);
}

// A prediction that does not follow the weather (flat at 10.50) against a car that slows
// exactly 0.10 s per 1000 ft: x = 1, 2, 3, 4, y = 10.4 ... 10.7.
// Regression: every run on the line, each left out lies on the line of the others: errors 0,
//   back-test 0; slope 0.10, intercept 10.3, at DA 2500: 10.55.
// Physics: differences -0.1, 0, 0.1, 0.2, offset 0.05; the others' offsets (0.2 - d) / 3 are
//   0.1, 0.0667, 0.0333, 0; errors -0.2, -0.0667, +0.0667, +0.2; back-test 0.5333 / 4 = 0.1333.
// The regression wins; its range is 10.55 + [0, 0].
TEST(DialIn, TheSmallerBackTestChoosesTheRegression) {
  const std::vector<LoggedRun> runs = {
      {1000, 10.4, 10.5}, {2000, 10.5, 10.5}, {3000, 10.6, 10.5}, {4000, 10.7, 10.5}};
  const DialIn d = ComputeDialIn(runs, 10.5, 2500);
  ASSERT_TRUE(d.physics.backTestError);
  EXPECT_NEAR(*d.physics.backTestError, 0.4 / 3, 1e-9);
  EXPECT_NEAR(d.physics.et, 10.55, 1e-9);
  ASSERT_TRUE(d.regression);
  EXPECT_NEAR(d.regression->slopePer1000ft, 0.10, 1e-9);
  EXPECT_NEAR(d.regression->intercept, 10.3, 1e-9);
  EXPECT_NEAR(d.regression->backTestError, 0, 1e-9);
  EXPECT_EQ(d.method, "regression");
  EXPECT_NEAR(d.dialIn, 10.55, 1e-9);
  ASSERT_TRUE(d.range);
  EXPECT_NEAR(d.range->first, 10.55, 1e-9);
  EXPECT_NEAR(d.range->second, 10.55, 1e-9);
}

// Both back-tests exactly 0 (binary fractions all through: the physics predicts every run, the
// runs lie on a line): a tie goes to the physics.
TEST(DialIn, ATieGoesToThePhysics) {
  const std::vector<LoggedRun> runs = {
      {0, 10, 10}, {1024, 10.25, 10.25}, {2048, 10.5, 10.5}, {3072, 10.75, 10.75}};
  const DialIn d = ComputeDialIn(runs, 10.5, 2048);
  ASSERT_TRUE(d.regression);
  ASSERT_TRUE(d.physics.backTestError);
  EXPECT_EQ(*d.physics.backTestError, 0);
  EXPECT_EQ(d.regression->backTestError, 0);
  EXPECT_EQ(d.method, "physics");
}

// Below three runs the physics stands alone; its back-test and the range need two.
TEST(DialIn, FewerThanThreeRuns) {
  struct Case {
    std::vector<LoggedRun> runs;
    double offset;
    std::optional<double> backTest;
    std::optional<std::pair<double, double>> range;
  };
  // Two runs: differences 0.10 and 0.30, offset 0.20; each left out gets the other's offset:
  //   errors 0.10 - 0.30 = -0.20 and 0.30 - 0.10 = +0.20; back-test 0.20; at 10.00 the
  //   dial-in is 10.20, the range 10.00 to 10.40.
  const Case cases[] = {
      {{}, 0, std::nullopt, std::nullopt},
      {{{1500, 10.30, 10.20}}, 0.10, std::nullopt, std::nullopt},
      {{{1500, 10.30, 10.20}, {2500, 10.60, 10.30}}, 0.20, 0.20, std::make_pair(10.0, 10.4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.runs.size());
    const DialIn d = ComputeDialIn(c.runs, 10.00, 2000);
    EXPECT_EQ(d.physics.runs, static_cast<int>(c.runs.size()));
    EXPECT_NEAR(d.physics.offset, c.offset, kEps);
    EXPECT_NEAR(d.dialIn, 10.00 + c.offset, kEps);
    EXPECT_EQ(d.method, "physics");
    EXPECT_FALSE(d.regression);
    ASSERT_EQ(d.physics.backTestError.has_value(), c.backTest.has_value());
    if (c.backTest) {
      EXPECT_NEAR(*d.physics.backTestError, *c.backTest, kEps);
    }
    ASSERT_EQ(d.range.has_value(), c.range.has_value());
    if (c.range) {
      EXPECT_NEAR(d.range->first, c.range->first, kEps);
      EXPECT_NEAR(d.range->second, c.range->second, kEps);
    }
  }
}

// A regression needs density altitudes that differ, for the whole fit and for every fit of
// the back-test: all runs on one density altitude, or all but one, leave it empty.
TEST(DialIn, NoRegressionWithoutDifferentDensityAltitudes) {
  const std::vector<std::vector<LoggedRun>> logs = {
      {{2000, 10.5, 10.4}, {2000, 10.6, 10.4}, {2000, 10.7, 10.4}},
      {{2000, 10.5, 10.4}, {2000, 10.6, 10.4}, {3000, 10.7, 10.4}},
      {{1000, 10.5, 10.4}, {3000, 10.6, 10.4}, {3000, 10.7, 10.4}, {3000, 10.8, 10.4}},
  };
  for (const auto& runs : logs) {
    const DialIn d = ComputeDialIn(runs, 10.4, 2000);
    EXPECT_FALSE(d.regression);
    EXPECT_EQ(d.method, "physics");
    EXPECT_TRUE(d.range);
  }
  // Two of each is enough: every fit of the back-test keeps two density altitudes.
  const DialIn d = ComputeDialIn(
      {{2000, 10.5, 10.4}, {2000, 10.6, 10.4}, {3000, 10.7, 10.4}, {3000, 10.8, 10.4}}, 10.4, 2000);
  EXPECT_TRUE(d.regression);
}

// The back-test's leave-one-out errors are those of fits made again without each run: checked
// against the fits themselves on an uneven log.
TEST(DialIn, BackTestsMatchFitsWithoutEachRun) {
  const std::vector<LoggedRun> runs = {{-350, 11.92, 11.80}, {820, 12.05, 11.88},
                                       {1475, 12.01, 11.95}, {2210, 12.20, 12.02},
                                       {3390, 12.31, 12.14}, {4100, 12.29, 12.22}};
  double physicsSum = 0, regressionSum = 0;
  double physicsLow = 1e9, physicsHigh = -1e9;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0, sd = 0;
    for (std::size_t j = 0; j < runs.size(); ++j) {
      if (j == i) continue;
      const LoggedRun& r = runs[j];
      n += 1;
      sx += r.densityAltitudeFt;
      sy += r.actualEt;
      sxx += r.densityAltitudeFt * r.densityAltitudeFt;
      sxy += r.densityAltitudeFt * r.actualEt;
      sd += r.actualEt - r.predictedEt;
    }
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    const double intercept = (sy - slope * sx) / n;
    regressionSum += std::fabs(runs[i].actualEt - (intercept + slope * runs[i].densityAltitudeFt));
    const double physicsError = runs[i].actualEt - (runs[i].predictedEt + sd / n);
    physicsSum += std::fabs(physicsError);
    physicsLow = std::min(physicsLow, physicsError);
    physicsHigh = std::max(physicsHigh, physicsError);
  }
  const DialIn d = ComputeDialIn(runs, 12.0, 1000);
  ASSERT_TRUE(d.regression);
  ASSERT_TRUE(d.physics.backTestError);
  EXPECT_NEAR(d.regression->backTestError, regressionSum / 6, 1e-9);
  EXPECT_NEAR(*d.physics.backTestError, physicsSum / 6, 1e-9);
  if (d.method == "physics") {
    ASSERT_TRUE(d.range);
    EXPECT_NEAR(d.range->first, d.dialIn + physicsLow, 1e-9);
    EXPECT_NEAR(d.range->second, d.dialIn + physicsHigh, 1e-9);
  }
}

}  // namespace
}  // namespace runlog
