/*
 * Scores the parts of an engine against the limits table and turns the scores into a shift point.
 * RateEngineParts clears the list, places each parameter between its limits, and then adds
 * corrections for boost, nitrous and part combinations. EngineShiftPoint starts from a mean rating
 * supplied by the caller and needs the header rating in the list, so the list must be filled
 * first. It writes parameter 13, which RateEngineParts also rates, so running it between two
 * passes changes the later rating.
 */
#include "engine/ratings.h"

#include <algorithm>
#include <cmath>

#include "devices/arithmetic.h"

namespace engine {

namespace {

// Where parameter k lies within its limits: 1 at the lowest, 9 at the highest value.
double Position(const Row& p, const LimitsTable& limits, int k) {
  const double lo = Get(limits[k], 1);
  const double hi = Get(limits[k], 2);
  // With limits 100 and 300, a value of 200 gives 100 * 8 / 200 + 1 = 5, which Up turns into 50.
  // The limits must differ because their span is the divisor, and values outside them are not
  // clamped.
  return (Get(p, k) - lo) * 8 / (hi - lo) + 1;
}

// Rates parameters where more is better, plus a constant added after the adjustment.
class Rater {
 public:
  Rater(const Row& p, const LimitsTable& limits, const Adjustments& adj)
      : p_(p), limits_(limits), adj_(adj) {}
  // 10 at the lowest value, 90 at the highest, plus the adjustment and the constant.
  float Up(int k, double constant = 0) const {
    return static_cast<float>(Position(p_, limits_, k) * 10 + (Get(adj_, k) + constant));
  }
  // For choices whose choice 1 is best: 90 for choice 1, falling with higher choices.
  float Down(int k, double constant = 0) const {
    // Position 1 gives 9 * 10 = 90 and position 9 gives 10.
    return static_cast<float>(std::fabs(10 - Position(p_, limits_, k)) * 10 +
                              (Get(adj_, k) + constant));
  }

 private:
  const Row& p_;
  const LimitsTable& limits_;
  const Adjustments& adj_;
};

// The header-size rating (exhaust system 1 to 3); each correction is held as a single, as the
// rating list holds it.
float HeaderRating(const Row& p, const Rater& rate, double mPrev, double cfmPrev, bool boosted,
                   bool nitrous) {
  using devices::Single;
  double r = rate.Up(32, 27);
  if (p[32] == 0 && p[1] >= 80) r = Single(r - 10);
  if (boosted) r = Single(r - std::fabs(Get(p, 66)) / Dbl(1.3f));
  if (nitrous) r = Single(r - Get(p, 11) / 130);
  if (p[63] == 1 || p[63] == 2) r = Single(r - 17);
  if (r > 0) {
    // Parameter 29 is neutral at 355; 426 takes off 4 points, and smaller values add some.
    r = Single(r - (Get(p, 29) * 20 / 355 - 20));
    // Header flow: big carburetors need more than the header size gives.
    const int flow = devices::CInt((cfmPrev + Get(p, 56) + Get(p, 56)) / 3);
    // A cfmPrev of 0 marks the first pass, when no needed flow is known yet, so this penalty waits
    // for a later one.
    if (flow > 800 && cfmPrev > 0 && p[63] > 2) {
      const int r0 = devices::CInt(r);
      // The weight runs from 9 when parameters 61 and 62 are both 1 down to 3 when both are 4.
      const int w = devices::CInt((5 - Get(p, 61)) + 1 + (5 - Get(p, 62)));
      r = Single(r - (flow / 800.0 - 1) * w);
      // Limits how far the flow penalty can pull the rating below the previous mean: with a mean
      // of 70, a rating that fell from 62 to 55 is lifted to 59.8.
      if (mPrev > 0 && r < r0 - 4 && 100 - (std::fabs(mPrev) - r) < 89)
        r = Single(std::fabs(mPrev) - Dbl(10.2f));
    }
  }
  return static_cast<float>(r);
}

// The compression rating with its boost and alcohol rules; each step held as a single.
float CompressionRating(const Row& p, const Rater& rate, double mPrev, bool boosted) {
  using devices::Single;
  double r = rate.Up(60, Dbl(7.5f));
  const double boost = std::fabs(Get(p, 66));
  if (boosted) {
    double f = 1;
    if (mPrev > 0) f = devices::CInt(1 - (100 - mPrev) / 250);
    r = Single((boost / 3 + r) * f);
    if (p[65] == 1 && (p[66] == 0 || p[63] == 1)) r = Single(r + 35);
  }
  if (p[63] == 2) {
    // A good previous mean with high compression or boost softens the deduction: boost 9 costs 15
    // - 3 = 12 points, where the other branch costs 20.
    if (mPrev >= 60 && (p[60] >= 13.8f || boost >= 5)) {
      r = Single((r - 15) + boost / 3);
    } else {
      r = Single(r - 20);
    }
  }
  return static_cast<float>(r);
}

// Adds a correction to rating k; the rating is held as a single.
void Correct(RatingList& d, int k, double by) { d[k] = static_cast<float>(Get(d, k) + by); }

}  // namespace

float RateEngineParts(const Row& p, const LimitsTable& limits, const Adjustments& adj, double mPrev,
                      double cfmPrev, RatingList& d) {
  // Entries skipped by the conditions below keep this 0, which readers of the list take as not
  // rated.
  d.fill(0);
  const Rater rate(p, limits, adj);
  const bool boosted = p[65] <= 2;
  const bool nitrous = p[10] == 1;
  const double boost = std::fabs(Get(p, 66));
  const bool ford = p[26] == 6 && p[61] >= 3;
  const bool highRocker = p[51] >= 160 && p[27] == 1;

  d[1] = rate.Up(1);
  if (p[1] > 190) d[2] = rate.Up(2);
  d[4] = rate.Up(4);
  d[12] = rate.Down(12);
  if (boosted) Correct(d, 12, -boost / 3);
  if (nitrous) Correct(d, 12, -Get(p, 11) / 50);
  d[13] = rate.Up(13);
  // Exhaust choices 2 and 3 get both this rating and the one for parameter 33; choice 1 gets just
  // this one.
  if (p[12] > 0 && p[12] <= 3) d[32] = HeaderRating(p, rate, mPrev, cfmPrev, boosted, nitrous);
  if (p[12] > 1) {
    d[33] = rate.Up(33, -10);
    Correct(d, 33, -(Get(p, 29) * 30 / 355 - 30));
    // The floor keeps a rated part clear of 0, the mark for not rated.
    if (d[33] < 5) d[33] = 5;
  }
  d[14] = rate.Up(14);
  d[15] = rate.Down(15);
  d[16] = rate.Down(16);
  d[41] = rate.Down(41);
  d[49] = rate.Up(49, 5);
  d[53] = rate.Up(53, -Dbl(1.8f));
  d[54] = rate.Up(54, -Dbl(2.5f));
  if (ford) Correct(d, 54, -5);
  if (boosted) Correct(d, 54, -boost / Dbl(1.7f));
  if (nitrous) Correct(d, 54, -Get(p, 11) / 55);
  d[42] = rate.Up(42);
  if (highRocker) Correct(d, 42, 5);
  d[44] = rate.Up(44);
  if (highRocker) Correct(d, 44, 5);
  if (p[47] > 0) {
    d[47] = rate.Up(47, 8);
    if (highRocker) Correct(d, 47, 5);
  }
  if (p[65] > 2 && p[56] > 0) {
    d[56] = rate.Up(56, Dbl(22.5f));
    Correct(d, 56, -(Get(p, 29) * 21 / 355 - 21));
    if (p[63] == 2) Correct(d, 56, 5);
  }
  d[57] = rate.Down(57, -5);
  if (p[55] == 4) Correct(d, 57, 5);
  d[60] = CompressionRating(p, rate, mPrev, boosted);
  d[61] = rate.Down(61, 6);
  if (ford) Correct(d, 61, -5);
  if (p[27] == 2 || p[29] > 413) {
    if (p[61] == 3) Correct(d, 61, -16);
    if (p[61] == 4) Correct(d, 61, 15);
  }
  // Entry 62 of the list stays 0; this rating reaches the caller through the return value alone.
  double portJob = rate.Down(62);
  if (ford) portJob = devices::Single(portJob - 5);
  d[63] = rate.Down(63);
  if (boosted) Correct(d, 63, -boost / 3);
  if (nitrous) Correct(d, 63, -Get(p, 11) / 50);
  return static_cast<float>(portJob);
}

int EngineShiftPoint(Row& p, const LimitsTable& limits, const RatingList& d, double a,
                     double camRating, double cfm) {
  using devices::CInt;
  // A mean of 10 gives 3875, 50 about 7225 and 90 about 10575. The additive corrections come
  // before the scaling ones and each step is made whole, so changing their order changes the
  // result.
  int s = CInt(std::floor(1000 * ((a - 10) / (90 - 10) * Dbl(6.7f) + 1) * 1 - 125 + 3000));
  if (p[10] == 1) s = CInt(s - Get(p, 11) * Dbl(1.2f));
  // Neutral at 110 in parameter 46; each unit above it takes off 100 RPM.
  s = CInt(s - (Get(p, 46) * 100 - 11000));
  s = CInt(s - Get(p, 48) * 75);
  if (p[41] == 1) s = s + 25;
  s = CInt(s + (375 - Get(p, 61) * 75));
  s = CInt(s + (200 - Get(p, 62) * 40));
  if ((p[27] == 2 || p[29] > 413) && p[61] == 3) s = s - 250;
  s = CInt(s - (Get(p, 12) * 300 - 300));
  if (p[65] > 2 && p[63] == 2) s = s - 300;
  if (p[65] <= 2) s = CInt(s - std::fabs(Get(p, 66)) * Dbl(13.2f));
  if (p[12] <= 3 && d[32] > 0) {
    // Mean 70 with header rating 60 gives g = 90 and scales by 0.9. Header rating 80 gives g =
    // 110, whose factor of 1.05 is held to 1.031.
    const double gap = std::fabs(a) - std::fabs(Get(d, 32));
    const double g = 100 - gap;
    if (g < 100) {
      s = CInt(s * std::max(g / 100, Dbl(0.862f)));
    } else if (g > 100) {
      s = CInt(s * std::min((100 - gap / 2) / 100, Dbl(1.031f)));
    }
  }
  // Parameter 56 may fall a tenth short of the needed flow without cost. With 800 needed, 700 is
  // under 720 and takes off 100 * 1.5 = 150 RPM.
  if (p[55] < 4 && p[63] > 2 && p[56] < cfm - cfm / 10)
    s = CInt(s - (cfm - Get(p, 56)) * Dbl(1.5f));
  if (p[26] == 6 && p[61] >= 3) s = CInt(s * Dbl(0.99f));
  // A camshaft rating more than 5 below the mean slows the engine: 56 against 70 gives 1 - 0.2 /
  // 2.65, about 0.925.
  if (a - 5 > camRating) {
    const double f = 1 - (1 - camRating / a) / Dbl(2.65f);
    if (f > 0 && f < 1) s = CInt(s * f);
  }
  const double lo = Get(limits[29], 1);
  const double x = (Get(p, 29) - lo) / (Get(limits[29], 2) - lo);
  // The factor falls from 1.25 at the lowest limit of parameter 29 to 0.55 at the highest.
  const double f = std::fabs(10 - x * 7 + 1) * 10 / 100 + Dbl(0.15f);
  s = CInt(s * f);
  if (s < 4000) s = 4000;
  p[13] = static_cast<float>(s);
  return s;
}

}  // namespace engine
