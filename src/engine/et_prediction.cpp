/*
 * Predicts the elapsed time by interpolating a table on pounds per horsepower and adding losses
 * for gear, stall and traction. DeductETlosses drives the work and uses the row as shared state:
 * CalculateRPM refreshes the finish-line RPM, the margin to the shift point decides the gear loss,
 * and speed corrections are written back to parameter 1 for later steps. When the weight-to-power
 * figure falls outside the table, the time is estimated from the speed instead. The distance
 * functions work from a speed alone and add no losses.
 */
#include "engine/et_prediction.h"

#include <cmath>
#include <utility>

#include "devices/arithmetic.h"
#include "engine/horsepower.h"
#include "engine/speed_relations.h"

namespace engine {

namespace {

// Pounds per horsepower outside the E.T. reference table.
constexpr double kOutOfTable = 999;

// Entry i of the E.T. reference table; entries beyond the array read as 0.
double TableEt(const std::array<float, 31>& et, double i) {
  // The index is expected to be whole already, as the cast drops any fraction. The bounds test
  // lets the caller ask for entry i + 1 at the end of the table.
  return (i >= 0 && i < static_cast<double>(et.size())) ? et[static_cast<std::size_t>(i)] : 0.0;
}

// Too much stall for the shift point: the warning and its acknowledgement.
void TooMuchStall(devices::Console& c) {
  c.ColourOnly(14, 0);
  c.screen.NewLine();
  c.screen.NewLine();
  c.screen.PrintLine("TOO MUCH STALL --PREDICTED MPH MAY BE HIGHER THAN REALISTIC.");
  c.screen.NewLine();
  c.ColourOnly(11);
  c.screen.PrintLine("RECOMENDATION: SET TRANSMISSION SLIPPAGE AND/OR FINISH LINE RPM, AND");
  c.screen.PrintLine("CHECK SHIFT POINT, FOR INCREASED MPH & E.T. ACCURACY.");
  // The empty lines scroll in colour 15 on 0, as the acknowledgement is printed.
  c.ColourOnly(15, 0);
  c.screen.NewLine();
  c.screen.NewLine();
  HighlightedPressAnyKey(c);
}

// The stall loss against the recommended stall st.
double StallLoss(const Row& p, double st, devices::Console& c) {
  // A positive d means the converter stalls below the recommended speed; 300 RPM too low costs 300
  // * 0.17 / 600 = 0.085 seconds.
  const double d = st - Get(p, 14);
  const double base = (p[34] == 4) ? 700 : 1000;
  double loss = 0;
  if (d > 0) {
    loss = d * Dbl(0.17f) / 600;
  } else if (d < 0 && p[34] > 1 && Get(p, 14) >= Get(p, 13) - base) {
    loss = devices::CInt(std::fabs(Get(p, 13) - base - Get(p, 14))) / 1800.0;
    if (p[vehicle::Slip] < 12) TooMuchStall(c);
  }
  if (p[34] == 4 && Get(p, 14) < st) loss = loss * Dbl(1.35f);
  if (loss < 0.01f) loss = 0;
  return loss;
}

// Shift point less finish-line RPM, adjusted for an overdrive or a gear-below finish.
double RpmMargin(Row& p, const DirectGear& g, devices::Console& c) {
  double margin = Get(p, 13) - Get(p, 4);
  if (g.s > 0 && p[40] == g.s && p[4] < p[13]) {
    margin = Get(p, 13) - Get(p, 4);
    // Finishing in overdrive below the shift point is expected, so a third of the RPM drop is
    // forgiven. With a drop of 2100, a margin of 1000 shrinks to 300 and one of 500 becomes 0.
    margin = (Get(p, 17) / 3 > margin) ? 0 : std::fabs(margin - Get(p, 17) / 3);
  }
  if (g.q > 0 && p[40] == g.q) {
    const int saved = devices::CInt(p[40]);
    // Gear g.r is put in temporarily to learn the finish-line RPM it would give. The gear must be
    // restored and CalculateRPM run again, or parameter 4 would describe the wrong gear. The
    // margin from this branch is never negative, so it cannot trigger the too-much-gear path.
    p[40] = static_cast<float>(g.r);
    CalculateRPM(p, c);
    margin = std::fabs(Get(p, 4) - Get(p, 13)) * Dbl(0.9f);
    p[40] = static_cast<float>(saved);
    CalculateRPM(p, c);
  }
  return margin;
}

// The gear loss of an RPM margin.
double GearLoss(const Row& p, double margin) {
  double loss = 0;
  const double nitrous = (p[10] == 1) ? 1 : 0;
  if (margin > 0) {
    // A margin of 600 RPM costs 0.25 seconds, or 0.125 with nitrous. On the negative side, 350 RPM
    // costs 0.12 whether or not nitrous is used.
    loss = margin / (600 + 600 * nitrous) * Dbl(0.25f);
  } else if (margin < 0) {
    loss = std::fabs(margin / 350) * Dbl(0.12f);
  }
  if (std::fabs(margin) < 50) loss = 0;
  return loss;
}

// Too much gear: the warnings, and in the engine analysis a lower MPH.
void TooMuchGear(Row& p, double margin, devices::Console& c) {
  c.ColourOnly(14, 0);
  c.screen.NewLine();
  c.screen.NewLine();
  c.screen.PrintLine("TOO MUCH GEAR --MPH WILL BE AN ESTIMATE ONLY");
  c.clock.Pause(1);
  // A margin of -850 takes 2 MPH off. The RPM is recalculated afterwards because it depends on the
  // speed.
  if (p[vehicle::kModeCode] == vehicle::mode::kEngineAnalysis)
    p[1] = devices::RoundTo(Get(p, 1) - std::fabs(margin) / 425, 1);
  CalculateRPM(p, c);
  if (margin < -1400) {
    c.screen.NewLine();
    c.screen.PrintLine("WARNING: TOO MUCH GEAR TO CORRECTLY COMPUTE MPH OR E.T. ");
    c.clock.Pause(2);
  }
  c.Reset();
}

// Far too much gear: the severe error and its acknowledgement.
void AbortMessage(devices::Console& c) {
  c.screen.NewLine();
  c.ColourOnly(12, 0);
  c.screen.PrintLine("SEVERE ERROR: TOO MUCH GEAR --ABORTING ATTEMPT TO COMPUTE E.T.");
  c.screen.NewLine();
  c.screen.NewLine();
  c.screen.NewLine();
  HighlightedPressAnyKey(c);
}

}  // namespace

double EstimateETfromMPH(double mph, double distance) {
  // The average speed is taken as two thirds of the final speed, with a small correction that
  // equals 1 at 100 MPH; a quarter mile then takes about 13.5 seconds. The speed must be above 0
  // because it is the divisor.
  const double et = distance * (mph / 10000 + 0.99) / ((mph * kFeetPerSecond) / 1.5);
  return std::floor(et * 100) / 100;
}

DistanceResult PredictAtDistance(Row& p, int distance, devices::Console& c) {
  DistanceResult r;
  r.mph = ComputeNewMPH(p, distance, c);
  const double et = EstimateETfromMPH(r.mph, distance);
  // The small addition keeps a value already cut to hundredths from losing another hundredth when
  // the multiplication lands just under a whole number.
  r.et = static_cast<float>(std::floor(et * 100 + Dbl(0.01f)) / 100);
  return r;
}

EighthMileGear EighthMileOptimum(const Row& p, double mph18) {
  EighthMileGear r;
  const double shift = Get(p, 13);
  // This is the engine speed left after slippage: 6000 RPM with 10 percent gives 5400 + 67 = 5467.
  // A slip of 0 or less sets it to 0, which leaves both results at 0.
  const double t = (p[vehicle::Slip] > 0) ? (shift - shift * Get(p, 5) / 100) + 67 : 0;
  double gear = 0;
  double tire = 0;
  // Engine speed is divided by wheel speed. For 5467 RPM, a 28-inch tire and 100 MPH the ratio
  // comes to 4.55, rounded down to hundredths.
  if (t > 0 && p[3] > 0)
    gear = std::floor(((t * Get(p, 3)) / ((mph18 * 63360) / 60)) * kPi * 100) / 100;
  if (t > 0 && p[2] > 0) tire = ((Get(p, 2) / (t * 6000)) * mph18 * 63360) / kPi;
  if (p[34] > 0 && p[40] > 1) {
    const double o = RowAt(p, 34 + devices::CInt(p[40]));
    if (o > 0 && o < 100) {
      // An overdrive ratio of 67 multiplies the rear gear by 1.33 and the tire height by 0.67.
      gear = ((1 - o / 100) + 1) * gear;
      tire = o * tire / 100;
    }
  }
  r.gear18 = static_cast<float>(gear);
  r.tire18 = static_cast<float>(tire);
  return r;
}

void SortLosses(LossList& list) {
  // The inner loop also compares the last used entry with the one after it. That entry holds 0, so
  // it stays in place as long as no loss is negative.
  for (int pass = 0; pass < list.count + 1; ++pass) {
    for (int j = 1; j <= list.count && j + 1 < static_cast<int>(list.losses.size()); ++j) {
      if (list.losses[j] < list.losses[j + 1]) {
        std::swap(list.losses[j], list.losses[j + 1]);
        std::swap(list.names[j], list.names[j + 1]);
      }
    }
  }
}

LossOutcome DeductETlosses(Row& p, LossList& list, EtResults& e, const std::array<float, 31>& et,
                           int /*distance: every E.T. here is a quarter-mile E.T.*/, int tableCount,
                           devices::Console& c) {
  LossOutcome out;
  list.losses.fill(0);
  e = EtResults{};
  list.count = 3;
  out.lossCount = 3;
  list.names[1] = "Gear      ";
  list.names[2] = "Stall     ";
  list.names[3] = "Traction  ";

  CalculateRPM(p, c);
  const DirectGear g = FindDirectGear(p, c);
  c.Reset();

  RepairNoPowerOrWeight(p, "DeductETlosses", c);

  double w = devices::Single((Get(p, 8) + Get(p, 9)) / Get(p, vehicle::NetHp));
  // The value 999 marks that the table cannot be used, and the E.T. loop below tests for it.
  // Traction is set to 1 here, which makes the traction loss 0.
  if (w < 1 || w > tableCount) {
    w = kOutOfTable;
    if (p[16] > 1) {
      p[16] = 1;
      c.screen.NewLine();
      c.screen.Color(c.Colour() ? 14 : 15, 0);
      c.screen.PrintLine("WARNING: Changed Traction to 'Excellent'");
      c.clock.Pause(1);
      c.Reset();
    }
  }

  const double exhaustLoss = ExhaustHPLoss(p, Get(p, vehicle::NetHp));

  const double nitrous = (p[10] == 1) ? 1 : 0;
  // With a shift point of 6000 and a drop of 2000 the recommended stall is 4000; a nitrous figure
  // of 150 lowers it by 450 to 3550.
  double st = (Get(p, 13) - Get(p, 17)) - (Get(p, 11) + 300) * nitrous;
  if (p[34] == 4) st = st + 300;
  if (st < 800) st = 800;
  list.losses[2] = static_cast<float>(StallLoss(p, st, c));

  out.rpmMargin = RpmMargin(p, g, c);
  // The gear loss is worked out before TooMuchGear can lower the speed and change the finish-line
  // RPM.
  double gearLoss = GearLoss(p, out.rpmMargin);

  if (out.rpmMargin < -500) TooMuchGear(p, out.rpmMargin, c);
  if (out.rpmMargin < -2000) {
    AbortMessage(c);
    e[1][2] = 0;
    // The stall loss was already stored, so the list is cleared to keep an aborted run from
    // reporting a partial total. A rough best E.T. from the speed alone is still supplied.
    list.losses.fill(0);
    e[2][1] = static_cast<float>(EstimateETfromMPH(p[1], vehicle::kQuarterMile));
    p[18] = 0;
    out.aborted = true;
    return out;
  }

  const double shift = Get(p, 13);
  const double t = (shift - shift * Get(p, 5) / 100) + 67;
  double gear = std::floor(((t * Get(p, 3)) / ((Get(p, 1) * 63360) / 60)) * kPi * 100) / 100;
  double tire = ((Get(p, 1) * Get(p, 2)) / (t * 6000)) * 63360 / kPi;
  if (g.s > 0) {
    const double o = RowAt(p, 34 + g.s);
    gear = ((1 - o / 100) + 1) * gear;
    tire = o * tire / 100;
    c.ColourOnly(14, 0);
    c.screen.NewLine();
    c.screen.PrintLine("Optimum Gear & Tire sizes will reflect transmission's overdrive gear");
    c.clock.Pause(2);
    c.screen.Color(7);
  }
  out.optimumGear = static_cast<float>(gear);
  out.optimumTire = static_cast<float>(tire);

  // The PowerGlide test compares the ratio with the optimum gear as computed, both in double.
  if (p[34] == 4 && Get(p, 2) / 100 < gear) gearLoss = gearLoss * Dbl(1.4f);
  // Rounding down follows the factor of 1.4, so a loss of 0.125 becomes 0.175 and is stored as
  // 0.17.
  gearLoss = std::floor(gearLoss * 100) / 100;
  list.losses[1] = static_cast<float>(gearLoss);

  // A traction value of 1 gives no loss. A value of 2 with 450 HP gives 450 / 3000 = 0.15 seconds;
  // from 3 up, parameter 15 scales the loss as well.
  const double per =
      (p[16] <= 2) ? Get(p, vehicle::NetHp) / 3000 : Get(p, vehicle::NetHp) * Get(p, 15) / 4000;
  list.losses[3] = static_cast<float>(devices::RoundTo((Get(p, 16) - 1) * per, 2));
  // Poor traction also takes 1 percent off the speed for each step above 2, so 100 MPH at 3
  // becomes 99. The optimum gear and tire above were computed with the speed before this cut.
  if (p[16] >= 3 && p[vehicle::kModeCode] == vehicle::mode::kEngineAnalysis) {
    p[1] = devices::RoundTo(Get(p, 1) - (Get(p, 16) - 2) * Get(p, 1) / 100, 1);
    CalculateRPM(p, c);
  }

  double total = 0;
  for (int k = 1; k <= 83; ++k) total = total + Get(list.losses, k);
  if (total > 20) {
    c.screen.NewLine();
    c.screen.PrintLine("PROGRAM RUN TIME ERROR #3:  Total ET loss = " + Plain(total));
    c.screen.NewLine();
    PressAnyKey(c);
  }

  double hp = Get(p, vehicle::NetHp);
  // The first round uses the net horsepower and the second adds the exhaust loss back for the best
  // possible time. Outside the table both rounds give the same figure, as it comes from the speed.
  for (int k = 1; k <= 2; ++k) {
    double etK;
    if (w == kOutOfTable) {
      c.screen.Locate(14, 1);
      c.ColourOnly(15, 14);
      c.screen.Print("E.T. will be a aproximation only (data out of normal range)...");
      c.keyboard.Discard();
      c.Reset();
      c.clock.Pause(2);
      etK = devices::Single(EstimateETfromMPH(p[1], vehicle::kQuarterMile));
    } else {
      w = devices::Single((Get(p, 8) + Get(p, 9)) / hp);
      const double i = std::floor(w);
      const double f = devices::Single((w - i) * 10);
      // Linear interpolation between neighbouring entries: 8.5 pounds per horsepower gives i = 8
      // and f = 5, halfway between entries 8 and 9.
      etK = devices::Single(TableEt(et, i) + ((TableEt(et, i + 1) - TableEt(et, i)) * f) / 10);
    }
    e[k][1] = static_cast<float>(etK);
    e[k][2] = static_cast<float>(etK + total);
    // With this exhaust choice the first round already counts as the best case, so it is copied to
    // row 2 and the second round is skipped. E[1][2] keeps its value because parameter 18 is set
    // from it below.
    if (p[12] == 1) {
      e[2][1] = e[1][1];
      e[2][2] = e[1][2];
      e[1][1] = 0;
      break;
    }
    hp = hp + exhaustLoss;
  }

  p[18] = e[1][2];
  p[1] = devices::RoundTo(Get(p, 1), 1);
  out.recommendedStall = static_cast<float>(st);
  return out;
}

}  // namespace engine
