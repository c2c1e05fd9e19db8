/*
 * Turns the average part rating into horsepower per cubic inch, and that figure into the airflow
 * the engine needs. The estimate starts from a narrow base value and is then multiplied or
 * increased for fuel, heads, porting, boost, nitrous-style choices in parameter 65 and build
 * quality, so the order of the steps affects the result. EstimateHPperCID also writes the RPM drop
 * in parameter 17, while RequiredCFM only reads the row.
 */
#include "engine/engine_estimate.h"

#include <cmath>

#include "devices/arithmetic.h"

namespace engine {

namespace {

// Racing heads (head type 1 or 2): the factor of the port job.
double RacingHeadFactor(const Row& p, int j) {
  // The two flags switch a correction on or off inside the factors below. With a roller cam and
  // port job 1, head type 2 gets 1.4 - 0.15 = 1.25 and head type 1 keeps 1.4.
  const double steel = (p[61] == 2) ? 1 : 0;
  const double aluminium = (p[61] == 1) ? 1 : 0;
  if (p[41] == 1) {  // roller cam
    switch (j) {
      case 1:
        return Dbl(1.4f) - Dbl(0.15f) * steel;
      case 2:
        return Dbl(1.3f) - Dbl(0.11f) * steel;
      case 3:
        return Dbl(1.2f) - Dbl(0.07f) * steel;
      case 4:
        return Dbl(1.1f) - Dbl(0.05f) * steel;
      case 5:
        return Dbl(0.97f) + Dbl(0.03f) * aluminium;
      default:
        return 1;
    }
  }
  switch (j) {
    case 1:
      return Dbl(1.2f) - Dbl(0.05f) * steel;
    case 2:
      return Dbl(1.17f) - Dbl(0.05f) * steel;
    case 3:
      return Dbl(1.15f) - Dbl(0.05f) * steel;
    case 4:
      return Dbl(1.1f) - Dbl(0.05f) * steel;
    case 5:
      return Dbl(0.95f) + Dbl(0.05f) * aluminium;
    default:
      return 1;
  }
}

// Iron and stock heads (head type 3 to 6): the factor of the port job.
double StreetHeadFactor(int head, int j) {
  // Rows: port job 1-5; columns: iron (3, 4), stock aluminium (5), smog head (6).
  constexpr float kFactor[5][3] = {
      {1.135f, 1.01f, 1.0f}, {1.09f, 1.0f, 0.99f},  {1.03f, 0.99f, 0.97f},
      {0.98f, 0.94f, 0.92f}, {0.95f, 0.89f, 0.87f},
  };
  if (j < 1 || j > 5) return 1;
  if (head == 3 || head == 4) return kFactor[j - 1][0];
  if (head == 5) return kFactor[j - 1][1];
  if (head == 6) return kFactor[j - 1][2];
  return 1;
}

// The boost loss of the intercooler choice.
double IntercoolerLoss(double intercooler) {
  if (intercooler == 1) return 0.5f;
  if (intercooler == 2) return 1.5f;
  if (intercooler == 3) return 3.5f;
  if (intercooler == 4) return 4.5f;
  return 0;
}

// The factor of the build quality choice; 0 for a value outside the list.
double BuildQualityFactor(double quality) {
  constexpr float kFactor[8] = {0, 1.12f, 1.05f, 1.0f, 0.97f, 0.95f, 0.9f, 0.8f};
  // The whole-number and range tests come before the cast, so the index stays within 1 to 7.
  if (quality != std::floor(quality) || quality < 1 || quality > 7) return 0;
  return kFactor[static_cast<int>(quality)];
}

}  // namespace

double EstimateHPperCID(Row& p, double avg, devices::Console& c) {
  // The base moves little with the rating: an average of 0.9 gives about 0.43 + 0.024 = 0.454, and
  // 5.4 gives about 0.43 + 0.0912 = 0.521. The floor cuts the added part to five decimals.
  double h =
      Dbl(0.43f) +
      std::floor(
          1000 * (((avg - Dbl(0.9f)) / (Dbl(5.4f) - Dbl(0.9f))) * Dbl(2.8f) + 1) * Dbl(2.4f) - 0) /
          100000.0;
  const double fuel = Get(p, 63);
  if (fuel == 1) {  // nitromethane: no head or port factor
    if (p[65] == 1) {
      h = h * Dbl(4.67f);
      p[17] = 2800;
    } else {
      h = h * Dbl(1.7f);
    }
  } else {
    // The test keeps repeated calls from raising the drop without end: 2000 becomes 2200, 2400,
    // then 2600 and stays there.
    if (fuel == 2 && p[17] < 2600) p[17] = Get(p, 17) + 200;
    const int head = devices::CInt(p[61]);
    const int portJob = devices::CInt(p[62]);
    if (p[61] <= 2) {
      h = h * RacingHeadFactor(p, portJob);
    } else {
      h = h * StreetHeadFactor(head, portJob);
    }
  }
  if (fuel == 2) h = h * Dbl(1.14f);
  const double boost = std::fabs(Get(p, 66));
  if ((p[65] == 1 || p[65] == 2) && fuel > 1 && boost > 0) {
    const double loss = IntercoolerLoss(Get(p, 67));
    // The intercooler loss is taken off the boost first. With h = 1, a boost of 10 and a loss of
    // 1.5, the result is 8.5 / 16.15 - 0.05 + 1, about 1.476.
    h = ((boost - loss) * h) / Dbl(16.15f) - Dbl(0.05f) + h;
  }
  if ((p[27] == 2 || p[29] > 413) && p[61] == 3) h = h * Dbl(0.99f);
  if (p[26] == 6 && p[61] >= 3) h = h * Dbl(0.99f);
  if (p[65] == 3) {
    h = h * Dbl(0.025f) + h;
  } else if (p[65] == 4) {
    h = h * Dbl(0.012f) + h;
  }
  const double quality = BuildQualityFactor(Get(p, vehicle::BuildQuality));
  if (quality > 0) {
    h = h * quality;
  } else {
    // An invalid build quality is reported but not fatal; h goes on without a quality factor.
    c.Beep();
    c.screen.NewLine();
    c.screen.PrintLine("Error in procedure EstimateHPperCID:  A(AC, BuildQuality) =" +
                       Plain(p[vehicle::BuildQuality]));
    c.clock.Pause(2);
  }
  return h;
}

double RequiredCFM(const Row& p, double hpPerCid) {
  const double nitrous = (p[10] == 1) ? 1 : 0;
  // Size times RPM over 3456 is the usual four-stroke airflow formula. For 350 cubic inches at
  // 6000 RPM, 1 HP per cubic inch and no nitrous it gives 607.6; taking off a fifteenth leaves
  // 567.1, which rounds to 570.
  double cfm = ((nitrous * Get(p, 11) * Dbl(1.12f) + Get(p, 13)) * Get(p, 29) * hpPerCid) / 3456;
  if (p[65] > 2 && p[63] == 2) cfm = cfm + cfm / 10;
  cfm = cfm - cfm / 15;
  cfm = std::floor(cfm / 10 + 0.5) * 10;
  return std::floor(cfm);
}

}  // namespace engine
