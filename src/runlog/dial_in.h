// The next dial-in from a vehicle's logged runs. Slow runs that stand out from the runs around
// them (pedalled, aborted) are suspects and are left out; recent runs weigh more; the physics
// carries the weather, the log's own weather response replaces it step by step where the log
// covers enough weather; each method is judged by a walk-forward back-test (each run predicted
// from the runs before it only) and the band is that back-test's own spread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace runlog {

// How the racer marked a run: as the program judges it, left out, or taken in even if the
// program takes it for a suspect.
enum class RunMark { kNone, kExcluded, kIncluded };

// One logged run at the asked distance, in the order it was run.
struct LoggedRun {
  double densityAltitudeFt = 0;
  double actualEt = 0;
  double predictedEt = 0;  // the physics prediction of that run in its weather
  // Its air is only a gauge's density altitude: no prediction (predictedEt is not read), so
  // only the regression of E.T. on density altitude takes it.
  bool gauge = false;
  std::int64_t id = 0;
  std::string date;
  std::string track;
  RunMark mark = RunMark::kNone;
  std::string reason;  // the racer's reason for a mark
};

// What the dial-in is asked for: the day's physics prediction, its density altitude and the
// track (empty: no track named).
struct DialInAsk {
  double predictedEt = 0;
  double densityAltitudeFt = 0;
  std::string track;
};

// A run left out of every fit: slower than the runs around it say (`slowBy` seconds beyond
// what they say), or marked by hand.
struct SuspectRun {
  std::size_t index = 0;  // in the runs given
  std::int64_t id = 0;
  std::string date;
  double et = 0;
  std::optional<double> slowBy;  // against the runs around it; empty for a hand mark alone
  std::string reason;            // "slow" or "marked: ..." in words
  bool marked = false;
};

// The physics prediction in the asked weather plus the vehicle's offset (recent runs weigh
// more, the log's own weather slope where it covers enough weather, the track's own offset).
struct PhysicsEstimate {
  double et = 0;
  double offset = 0;
  int runs = 0;                         // the runs the offset stands on
  std::optional<double> backTestError;  // mean absolute walk-forward error
  double weatherSlopePer1000ft = 0;     // the log's slope on top of the physics', shrunk
  double trackOffset = 0;               // the asked track's own part of the offset
};

// A weighted line of the logged E.T. on density altitude, offered only over a density-altitude
// spread wide enough to carry it and inside what it has seen.
struct RegressionEstimate {
  double et = 0;
  double slopePer1000ft = 0;  // seconds per 1,000 ft of density altitude
  double intercept = 0;       // E.T. at density altitude 0
  int runs = 0;
  int gaugeRuns = 0;  // of those, the runs whose air is only a gauge's density altitude
  // Mean absolute walk-forward error; empty when no run with a prediction was there to score
  // it on (a log of a gauge's runs alone).
  std::optional<double> backTestError;
};

// The 80 % band: the dial-in plus the band of the chosen method's own walk-forward errors.
struct Band {
  double level = 0.8;
  double low = 0;
  double high = 0;
  int basedOn = 0;  // the earlier dial-ins it was read from
};

// The walk-forward back-test the method was chosen by.
struct BackTestSummary {
  double error = 0;  // mean absolute error of actual minus dial-in
  int runs = 0;
  double underShare = 0;       // the share of those runs that ran under their dial-in
  double recentBias = 0;       // mean actual minus dial-in of the last 5
  std::vector<double> errors;  // actual minus dial-in of each, oldest first
};

struct DialIn {
  PhysicsEstimate physics;
  std::optional<RegressionEstimate> regression;
  double dialIn = 0;
  std::string method;  // "physics", "regression" or "held" (no method gave a sound figure)
  std::optional<Band> band;
  std::string noBand;  // why there is no band
  std::optional<BackTestSummary> backTest;
  int halfLifeRuns = 0;  // the recency weighting chosen: a run weighs half after this many runs
  std::vector<SuspectRun> suspects;  // among the runs the dial-in looked at
  std::vector<std::string> warnings;
  std::vector<std::string> notOffered;  // a method left out, and why
};

// Works out the dial-in for the asked day from the vehicle's logged runs at the same distance,
// in the order they were run.
DialIn ComputeDialIn(const std::vector<LoggedRun>& runs, const DialInAsk& ask);

// The 80 % band around `dialIn` of walk-forward errors (actual minus dial-in): between the
// k-th smallest and the k-th largest of the n errors, k = floor((n + 1) / 10) and at least 1,
// so that a next run falls inside with a chance of (n + 1 - 2k) / (n + 1), 80 % or just
// above. Empty below 5 errors.
std::optional<Band> EightyPercentBand(std::vector<double> errors, double dialIn);

// A run as the judgement of suspects sees it, for a long log held in little memory: its
// actual minus predicted E.T., its track as a number (the same number, the same track in any
// case) and its mark.
struct BareRun {
  double residual = 0;
  std::uint32_t track = 0;
  RunMark mark = RunMark::kNone;
};

// For each run, how much slower than the runs around it it was when that makes it a suspect
// (as JudgeRuns judges it); empty for the others and for a run taken in by hand.
std::vector<std::optional<double>> SlowRuns(const std::vector<BareRun>& runs);

// How each run stands now, judged against every other run: empty, or why it is left out.
std::vector<std::optional<SuspectRun>> JudgeRuns(const std::vector<LoggedRun>& runs);

}  // namespace runlog
