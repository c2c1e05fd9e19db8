#include "legacy_dial_in.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace legacy_dial_in {

namespace {

// The signed leave-one-out errors of a method and their mean absolute value.
struct BackTest {
  std::vector<double> errors;  // actual minus the prediction made without that run
  double meanAbsolute = 0;
};

BackTest Summarise(std::vector<double> errors) {
  BackTest b;
  double sum = 0;
  for (double x : errors) sum += std::fabs(x);
  b.meanAbsolute = errors.empty() ? 0 : sum / static_cast<double>(errors.size());
  b.errors = std::move(errors);
  return b;
}

// The physics offset and, with two runs at least, its back-test: for each run the offset of
// the other runs, (S - d_i) / (n - 1), added to that run's own prediction.
PhysicsEstimate Physics(const std::vector<LoggedRun>& runs, double predictedEt,
                        std::optional<BackTest>& backTest) {
  PhysicsEstimate p;
  p.runs = static_cast<int>(runs.size());
  double sum = 0;
  for (const LoggedRun& r : runs) sum += r.actualEt - r.predictedEt;
  const double n = static_cast<double>(runs.size());
  p.offset = runs.empty() ? 0 : sum / n;
  p.et = predictedEt + p.offset;
  if (runs.size() >= 2) {
    std::vector<double> errors;
    errors.reserve(runs.size());
    for (const LoggedRun& r : runs) {
      const double d = r.actualEt - r.predictedEt;
      const double others = (sum - d) / (n - 1);
      errors.push_back(r.actualEt - (r.predictedEt + others));
    }
    backTest = Summarise(std::move(errors));
    p.backTestError = backTest->meanAbsolute;
  }
  return p;
}

// Ordinary least squares of E.T. on density altitude with its leave-one-out back-test, or
// nothing below three runs or where a fit is not defined (every density altitude of the fit
// the same). The leave-one-out error of run i is its residual of the whole fit divided by
// 1 - h_i, h_i = 1/n + (x_i - mean)^2 / Sxx: exactly what a fit on the other runs predicts.
std::optional<RegressionEstimate> Regression(const std::vector<LoggedRun>& runs,
                                             double densityAltitudeFt,
                                             std::optional<BackTest>& backTest) {
  if (runs.size() < 3) return std::nullopt;
  // The fit on the others is not defined when they all share one density altitude: when all
  // runs do, or when all but one do (that one's back-test has nothing to stand on).
  const auto [lo, hi] =
      std::minmax_element(runs.begin(), runs.end(), [](const LoggedRun& a, const LoggedRun& b) {
        return a.densityAltitudeFt < b.densityAltitudeFt;
      });
  const double xmin = lo->densityAltitudeFt;
  const double xmax = hi->densityAltitudeFt;
  if (xmin == xmax) return std::nullopt;
  std::size_t atMin = 0;
  std::size_t atMax = 0;
  for (const LoggedRun& r : runs) {
    if (r.densityAltitudeFt == xmin) ++atMin;
    if (r.densityAltitudeFt == xmax) ++atMax;
  }
  if (atMin + atMax == runs.size() && (atMin == 1 || atMax == 1)) return std::nullopt;

  const double n = static_cast<double>(runs.size());
  double sx = 0;
  double sy = 0;
  for (const LoggedRun& r : runs) {
    sx += r.densityAltitudeFt;
    sy += r.actualEt;
  }
  const double mx = sx / n;
  const double my = sy / n;
  double sxx = 0;
  double sxy = 0;
  for (const LoggedRun& r : runs) {
    const double dx = r.densityAltitudeFt - mx;
    sxx += dx * dx;
    sxy += dx * (r.actualEt - my);
  }
  const double slope = sxy / sxx;
  RegressionEstimate g;
  g.runs = static_cast<int>(runs.size());
  g.intercept = my - slope * mx;
  g.slopePer1000ft = slope * 1000.0;
  g.et = my + slope * (densityAltitudeFt - mx);
  std::vector<double> errors;
  errors.reserve(runs.size());
  for (const LoggedRun& r : runs) {
    const double dx = r.densityAltitudeFt - mx;
    const double residual = r.actualEt - (my + slope * dx);
    const double leverage = 1.0 / n + dx * dx / sxx;
    errors.push_back(residual / (1.0 - leverage));
  }
  backTest = Summarise(std::move(errors));
  g.backTestError = backTest->meanAbsolute;
  return g;
}

}  // namespace

DialIn ComputeDialIn(const std::vector<LoggedRun>& runs, double predictedEt,
                     double densityAltitudeFt) {
  DialIn d;
  std::optional<BackTest> physicsTest;
  std::optional<BackTest> regressionTest;
  d.physics = Physics(runs, predictedEt, physicsTest);
  d.regression = Regression(runs, densityAltitudeFt, regressionTest);
  const BackTest* chosen = physicsTest ? &*physicsTest : nullptr;
  d.dialIn = d.physics.et;
  d.method = "physics";
  // A tie goes to the physics, which stands on the program's own computation.
  if (d.regression && d.physics.backTestError &&
      d.regression->backTestError < *d.physics.backTestError) {
    d.dialIn = d.regression->et;
    d.method = "regression";
    chosen = &*regressionTest;
  }
  if (chosen && !chosen->errors.empty()) {
    const auto [lo, hi] = std::minmax_element(chosen->errors.begin(), chosen->errors.end());
    d.range = std::make_pair(d.dialIn + *lo, d.dialIn + *hi);
  }
  return d;
}

}  // namespace legacy_dial_in
