/*
 * Relates speed, weight and power by a cube law: power grows with weight times MPH cubed, and MPH
 * comes back as the cube root of power per pound times a distance factor. A nitrous change runs
 * through the chain in order: net horsepower, then MPH, then RPM. The exhaust and run-condition
 * functions return a figure and leave the row alone, while the aero and humidity corrections scale
 * parameter 1 in place, so a second call would correct it twice.
 */
#include "engine/horsepower.h"

#include <cmath>

#include "devices/arithmetic.h"
#include "devices/get_key.h"
#include "devices/program_exit.h"
#include "engine/speed_relations.h"

namespace engine {

namespace {

// Driver plus vehicle weight.
double TotalWeight(const Row& p) { return Get(p, 8) + Get(p, 9); }

// MPH per cube root of horsepower per pound at a distance; 0 for a distance not known.
double DistanceFactor(int distance) {
  switch (distance) {
    case 60:
      return 75;
    case 330:
      return 145;
    case 660:
      return 189;
    case 1000:
      return 218;
    case 1320:
      return 235;
    default:
      return 0;
  }
}

// The coefficients of the aerodynamic correction of one body style.
struct BodyAero {
  float numerator, offset, above23, base;
};

constexpr BodyAero kBodyAero[8] = {
    {0, 0, 0, 0},
    {86.25f, -3.75f, 1.55f, 0.9524f},   // Dragster/w wing
    {72.45f, -3.15f, 1.035f, 0.9672f},  // Dragster
    {56.81f, -2.47f, 0.75f, 0.9802f},   // Funny Car
    {60.72f, -2.64f, 0.82f, 0.9747f},   // Altered/Roadster
    {68.31f, -2.97f, 1.66f, 1.0f},      // Fastback
    {44.85f, -1.95f, 0.34f, 0.9884f},   // Sedan
    {56.58f, -2.46f, 0.41f, 0.9775f},   // Station wagon
};

}  // namespace

float ComputeHP(Row& p, devices::Console& c) {
  // At 100 MPH m is 0.426, and 3000 pounds gives 3000 * 0.426^3, about 232 hp.
  const double m = devices::Single(Get(p, 1) * Dbl(0.00426f));
  const double hp = ((TotalWeight(p) * m) * m) * m;
  if (hp <= 0) {
    c.screen.NewLine();
    c.screen.PrintLine("PROGRAM RUN TIME ERROR #2 (ComputeHP):  Hp = " + Plain(hp));
    c.screen.NewLine();
    PressAnyKey(c);
    if (p[1] <= 0) p[1] = 10;
    if (p[4] <= 0) p[4] = 100;
    if (p[vehicle::NetHp] <= 0) p[vehicle::NetHp] = 10;
  }
  return static_cast<float>(hp);
}

float GrossToNetHP(float slip, float gross) {
  const double s = slip;
  const double g = gross;
  // Reduces to gross * (0.8 - slip / 200): slip 10 and gross 500 give 450 - 75 = 375.
  const double net = (1 - s / 100) * g - (Dbl(0.2f) - s / 200) * g;
  return net == 0 ? 1.0f : static_cast<float>(net);
}

int NitrousNetHP(int n, float nos) {
  if (n == 0 || nos == 0) return 0;
  return devices::CInt(n * 2 / Dbl(3.7f));
}

void ApplyNitrousChange(Row& p, float oldNitrous, int newNitrous, devices::Console& c) {
  p[11] = static_cast<float>(newNitrous);
  p[10] = (p[11] == 0) ? 2.0f : 1.0f;
  if (p[vehicle::kModeCode] != vehicle::mode::kEngineAnalysis) {
    // Works on the difference, so the old nitrous gain is replaced and not added to: going from
    // 100 to 150 adds 27 hp, and going from 100 to 0 takes 54 off.
    const int delta = devices::CInt(Get(p, 11) - oldNitrous);
    p[vehicle::NetHp] = Get(p, vehicle::NetHp) + NitrousNetHP(delta, p[10]);
  }
  p[1] = ComputeNewMPH(p, vehicle::kQuarterMile, c);
  CalculateRPM(p, c);
}

float ComputeNewMPH(Row& p, int distance, devices::Console& c) {
  if (RepairNoPowerOrWeight(p, "ComputeNewMPH", c)) return 10;
  const double r = devices::Single(Get(p, vehicle::NetHp) / TotalWeight(p));
  const double root = CubeRoot(r);
  const double factor = DistanceFactor(distance);
  if (factor == 0) {
    c.screen.PrintLine("PROGRAM CONSTRUCTION ERROR:  `ComputeNewMPH'");
    throw devices::EndProgram{1};
  }
  const double mph = root * factor;
  // Rounds to the nearest tenth: 600 hp at 3000 pounds gives 0.5848 * 235 = 137.43, held as 137.4.
  return static_cast<float>(std::floor(mph * 10 + 0.5) / 10);
}

float CubeRoot(double x) { return static_cast<float>(std::pow(10.0, std::log10(x) / 3)); }

double ExhaustHPLoss(const Row& p, double hp) {
  const double f = (p[10] == 1) ? 4.6f : 3.6f;
  double l = std::floor((((hp - 30) / (30000 - 30)) * f * 9 + 1) * 10 + 3) - 10;
  // l is a percentage that grows with exhaust choice, and choice 1 loses nothing. For 1000 hp
  // without nitrous, l starts at 13; choice 2 makes it 7.2, a loss of about 72 hp.
  l = (Get(p, 12) - 1) * l / Dbl(1.8f);
  return hp - (100 - l) * hp / 100;
}

double CorrectForRunConditions(const Row& p, double hp) {
  hp = (100 - Get(p, 80) * Dbl(3.75f) / 1000) * hp / 100;
  const double baro = Get(p, 71);
  // Both slopes give a factor of 1 at 3000, so the branches meet there; 2900 takes off 1.55
  // percent. A reading of 0 skips the correction.
  if (baro > 3000) {
    hp = ((baro * Dbl(0.0113f) - Dbl(33.9f)) / 100 + 1) * hp;
  } else if (baro > 0) {
    hp = ((baro * Dbl(0.0155f) - Dbl(46.5f)) / 100 + 1) * hp;
  }
  if (p[78] > 0) hp = ((80 - Get(p, 78)) / Dbl(5.25f) + 100) * hp / 100;
  switch (devices::CInt(p[81])) {
    case 2:
      hp = hp * Dbl(97.1f) / 100;
      break;
    case 3:
      hp = hp * 93 / 100;
      break;
    case 4:
      hp = hp * 85 / 100;
      break;
    default:
      break;
  }
  return hp;
}

void AeroMPHCorrection(Row& p) {
  if (p[75] == 0) return;
  const double a = (p[77] == 0) ? 23.0 : Get(p, 77);
  const double style = Get(p, 75);
  // Must stay ahead of the table lookup, because the style becomes an array index.
  if (style != std::floor(style) || style < 1 || style > 7) return;
  const BodyAero& b = kBodyAero[static_cast<int>(style)];
  // The curve is 0 at an area of 23 for each style, leaving just the base factor. Style 5 gains
  // 0.45 percent at 20 and loses 0.39 percent at 25.
  double d = std::fabs(b.numerator / a + b.offset);
  if (a > 23) d = -(d * b.above23);
  p[1] = (d / 100 + b.base) * Get(p, 1);
}

void HumidityMPHCorrection(Row& p) {
  const double humidity = Get(p, 79);
  // The factor is 1 at 75 percent humidity, about 1.0039 at 50 and 0.996 at 90; an entry of 0
  // means no correction.
  if (humidity > 75) {
    p[1] = (1 - (humidity * Dbl(0.000268f) - Dbl(0.0201f))) * Get(p, 1);
  } else if (humidity != 0) {
    p[1] = ((75 - humidity) * Dbl(0.000156f) + 1) * Get(p, 1);
  }
}

}  // namespace engine
