/*
 * Rates how well an engine's parts suit each other and predicts horsepower and speed from that.
 * AnalyzeEngine repeats rating, statistics and horsepower, feeding each pass's mean and required
 * flow into the next, then stores the corrected result in p. RankRatings lists the rated parts
 * from best to worst, and CheckCombination uses that list to cancel the prediction when parts
 * clash. The rating list d is shared by all these steps, and its signs matter: a rating of zero or
 * less is left out of the statistics and the ranking.
 */
#include "engine/combination.h"

#include <cmath>

#include "devices/arithmetic.h"
#include "engine/engine_estimate.h"
#include "engine/horsepower.h"
#include "engine/speed_relations.h"

namespace engine {

namespace {

// Rating k, 0 for a number outside the list.
double RatingAt(const RatingList& d, long k) {
  return (k >= 0 && k < static_cast<long>(d.size())) ? static_cast<double>(d[k]) : 0.0;
}

// Order entry i, 0 for an index outside the list.
int OrderAt(const OrderList& o, long i) {
  // With nothing ranked, CheckCombination asks for entry -1; the signed test turns that into 0.
  return (i >= 0 && i < static_cast<long>(o.size())) ? o[i] : 0;
}

}  // namespace

double PassStatistics(RatingList& d, EngineStatistics& stats) {
  // The sums, counts and the engine mean are plain values (double); what the statistics keep
  // for the screens is held as a single.
  double vehicleSum = 0, engineSum = 0;
  int vehicleCount = 0, engineCount = 0;
  double lo = 999, hi = 0;
  // (The second-lowest and second-highest ratings play no part in any figure.)
  for (int k = 1; k <= 83; ++k) {
    if (d[k] <= 0) continue;
    if (k <= 16) {
      // The rounded rating is written back, so later steps see the same figure that enters the
      // sum.
      d[k] = static_cast<float>(devices::RoundTo(Get(d, k), 2));
      vehicleSum = vehicleSum + Get(d, k);
      ++vehicleCount;
    } else if (k >= 32 && k <= 63) {
      d[k] = static_cast<float>(devices::RoundTo(Get(d, k), 2));
      engineSum = engineSum + Get(d, k);
      ++engineCount;
      if (d[k] < lo) {
        lo = Get(d, k);
      } else if (d[k] > hi) {
        hi = Get(d, k);
      }
    }
  }
  const double m = engineCount > 0 ? engineSum / engineCount : 0.0;
  stats.engineMean = m;
  stats.vehicleRating = static_cast<float>(vehicleCount > 0 ? vehicleSum / vehicleCount : 0.0);

  // A mean of 80 accepts ratings from 62.5 to 100; parts outside count as bad.
  stats.lowerBound = static_cast<float>(m - 17.5);
  stats.upperBound = static_cast<float>(m + 20);
  int below = 0, above = 0;
  // The trimmed mean leaves out one lowest and one highest rating. For 70, 70, 80, 90, 90 it
  // averages 70, 80 and 90.
  double trimmedSum = 0;
  int trimmedCount = 0;
  for (int k = 32; k <= 63; ++k) {
    if (d[k] <= 0) continue;
    if (d[k] < stats.lowerBound) {
      ++below;
    } else if (d[k] > stats.upperBound) {
      ++above;
    }
    // A second part with the lowest (highest) rating counts once the first has negated it.
    if (d[k] != lo && d[k] != hi) {
      trimmedSum = trimmedSum + Get(d, k);
      ++trimmedCount;
    } else if (d[k] == lo) {
      lo = -lo;
    } else if (d[k] == hi) {
      hi = -hi;
    }
  }
  stats.averageRating = static_cast<float>(trimmedCount > 0 ? trimmedSum / trimmedCount : 0.0);
  // The loop above may have negated lo and hi, hence fabs. The design figure is twice the smaller
  // distance from the mean: mean 80, lowest 70 and highest 95 give 2 * 10 = 20.
  const double fromMax = std::fabs(hi) - m;
  const double fromMin = m - std::fabs(lo);
  stats.designFigure = static_cast<float>(fromMax < fromMin ? 2 * fromMax : 2 * fromMin);
  stats.badParts = below + above;
  return m;
}

// Rescales a design figure of 15 to 85 onto 1 to 10, where a better figure gives a smaller drop:
// 15 yields 2800, 50 yields 1225, and 85 yields -350, which is raised to 800. The lower limit
// applies before the two additions and the upper limit after them, so the additions can never push
// the result past 2800.
void GearChangeRpmDrop(Row& p, double design) {
  double b =
      std::floor(100 * std::fabs(10 - (((design - 15) / (85 - 15)) * 9 + 1)) * Dbl(3.5f) - 350);
  if (b < 800) b = 800;
  b = b + Get(p, 11) * 2;
  b = b + std::fabs(Get(p, 66)) * 75;
  if (b > 2800) b = 2800;
  p[17] = static_cast<float>(b);
}

namespace {

// Horsepower of one pass: the estimate, then carburetor, camshaft, slip, nitrous, exhaust and
// transmission. Returns the net horsepower; sets the camshaft rating and the flow estimate.
double PassHorsepower(Row& p, double m, double hpc, int& nitrousRating, RatingList& d,
                      EngineStatistics& stats) {
  double hp = Get(p, 29) * hpc;
  // A zero rating skips both carburetor adjustments below, so injected engines keep the full
  // estimate.
  if (p[55] == 4) d[56] = 0;
  const double carb = d[56];
  if (std::fabs(carb) < m && carb > 0) {
    // A rating below the mean costs half the gap in percent, one above it a third: with a mean of
    // 80, a 70 leaves 95% of the horsepower.
    hp = ((100 - std::fabs(m - std::fabs(carb))) / 100 + 1) * hp / 2;
    // A wide gap also lowers the stored rating: 57 against a mean of 80 becomes 57 - 23 / 2.3 =
    // 47.
    if (m - std::fabs(carb) > 17) d[56] = static_cast<float>(carb - (m - carb) / Dbl(2.3f));
  } else if (std::fabs(carb) > m) {
    hp = ((100 - std::fabs(m - std::fabs(carb))) / 100 + 2) * hp / 3;
  }
  const double camSum = Get(d, 42) + Get(d, 44) + Get(d, 49) + Get(d, 47);
  // An unrated slot 47 adds nothing to the sum, so the average is over three parts.
  if (d[47] == 0) {
    stats.camRating = static_cast<float>(camSum / 3);
  } else if (d[47] > 0) {
    stats.camRating = static_cast<float>(camSum / 4);
  }
  d[68] = stats.camRating;
  if (m - 5 > stats.camRating) {
    // With a mean of 80 and a camshaft rating of 65, f is 1 - 0.1875 / 3.75 = 0.95.
    const double f = 1 - (1 - stats.camRating / m) / Dbl(3.75f);
    if (f > 0 && f < 1) hp = hp * f;
  }
  double net = std::floor((hp - hp / Dbl(14.65f)) - Get(p, vehicle::Slip) * hp / 100);
  if (p[10] == 1) {
    nitrousRating = devices::CInt(p[11]);
    net = net + NitrousNetHP(nitrousRating, p[10]);
  }
  stats.hpPerCid = static_cast<float>((nitrousRating + hp) / Get(p, 29));
  // The exhaust loss is worked out from the net including nitrous, so it must follow that step.
  stats.lostExhaustHp = static_cast<float>(ExhaustHPLoss(p, net));
  net = net - stats.lostExhaustHp;
  if (p[34] == 2) net = net - 10;
  if (p[34] == 4) net = net + 15;
  return net;
}

// The report's first action: no E.T., no losses, the best E.T. from the speed.
void CancelPrediction(Row& p, LossList& losses, EtResults& e) {
  e[1][2] = 0;
  losses.losses.fill(0);
  e[2][1] = static_cast<float>(EstimateETfromMPH(p[1], vehicle::kQuarterMile));
  p[18] = 0;
}

// One line of the mismatch list: the part's name, the next print zone, its mark.
void PartLine(devices::Console& c, const std::array<std::string, 85>& names, int k,
              const char* mark) {
  c.screen.Print("  ");
  c.screen.Print(names[static_cast<std::size_t>(k)]);
  c.screen.NextZone();
  c.screen.PrintLine(mark);
}

// The closing lines of the report and the wait for a key.
void CloseReport(devices::Console& c) {
  c.screen.NewLine();
  c.screen.NewLine();
  c.screen.NewLine();
  HighlightedPressAnyKey(c);
}

// The report heading after the prediction is cancelled.
void OpenReport(devices::Console& c) {
  c.ColourOnly(12);
  c.screen.NewLine();
  c.screen.PrintLine("COMBINATION ERROR: ONE OR MORE SEVERELY MISMATCHED ENGINE COMPONENT(S):");
  c.screen.Color(c.Colour() ? 14 : 15);
}

}  // namespace

void AnalyzeEngine(Row& p, const LimitsTable& limits, const Adjustments& adj, RatingList& d,
                   EngineStatistics& stats, devices::Console& c) {
  if (p[vehicle::kModeCode] == vehicle::mode::kEngineIgnored) {
    p[17] = 2000;
    return;
  }
  c.screen.PrintLine("Analyzing engine combination...");
  double mPrev = 0, cfmPrev = 0;
  int savedCfm = 0, nitrousRating = 0;
  if (p[vehicle::kModeCode] == vehicle::mode::kEngineAnalysis) p[21] = 0;
  double net = 0, hpc = 0, a = 0;
  // The first pass starts with a mean and flow of zero; later passes use the figures of the one
  // before.
  for (int pass = 1; pass <= 4; ++pass) {
    // Injected engines are rated in the second pass with the flow the engine needs.
    if (pass == 2 && p[55] == 4) {
      savedCfm = devices::CInt(p[56]);
      p[56] = static_cast<float>(cfmPrev);
    }
    const double portJob = RateEngineParts(p, limits, adj, mPrev, cfmPrev, d);
    // Put back at once, so the substituted flow affects only the rating of the parts.
    if (savedCfm > 0) p[56] = static_cast<float>(savedCfm);

    const double m = PassStatistics(d, stats);
    d[62] = static_cast<float>(portJob);
    // PassStatistics has already counted the bad parts, so the port job needs its own check here.
    if (std::fabs(d[62]) < stats.lowerBound) ++stats.badParts;
    GearChangeRpmDrop(p, stats.designFigure);
    if (p[vehicle::kModeCode] == vehicle::mode::kMphTyped ||
        p[vehicle::kModeCode] == vehicle::mode::kRpmTyped)
      return;

    hpc = EstimateHPperCID(p, m, c);
    net = PassHorsepower(p, m, hpc, nitrousRating, d, stats);
    a = (stats.averageRating + m) / 2;
    // cfmPrev is still the previous pass's flow here, as it is updated only below.
    stats.shiftPoint = EngineShiftPoint(p, limits, d, a, stats.camRating, cfmPrev);
    stats.baseFlow = devices::CInt(RequiredCFM(p, hpc));
    cfmPrev = stats.baseFlow;
    mPrev = m;
  }
  // Needing 700 with 600 available is a shortfall of 100, which costs 0.8% of the net horsepower.
  const double shortfall = stats.baseFlow - Get(p, 56);
  if (shortfall > 0 && p[63] > 1 && !(p[65] == 1 && (p[63] == 1 || p[63] == 2)) && p[55] < 4)
    net = (100 - (shortfall * Dbl(0.8f)) / 100) * net / 100;
  net = CorrectForRunConditions(p, net);
  // The net must be stored before the speed is computed, since ComputeNewMPH can get it only
  // through p.
  p[vehicle::NetHp] = static_cast<float>(net);
  p[1] = ComputeNewMPH(p, vehicle::kQuarterMile, c);
  AeroMPHCorrection(p);
  HumidityMPHCorrection(p);
  stats.shiftPoint = EngineShiftPoint(p, limits, d, a, stats.camRating, cfmPrev);
  if (p[vehicle::kModeCode] != vehicle::mode::kEngineTest) CalculateRPM(p, c);
}

// Picks the highest remaining rating each round and negates it so that the next round passes over
// it. Ratings of 70, 90 and 80 in slots 32 to 34 give the order 33, 34, 32, then a closing 0, with
// the count 3 in order[0]. Equal ratings keep slot order. Afterwards the ranked ratings stay
// negative, so readers need fabs and a second call would find nothing.
void RankRatings(RatingList& d, OrderList& order, int from, int to) {
  int count = 0;
  bool none = false;
  do {
    double best = 0;
    int bestK = 0;
    none = true;
    for (int k = from; k <= to; ++k) {
      if (d[k] > best) {
        best = Get(d, k);
        bestK = k;
        none = false;
      }
    }
    ++count;
    order[count] = bestK;
    d[bestK] = -d[bestK];
  } while (!none);
  order[0] = count - 1;
}

bool CheckCombination(Row& p, const OrderList& order, const std::array<std::string, 85>& names,
                      const RatingList& d, LossList& losses, EtResults& e, double averageRating,
                      devices::Console& c) {
  // Only the two best and two worst parts are judged. Above 130, x means a rating over 30 points
  // from the average; below 75, y means one over 25 points away. With an average of 80, a slot 56
  // rating of 115 gives x = 135 and is reported as oversized.
  const double a = averageRating;
  const int n = order[0];
  const int w1 = OrderAt(order, n), w2 = OrderAt(order, n - 1);
  const int b1 = OrderAt(order, 1), b2 = OrderAt(order, 2);
  const double x1 = std::fabs(a - std::fabs(RatingAt(d, b1))) + 100;
  const double x2 = std::fabs(a - std::fabs(RatingAt(d, b2))) + 100;
  double y1 = 100 - std::fabs(a - std::fabs(RatingAt(d, w1)));
  double y2 = 100 - std::fabs(a - std::fabs(RatingAt(d, w2)));
  // A carburetor a little too small is forgiven.
  if (w1 == 56 && y1 > 69 && y1 < 75) y1 = 100;
  if (w2 == 56 && y2 > 69 && y2 < 75) y2 = 100;
  // Only these slots can be too large; a high rating elsewhere does not cancel the prediction.
  const auto oversized = [](int k) { return k == 56 || k == 32 || k == 60; };
  const bool mismatched = (y1 < 75 && w1 != 62) || y2 < 75 || (x1 > 130 && oversized(b1)) ||
                          (x2 > 130 && oversized(b2));
  if (mismatched) {
    CancelPrediction(p, losses, e);
    OpenReport(c);
    for (const auto& [x, b] : {std::pair{x1, b1}, std::pair{x2, b2}}) {
      if (x <= 130) continue;
      if (b == 56 || b == 32) PartLine(c, names, b, "[Oversized]");
      if (b == 60) PartLine(c, names, b, "[Too much]");
    }
    if (y1 < 75 && w1 != 62) PartLine(c, names, w1, "[Insufficient]");
    if (y2 < 75 && w2 != 62) PartLine(c, names, w2, "[Insufficient]");
    CloseReport(c);
    return true;
  }
  // Reached only when no mismatch was reported, so at most one report is shown.
  if (p[1] >= 105 && p[32] == 0) {
    CancelPrediction(p, losses, e);
    OpenReport(c);
    c.screen.Print("  ");
    c.screen.PrintLine("Headers needed");
    CloseReport(c);
    return true;
  }
  // On this path p, the losses and the E.T. results are unchanged.
  return false;
}

}  // namespace engine
