// The moves between the report screens: which key on which screen leads where.
#pragma once

#include <string>

#include "shell/context.h"

namespace shell {

// The report screens of a computed vehicle.
enum class ReportScreen {
  kResults,
  kEngineStatistics,
  kVehicleSummary,
  kEngineSummary,
  kPartRatings,
};

// Where a key on a report screen leads.
struct ReportStep {
  enum class Kind {
    kShow,          // draw `screen` and read its keys
    kStay,          // keep reading keys on the screen as it is
    kCompute,       // run the computation for AC, then the results display
    kVehicleCycle,  // a new vehicle
  };
  Kind kind = Kind::kStay;
  ReportScreen screen = ReportScreen::kResults;

  static ReportStep Show(ReportScreen s) { return {Kind::kShow, s}; }
  static ReportStep Stay() { return {Kind::kStay}; }
  static ReportStep Compute() { return {Kind::kCompute}; }
  static ReportStep NewVehicle() { return {Kind::kVehicleCycle}; }
};

// How the report screens were left.
enum class NavigationEnd {
  kCompute,       // slot AC is to be computed (a database load, a changed field, a batch)
  kVehicleCycle,  // F2: a new vehicle
};

// Shows `start` and moves between the report screens until a computation or a new vehicle is
// asked for; F10 and "Y" leave by the restart.
NavigationEnd Navigate(Context& x, ReportScreen start);

// True when the active vehicle was described with engine analysis (mode code -9).
bool HasEngineAnalysis(const Context& x);

// The batch recomputation behind Shift-F8 on the engine statistics: asks for the start slot;
// a slot from 1 to NextFree (at most 115) makes the computation run go through every slot after
// it up to the last loaded one; any other number leads to the vehicle data summary.
ReportStep BatchRecomputation(Context& x);

}  // namespace shell
