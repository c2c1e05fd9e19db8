// The part-ratings screen with the computer's suggestions, and the values its rules look at.
#pragma once

#include <array>
#include <string>

#include "devices/console.h"
#include "engine/compute_run.h"
#include "vehicle/run.h"

namespace reports {

// The row the part list and the suggestions start on, and the last row the list may use.
constexpr int kFirstListRow = 7;
constexpr int kLastListRow = 23;
// The column the suggestions are written from.
constexpr int kSuggestionColumn = 39;

// What the suggestion rules test, all unrounded in double.
struct SuggestionInputs {
  engine::Row p{};                     // the vehicle's parameters
  std::array<double, 85> absRating{};  // abs(d(k)), the magnitude of each rating
  std::array<double, 85> R{};          // the displayed rating 100 - abs(avg) + abs(d(k))
  double camRatio = 1;                 // cam rating / avg, or 1 without a cam rating
  double matchup = 0;                  // the engine-to-vehicle matchup rating
  std::string traction;                // the text of the current traction choice
};

// The displayed rating of part k: 100 - abs(avg) + abs(d(k)).
double DisplayedRating(const engine::Prediction& r, int k);

// The engine-to-vehicle matchup rating: (100 - 30 x the sum of the losses), one decimal.
double MatchupRating(const engine::Prediction& r);

// The rules' inputs for the active slot and its last computation.
SuggestionInputs MakeSuggestionInputs(const vehicle::Run& run, const engine::Prediction& r);

// Applies suggestion rule `rule` (1-27) with the cursor on `row`: when its condition holds and
// its room test passes, writes its lines from the suggestion column; returns the next row.
int ApplySuggestionRule(devices::Console& c, const SuggestionInputs& in, int rule, int row);

// Draws the part-ratings screen of the active slot from its last computation, then drops the
// waiting keys.
void ShowPartRatings(devices::Console& c, const vehicle::Run& run, const engine::Prediction& r);

}  // namespace reports
