// The air of a run against reference days and days worked out by hand.
#include "runlog/air.h"

#include <gtest/gtest.h>

#include <cmath>

namespace runlog {
namespace {

struct AirCase {
  const char* day;
  Weather w;
  double stationInHg, vapourHpa, density, densityAltitudeFt, correctionFactor;
  double altitudeSlack;  // feet
};

// Standard day: 15 C, 29.92 inHg = 1013.207 hPa, dry; rho = 101320.7 / (287.058 * 288.15)
//   = 1.22493; (1.22493 / 1.225)^0.234969 = 0.999986, DA = 145442.16 * 0.000014 = 2 ft;
//   CF = 1.18 * (990 / 1013.207) * sqrt(288 / 298) - 0.18 = 1.18 * 0.977096 * 0.983078 - 0.18
//   = 0.9535.
// J1349's reference: 77 F = 25 C, dry, 990 hPa = 29.2347 inHg at the track:
//   CF = 1.18 * 1 * sqrt(298 / 298) - 0.18 = 1.000; rho = 99000 / (287.058 * 298.15) = 1.15673.
//   Its elevation is no matter: a station pressure is the track's own.
// Hot humid day: 95 F = 35 C, 29.92, 70 %, sea level.
//   exponent 7.5 * 35 / 272.3 = 0.96401; es = 6.1078 * 9.20471 = 56.221 hPa;
//   e = 0.70 * 56.221 = 39.354 hPa; P = 1013.207 hPa; Pd = 973.853 hPa;
//   rho = 97385.3 / (287.058 * 308.15) + 3935.4 / (461.495 * 308.15)
//       = 97385.3 / 88456.9 + 3935.4 / 142209.7 = 1.100935 + 0.027674 = 1.128609;
//   1.128609 / 1.225 = 0.921313, ^0.234969 = 0.980927, DA = 145442.16 * 0.019073 = 2774 ft;
//   CF = 1.18 * (990 / 973.853) * sqrt(308 / 298) - 0.18 = 1.18 * 1.016581 * 1.016640 - 0.18
//      = 1.0395.
// High track: 80 F = 26.667 C, 30.00 corrected, 20 %, 5800 ft.
//   exponent 200.0 / 263.967 = 0.75767; es = 6.1078 * 5.72363 = 34.959 hPa; e = 6.992 hPa;
//   1 - 6.8753e-6 * 5800 = 0.960123, ^5.2559 = 0.807444; P = 30.00 * 0.807444 = 24.2233 inHg
//   = 820.296 hPa; Pd = 813.304 hPa;
//   rho = 81330.4 / (287.058 * 299.817) + 699.2 / (461.495 * 299.817)
//       = 81330.4 / 86064.9 + 699.2 / 138364.0 = 0.944991 + 0.005053 = 0.950044;
//   0.950044 / 1.225 = 0.775546, ^0.234969 = 0.942022, DA = 145442.16 * 0.057978 = 8432 ft;
//   CF = 1.18 * (990 / 813.304) * sqrt(299.667 / 298) - 0.18
//      = 1.18 * 1.217257 * 1.002793 - 0.18 = 1.2604.
// The same track given by its station pressure, 24.2233 inHg, works out the same.
TEST(Air, ReferenceDaysAndDaysWorkedByHand) {
  const AirCase cases[] = {
      {"standard day", {59, 29.92, 0, 0, 0}, 29.92, 0, 1.22493, 2, 0.9535, 3},
      {"J1349 reference",
       {77, 0, 990 / 33.8638866667, 0, 5000},
       29.2347,
       0,
       1.15673,
       1947,
       1.0000,
       3},
      {"hot humid day", {95, 29.92, 0, 70, 0}, 29.92, 39.354, 1.128609, 2774, 1.0395, 3},
      {"high track", {80, 30.00, 0, 20, 5800}, 24.2233, 6.992, 0.950044, 8432, 1.2604, 3},
      {"high track, station pressure",
       {80, 0, 24.2233, 20, 5800},
       24.2233,
       6.992,
       0.950044,
       8432,
       1.2604,
       3},
  };
  for (const AirCase& c : cases) {
    SCOPED_TRACE(c.day);
    const Air a = ComputeAir(c.w);
    EXPECT_NEAR(a.stationPressureInHg, c.stationInHg, 0.0001);
    EXPECT_NEAR(a.vaporPressureHpa, c.vapourHpa, 0.001);
    EXPECT_NEAR(a.density, c.density, 0.000005);
    EXPECT_NEAR(a.densityAltitudeFt, c.densityAltitudeFt, c.altitudeSlack);
    EXPECT_NEAR(a.correctionFactor, c.correctionFactor, 0.00005);
  }
}

// The figures the racer reads to three decimals.
TEST(Air, StandardDayAndReferenceToThreeDecimals) {
  const Air standard = ComputeAir({59, 29.92, 0, 0, 0});
  EXPECT_EQ(std::round(standard.correctionFactor * 1000), 953);
  EXPECT_LT(std::fabs(standard.densityAltitudeFt), 5);
  const Air reference = ComputeAir({77, 0, 990 / 33.8638866667, 0, 0});
  EXPECT_EQ(std::round(reference.correctionFactor * 1000), 1000);
}

// Moist air is lighter than dry air of the same pressure: humidity raises the density
// altitude and the correction factor.
TEST(Air, HumidityThinsTheAir) {
  const Air dry = ComputeAir({95, 29.92, 0, 0, 0});
  const Air wet = ComputeAir({95, 29.92, 0, 100, 0});
  EXPECT_LT(wet.density, dry.density);
  EXPECT_GT(wet.densityAltitudeFt, dry.densityAltitudeFt + 500);
  EXPECT_GT(wet.correctionFactor, dry.correctionFactor);
}

}  // namespace
}  // namespace runlog
