// The weather screens: elevation, air temperature, barometric pressure, humidity and engine
// temperature.
#include "entry/engine/screens.h"

namespace entry::detailed {

namespace {

constexpr int kPressure = 71;
constexpr int kAirTemperature = 78;
constexpr int kHumidity = 79;
constexpr int kElevation = 80;
constexpr int kEngineTemperature = 81;

}  // namespace

Flow Elevation(Screens& x, bool) {
  const Flow f = Ask(x, kElevation);
  // Sea level is kept as 50 feet.
  if (f == Flow::kNext && x.p[kElevation] == 0) x.p[kElevation] = 50;
  return f;
}

Flow AirTemperature(Screens& x, bool) { return Ask(x, kAirTemperature); }

Flow Pressure(Screens& x, bool) {
  if (x.p[kPressure] == 0) x.p[kPressure] = 3000;
  return Ask(x, kPressure);
}

Flow Humidity(Screens& x, bool) {
  if (x.p[kHumidity] == 0) x.p[kHumidity] = 75;
  return Ask(x, kHumidity);
}

Flow EngineTemperature(Screens& x, bool) {
  if (x.Full()) x.p[kEngineTemperature] = 1;
  return Ask(x, kEngineTemperature);
}

}  // namespace entry::detailed
