#include "runlog/air.h"

#include <cmath>

namespace runlog {

namespace {

constexpr double kHpaPerInHg = 33.8638866667;
constexpr double kDryAirGas = 287.058;       // J/(kg K), dry air
constexpr double kWaterVapourGas = 461.495;  // J/(kg K), water vapour
constexpr double kSeaLevelDensity = 1.225;   // kg per cubic metre, the standard atmosphere

// Saturation vapour pressure over water in hPa at `c` degrees Celsius.
double SaturationVapourPressure(double c) { return 6.1078 * std::pow(10.0, 7.5 * c / (c + 237.3)); }

}  // namespace

Air ComputeAir(const Weather& w) {
  Air air;
  const double c = (w.temperatureF - 32.0) * 5.0 / 9.0;
  const double kelvin = c + 273.15;
  const double e = w.humidityPct / 100.0 * SaturationVapourPressure(c);  // hPa
  air.vaporPressureHpa = e;
  // The barometer of a weather report is corrected to sea level; the track's own pressure is
  // lower by the standard atmosphere's fall over the elevation.
  air.stationPressureInHg =
      w.stationPressureInHg > 0
          ? w.stationPressureInHg
          : w.barometerInHg * std::pow(1.0 - 6.8753e-6 * w.elevationFt, 5.2559);
  const double p = air.stationPressureInHg * kHpaPerInHg;  // hPa
  const double dry = p - e;
  air.density = dry * 100.0 / (kDryAirGas * kelvin) + e * 100.0 / (kWaterVapourGas * kelvin);
  air.densityAltitudeFt = 145442.16 * (1.0 - std::pow(air.density / kSeaLevelDensity, 0.234969));
  air.correctionFactor = 1.18 * (990.0 / dry) * std::sqrt((c + 273.0) / 298.0) - 0.18;
  return air;
}

double RelativeHumidity(double temperatureF, double dewPointF) {
  const double c = (temperatureF - 32.0) * 5.0 / 9.0;
  const double dew = (dewPointF - 32.0) * 5.0 / 9.0;
  return 100.0 * SaturationVapourPressure(dew) / SaturationVapourPressure(c);
}

}  // namespace runlog
