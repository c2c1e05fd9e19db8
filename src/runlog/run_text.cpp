#include "runlog/run_text.h"

#include <cmath>
#include <cstdio>

namespace runlog {

namespace {

// The keys of the figures objects, with the decimals a time slip shows them to.
constexpr std::pair<const char*, int> kFigureKeys[] = {
    {"sixty", 3}, {"eighth_et", 3}, {"eighth_mph", 2}, {"quarter_et", 3}, {"quarter_mph", 2}};

double Rounded(double v, int decimals) {
  const double scale = std::pow(10.0, decimals);
  const double r = std::nearbyint(v * scale) / scale;
  return r == 0 ? 0.0 : r;  // no "-0"
}

Json FiguresObject(const Figures& f) {
  const std::optional<double> values[] = {f.sixty, f.eighthEt, f.eighthMph, f.quarterEt,
                                          f.quarterMph};
  Json o = Json::object();
  for (std::size_t i = 0; i < std::size(kFigureKeys); ++i)
    o[kFigureKeys[i].first] = FigureJson(values[i], kFigureKeys[i].second);
  return o;
}

Json Optional(const std::optional<double>& v) { return v ? Json(*v) : Json(nullptr); }

std::string Cell(const Json& v) {
  if (v.is_null()) return "";
  if (v.is_string()) return v.get<std::string>();
  return v.dump();
}

std::string Fixed(const std::optional<double>& v, int decimals, bool sign = false) {
  if (!v) return "-";
  char text[32];
  std::snprintf(text, sizeof text, sign ? "%+.*f" : "%.*f", decimals, *v);
  return text;
}

// "1/4 10.620 @ 128.10" for one distance of a row of figures.
std::string At(const char* label, const std::optional<double>& et, const std::optional<double>& mph,
               bool sign) {
  return std::string(label) + " " + Fixed(et, 3, sign) + " @ " + Fixed(mph, 2, sign);
}

std::string FiguresLine(const char* what, const Figures& f, bool sign) {
  char head[16];
  std::snprintf(head, sizeof head, "%-12s", what);
  return std::string("     ") + head + "60 ft " + Fixed(f.sixty, 3, sign) + "   " +
         At("1/8", f.eighthEt, f.eighthMph, sign) + "   " +
         At("1/4", f.quarterEt, f.quarterMph, sign) + "\n";
}

}  // namespace

Json FigureJson(const std::optional<double>& v, int decimals) {
  if (!v) return nullptr;
  if (decimals == 0) return static_cast<std::int64_t>(Rounded(*v, 0));
  return Rounded(*v, decimals);
}

Json RunObject(const LogEntry& e) {
  const Slip& s = e.slip;
  Json o = Json::object();
  o["id"] = e.id;
  o["vehicle"] = e.vehicle;
  o["date"] = s.date;
  o["track"] = s.track;
  o["lane"] = s.lane;
  o["dial_in"] = Optional(s.dialIn);
  o["reaction"] = Optional(s.reaction);
  o["sixty"] = Optional(s.sixty);
  o["ft330"] = Optional(s.ft330);
  o["eighth_et"] = Optional(s.eighthEt);
  o["eighth_mph"] = Optional(s.eighthMph);
  o["ft1000"] = Optional(s.ft1000);
  o["quarter_et"] = Optional(s.quarterEt);
  o["quarter_mph"] = Optional(s.quarterMph);
  o["temperature"] = s.weather.temperatureF;
  o["barometer"] = s.weather.barometerInHg > 0 ? Json(s.weather.barometerInHg) : Json(nullptr);
  // As given, or worked out from the barometer at the track's elevation.
  o["station_pressure"] = s.weather.stationPressureInHg > 0
                              ? Json(s.weather.stationPressureInHg)
                              : Json(Rounded(e.air.stationPressureInHg, 3));
  o["humidity"] = s.weather.humidityPct;
  o["elevation"] = s.weather.elevationFt;
  o["notes"] = s.notes;
  o["vapor_pressure"] = Rounded(e.air.vaporPressureHpa, 2);
  o["density"] = Rounded(e.air.density, 5);
  o["density_altitude"] = FigureJson(e.air.densityAltitudeFt, 0);
  o["correction_factor"] = Rounded(e.air.correctionFactor, 4);
  o["predicted"] = FiguresObject(e.predicted);
  o["difference"] = FiguresObject(Difference(Actual(s), e.predicted));
  return o;
}

std::vector<std::string> RunHeader() {
  std::vector<std::string> header;
  const Json o = RunObject(LogEntry{});
  for (const auto& [key, value] : o.items()) {
    if (value.is_object()) {
      for (const auto& [inner, unused] : value.items()) header.push_back(key + "_" + inner);
    } else {
      header.push_back(key);
    }
  }
  return header;
}

std::vector<std::string> RunCells(const LogEntry& e) {
  std::vector<std::string> cells;
  const Json o = RunObject(e);
  for (const auto& [key, value] : o.items()) {
    if (value.is_object()) {
      for (const auto& [inner, v] : value.items()) cells.push_back(Cell(v));
    } else {
      cells.push_back(Cell(value));
    }
  }
  return cells;
}

std::string RunLines(const LogEntry& e) {
  const Slip& s = e.slip;
  std::string head = "#" + std::to_string(e.id) + "  " + s.date + "  " + e.vehicle;
  if (!s.track.empty()) head += "  at " + s.track;
  if (!s.lane.empty()) head += ", " + s.lane + " lane";
  if (s.dialIn) head += "  dial-in " + Fixed(s.dialIn, 2);
  if (s.reaction) head += "  R/T " + Fixed(s.reaction, 3);
  std::string text = head + "\n";
  const Figures actual = Actual(s);
  text += FiguresLine("slip", actual, false);
  text += FiguresLine("predicted", e.predicted, false);
  text += FiguresLine("difference", Difference(actual, e.predicted), true);
  char air[200];
  const std::string pressure = s.weather.barometerInHg > 0
                                   ? Fixed(s.weather.barometerInHg, 2) + " inHg"
                                   : "station " + Fixed(s.weather.stationPressureInHg, 2) + " inHg";
  std::snprintf(air, sizeof air,
                "     air         %.0f F, %s, %.0f %%, %.0f ft: density altitude %.0f ft, "
                "correction factor %.3f\n",
                s.weather.temperatureF, pressure.c_str(), s.weather.humidityPct,
                s.weather.elevationFt, e.air.densityAltitudeFt, e.air.correctionFactor);
  text += air;
  text += "     " + DescribeDifference(actual, e.predicted) + "\n";
  if (!s.notes.empty()) text += "     notes: " + s.notes + "\n";
  return text;
}

}  // namespace runlog
