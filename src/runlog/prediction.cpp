#include "runlog/prediction.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "devices/arithmetic.h"
#include "engine/compute_run.h"
#include "textio/message_console.h"
#include "textio/result_row.h"
#include "vehicle/mode_codes.h"

namespace runlog {

namespace {

// The weather parameters of a detailed vehicle, as its weather screens store them.
constexpr int kBarometer = 71;    // adjusted barometric pressure, inches of mercury times 100
constexpr int kTemperature = 78;  // air temperature, degrees Fahrenheit
constexpr int kHumidity = 79;     // relative humidity, percent
constexpr int kElevation = 80;    // track elevation, feet

// The scratch slot the computation runs in, as `compute` runs a vehicle without a slot.
constexpr int kScratchSlot = 1;

// How close a slip is to its prediction before the comparison calls a figure off.
constexpr double kSixtyClose = 0.05;  // seconds at 60 ft
constexpr double kEtClose = 0.10;     // seconds at the finish line
constexpr double kMphClose = 1.0;     // MPH at the finish line
// Differences of figures shown to the hundredth are not exact in binary; a difference the
// size of the threshold is close.
constexpr double kSlack = 1e-9;

// The vehicles the computation run takes: quick-compute and dyno (1 to 5) and the four
// finished detailed codes.
bool Computable(int m) {
  return (m >= 1 && m <= 5) || m == vehicle::mode::kRpmTyped || m == vehicle::mode::kMphTyped ||
         m == vehicle::mode::kEngineAnalysis || m == vehicle::mode::kEngineIgnored;
}

// A figure of the results screen as a number ("%" marks a figure too wide for its picture,
// the number follows it); nothing when the screen shows no figure there.
std::optional<double> Shown(const textio::ResultRow& row, const std::string& name) {
  for (const auto& [key, text] : row.fields) {
    if (key != name) continue;
    std::string_view t = text;
    if (t.starts_with("%")) t.remove_prefix(1);
    double v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || end != t.data() + t.size() || t.empty()) return std::nullopt;
    return v;
  }
  return std::nullopt;
}

// The barometer corrected to sea level the detailed screens take: as given, or worked back
// from the station pressure over the elevation with the standard atmosphere's fall.
double SeaLevelBarometer(const Weather& w) {
  if (w.stationPressureInHg > 0)
    return w.stationPressureInHg / std::pow(1.0 - 6.8753e-6 * w.elevationFt, 5.2559);
  return w.barometerInHg;
}

// Places the weather in the weather parameters as the weather screens store a typed value:
// whole degrees, percent and feet, the barometer in hundredths, an elevation of 0 as 50.
// The engine reads a temperature or a humidity of 0 as "not given" and then corrects for
// nothing (as at 80 F, as at 75 %); a run's own 0 % or a frost below 1 F is a value, so it
// goes in as the nearest value the engine reads as one: 1 % and 1 F, the screens' lowest.
void PlaceWeather(engine::Row& p, const Weather& w) {
  p[kBarometer] = static_cast<float>(std::nearbyint(SeaLevelBarometer(w) * 100.0));
  p[kTemperature] = static_cast<float>(std::max(1.0, std::nearbyint(w.temperatureF)));
  p[kHumidity] = static_cast<float>(std::max(1.0, std::nearbyint(w.humidityPct)));
  const double elevation = std::nearbyint(w.elevationFt);
  p[kElevation] = static_cast<float>(elevation == 0 ? 50 : elevation);
}

// The figures `compute` prints for the vehicle in the scratch slot.
Figures ComputeShown(vehicle::Run& run, std::vector<std::string>& messages) {
  textio::MessageConsole mc;
  engine::Prediction prediction;
  engine::ComputeVehicle(run, mc.console(), prediction);
  mc.Collect();
  const textio::ResultRow row = textio::FormResultRow(run, prediction);
  for (std::string& m : mc.TakeMessages()) messages.push_back(std::move(m));
  Figures f;
  f.sixty = Shown(row, "et_60ft");
  f.eighthEt = Shown(row, "et_eighth");
  f.eighthMph = Shown(row, "mph_eighth");
  f.quarterEt = Shown(row, "et_quarter");
  f.quarterMph = Shown(row, "mph_quarter");
  return f;
}

// A standard-day figure carried to the day's air: E.T.s times CF^(1/3), MPHs times
// CF^(-1/3), each to the digits the screen shows.
void Scale(Figures& f, double correctionFactor) {
  const double k = std::cbrt(correctionFactor);
  auto et = [k](std::optional<double>& v) {
    if (v) v = devices::RoundTo(*v * k, 2);
  };
  auto mph = [k](std::optional<double>& v) {
    if (v) v = devices::RoundTo(*v / k, 1);
  };
  et(f.sixty);
  et(f.eighthEt);
  mph(f.eighthMph);
  et(f.quarterEt);
  mph(f.quarterMph);
}

std::optional<double> Minus(const std::optional<double>& a, const std::optional<double>& b) {
  if (!a || !b) return std::nullopt;
  return *a - *b;
}

std::string Fixed(double v, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, std::fabs(v));
  return text;
}

// Where a difference sits against its threshold: close, slower (a trap speed lower), quicker
// (a trap speed higher), or nothing when either figure is missing.
enum class Off { kNone, kClose, kSlow, kFast };

Off ClassifyTime(const std::optional<double>& d, double close) {
  if (!d) return Off::kNone;
  if (*d > close + kSlack) return Off::kSlow;
  if (*d < -close - kSlack) return Off::kFast;
  return Off::kClose;
}

// A trap speed below the prediction is "slow".
Off ClassifySpeed(const std::optional<double>& d) {
  if (!d) return Off::kNone;
  if (*d < -kMphClose - kSlack) return Off::kSlow;
  if (*d > kMphClose + kSlack) return Off::kFast;
  return Off::kClose;
}

std::string SixtyWords(Off off, double d) {
  if (off == Off::kSlow) return "60 ft " + Fixed(d, 2) + " s slower than predicted";
  if (off == Off::kFast) return "60 ft " + Fixed(d, 2) + " s quicker than predicted";
  return "60 ft within " + Fixed(kSixtyClose, 2) + " s";
}

std::string SpeedWords(Off off, double d) {
  if (off == Off::kSlow) return "trap speed " + Fixed(d, 1) + " MPH lower than predicted";
  if (off == Off::kFast) return "trap speed " + Fixed(d, 1) + " MPH higher than predicted";
  return "trap speed within " + Fixed(kMphClose, 0) + " MPH";
}

std::string EtWords(Off off, double d, const std::string& distance) {
  if (off == Off::kSlow) return distance + " E.T. " + Fixed(d, 2) + " s slower than predicted";
  if (off == Off::kFast) return distance + " E.T. " + Fixed(d, 2) + " s quicker than predicted";
  return distance + " E.T. within " + Fixed(kEtClose, 2) + " s";
}

// The classes a reading takes of one figure, one bit each; 0 takes any.
constexpr unsigned Bit(Off off) { return 1u << static_cast<unsigned>(off); }
constexpr unsigned kN = Bit(Off::kNone), kC = Bit(Off::kClose), kS = Bit(Off::kSlow),
                   kF = Bit(Off::kFast), kAny = 0;

bool Fits(unsigned want, Off off) { return want == kAny || (want & Bit(off)) != 0; }

// One reading of a slip against its prediction: the finish-line E.T., the 60 ft and the trap
// speed it applies to, and its words around the figures. The first that fits is told; a run
// quicker than predicted is read apart from a slower one, never called close.
struct Reading {
  unsigned finish, sixty, speed;
  const char* headline;
  const char* advice;
};

const Reading kReadings[] = {
    // Slower at the finish line (or, without a finish E.T., slower where it was timed).
    {kS | kN, kS, kS, "Slower from the start: ", "; look at the launch and at power or gearing."},
    {kS | kN, kS, kAny, "The launch is where the time goes: ", "."},
    {kS | kN, kAny, kS, "Power or gearing: ", "."},
    {kS, kAny, kF, "The time goes early in the run: ",
     "; the trap speed says the power is there, so look at the launch and the first half of "
     "the track."},
    {kS, kAny, kAny,
     "The time goes between the launch and the finish: ", " (a shift, a miss, lifting)."},
    // Quicker at the finish line (or, without a finish E.T., quicker where it was timed).
    {kF | kN, kF, kF,
     "Quicker from the start: ", "; the car launches and pulls better than predicted."},
    {kF | kN, kF, kS, "Quicker off the line: ",
     "; the time is won at the launch, while the trap speed shows less power at the top end."},
    {kF | kN, kF, kAny, "Quicker off the line: ", "; the launch is better than predicted."},
    {kF | kN, kAny, kF, "More power than predicted: ", "."},
    {kF, kAny, kS, "Quicker than predicted, with a lower trap speed: ",
     "; the time is won early and the top end has less power than predicted (or the driver "
     "lifted)."},
    {kF, kAny, kAny, "Quicker than predicted: ", "."},
    // Close at the finish line, or without one, while a figure on the way is off.
    {kC | kN, kS | kF, kAny, "E.T. as predicted, made up differently: ", "."},
    {kC | kN, kAny, kS | kF, "E.T. as predicted, made up differently: ", "."},
};

}  // namespace

Figures PredictVehicle(vehicle::Run& run, const VehicleCopy& v, const Weather& w,
                       std::vector<std::string>& messages) {
  const int mode = devices::CInt(v.row[vehicle::kModeCode]);
  if (!Computable(mode)) {
    messages.push_back("mode code " + std::to_string(mode) +
                       " is no finished quick-compute, dyno or detailed vehicle");
    return {};
  }
  // The scratch slot and the bookkeeping the computation touches are put back afterwards.
  const engine::Row savedRow = run.A[kScratchSlot];
  const std::string savedName = run.VehicleName[kScratchSlot];
  const float savedAc = run.AC;
  const int savedNextFree = run.NextFree;
  const int savedModeSelection = run.ModeSelection;

  run.A[kScratchSlot] = v.row;
  run.VehicleName[kScratchSlot] = v.name;
  run.AC = static_cast<float>(kScratchSlot);
  run.NextFree = vehicle::kMaxVehicles;
  // Only the engine analysis works the weather into its horsepower; every other vehicle's
  // horsepower comes from the MPH, RPM or horsepower typed in, as on a standard day.
  const bool weatherInEngine = mode == vehicle::mode::kEngineAnalysis;
  if (weatherInEngine) PlaceWeather(run.A[kScratchSlot], w);
  Figures f = ComputeShown(run, messages);
  if (!weatherInEngine) Scale(f, ComputeAir(w).correctionFactor);

  run.A[kScratchSlot] = savedRow;
  run.VehicleName[kScratchSlot] = savedName;
  run.AC = savedAc;
  run.NextFree = savedNextFree;
  run.ModeSelection = savedModeSelection;
  return f;
}

Figures Difference(const Figures& actual, const Figures& predicted) {
  Figures d;
  d.sixty = Minus(actual.sixty, predicted.sixty);
  d.eighthEt = Minus(actual.eighthEt, predicted.eighthEt);
  d.eighthMph = Minus(actual.eighthMph, predicted.eighthMph);
  d.quarterEt = Minus(actual.quarterEt, predicted.quarterEt);
  d.quarterMph = Minus(actual.quarterMph, predicted.quarterMph);
  return d;
}

std::string DescribeDifference(const Figures& actual, const Figures& predicted) {
  const Figures d = Difference(actual, predicted);
  // The finish line is the quarter when both have it, else the eighth.
  const bool quarter = d.quarterEt || d.quarterMph;
  const std::optional<double> et = quarter ? d.quarterEt : d.eighthEt;
  const std::optional<double> mph = quarter ? d.quarterMph : d.eighthMph;
  const std::string distance = quarter ? "1/4 mile" : "1/8 mile";
  const Off sixty = ClassifyTime(d.sixty, kSixtyClose);
  const Off speed = ClassifySpeed(mph);
  const Off finish = ClassifyTime(et, kEtClose);
  const double ds = d.sixty.value_or(0), dm = mph.value_or(0), de = et.value_or(0);

  if (sixty == Off::kNone && speed == Off::kNone && finish == Off::kNone)
    return "No figure of the slip can be set beside the prediction.";
  std::string words;
  auto add = [&words](const std::string& part) { words += (words.empty() ? "" : ", ") + part; };
  if (finish != Off::kNone) add(EtWords(finish, de, distance));
  if (sixty != Off::kNone) add(SixtyWords(sixty, ds));
  if (speed != Off::kNone) add(SpeedWords(speed, dm));
  for (const Reading& r : kReadings)
    if (Fits(r.finish, finish) && Fits(r.sixty, sixty) && Fits(r.speed, speed))
      return r.headline + words + r.advice;
  return "Close to the prediction at every distance.";
}

}  // namespace runlog
