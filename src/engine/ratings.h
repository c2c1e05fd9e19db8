// The engine part ratings and the shift-point estimate of the engine combination analysis.
#pragma once

#include <array>

#include "engine/vehicle_row.h"

namespace engine {

// One rating per parameter number 0-84; 0 = not rated.
using RatingList = std::array<float, 85>;
// Lowest [1] and highest [2] acceptable entry per parameter, as in the run's limits table.
using LimitsTable = std::array<std::array<float, 3>, 85>;
// The per-parameter adjustments of the part-ratings file.
using Adjustments = std::array<float, 85>;

// Clears and fills the rating list from the vehicle, its limits and the adjustments, with the
// previous pass's engine mean and needed flow (0 in the first pass); returns the port-job
// rating, which is not stored in the list.
float RateEngineParts(const Row& p, const LimitsTable& limits, const Adjustments& adj, double mPrev,
                      double cfmPrev, RatingList& d);
// The engine's shift point (at least 4000) from the mean rating a, the camshaft rating and the
// needed flow; also stored in parameter 13.
int EngineShiftPoint(Row& p, const LimitsTable& limits, const RatingList& d, double a,
                     double camRating, double cfm);

}  // namespace engine
