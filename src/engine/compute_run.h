// The computation run of one vehicle: the engine analysis, horsepower, finish-line gear, E.T.
// with losses, mismatch check and the 60-foot and 1/8-mile figures, gathered for the reports.
#pragma once

#include "devices/console.h"
#include "engine/combination.h"
#include "engine/et_prediction.h"
#include "engine/ratings.h"
#include "vehicle/run.h"

namespace engine {

// Everything the report screens show of the last computation. The shell keeps one and hands
// it to every computation, which rebuilds the prediction part; the analysis part (ratings,
// order list, statistics) is rebuilt only for a vehicle with engine data (negative mode
// code) and otherwise shows what the last analysis left.
struct Prediction {
  // --- How the computation ended ---
  // Net horsepower was 0 or less after ComputeHP: the message was shown and acknowledged,
  // nothing else was computed; the caller goes back to the vehicle cycle.
  bool noHorsepower = false;
  // Too much gear (finish-line RPM more than 2000 above the shift point): no E.T.
  bool gearAborted = false;
  // The engine combination check cancelled the E.T. (severe mismatch or headers needed).
  bool combinationError = false;
  // True when the engine analysis ran in this computation (mode code negative).
  bool analysed = false;

  // --- E.T. results ---
  // E[1][1] table E.T. (0 for an "Open" exhaust); E[1][2] predicted quarter-mile E.T. (0 or
  // less = not computable); E[2][1] best possible E.T., uncapped; E[2][2] E[2][1] + losses.
  EtResults E{};
  // Predicted quarter-mile E.T.: above 0 when a prediction exists.
  float QuarterEt() const { return E[1][2]; }
  // Best possible E.T., uncapped.
  float BestEt() const { return E[2][1]; }

  // The loss list, sorted largest first (names 10 characters: "Gear      ", "Stall     ",
  // "Traction  "; equal losses keep that order); entries 1..losses.count are used.
  LossList losses;
  // The sum of losses 1 to 3 in seconds, in double like every sum of the losses.
  double TotalLoss() const {
    return Get(losses.losses, 1) + Get(losses.losses, 2) + Get(losses.losses, 3);
  }

  // Optimum settings (left as they were when the E.T. was aborted for too much gear).
  float optimumStall = 0;  // recommended converter stall RPM
  float optimumGear = 0;   // optimum quarter-mile rear gear ratio (4.11, not 411)
  float optimumTire = 0;   // tire height in inches with the same effect, quarter mile
  double rpmMargin = 0;    // shift point less finish-line RPM as the losses used it

  // 60-foot and 1/8-mile figures before losses (the screens add total / 7.25 and / 3.25).
  float mph60 = 0;
  float et60 = 0;
  float mph660 = 0;
  float et660 = 0;
  // Optimum 1/8-mile rear gear ratio and its tire height in inches.
  float gear18 = 0;
  float tire18 = 0;

  // --- Engine analysis (detailed vehicles) ---
  // One rating per parameter 0-84; after ranking every ranked rating is negative, so the
  // screens use the absolute value. Rating 68 holds the overall camshaft rating.
  RatingList ratings{};
  // order[0] = n; order[1..n] = parameter numbers from the best rating to the worst.
  OrderList order{};
  // Design, vehicle, average, camshaft ratings, shift point, HP per CID, lost exhaust HP,
  // bounds, badly mismatched parts, base flow.
  EngineStatistics stats;
};

// Runs the computation for the active slot run.AC: clears the screen (cursor row 4), sets
// parameter 17 = 2000 and the mode selection 0, analyses the engine (negative mode code) and
// ranks the ratings, prints "Processing Vehicle data...", horsepower from MPH (mode code not
// -9) with its check, the finish-line gear, the E.T. with losses, the mismatch check (-9),
// sorts the losses and works out the 60-foot and 1/8-mile figures. Updates `result` in place.
void ComputeVehicle(vehicle::Run& run, devices::Console& c, Prediction& result);
// The same starting from an empty prediction.
Prediction ComputeVehicle(vehicle::Run& run, devices::Console& c);

}  // namespace engine
