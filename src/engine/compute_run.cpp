/*
 * Carries one vehicle row through the whole calculation and gathers the figures for the screens in
 * a Prediction. The steps share state through the row p: engine rating, horsepower, gear choice
 * and E.T. losses run in this order because later steps read what earlier ones wrote there. A
 * caller must look at noHorsepower and gearAborted before using the other figures, since a reused
 * result can keep older values.
 */
#include "engine/compute_run.h"

#include "devices/get_key.h"
#include "engine/horsepower.h"
#include "engine/speed_relations.h"

namespace engine {

namespace {

// Net horsepower of 0 or less after ComputeHP: the message and its acknowledgement.
void NoHorsepowerMessage(const Row& p, devices::Console& c) {
  c.ColourOnly(12);
  c.screen.NewLine();
  c.screen.PrintLine("PROGRAM RUN TIME ERROR #2 (Main Module):  Hp = " + Plain(p[vehicle::NetHp]));
  c.ColourOnly(15);
  c.screen.NewLine();
  c.screen.Print(kPressAnyKey);
  c.Reset();
  devices::GetKey(c);
}

}  // namespace

void ComputeVehicle(vehicle::Run& run, devices::Console& c, Prediction& result) {
  Row& p = run.A[run.Slot()];
  c.screen.Clear();
  c.screen.Locate(4, 1);
  // EstimateHPperCID can raise this RPM drop, so it starts from 2000 again here instead of
  // carrying over from the last run.
  p[17] = 2000;
  run.ModeSelection = 0;

  result.noHorsepower = false;
  result.gearAborted = false;
  result.combinationError = false;
  result.analysed = p[vehicle::kModeCode] < 0;
  if (result.analysed) {
    AnalyzeEngine(p, run.Limits, run.Ratings, result.ratings, result.stats, c);
    RankRatings(result.ratings, result.order);
  }

  c.screen.NewLine();
  c.screen.PrintLine("Processing Vehicle data...");
  if (p[vehicle::kModeCode] != vehicle::mode::kEngineAnalysis) p[vehicle::NetHp] = ComputeHP(p, c);
  // This stops a zero before DeductETlosses divides the weight by it. On return the E.T. results
  // and losses in the result are still those of the previous run.
  if (p[vehicle::NetHp] <= 0) {
    NoHorsepowerMessage(p, c);
    result.noHorsepower = true;
    return;
  }

  ShiftGears(p, c);
  const LossOutcome out = DeductETlosses(p, result.losses, result.E, run.EtTable,
                                         vehicle::kQuarterMile, run.EtCount, c);
  result.rpmMargin = out.rpmMargin;
  result.gearAborted = out.aborted;
  if (!out.aborted) {
    result.optimumStall = out.recommendedStall;
    result.optimumGear = out.optimumGear;
    result.optimumTire = out.optimumTire;
  }
  if (p[vehicle::kModeCode] == vehicle::mode::kEngineAnalysis) {
    result.combinationError =
        CheckCombination(p, result.order, run.ParamName, result.ratings, result.losses, result.E,
                         result.stats.averageRating, c);
  }
  // Sorting waits until after CheckCombination because DeductETlosses ties positions 1 to 3 to
  // gear, stall and traction; from here on a loss is identified by its name.
  SortLosses(result.losses);

  const DistanceResult at60 = PredictAtDistance(p, 60, c);
  const DistanceResult at660 = PredictAtDistance(p, 660, c);
  result.mph60 = at60.mph;
  result.et60 = at60.et;
  result.mph660 = at660.mph;
  result.et660 = at660.et;
  const EighthMileGear eighth = EighthMileOptimum(p, at660.mph);
  result.gear18 = eighth.gear18;
  result.tire18 = eighth.tire18;
}

Prediction ComputeVehicle(vehicle::Run& run, devices::Console& c) {
  Prediction result;
  ComputeVehicle(run, c, result);
  return result;
}

}  // namespace engine
