// Made-up but realistic seasons of one car: the weather of a season from spring to autumn at
// two or three tracks of different elevation, and what the car ran in it. The car's response
// to the weather is its own (linear in density altitude, or a power of the correction factor),
// not the program's physics; the runs carry run noise, a day effect, pedalled runs, and in
// some seasons a slow drift or a step change of the car.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench_seasons {

struct Track {
  std::string name;
  double elevationFt = 0;
  double effect = 0;  // seconds the track's surface and timing add
};

struct SeasonRun {
  std::string date;  // ISO 8601 with the time
  int track = 0;     // index into the season's tracks
  double temperatureF = 0, barometerInHg = 0, humidityPct = 0;
  bool pedalled = false;
  // What the car ran, given the density altitude and correction factor of the run's air (the
  // season's response applied to them) and its reference E.T.
  double et = 0;
};

struct Season {
  std::uint64_t seed = 0;
  std::vector<Track> tracks;
  std::vector<SeasonRun> runs;
  std::string kind;      // "steady", "drift" or "step"
  std::string response;  // "linear" or "cf"
};

// Generates a season of 10 to 40 runs for a car of reference E.T. `referenceEt` (its E.T. in
// the J1349 reference air at sea level). `air(t, b, h, elevation, da, cf)` works out the
// density altitude and correction factor of a run's weather.
using AirOf = void (*)(double temperatureF, double barometerInHg, double humidityPct,
                       double elevationFt, double& densityAltitudeFt, double& correctionFactor);
Season Generate(std::uint64_t seed, double referenceEt, AirOf air);

}  // namespace bench_seasons
