// The elapsed-time prediction: the E.T. from the pounds per horsepower, the gear, stall and
// traction losses, the optimum gear, tire and stall, and the 60-foot and 1/8-mile figures.
#pragma once

#include <array>
#include <string>

#include "devices/console.h"
#include "engine/vehicle_row.h"

namespace engine {

// The loss list: entry 1 "Gear      ", 2 "Stall     ", 3 "Traction  " (10 characters each)
// and their E.T. losses in seconds; entries 0 and 4-84 stay empty and 0.
struct LossList {
  std::array<std::string, 85> names{};
  std::array<float, 85> losses{};
  int count = 0;
};

// The E.T. results E(row, column), rows and columns 1-2 used:
// E[1][1] table E.T. with the net horsepower (0 for an "Open" exhaust);
// E[1][2] predicted quarter-mile E.T., E[1][1] plus all losses (0 = not computable);
// E[2][1] best possible E.T., with the exhaust loss given back to the horsepower;
// E[2][2] E[2][1] plus all losses.
using EtResults = std::array<std::array<float, 3>, 3>;

// What DeductETlosses returns besides the loss list and E.
struct LossOutcome {
  int lossCount = 0;
  double rpmMargin = 0;        // shift point less finish-line RPM, as adjusted
  float optimumGear = 0;       // optimum quarter-mile rear gear ratio (4.11, not 411)
  float recommendedStall = 0;  // recommended converter stall RPM
  float optimumTire = 0;       // optimum quarter-mile tire height, inches
  bool aborted = false;        // too much gear: no E.T. and no optimum gear or tire
};

// Speed and E.T. at a distance, before losses.
struct DistanceResult {
  float mph = 0;
  float et = 0;
};

// Optimum rear gear ratio and tire height for the 1/8 mile.
struct EighthMileGear {
  float gear18 = 0;
  float tire18 = 0;
};

// E.T. in seconds over a distance from the speed at its end (rounded down to hundredths).
double EstimateETfromMPH(double mph, double distance);
// The speed and E.T. at 60 or 660 feet before losses.
DistanceResult PredictAtDistance(Row& p, int distance, devices::Console& c);
// The optimum rear gear and tire height for the 1/8 mile from its speed mph18.
EighthMileGear EighthMileOptimum(const Row& p, double mph18);
// Orders the loss list by loss, largest first; equal losses keep their order.
void SortLosses(LossList& list);
// The quarter-mile E.T. with its gear, stall and traction losses; sets parameter 18.
LossOutcome DeductETlosses(Row& p, LossList& list, EtResults& e, const std::array<float, 31>& et,
                           int distance, int tableCount, devices::Console& c);

}  // namespace engine
