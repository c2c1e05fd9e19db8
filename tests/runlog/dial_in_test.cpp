// The dial-in: the walk-forward back-test worked out by hand, suspects left out and the racer's
// marks winning over them, a step change followed, a narrow spread of density altitudes that
// offers no regression, the band of known errors, and the guard against an absurd figure.
#include "runlog/dial_in.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace runlog {
namespace {

constexpr double kEps = 1e-9;

// A run at the track "Mesa" predicted at `predicted` that ran `predicted + residual`.
LoggedRun At(std::int64_t id, double densityAltitudeFt, double predicted, double residual,
             const std::string& track = "Mesa") {
  LoggedRun r;
  r.id = id;
  r.date = "2027-05-" + std::string(id < 10 ? "0" : "") + std::to_string(id);
  r.track = track;
  r.densityAltitudeFt = densityAltitudeFt;
  r.predictedEt = predicted;
  r.actualEt = predicted + residual;
  return r;
}

// A steady car: residual 0.20 with a small jitter (+0.01, 0, -0.01 in turn), density
// altitudes within 200 ft (too narrow for a slope of the log's own).
std::vector<LoggedRun> Steady(int n) {
  std::vector<LoggedRun> runs;
  for (int i = 1; i <= n; ++i)
    runs.push_back(At(i, 1000 + 20 * (i % 10), 12.00, 0.20 + 0.01 * ((i % 3) - 1)));
  return runs;
}

// Three runs, each walk-forward dial-in from the runs before it only (the log's density
// altitudes span 200 ft, too narrow for a slope, and one track, which has no offset of its
// own against itself):
//   run 2 from run 1: offset 0.10, dial-in 10.10, ran 10.10: error 0;
//   run 3 from runs 1 and 2: offset 0.10 whatever their weights, dial-in 10.10, ran 10.20:
//   error +0.10. Mean absolute error (0 + 0.10) / 2 = 0.05 over 2 runs. Every weighting ties,
//   so the first, a run weighing half after one later run, is taken. (A leave-one-out test
//   would have predicted run 1 from runs 2 and 3, logged after it.)
// The day's dial-in: residuals newest first 0.20, 0.10, 0.10 weighing 1, 1/2, 1/4:
//   offset (0.20 + 0.05 + 0.025) / 1.75 = 0.157142857; on a day predicted at 10.00, 10.157.
TEST(DialIn, WalkForwardBackTestWorkedOutByHand) {
  const std::vector<LoggedRun> runs = {At(1, 1000, 10.00, 0.10), At(2, 1100, 10.00, 0.10),
                                       At(3, 1200, 10.00, 0.20)};
  const DialIn d = ComputeDialIn(runs, {10.00, 1100, "Mesa"});
  ASSERT_TRUE(d.backTest);
  EXPECT_EQ(d.backTest->runs, 2);
  ASSERT_EQ(d.backTest->errors.size(), 2u);
  EXPECT_NEAR(d.backTest->errors[0], 0.0, kEps);
  EXPECT_NEAR(d.backTest->errors[1], 0.10, kEps);
  EXPECT_NEAR(d.backTest->error, 0.05, kEps);
  ASSERT_TRUE(d.physics.backTestError);
  EXPECT_NEAR(*d.physics.backTestError, 0.05, kEps);
  EXPECT_EQ(d.halfLifeRuns, 1);
  EXPECT_EQ(d.method, "physics");
  EXPECT_NEAR(d.physics.offset, 0.275 / 1.75, kEps);
  EXPECT_NEAR(d.dialIn, 10.00 + 0.275 / 1.75, kEps);
  EXPECT_EQ(d.physics.weatherSlopePer1000ft, 0);
  EXPECT_FALSE(d.regression);
  EXPECT_FALSE(d.band);
  EXPECT_EQ(d.noBand, "no band: 2 earlier dial-ins to measure it on, 5 needed");
  EXPECT_TRUE(d.suspects.empty());
}

// With no run logged the dial-in is the prediction, with neither back-test nor band.
TEST(DialIn, NoRunsIsThePredictionAlone) {
  const DialIn d = ComputeDialIn({}, {11.5, 2000, ""});
  EXPECT_EQ(d.dialIn, 11.5);
  EXPECT_EQ(d.method, "physics");
  EXPECT_EQ(d.physics.runs, 0);
  EXPECT_FALSE(d.backTest);
  EXPECT_FALSE(d.band);
  EXPECT_TRUE(d.warnings.empty());
}

// A pedalled run (0.60 s slow against runs within 0.02 s of each other) is a suspect: named
// with how much slower it was than the runs around it, and left out of every fit and of the
// back-test, so the dial-in is the one of the log without it. Marked back in by hand, it
// counts again; a clean run marked out by hand is left out with the racer's reason.
TEST(DialIn, ASuspectIsLeftOutAndAHandMarkWinsOverIt) {
  std::vector<LoggedRun> runs = Steady(12);
  runs[6].actualEt += 0.60;  // run 7: residual 0.20 + 0.60
  const DialInAsk ask{12.00, 1100, "Mesa"};
  const DialIn d = ComputeDialIn(runs, ask);
  ASSERT_EQ(d.suspects.size(), 1u);
  EXPECT_EQ(d.suspects[0].id, 7);
  EXPECT_EQ(d.suspects[0].date, "2027-05-07");
  EXPECT_NEAR(d.suspects[0].et, 12.80, kEps);
  ASSERT_TRUE(d.suspects[0].slowBy);
  // Its neighbours' residuals are 0.19, 0.20 and 0.21 about a median of 0.20 on each side.
  EXPECT_NEAR(*d.suspects[0].slowBy, 0.60, kEps);
  EXPECT_EQ(d.suspects[0].reason, "slow");
  EXPECT_FALSE(d.suspects[0].marked);

  std::vector<LoggedRun> without = runs;
  without.erase(without.begin() + 6);
  const DialIn clean = ComputeDialIn(without, ask);
  EXPECT_EQ(d.dialIn, clean.dialIn);
  ASSERT_TRUE(d.backTest && clean.backTest);
  EXPECT_EQ(d.backTest->errors, clean.backTest->errors);

  std::vector<LoggedRun> included = runs;
  included[6].mark = RunMark::kIncluded;
  const DialIn in = ComputeDialIn(included, ask);
  EXPECT_TRUE(in.suspects.empty());
  EXPECT_GT(in.backTest->error, d.backTest->error);

  std::vector<LoggedRun> marked = runs;
  marked[2].mark = RunMark::kExcluded;
  marked[2].reason = "wet track";
  const DialIn out = ComputeDialIn(marked, ask);
  ASSERT_EQ(out.suspects.size(), 2u);
  EXPECT_EQ(out.suspects[0].id, 3);
  EXPECT_TRUE(out.suspects[0].marked);
  EXPECT_EQ(out.suspects[0].reason, "marked: wet track");
  EXPECT_EQ(out.suspects[1].id, 7);

  const std::vector<std::optional<SuspectRun>> judged = JudgeRuns(marked);
  ASSERT_EQ(judged.size(), 12u);
  for (std::size_t i = 0; i < judged.size(); ++i)
    EXPECT_EQ(judged[i].has_value(), i == 2 || i == 6) << i;
}

// A quick run is what a racer wants to know about: 0.60 s quicker than the runs around it is
// no suspect, and a run slow by less than the margin (0.12 s at least) is none either.
TEST(DialIn, AQuickRunOrASmallMissIsNoSuspect) {
  for (const double by : {-0.60, 0.10}) {
    SCOPED_TRACE(by);
    std::vector<LoggedRun> runs = Steady(12);
    runs[6].actualEt += by;
    EXPECT_TRUE(ComputeDialIn(runs, {12.00, 1100, "Mesa"}).suspects.empty());
  }
}

// The first run at another track, far slower than the last runs elsewhere, is judged against
// the runs at its own track only: it is no suspect.
TEST(DialIn, AFirstVisitElsewhereIsNoSuspect) {
  std::vector<LoggedRun> runs = Steady(8);
  runs.push_back(At(9, 6000, 13.00, 0.80, "Bandimere"));
  runs.push_back(At(10, 6100, 13.00, 0.82, "Bandimere"));
  const DialIn d = ComputeDialIn(runs, {13.00, 6050, "Bandimere"});
  EXPECT_TRUE(d.suspects.empty());
}

// The car gets 0.25 s quicker after 15 runs: three runs later the dial-in has followed it to
// within 0.06 s, and the warning names the recent bias.
TEST(DialIn, AStepChangeIsFollowedWithinAFewRuns) {
  std::vector<LoggedRun> runs;
  for (int i = 1; i <= 15; ++i)
    runs.push_back(At(i, 1000 + 20 * (i % 10), 12.00, 0.30 + 0.01 * ((i % 3) - 1)));
  for (int i = 16; i <= 18; ++i) runs.push_back(At(i, 1100, 12.00, 0.05));
  const DialIn d = ComputeDialIn(runs, {12.00, 1100, "Mesa"});
  EXPECT_TRUE(d.suspects.empty());
  EXPECT_NEAR(d.dialIn, 12.05, 0.06);
  EXPECT_LE(d.halfLifeRuns, 2);
  ASSERT_TRUE(d.backTest);
  ASSERT_LT(d.backTest->recentBias, -0.04);
  char said[120];
  std::snprintf(said, sizeof said,
                "your last 5 runs were %.2f s quicker than this method said: has the car changed?",
                -d.backTest->recentBias);
  EXPECT_NE(std::find(d.warnings.begin(), d.warnings.end(), said), d.warnings.end())
      << testing::PrintToString(d.warnings);
}

// Five runs on one day whose barometers differ by hundredths: 12 ft of density altitude
// carry no line. No regression is offered, the log adds no slope of its own, and on a cool
// and on a hot day far outside the logged air the dial-in is the physics' prediction plus the
// offset, said to be outside what the log has seen.
TEST(DialIn, ANarrowSpreadOffersNoRegressionAndNoAbsurdFigure) {
  const std::vector<LoggedRun> runs = {At(1, 1500, 12.00, 0.10), At(2, 1503, 12.00, 0.30),
                                       At(3, 1506, 12.00, 0.05), At(4, 1509, 12.00, 0.25),
                                       At(5, 1512, 12.00, 0.15)};
  struct Case {
    double predicted, densityAltitudeFt;
  };
  for (const Case c : {Case{11.40, -2000}, Case{12.90, 6000}}) {
    SCOPED_TRACE(c.densityAltitudeFt);
    const DialIn d = ComputeDialIn(runs, {c.predicted, c.densityAltitudeFt, "Mesa"});
    EXPECT_FALSE(d.regression);
    EXPECT_NE(d.notOffered.front().find("too narrow to carry a line"), std::string::npos)
        << d.notOffered.front();
    EXPECT_EQ(d.physics.weatherSlopePer1000ft, 0);
    EXPECT_EQ(d.method, "physics");
    EXPECT_GT(d.dialIn, c.predicted + 0.05 - kEps);
    EXPECT_LT(d.dialIn, c.predicted + 0.30 + kEps);
    const std::string outside = "is outside what the log has seen (1500 to 1512 ft)";
    EXPECT_TRUE(std::any_of(d.warnings.begin(), d.warnings.end(), [&](const std::string& w) {
      return w.find(outside) != std::string::npos && w.ends_with("expect more spread");
    }));
  }
}

// A band of errors known: 20 errors -0.10, -0.09, ..., +0.09. k = floor(21 / 10) = 2, so the
// band runs from the 2nd smallest (-0.09) to the 2nd largest (+0.08): 18 of the 20 inside,
// and a next run inside with a chance of 17 / 21. Below 5 errors there is none; from 5 to 8
// it is their whole range.
TEST(DialIn, TheBandOfKnownErrors) {
  std::vector<double> errors;
  for (int i = 0; i < 20; ++i) errors.push_back(-0.10 + 0.01 * i);
  std::reverse(errors.begin(), errors.end());
  const std::optional<Band> band = EightyPercentBand(errors, 12.00);
  ASSERT_TRUE(band);
  EXPECT_EQ(band->level, 0.8);
  EXPECT_NEAR(band->low, 11.91, kEps);
  EXPECT_NEAR(band->high, 12.08, kEps);
  EXPECT_EQ(band->basedOn, 20);
  EXPECT_FALSE(EightyPercentBand({0.01, 0.02, 0.03, 0.04}, 12.00));
  const std::optional<Band> five = EightyPercentBand({0.03, -0.02, 0.01, -0.04, 0.00}, 12.00);
  ASSERT_TRUE(five);
  EXPECT_NEAR(five->low, 11.96, kEps);
  EXPECT_NEAR(five->high, 12.03, kEps);
}

// The dial-in's band is that of its own walk-forward errors, suspects left out.
TEST(DialIn, TheBandIsThatOfTheChosenWalkForwardErrors) {
  std::vector<LoggedRun> runs = Steady(24);
  runs[10].actualEt += 0.70;
  const DialIn d = ComputeDialIn(runs, {12.00, 1100, "Mesa"});
  ASSERT_TRUE(d.backTest);
  EXPECT_EQ(d.backTest->runs, 20);
  for (double e : d.backTest->errors) EXPECT_LT(std::fabs(e), 0.05);
  const std::optional<Band> band = EightyPercentBand(d.backTest->errors, d.dialIn);
  ASSERT_TRUE(d.band && band);
  EXPECT_EQ(d.band->low, band->low);
  EXPECT_EQ(d.band->high, band->high);
  EXPECT_EQ(d.band->basedOn, 20);
}

// A log whose runs ran 7 s slower than the prediction (a description far from the car): the
// physics' 12.00 s is too far from the prediction of 5.00 s to be offered, no regression
// stands, and the dial-in is held to the nearest sound figure, the logged E.T.s' median,
// with no band and the reason said.
TEST(DialIn, AnAbsurdFigureIsNotOffered) {
  std::vector<LoggedRun> runs;
  for (int i = 1; i <= 6; ++i) runs.push_back(At(i, 1000, 5.00, 7.00));
  const DialIn d = ComputeDialIn(runs, {5.00, 1000, "Mesa"});
  EXPECT_EQ(d.method, "held");
  EXPECT_NEAR(d.dialIn, 12.00, kEps);
  EXPECT_FALSE(d.band);
  EXPECT_NE(std::find(d.notOffered.begin(), d.notOffered.end(),
                      "physics: 12.00 s is too far from the physics' 5.00 s"),
            d.notOffered.end());
  EXPECT_NE(std::find(d.warnings.begin(), d.warnings.end(),
                      "not offered: physics: 12.00 s is too far from the physics' 5.00 s"),
            d.warnings.end());
}

// A track's own offset where the vehicle has runs there: runs at Mesa 0.10 s slower than at
// Bowling Green in the same air put a Mesa dial-in above a Bowling Green one; a track not yet
// visited is said to be a first visit.
TEST(DialIn, ATrackHasItsOwnOffset) {
  std::vector<LoggedRun> runs;
  for (int i = 1; i <= 12; ++i)
    runs.push_back(
        At(i, 1000 + 10 * (i % 5), 12.00, i % 2 ? 0.30 : 0.20, i % 2 ? "Mesa" : "Bowling Green"));
  const DialIn mesa = ComputeDialIn(runs, {12.00, 1020, "Mesa"});
  const DialIn bowling = ComputeDialIn(runs, {12.00, 1020, "Bowling Green"});
  EXPECT_GT(mesa.physics.trackOffset, 0.03);
  EXPECT_LT(bowling.physics.trackOffset, -0.03);
  EXPECT_GT(mesa.dialIn - bowling.dialIn, 0.06);
  const DialIn elsewhere = ComputeDialIn(runs, {12.00, 1020, "Elsewhere"});
  EXPECT_EQ(elsewhere.physics.trackOffset, 0);
  EXPECT_EQ(elsewhere.warnings.front(),
            "first run at Elsewhere: no runs are logged there; the dial-in leans on the physics");
}

// A run whose air is only a gauge's density altitude: its E.T. and density altitude, no
// prediction.
LoggedRun Gauge(std::int64_t id, double densityAltitudeFt, double et) {
  LoggedRun r = At(id, densityAltitudeFt, 0, 0);
  r.gauge = true;
  r.predictedEt = 0;
  r.actualEt = et;
  return r;
}

// Every run lies on E.T. = 12.00 s + 0.100 s per 1,000 ft. Five runs in the weather, at 1000
// to 1200 ft, span 200 ft: too narrow for a regression, so the physics dials. Five earlier
// runs of a gauge's density altitude (0 to 3,500 ft) widen the span to 3,500 ft: the
// regression over the ten is that line whatever the weights, 12.00 + 0.100 x 2 = 12.200 s at
// 2,000 ft; each weather run it is scored on (runs 7 to 10, each from the runs before it)
// lies on the line, so its walk-forward error is 0 against the physics' jittered offsets
// (run 7 from run 6 alone: offset 0.10, ran 0.14 over its prediction, 0.04 off), and it
// dials. The physics' figures are the same with and without the gauge's runs.
std::vector<LoggedRun> OnTheLine(bool gauge) {
  std::vector<LoggedRun> runs;
  if (gauge)
    for (std::int64_t id = 1; id <= 5; ++id) {
      const double da = std::vector<double>{0, 500, 2500, 3000, 3500}[id - 1];
      runs.push_back(Gauge(id, da, 12.00 + 0.0001 * da));
    }
  const double residuals[] = {0.10, 0.14, 0.08, 0.12, 0.06};
  for (std::int64_t id = 6; id <= 10; ++id) {
    const double da = 1000 + 50 * static_cast<double>(id - 6);
    const double et = 12.00 + 0.0001 * da;
    runs.push_back(At(id, da, et - residuals[id - 6], residuals[id - 6]));
  }
  return runs;
}

TEST(DialIn, AGaugesRunsCarryTheRegressionAndNotThePhysics) {
  const DialIn without = ComputeDialIn(OnTheLine(false), {12.00, 2000, "Mesa"});
  EXPECT_FALSE(without.regression);
  EXPECT_EQ(without.method, "physics");
  const DialIn with = ComputeDialIn(OnTheLine(true), {12.00, 2000, "Mesa"});
  ASSERT_TRUE(with.regression);
  EXPECT_EQ(with.regression->runs, 10);
  EXPECT_EQ(with.regression->gaugeRuns, 5);
  EXPECT_NEAR(with.regression->et, 12.200, kEps);
  EXPECT_NEAR(with.regression->slopePer1000ft, 0.100, kEps);
  EXPECT_NEAR(with.regression->intercept, 12.000, kEps);
  ASSERT_TRUE(with.regression->backTestError);
  EXPECT_NEAR(*with.regression->backTestError, 0, kEps);
  EXPECT_EQ(with.method, "regression");
  EXPECT_NEAR(with.dialIn, 12.200, kEps);
  ASSERT_TRUE(with.backTest);
  EXPECT_EQ(with.backTest->runs, 4);
  // The physics stands on the five weather runs alone, as it did without the gauge's runs.
  EXPECT_EQ(with.physics.runs, 5);
  EXPECT_EQ(with.physics.et, without.physics.et);
  EXPECT_EQ(with.physics.offset, without.physics.offset);
  EXPECT_EQ(with.physics.backTestError, without.physics.backTestError);
  EXPECT_EQ(with.halfLifeRuns, without.halfLifeRuns);
  EXPECT_NEAR(without.dialIn - with.dialIn, without.physics.et - 12.200, kEps);
  EXPECT_TRUE(with.suspects.empty());
}

// A gauge's run has no prediction to be slow against: far slower than the line it is still
// taken in, and only the racer's mark leaves it out (of the regression too).
TEST(DialIn, AGaugesRunIsLeftOutByAHandMarkOnly) {
  std::vector<LoggedRun> runs = OnTheLine(true);
  runs[1].actualEt += 1.0;  // run 2, 1 s off the line
  DialIn d = ComputeDialIn(runs, {12.00, 2000, "Mesa"});
  ASSERT_TRUE(d.regression);
  EXPECT_EQ(d.regression->runs, 10);
  EXPECT_TRUE(d.suspects.empty());
  runs[1].mark = RunMark::kExcluded;
  runs[1].reason = "pedalled";
  d = ComputeDialIn(runs, {12.00, 2000, "Mesa"});
  ASSERT_EQ(d.suspects.size(), 1u);
  EXPECT_EQ(d.suspects[0].id, 2);
  EXPECT_EQ(d.suspects[0].reason, "marked: pedalled");
  EXPECT_FALSE(d.suspects[0].slowBy);
  ASSERT_TRUE(d.regression);
  EXPECT_EQ(d.regression->runs, 9);
  EXPECT_EQ(d.regression->gaugeRuns, 4);
  EXPECT_NEAR(d.regression->et, 12.200, kEps);
}

// A log of a gauge's runs alone: the physics has no run (the prediction and no offset), the
// regression has no run in the weather to be scored on, so it is shown but does not dial;
// every figure is a number, and a gauge far from the prediction is held by the guard.
TEST(DialIn, AGaugesRunsAloneGiveNoNaNAndNoAbsurdFigure) {
  std::vector<LoggedRun> runs;
  for (std::int64_t id = 1; id <= 5; ++id)
    runs.push_back(Gauge(id, 500.0 * static_cast<double>(id), 12.00 + 0.05 * id));
  DialIn d = ComputeDialIn(runs, {12.00, 1500, "Mesa"});
  EXPECT_EQ(d.physics.runs, 0);
  EXPECT_EQ(d.physics.et, 12.00);
  EXPECT_FALSE(d.physics.backTestError);
  ASSERT_TRUE(d.regression);
  EXPECT_NEAR(d.regression->et, 12.15, kEps);
  EXPECT_FALSE(d.regression->backTestError);
  EXPECT_EQ(d.method, "physics");
  EXPECT_EQ(d.dialIn, 12.00);
  EXPECT_FALSE(d.backTest);
  EXPECT_FALSE(d.band);
  // The same runs 8 s slower than the prediction: both figures are too far from one or the
  // other, and the dial-in is held to a sound figure.
  for (LoggedRun& r : runs) r.actualEt += 8;
  d = ComputeDialIn(runs, {12.00, 1500, "Mesa"});
  EXPECT_EQ(d.method, "held");
  EXPECT_TRUE(std::isfinite(d.dialIn));
  EXPECT_NEAR(d.dialIn, 20.15, kEps);  // the logged median: no figure is sound to both
}

}  // namespace
}  // namespace runlog
