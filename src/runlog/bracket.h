// The bracket racer's figures of a vehicle's logged runs: reaction time, 60 ft, how far off
// the dial-in each run finished, the break-outs and red lights, the package of reaction time
// and off the dial, and the best and closest runs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace runlog {

// One run as the bracket figures take it, at the distance asked.
struct BracketRun {
  std::int64_t id = 0;
  std::string date;
  std::optional<double> reaction;
  std::optional<double> sixty;
  double et = 0;
  std::optional<double> dialIn;
};

// The mean and spread (sample standard deviation, n - 1) of a figure over the runs that have
// it; no spread below two runs.
struct Spread {
  int runs = 0;
  std::optional<double> mean;
  std::optional<double> spread;
};

// A run picked out, with its figures.
struct PickedRun {
  std::int64_t id = 0;
  std::string date;
  double et = 0;
  std::optional<double> offTheDial;
  std::optional<double> package;
};

struct BracketFigures {
  int runs = 0;
  Spread reaction;
  Spread sixty;
  Spread offTheDial;                    // E.T. minus dial-in: below 0 is a break-out
  Spread package;                       // reaction time plus off the dial: the racer's whole margin
  int breakOuts = 0;                    // runs under the dial-in
  std::optional<double> breakOutShare;  // of the runs with a dial-in, 0 to 1
  int redLights = 0;                    // runs with a negative reaction time
  std::optional<PickedRun> best;        // the quickest E.T.
  std::optional<PickedRun> closest;     // the smallest package without a break-out or red light
};

// The figures of `runs` (in the order logged).
BracketFigures ComputeBracket(const std::vector<BracketRun>& runs);

}  // namespace runlog
