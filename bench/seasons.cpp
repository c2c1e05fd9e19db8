#include "seasons.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

namespace bench_seasons {

Season Generate(std::uint64_t seed, double referenceEt, AirOf air) {
  std::mt19937_64 rng(seed);
  auto uniform = [&rng](double a, double b) { return std::uniform_real_distribution<>(a, b)(rng); };
  auto normal = [&rng](double sd) { return std::normal_distribution<>(0.0, sd)(rng); };
  Season s;
  s.seed = seed;
  const int runs = std::uniform_int_distribution<>(10, 40)(rng);
  // Two or three tracks: one low, one middling, and sometimes a high one.
  const int tracks = std::uniform_int_distribution<>(2, 3)(rng);
  const double elevations[] = {uniform(0, 900), uniform(1200, 2800), uniform(3500, 6000)};
  for (int t = 0; t < tracks; ++t)
    s.tracks.push_back(
        {"Track " + std::string(1, static_cast<char>('A' + t)), elevations[t], normal(0.03)});
  // The car's weather response: E.T. per 1,000 ft of density altitude, or a power of the
  // correction factor (the program's own physics scales by about the cube root).
  const bool linear = uniform(0, 1) < 0.5;
  s.response = linear ? "linear" : "cf";
  const double perThousand = referenceEt * uniform(0.005, 0.011);
  const double power = uniform(0.35, 0.65);
  const double noise = uniform(0.01, 0.04);
  const double kind = uniform(0, 1);
  s.kind = kind < 0.34 ? "steady" : kind < 0.67 ? "drift" : "step";
  const double drift = s.kind == "drift" ? uniform(-0.20, 0.10) : 0;  // over the season
  const int stepAt = static_cast<int>(runs * uniform(0.3, 0.7));
  const double step = s.kind == "step" ? (uniform(0, 1) < 0.75 ? -1 : 1) * uniform(0.10, 0.30) : 0;
  const double carOffset = uniform(-0.4, 0.6);  // what the description does not know of the car

  // Race days from April to October, three to six runs a day, at one track each.
  int n = 0;
  double dayOfYear = 95 + uniform(0, 20);
  const double span = 290 - dayOfYear;
  const int days = std::max(2, (runs + 3) / 4);
  int track = 0;
  while (n < runs) {
    const double dayEffect = normal(0.02);
    const double seasonal = std::sin(M_PI * (dayOfYear - 80) / 210);  // 0 in spring, 1 mid-summer
    const double baseTemperature = 50 + 38 * seasonal + normal(6);
    const double baseHumidity = std::clamp(35 + 35 * seasonal + normal(12), 5.0, 95.0);
    const double baseBarometer = 29.95 + normal(0.18);
    const int today = std::min(runs - n, std::uniform_int_distribution<>(3, 6)(rng));
    if (uniform(0, 1) < 0.6) track = std::uniform_int_distribution<>(0, tracks - 1)(rng);
    const int month[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int d = static_cast<int>(dayOfYear), m = 0;
    while (d >= month[m]) d -= month[m++];
    for (int k = 0; k < today; ++k, ++n) {
      SeasonRun r;
      const int hour = 10 + k * 9 / std::max(1, today - 1) - (today == 1 ? 0 : 0);
      char date[32];
      std::snprintf(date, sizeof date, "2026-%02d-%02dT%02d:%02d", m + 1, d + 1, hour,
                    static_cast<int>(uniform(0, 59)));
      r.date = date;
      r.track = track;
      r.temperatureF = baseTemperature + 2.0 * std::min(hour - 10, 5) + normal(1.5);
      r.humidityPct =
          std::clamp(baseHumidity - 1.5 * std::min(hour - 10, 5) + normal(3), 3.0, 98.0);
      r.barometerInHg = baseBarometer + normal(0.01);
      double da = 0, cf = 0;
      air(r.temperatureF, r.barometerInHg, r.humidityPct, s.tracks[track].elevationFt, da, cf);
      const double weather =
          linear ? perThousand * da / 1000.0 : referenceEt * (std::pow(cf, power) - 1.0);
      const double car = carOffset + drift * n / std::max(1, runs - 1) + (n >= stepAt ? step : 0);
      r.et = referenceEt + weather + car + s.tracks[track].effect + dayEffect + normal(noise);
      if (uniform(0, 1) < 0.05) {
        r.pedalled = true;
        r.et += uniform(0.3, 1.0);
      }
      s.runs.push_back(r);
    }
    dayOfYear += span / days * uniform(0.6, 1.4);
    if (dayOfYear > 300) dayOfYear = 300;
  }
  return s;
}

}  // namespace bench_seasons
