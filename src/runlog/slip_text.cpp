#include "runlog/slip_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <system_error>

#include "textio/named_cells.h"

namespace runlog {

namespace {

using textio::Quoted;
using textio::Trim;

// 20,000 as 20,000.
std::string Thousands(std::size_t n) {
  std::string digits = std::to_string(n);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<std::size_t>(at), ",");
  return digits;
}

constexpr std::size_t kLongestTrack = 60;
constexpr std::size_t kLongestNotes = 500;

// A number of a slip and its sound range.
struct Range {
  const char* name;
  double lo;
  double hi;
};

constexpr Range kRanges[] = {
    {"dial_in", 1, 30},        {"reaction", -1, 2},         {"sixty", 0.8, 5},
    {"ft330", 2, 12},          {"eighth_et", 2.5, 20},      {"eighth_mph", 20, 300},
    {"ft1000", 3, 25},         {"quarter_et", 3.5, 30},     {"quarter_mph", 20, 350},
    {"temperature", -40, 140}, {"barometer", 25, 32.5},     {"station_pressure", 17, 32.5},
    {"humidity", 0, 100},      {"elevation", -1500, 14000},
};

// How far a dial-in may lie from the slip's own E.T. at its distance.
constexpr double kDialInSpread = 0.25;
// How far a station pressure given beside the barometer may lie from the barometer's.
constexpr double kPressureAgreement = 0.02;

std::string Lower(std::string text) {
  for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return text;
}

// The shortest text of a number that reads back the same.
std::string Number(double v) {
  char text[64];
  const auto r = std::to_chars(text, text + sizeof text, v);
  return std::string(text, r.ptr);
}

const Range* RangeOf(const std::string& name) {
  for (const Range& r : kRanges)
    if (name == r.name) return &r;
  return nullptr;
}

std::optional<double> ParseNumber(const std::string& text) {
  std::string t = text;
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  if (t.empty() || !(std::isdigit(static_cast<unsigned char>(t[0])) || t[0] == '-' || t[0] == '.'))
    return std::nullopt;
  double v = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// The fault of a number cell against its range; "" when sound.
std::string NumberFault(const Range& range, const std::string& text, double& value) {
  const std::optional<double> v = ParseNumber(text);
  if (!v) return Quoted(text) + " is not a number";
  if (*v < range.lo) return text + " is below the lowest acceptable value " + Number(range.lo);
  if (*v > range.hi) return text + " is above the highest acceptable value " + Number(range.hi);
  value = *v;
  return "";
}

bool Digits(const std::string& s, std::size_t at, std::size_t n) {
  if (at + n > s.size()) return false;
  for (std::size_t i = at; i < at + n; ++i)
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

int Field(const std::string& s, std::size_t at, std::size_t n) {
  return std::stoi(s.substr(at, n));
}

// An ISO 8601 date, or date and time: YYYY-MM-DD, then optionally T (or a blank) and HH:MM or
// HH:MM:SS, then optionally Z or an offset +HH:MM. The text as logged, a blank made a T; empty
// when it is no such date.
std::string IsoDate(const std::string& text) {
  std::string s = text;
  if (!(Digits(s, 0, 4) && s.size() >= 10 && s[4] == '-' && Digits(s, 5, 2) && s[7] == '-' &&
        Digits(s, 8, 2)))
    return "";
  const int year = Field(s, 0, 4), month = Field(s, 5, 2), day = Field(s, 8, 2);
  if (year < 1900 || year > 2200 || month < 1 || month > 12 || day < 1) return "";
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (day > kDays[month - 1] + (month == 2 && leap ? 1 : 0)) return "";
  if (s.size() == 10) return s;
  if (s[10] != 'T' && s[10] != ' ') return "";
  s[10] = 'T';
  if (!(Digits(s, 11, 2) && s.size() >= 16 && s[13] == ':' && Digits(s, 14, 2))) return "";
  if (Field(s, 11, 2) > 23 || Field(s, 14, 2) > 59) return "";
  std::size_t at = 16;
  if (at < s.size() && s[at] == ':') {
    if (!Digits(s, at + 1, 2) || Field(s, at + 1, 2) > 59) return "";
    at += 3;
  }
  if (at == s.size()) return s;
  if (s[at] == 'Z' && at + 1 == s.size()) return s;
  if ((s[at] == '+' || s[at] == '-') && s.size() == at + 6 && Digits(s, at + 1, 2) &&
      s[at + 3] == ':' && Digits(s, at + 4, 2) && Field(s, at + 1, 2) <= 14 &&
      Field(s, at + 4, 2) <= 59)
    return s;
  return "";
}

bool UnknownName(const std::string& name) {
  const std::vector<SlipField>& fields = SlipFields();
  return std::none_of(fields.begin(), fields.end(),
                      [&name](const SlipField& f) { return f.name == name; }) &&
         !DerivedName(name);
}

std::vector<std::string> CheckNames(const std::vector<std::string>& names) {
  std::vector<std::string> faults;
  std::set<std::string> seen;
  for (const std::string& raw : names) {
    const std::string name = Lower(Trim(raw));
    if (UnknownName(name)) {
      faults.push_back("unknown column " + Quoted(Trim(raw)));
    } else if (!seen.insert(name).second) {
      faults.push_back("column " + Quoted(Trim(raw)) + " is given twice");
    }
  }
  return faults;
}

// What a file of slips allows: as many runs as an import takes, each an object of single
// values (or one object alone, one run).
textio::CellFileRules SlipRules() {
  textio::CellFileRules rules;
  rules.rows = "runs";
  rules.file = "a run file";
  rules.cell = "one number or one text";
  rules.mostRows = kMostRunsInFile;
  rules.tooMany = "the file holds more than the " + Thousands(kMostRunsInFile) +
                  " runs one import takes (import the rest from a second file)";
  rules.objectAlone = true;
  rules.range = "a number (about -1.8E+308 to 1.8E+308)";
  rules.checkNames = CheckNames;
  return rules;
}

}  // namespace

SlipRows ReadSlipText(const std::string& text) {
  const textio::NamedRows read =
      textio::ReadNamedCells(text, textio::LooksLikeJson(text), SlipRules());
  SlipRows out;
  out.faults = read.faults;
  for (const textio::NamedRow& named : read.rows) {
    SlipRow row;
    row.row = named.row;
    for (std::size_t i = 0; i < named.names.size(); ++i) {
      const std::string name = Lower(Trim(named.names[i]));
      const textio::Cell& cell = named.cells[i];
      if (DerivedName(name)) continue;
      if (cell.kind == textio::CellKind::kArray || cell.kind == textio::CellKind::kObject) {
        row.faults.push_back("row " + std::to_string(row.row) + ", column " +
                             Quoted(Trim(named.names[i])) + ": a JSON " +
                             textio::KindName(cell.kind) + " is not a value of a slip (" +
                             SlipRules().cell + ")");
        continue;
      }
      if (cell.kind == textio::CellKind::kNull) {
        row.cells.emplace_back(name, std::nullopt);
      } else {
        row.cells.emplace_back(name, cell.text);
      }
    }
    row.faults.insert(row.faults.end(), named.faults.begin(), named.faults.end());
    out.rows.push_back(std::move(row));
  }
  return out;
}

const std::vector<SlipField>& SlipFields() {
  static const std::vector<SlipField> fields = {
      {"vehicle", "", "the vehicle of the database: its name or #SLOT"},
      {"date", "--date", "date and time of the run, ISO 8601 (2026-06-14 or 2026-06-14T19:42)"},
      {"track", "--track", "the track's name"},
      {"lane", "--lane", "left or right"},
      {"dial_in", "--dial-in", "the dial-in (s)"},
      {"reaction", "--reaction", "reaction time (s; below 0 is a red light)"},
      {"sixty", "--sixty", "60 ft time (s)"},
      {"ft330", "--ft330", "330 ft time (s)"},
      {"eighth_et", "--eighth-et", "1/8 mile E.T. (s)"},
      {"eighth_mph", "--eighth-mph", "1/8 mile speed (MPH)"},
      {"ft1000", "--ft1000", "1000 ft time (s)"},
      {"quarter_et", "--quarter-et", "1/4 mile E.T. (s)"},
      {"quarter_mph", "--quarter-mph", "1/4 mile speed (MPH)"},
      {"temperature", "--temperature", "air temperature (F)"},
      {"barometer", "--barometer",
       "barometer corrected to sea level (inHg), as the weather report"},
      {"station_pressure", "--station-pressure", "uncorrected station pressure (inHg)"},
      {"humidity", "--humidity", "relative humidity (%)"},
      {"elevation", "--elevation", "track elevation (ft)"},
      {"notes", "--notes", "anything else worth keeping"},
  };
  return fields;
}

bool DerivedName(const std::string& name) {
  static const std::set<std::string> derived = {"id",
                                                "vapor_pressure",
                                                "density",
                                                "density_altitude",
                                                "correction_factor",
                                                "predicted",
                                                "difference",
                                                "predicted_sixty",
                                                "predicted_eighth_et",
                                                "predicted_eighth_mph",
                                                "predicted_quarter_et",
                                                "predicted_quarter_mph",
                                                "difference_sixty",
                                                "difference_eighth_et",
                                                "difference_eighth_mph",
                                                "difference_quarter_et",
                                                "difference_quarter_mph"};
  return derived.contains(name);
}

std::pair<std::optional<double>, std::string> CheckWeatherValue(const std::string& name,
                                                                const std::string& text) {
  const Range* range = RangeOf(name);
  double v = 0;
  const std::string fault = range ? NumberFault(*range, Trim(text), v) : "unknown value";
  if (!fault.empty()) return {std::nullopt, fault};
  return {v, ""};
}

CheckedSlip CheckSlip(const std::vector<std::pair<std::string, std::optional<std::string>>>& cells,
                      const std::function<std::string(const std::string&)>& at, bool needVehicle) {
  CheckedSlip out;
  Slip s;
  std::map<std::string, std::string> given;  // the trimmed text of every non-empty cell
  for (const auto& [name, cell] : cells) {
    const std::string text = Trim(cell.value_or(""));
    if (!text.empty() && !DerivedName(name)) given[name] = text;
  }
  auto fault = [&out, &at](const std::string& name, const std::string& what) {
    out.faults.push_back(at(name) + ": " + what);
  };
  std::map<std::string, double> numbers;
  for (const auto& [name, text] : given) {
    if (const Range* range = RangeOf(name)) {
      double v = 0;
      const std::string f = NumberFault(*range, text, v);
      if (f.empty()) {
        numbers[name] = v;
      } else {
        fault(name, f);
      }
    }
  }
  auto number = [&numbers](const std::string& name) -> std::optional<double> {
    const auto it = numbers.find(name);
    if (it == numbers.end()) return std::nullopt;
    return it->second;
  };

  if (given.contains("vehicle")) {
    out.vehicle = given["vehicle"];
  } else if (needVehicle) {
    fault("vehicle", "the vehicle is missing (its name or #SLOT)");
  }
  if (!given.contains("date")) {
    fault("date", "the date is missing (ISO 8601, as 2026-06-14 or 2026-06-14T19:42)");
  } else {
    s.date = IsoDate(given["date"]);
    if (s.date.empty())
      fault("date", Quoted(given["date"]) +
                        " is not a date of ISO 8601 (2026-06-14, 2026-06-14T19:42 or "
                        "2026-06-14T19:42:05)");
  }
  s.track = given.contains("track") ? given["track"] : "";
  if (s.track.size() > kLongestTrack)
    fault("track", "the name is longer than " + std::to_string(kLongestTrack) + " characters");
  const std::string lane = Lower(given.contains("lane") ? given["lane"] : "");
  if (lane == "left" || lane == "l") {
    s.lane = "left";
  } else if (lane == "right" || lane == "r") {
    s.lane = "right";
  } else if (!lane.empty()) {
    fault("lane", Quoted(given["lane"]) + " is not a lane (left or right)");
  }
  s.notes = given.contains("notes") ? given["notes"] : "";
  if (s.notes.size() > kLongestNotes)
    fault("notes", "the notes are longer than " + std::to_string(kLongestNotes) + " characters");

  s.dialIn = number("dial_in");
  s.reaction = number("reaction");
  s.sixty = number("sixty");
  s.ft330 = number("ft330");
  s.eighthEt = number("eighth_et");
  s.eighthMph = number("eighth_mph");
  s.ft1000 = number("ft1000");
  s.quarterEt = number("quarter_et");
  s.quarterMph = number("quarter_mph");

  // The figures of one slip belong together: each later mark is reached later, a speed
  // needs its E.T., and an eighth-mile track has no 1000 ft or quarter.
  if (!given.contains("eighth_et") && !given.contains("quarter_et"))
    fault("quarter_et",
          "the slip has no E.T. (give the 1/4 mile E.T., or the 1/8 mile E.T. of an "
          "eighth-mile track)");
  if (given.contains("eighth_mph") && !given.contains("eighth_et"))
    fault("eighth_mph", "a 1/8 mile speed needs the 1/8 mile E.T.");
  if (given.contains("quarter_mph") && !given.contains("quarter_et"))
    fault("quarter_mph", "a 1/4 mile speed needs the 1/4 mile E.T.");
  if (given.contains("ft1000") && !given.contains("quarter_et"))
    fault("ft1000", "a 1000 ft time belongs to a 1/4 mile run; give its 1/4 mile E.T.");
  const std::pair<const char*, const char*> marks[] = {{"sixty", "60 ft"},
                                                       {"ft330", "330 ft"},
                                                       {"eighth_et", "1/8 mile"},
                                                       {"ft1000", "1000 ft"},
                                                       {"quarter_et", "1/4 mile"}};
  std::optional<std::pair<const char*, double>> before;
  for (const auto& [name, label] : marks) {
    const std::optional<double> v = number(name);
    if (!v) continue;
    if (before && *v <= before->second)
      fault(name, given[name] + " is not later than the " + before->first + " time " +
                      Number(before->second));
    before = std::make_pair(label, *v);
  }
  if (s.eighthMph && s.quarterMph && *s.quarterMph < *s.eighthMph)
    fault("quarter_mph",
          given["quarter_mph"] + " is below the 1/8 mile speed " + Number(*s.eighthMph));
  // A dial-in is the E.T. the racer expects at the distance run; far from the slip's own E.T.
  // it was typed wrong, or belongs to the other distance.
  if (s.dialIn && (s.quarterEt || s.eighthEt)) {
    const bool quarter = s.quarterEt.has_value();
    const double et = quarter ? *s.quarterEt : *s.eighthEt;
    if (std::fabs(*s.dialIn - et) > kDialInSpread * et)
      fault("dial_in", given["dial_in"] + " does not fit this slip's " + (quarter ? "1/4" : "1/8") +
                           " mile E.T. " + Number(et) +
                           (quarter ? " (an eighth-mile dial-in on a quarter-mile slip?)"
                                    : " (a quarter-mile dial-in on an eighth-mile slip?)"));
  }

  // The weather: all of it, and one pressure.
  for (const char* name : {"temperature", "humidity", "elevation"})
    if (!given.contains(name)) fault(name, std::string("the ") + name + " is missing");
  s.weather.temperatureF = number("temperature").value_or(0);
  s.weather.humidityPct = number("humidity").value_or(0);
  s.weather.elevationFt = number("elevation").value_or(0);
  const std::optional<double> barometer = number("barometer");
  const std::optional<double> station = number("station_pressure");
  if (!given.contains("barometer") && !given.contains("station_pressure")) {
    fault("barometer",
          "the barometer is missing (corrected to sea level; or the station pressure)");
  } else if (barometer && station && number("elevation")) {
    // A file written by `runs export` carries both; the station pressure must then be the
    // barometer's at the track.
    Weather w;
    w.barometerInHg = *barometer;
    w.elevationFt = *number("elevation");
    w.temperatureF = s.weather.temperatureF;
    w.humidityPct = s.weather.humidityPct;
    const double expected = ComputeAir(w).stationPressureInHg;
    if (std::fabs(expected - *station) > kPressureAgreement)
      fault("station_pressure",
            given["station_pressure"] + " disagrees with the barometer " + given["barometer"] +
                " at " + given["elevation"] + " ft (station pressure " +
                Number(std::round(expected * 100) / 100) + "); give one of the two");
  }
  s.weather.barometerInHg = barometer.value_or(0);
  if (!barometer) s.weather.stationPressureInHg = station.value_or(0);
  if (out.faults.empty()) out.slip = s;
  return out;
}

}  // namespace runlog
