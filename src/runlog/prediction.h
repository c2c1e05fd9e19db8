// What the program predicts for a vehicle in a run's weather, and how a time slip differs.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "runlog/air.h"
#include "vehicle/run.h"

namespace runlog {

// The figures of a run at its distances; an empty one was not run (an eighth-mile track leaves
// the quarter empty) or cannot be predicted.
struct Figures {
  std::optional<double> sixty;
  std::optional<double> eighthEt;
  std::optional<double> eighthMph;
  std::optional<double> quarterEt;
  std::optional<double> quarterMph;
};

// A vehicle's record as it was when a run was logged: its name and its stored parameters.
struct VehicleCopy {
  std::string name;
  std::array<float, vehicle::kParams> row{};
};

// Predicts `v` in the weather `w`. A detailed-analysis vehicle is computed by the program's
// own computation with the weather in its weather parameters; a quick-compute or dyno vehicle
// is computed as it stands (a standard day) and its E.T.s scaled by CF^(1/3), its MPHs by
// CF^(-1/3). `run` holds the tables, limits and ratings (textio::MakeRun); its slots are
// used as scratch. The computation's own messages are added to `messages`.
Figures PredictVehicle(vehicle::Run& run, const VehicleCopy& v, const Weather& w,
                       std::vector<std::string>& messages);

// Actual minus predicted at each distance both have.
Figures Difference(const Figures& actual, const Figures& predicted);

// In plain words where the difference between a slip and its prediction sits (a slow 60 ft
// against a close top end points at the launch; a close 60 ft and a low trap speed at power or
// gearing).
std::string DescribeDifference(const Figures& actual, const Figures& predicted);

}  // namespace runlog
