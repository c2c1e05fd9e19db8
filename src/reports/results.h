// The results screen of one E.T. prediction and the speed line it shares with the summary.
#pragma once

#include <string>
#include <vector>

#include "devices/console.h"
#include "engine/compute_run.h"
#include "vehicle/run.h"

namespace reports {

// The speed line's figures as the screens print them, each in its picture (the MPH with the
// blanks that follow it).
struct SpeedFigures {
  std::string mph, gear, tire, rpm, slip;
};

// The figures of the results screen, each exactly as the screen prints it (in its picture,
// with its padding), so that what the screen shows can also be given as text.
struct ResultFigures {
  // Which block fills the lower half of the screen.
  enum class Outcome { kLosses, kOptimum, kCombinationError };
  struct LossLine {
    std::string name;    // "Gear      ", "Stall     ", "Traction  "
    std::string amount;  // the loss in seconds
    bool tooMuch = false;
  };
  bool engineTest = false;  // the engine test shows only the horsepower
  bool computable = false;  // a prediction exists: the 60-foot to 1/4-mile estimates are shown
  Outcome outcome = Outcome::kLosses;
  SpeedFigures speed;
  std::string bestEt;
  std::string mph60, et60, mph18, et18, mph14, et14;
  std::vector<LossLine> losses;  // largest first, those above 0 (losses outcome)
  std::string totalLosses;
  // The optimum block (losses outcome): the largest loss's name, the E.T. without it, and
  // the optimum stall, gears and tire heights.
  std::string optimumName, loweredEt, optimumStall, optimumGear, optimumTire, gear18, tire18;
  std::string grossHp, netHp;  // shown unless the combination error is
};

// The speed line's figures of a slot.
SpeedFigures FormSpeedLine(const vehicle::Run& run, int slot);
// The figures the results screen shows for the active slot and its prediction.
ResultFigures FormResults(const vehicle::Run& run, const engine::Prediction& r);

// Draws the whole results screen of the active slot, then drops the waiting keys.
void ShowResults(devices::Console& c, const vehicle::Run& run, const engine::Prediction& r);

// Draws the two rows of MPH, gear, tire height, RPM and slip of a slot from the cursor on.
void ShowSpeedLine(devices::Console& c, const vehicle::Run& run, int slot);

// The gross horsepower estimated from the net and the slip percent (whole horsepower).
double EstimateGrossHP(double net, double slip);

}  // namespace reports
