// The engine combination analysis: four rating passes that estimate horsepower, shift point,
// RPM drop and needed flow, the ranking of the rated parts and the final mismatch check.
#pragma once

#include <array>

#include "devices/console.h"
#include "engine/et_prediction.h"
#include "engine/ratings.h"
#include "engine/vehicle_row.h"

namespace engine {

// Entry 0 = n, the number of ranked parts; entries 1 to n = parameter numbers, best first.
using OrderList = std::array<int, 85>;

// The engine statistics figures of one analysis. A vehicle whose analysis stops early
// (mode codes -4 and -1 after the statistics, -14 at once) keeps the figures it does not reach.
struct EngineStatistics {
  float designFigure = 0;   // twice the smaller distance of the best and worst rating from the
                            // engine mean; the statistics screen shows 100 minus it
  float vehicleRating = 0;  // mean of the positive ratings of parameters 1-16
  float averageRating = 0;  // trimmed mean of the engine ratings 32-63 (the "avg" of the screens)
  double engineMean = 0;    // untrimmed mean of the positive engine ratings 32-63 (a plain
                            // value, not held as a single)
  float camRating = 0;      // overall camshaft rating, also rating 68
  int shiftPoint = 0;       // estimated shift point, also parameter 13
  float hpPerCid = 0;       // (nitrous rating + engine horsepower before losses) / engine size
  float lostExhaustHp = 0;  // horsepower lost to the exhaust in the last pass
  float lowerBound = 0;     // engine mean - 17.5: parts below it are badly mismatched
  float upperBound = 0;     // engine mean + 20: parts above it are badly mismatched
  int badParts = 0;         // count of badly mismatched parts
  int baseFlow = 0;         // carburetor flow the engine needs, CFM
};

// Rates the engine parts in four passes and sets parameters 13, 17, 20, 21, 1, 4 and 6 from
// the combination; prints "Analyzing engine combination..." (mode code -14: only P17 = 2000).
void AnalyzeEngine(Row& p, const LimitsTable& limits, const Adjustments& adj, RatingList& d,
                   EngineStatistics& stats, devices::Console& c);
// One pass's statistics: rounds the ratings 1-16 and 32-63 to two decimals and sets the
// vehicle rating, engine mean, bounds, trimmed average, design figure and the count of badly
// mismatched parts; returns the engine mean.
double PassStatistics(RatingList& d, EngineStatistics& stats);
// Parameter 17, the RPM drop at a gear change (800 to 2800), from the design figure, the
// nitrous rating and the boost.
void GearChangeRpmDrop(Row& p, double design);
// Orders the parts rated above 0 among parameters from..to from best to worst; negates every
// ranked rating.
void RankRatings(RatingList& d, OrderList& order, int from = 26, int to = 83);
// After the prediction of an analysed vehicle: when its best or worst parts are severely
// mismatched (or it needs headers), cancels the E.T. with the report; returns true then.
bool CheckCombination(Row& p, const OrderList& order, const std::array<std::string, 85>& names,
                      const RatingList& d, LossList& losses, EtResults& e, double averageRating,
                      devices::Console& c);

}  // namespace engine
