// The dial-in as the run log gave it before the walk-forward method, kept as it was for the
// season benchmark's comparison: the physics offset, the regression on density altitude, and
// the leave-one-out back-test that chooses between them.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace legacy_dial_in {

// One logged run at the asked distance.
struct LoggedRun {
  double densityAltitudeFt = 0;
  double actualEt = 0;
  double predictedEt = 0;  // the physics prediction of that run in its weather
};

// The prediction in the asked weather plus the mean of actual minus predicted E.T.
struct PhysicsEstimate {
  double et = 0;
  double offset = 0;
  int runs = 0;
  std::optional<double> backTestError;  // mean absolute leave-one-out error (2 runs at least)
};

// Ordinary least squares of the logged E.T. on density altitude (3 runs at least).
struct RegressionEstimate {
  double et = 0;
  double slopePer1000ft = 0;  // seconds per 1,000 ft of density altitude
  double intercept = 0;       // E.T. at density altitude 0
  int runs = 0;
  double backTestError = 0;  // mean absolute leave-one-out error
};

// The dial-in: the estimate of the method with the smaller back-test error (physics alone
// below three runs); `range` is [low, high]: the dial-in plus the smallest and the largest
// signed leave-one-out error of that method (empty below two runs).
struct DialIn {
  PhysicsEstimate physics;
  std::optional<RegressionEstimate> regression;
  double dialIn = 0;
  std::string method;  // "physics" or "regression"
  std::optional<std::pair<double, double>> range;
};

// Works out the dial-in for a day of density altitude `densityAltitudeFt` on which the physics
// predicts `predictedEt`, from the vehicle's logged runs at the same distance.
DialIn ComputeDialIn(const std::vector<LoggedRun>& runs, double predictedEt,
                     double densityAltitudeFt);

}  // namespace legacy_dial_in
