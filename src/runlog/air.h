// The air of a run: station pressure, vapor pressure, density, density altitude and the SAE
// J1349 correction factor from the weather a time slip was run in.
#pragma once

namespace runlog {

// The weather of a run as the racer gives it. Exactly one of the two pressures is above 0.
struct Weather {
  double temperatureF = 0;         // air temperature in degrees Fahrenheit
  double barometerInHg = 0;        // barometer corrected to sea level (inches of mercury)
  double stationPressureInHg = 0;  // uncorrected station pressure (inches of mercury)
  double humidityPct = 0;          // relative humidity in percent
  double elevationFt = 0;          // track elevation in feet
};

// What the air works out to.
struct Air {
  double stationPressureInHg = 0;  // the pressure at the track
  double vaporPressureHpa = 0;     // partial pressure of the water vapour
  double density = 0;              // kg per cubic metre
  double densityAltitudeFt = 0;    // the altitude of the standard atmosphere with that density
  double correctionFactor = 0;     // SAE J1349: 1.000 at 77 F, dry air, 990 hPa
  // Only the density altitude is known, from a gauge: no weather, so no correction factor and
  // no prediction.
  bool fromGauge = false;
};

// Works out the air of `w`: station pressure from the corrected barometer and the elevation
// (or the station pressure as given), then vapor pressure, density, density altitude and the
// correction factor.
Air ComputeAir(const Weather& w);

// The relative humidity in percent of air at `temperatureF` whose dew point is `dewPointF`
// (the two saturation vapour pressures' ratio).
double RelativeHumidity(double temperatureF, double dewPointF);

}  // namespace runlog
