/*
 * Turns a logged run into a JSON object, a row of table cells with matching header names, or text
 * for a terminal, as a block of lines or as one compact line of a listing. RunObject is the root
 * of the machine-readable forms: RunHeader and RunCells both walk the object it builds, so a key
 * added there reaches the JSON, the header and the cells together. The terminal forms read the
 * entry directly, convert to the units asked for and show "-" for a missing figure, while the JSON
 * keeps the log's own units. RunHeading and RunLine share one layout, so a listing must pass both
 * the same `vehicles` and `units`.
 */
#include "runlog/run_text.h"

#include <cmath>
#include <cstdio>

#include "textio/named_cells.h"
#include "textio/vehicle_text.h"

namespace runlog {

namespace {

// The keys of the figures objects, with the decimals a time slip shows them to.
constexpr std::pair<const char*, int> kFigureKeys[] = {
    {"sixty", 3}, {"eighth_et", 3}, {"eighth_mph", 2}, {"quarter_et", 3}, {"quarter_mph", 2}};

// Scales, rounds to a whole number and scales back: 10.6204 to 3 decimals becomes 10620.4, then
// 10620, then 10.62. In the default rounding mode nearbyint takes an exact half to the even
// neighbour, so 2.5 to 0 decimals gives 2.
double Rounded(double v, int decimals) {
  const double scale = std::pow(10.0, decimals);
  const double r = std::nearbyint(v * scale) / scale;
  return r == 0 ? 0.0 : r;  // no "-0"
}

// A figure the run lacks keeps its key with a null value, so the object has the same keys for
// every run, which the table columns rely on.
Json FiguresObject(const Figures& f) {
  // Paired with kFigureKeys by position only: a figure added or moved in one list must be added or
  // moved in the other, or values land under the wrong key.
  const std::optional<double> values[] = {f.sixty, f.eighthEt, f.eighthMph, f.quarterEt,
                                          f.quarterMph};
  Json o = Json::object();
  for (std::size_t i = 0; i < std::size(kFigureKeys); ++i)
    o[kFigureKeys[i].first] = FigureJson(values[i], kFigureKeys[i].second);
  return o;
}

// Passes the figure on unrounded, unlike FigureJson, because these are the slip's own numbers as
// logged.
Json Optional(const std::optional<double>& v) { return v ? Json(*v) : Json(nullptr); }

// A text of the log whole, its control bytes shown as \xHH.
std::string Whole(const std::string& text) { return textio::Shown(text, text.size()); }

// A string goes out bare, without JSON quotes or any escaping for a table format. Returning
// strings before dump() also matters because dump() by default throws on invalid UTF-8.
std::string Cell(const Json& v) {
  if (v.is_null()) return "";
  if (v.is_string()) return v.get<std::string>();
  return v.dump();
}

// With `sign` a positive number carries its plus, so a difference of 0.05 to 3 decimals reads
// "+0.050".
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

// The label is padded to 12 characters, which lines up the figures of the "slip", "predicted" and
// "difference" rows under one another.
std::string FiguresLine(const char* what, const Figures& f, bool sign) {
  char head[16];
  std::snprintf(head, sizeof head, "%-12s", what);
  return std::string("     ") + head + "60 ft " + Fixed(f.sixty, 3, sign) + "   " +
         At("1/8", f.eighthEt, f.eighthMph, sign) + "   " +
         At("1/4", f.quarterEt, f.quarterMph, sign) + "\n";
}

}  // namespace

// With 0 decimals the result is a JSON integer, so a density altitude prints as 1234 and not as
// 1234.0.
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
  // A pressure of 0 means it was not given, so it becomes null instead of a reading of zero.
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
  // Overwrites keys already set above instead of omitting them, so a gauge run has the same keys,
  // and therefore the same number of cells, as a run with weather. The elevation stays.
  if (e.air.fromGauge) {
    // Only the gauge's density altitude is known: the weather and what it gives are nothing.
    for (const char* key : {"temperature", "barometer", "station_pressure", "humidity",
                            "vapor_pressure", "density", "correction_factor"})
      o[key] = nullptr;
    o["density_altitude"] = FigureJson(e.air.densityAltitudeFt, 0);
  }
  o["predicted"] = FiguresObject(e.predicted);
  o["difference"] = FiguresObject(Difference(Actual(s), e.predicted));
  return o;
}

// Takes the column names from the object of an empty entry, which works because RunObject sets its
// keys whatever the entry holds. Nested figures are joined to their parent's key, as in
// "predicted_sixty".
std::vector<std::string> RunHeader() {
  // The derived figures whose JSON name does not say their unit carry it in the header (a
  // given figure's unit is the log's own: F, inHg, %, ft, s, MPH).
  static const std::pair<const char*, const char*> kWithUnit[] = {
      {"vapor_pressure", "vapor_pressure_hpa"},
      {"density", "density_kg_m3"},
      {"density_altitude", "density_altitude_ft"}};
  std::vector<std::string> header;
  // The object needs a name of its own: items() only refers to it, and calling it on a temporary
  // in the loop head would leave the loop reading a destroyed object.
  const Json o = RunObject(LogEntry{});
  for (const auto& [key, value] : o.items()) {
    if (value.is_object()) {
      for (const auto& [inner, unused] : value.items()) header.push_back(key + "_" + inner);
    } else {
      std::string name = key;
      for (const auto& [json, csv] : kWithUnit)
        if (name == json) name = csv;
      header.push_back(name);
    }
  }
  return header;
}

// Walks the object in the same way as RunHeader, nested objects included, so cell n belongs to
// header name n. A change to one loop needs the same change in the other.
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

// Indents by two spaces and leaves non-ASCII text as UTF-8. Bytes that are not valid UTF-8 are
// replaced, where the default handler would throw and lose the whole output over one bad name or
// note.
std::string JsonText(const Json& value) {
  return value.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::string RunLines(const LogEntry& e, Units units) {
  const Slip& s = e.slip;
  // "run 12", never "#12": a VEHICLE argument names a slot so. The texts of a run are shown as
  // a message shows them: a log written by other means sends the terminal no control byte.
  std::string head = "run " + std::to_string(e.id) + "  " + Whole(s.date) + "  " + Whole(e.vehicle);
  if (!s.track.empty()) head += "  at " + Whole(s.track);
  if (!s.lane.empty()) head += ", " + Whole(s.lane) + " lane";
  if (s.dialIn) head += "  dial-in " + Fixed(s.dialIn, 2);
  if (s.reaction) head += "  R/T " + Fixed(s.reaction, 3);
  std::string text = head + "\n";
  const Figures actual = Actual(s);
  text += FiguresLine("slip", actual, false);
  text += FiguresLine("predicted", e.predicted, false);
  text += FiguresLine("difference", Difference(actual, e.predicted), true);
  char air[240];
  const Weather& w = s.weather;
  const std::string l = UnitName(Quantity::kLength, units);
  // A gauge run ends here, after its three rows of figures: the weather line below would print
  // temperature, pressure and humidity that were never given.
  if (e.air.fromGauge) {
    std::snprintf(air, sizeof air,
                  "     air         density altitude from a gauge: %.0f %s (no weather, so no "
                  "prediction)\n",
                  Shown(Quantity::kLength, units, e.air.densityAltitudeFt), l.c_str());
    text += air;
    if (!s.notes.empty()) text += "     notes: " + textio::ShownLines(s.notes) + "\n";
    return text;
  }
  const std::string p = UnitName(Quantity::kPressure, units);
  // Shows the pressure the slip was given, the word "station" marking the one that is not a
  // barometer reading. Metric units get one decimal, the others two.
  const std::string pressure =
      w.barometerInHg > 0 ? Fixed(Shown(Quantity::kPressure, units, w.barometerInHg),
                                  units == Units::kMetric ? 1 : 2) +
                                " " + p
                          : "station " +
                                Fixed(Shown(Quantity::kPressure, units, w.stationPressureInHg),
                                      units == Units::kMetric ? 1 : 2) +
                                " " + p;
  const std::string t = UnitName(Quantity::kTemperature, units);
  std::snprintf(air, sizeof air,
                "     air         %.0f %s, %s, %.0f %%, %.0f %s: density altitude %.0f %s, "
                "correction factor %.3f\n",
                Shown(Quantity::kTemperature, units, w.temperatureF), t.c_str(), pressure.c_str(),
                w.humidityPct, Shown(Quantity::kLength, units, w.elevationFt), l.c_str(),
                Shown(Quantity::kLength, units, e.air.densityAltitudeFt), l.c_str(),
                e.air.correctionFactor);
  text += air;
  text += "     " + DescribeDifference(actual, e.predicted) + "\n";
  if (!s.notes.empty()) text += "     notes: " + textio::ShownLines(s.notes) + "\n";
  return text;
}

namespace {

// The cells of a compact line, as wide as the heading's.
std::string CompactLine(const std::string& id, const std::string& date, const std::string& vehicle,
                        bool vehicles, const std::string& track, const std::string& lane,
                        const std::string& sixty, const std::string& eighth,
                        const std::string& quarter, const std::string& da,
                        const std::string& difference) {
  // The precision in %-16.16s cuts as well as pads, so long names cannot push later columns aside.
  // A date with seconds, 2026-06-14T19:42:05, is cut to 2026-06-14T19:42, exactly 16 characters.
  char text[400];
  std::snprintf(text, sizeof text, "%5s  %-16.16s  ", id.c_str(), date.c_str());
  std::string line = text;
  if (vehicles) {
    std::snprintf(text, sizeof text, "%-16.16s  ", vehicle.c_str());
    line += text;
  }
  // The E.T. columns fit a full pair: "10.620 @ 128.10" is 15 characters. Widths without a
  // precision are minimums, so a longer value there widens its line instead of losing digits.
  std::snprintf(text, sizeof text, "%-16.16s  %-5s  %6s  %-15s  %-16s  %6s  %8s", track.c_str(),
                lane.c_str(), sixty.c_str(), eighth.c_str(), quarter.c_str(), da.c_str(),
                difference.c_str());
  line += text;
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line + "\n";
}

// The speed appears only beside an E.T.: a slip with a speed alone gives "-".
std::string Pair(const std::optional<double>& et, const std::optional<double>& mph) {
  if (!et) return "-";
  return Fixed(et, 3) + (mph ? " @ " + Fixed(mph, 2) : "");
}

}  // namespace

// Sends the titles through the same formatting as the rows, so changing a width in CompactLine
// moves both.
std::string RunHeading(bool vehicles, Units units) {
  return CompactLine("ID", "DATE", "VEHICLE", vehicles, "TRACK", "LANE", "60 FT", "1/8 E.T. @ MPH",
                     "1/4 E.T. @ MPH", units == Units::kMetric ? "DA M" : "DA FT", "ACT-PRED");
}

std::string RunLine(const LogEntry& e, bool vehicles, Units units) {
  const Slip& s = e.slip;
  const Figures d = Difference(Actual(s), e.predicted);
  // The difference at the finish line: the quarter when the slip has it, else the eighth.
  const std::optional<double> finish = s.quarterEt ? d.quarterEt : d.eighthEt;
  // The finish line is chosen by the slip alone, so when the slip has a quarter E.T. but there is
  // no difference at the quarter, the last column shows "-" and does not fall back to the eighth.
  return CompactLine(
      std::to_string(e.id), Whole(s.date), Whole(e.vehicle), vehicles,
      s.track.empty() ? "-" : Whole(s.track), s.lane.empty() ? "-" : Whole(s.lane),
      Fixed(s.sixty, 3), Pair(s.eighthEt, s.eighthMph), Pair(s.quarterEt, s.quarterMph),
      Fixed(Shown(Quantity::kLength, units, e.air.densityAltitudeFt), 0), Fixed(finish, 3, true));
}

// Ids 3 and 7 give "runs 3, 7", a single id "run 3". Expects at least one id, since an empty list
// still yields the sentence, with no number in it.
std::string GaugeLegend(const std::vector<std::int64_t>& ids) {
  std::string list;
  for (std::size_t i = 0; i < ids.size(); ++i)
    list += (i == 0 ? "" : ", ") + std::to_string(ids[i]);
  return std::string("density altitude from a gauge: ") + (ids.size() == 1 ? "run " : "runs ") +
         list + " (no weather, so no prediction)\n";
}

}  // namespace runlog
