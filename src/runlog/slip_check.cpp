#include "runlog/slip_check.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <map>
#include <set>

#include "textio/named_cells.h"

namespace runlog {

namespace {

using Q = Quantity;

constexpr std::size_t kLongestTrack = 60;
constexpr std::size_t kLongestNotes = 500;
// How far a dial-in may lie from the slip's own E.T. at its distance.
constexpr double kDialInSpread = 0.25;
// How far a station pressure given beside the barometer may lie from the barometer's.
constexpr double kPressureAgreement = 0.02;
// How far above the air temperature a dew point may be read (a gauge's last digit).
constexpr double kDewPointSlack = 0.05;
// Below this a summer temperature in F is more likely a Celsius figure.
constexpr double kColdSummerF = 40;
// Below this a barometer corrected to sea level is more likely a station pressure, at a track
// lower than kLowTrackFt.
constexpr double kLowBarometerInHg = 27;
constexpr double kLowTrackFt = 2000;

using textio::Quoted;
using textio::Trim;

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

// A limit in the unit a value was typed in, to the tenth.
std::string Limit(double logged, const std::string& unit) {
  const double v = std::nearbyint(InUnit(unit, logged) * 10) / 10;
  return Number(v == 0 ? 0.0 : v) + (unit == "s" || unit == "%" ? "" : " " + unit);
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

}  // namespace

// An ISO 8601 date, or date and time: YYYY-MM-DD, then optionally T (or a blank) and HH:MM or
// HH:MM:SS, then optionally Z or an offset +HH:MM.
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

namespace {

// The likely mix-up of a number out of its range: a figure of the other system of units.
std::string MixUp(Q q, const Reading& r, bool above) {
  const std::string typed = Number(r.typed);
  if (q == Q::kPressure && r.unit == "inHg" && above) {
    if (r.typed >= 600 && r.typed <= 1100)
      return " (in hPa? write " + typed + "hPa, or use --units metric)";
    if (r.typed >= 60 && r.typed <= 110) return " (in kPa? write " + typed + "kPa)";
  }
  if (q == Q::kPressure && r.unit == "hPa" && !above && r.typed >= 17 && r.typed <= 32.5)
    return " (in inHg? write " + typed + "inHg, or use --units imperial)";
  if (q == Q::kTemperature && r.unit == "C" && above)
    return " (in F? write " + typed + "F, or use --units imperial)";
  if (q == Q::kLength && r.unit == "m" && above)
    return " (in ft? write " + typed + "ft, or use --units imperial)";
  return "";
}

// One check of one slip: what it was given, what it has read so far, and its messages.
struct Check {
  const std::function<std::string(const std::string&)>& at;
  const SlipContext& context;
  std::map<std::string, std::string> given;   // the trimmed text of every non-empty field
  std::map<std::string, std::string> column;  // the name each field was given under
  std::map<std::string, std::string> unit;    // the unit of that name ("temperature_c": c)
  std::map<std::string, Reading> numbers;
  CheckedSlip out;
  Slip s;

  std::string At(const std::string& name) {
    const auto it = column.find(name);
    return at(it == column.end() ? name : it->second);
  }
  void Fault(const std::string& name, const std::string& what) {
    out.faults.push_back(At(name) + ": " + what);
  }
  void Warn(const std::string& name, const std::string& what) {
    out.warnings.push_back(At(name) + ": " + what);
  }
  std::optional<double> Value(const std::string& name) const {
    const auto it = numbers.find(name);
    if (it == numbers.end()) return std::nullopt;
    return it->second.value;
  }
  const std::string& Given(const std::string& name) { return given[name]; }
  // The value as typed, with the unit it was read in ("800 ft").
  std::string Typed(const std::string& name) {
    const auto it = numbers.find(name);
    if (it == numbers.end()) return Given(name);
    return Number(it->second.typed) + " " + it->second.unit;
  }
  bool Has(const std::string& name) const { return given.contains(name); }
};

// A figure of the weather a gauge's density altitude takes the place of.
bool IsWeather(const std::string& name) {
  return name == "temperature" || name == "barometer" || name == "station_pressure" ||
         name == "humidity" || name == "dew_point";
}

// The cells by the field they give; a field given twice (as temperature and temperature_c)
// is a fault.
void Gather(Check& c, const SlipCells& cells) {
  // A file's density altitude beside the weather is the figure `runs export` worked out from
  // that weather, passed over; alone it is a gauge's.
  bool weather = false;
  for (const auto& [name, cell] : cells) {
    const auto field = FieldNamed(name);
    if (field && IsWeather(field->first->name) && !Trim(cell.value_or("")).empty()) weather = true;
  }
  for (const auto& [name, cell] : cells) {
    const std::string text = Trim(cell.value_or(""));
    if (text.empty()) continue;
    const auto field = FieldNamed(name);
    if (DerivedName(name)) continue;
    if (field && field->first->name == "density_altitude" && weather && c.context.file) continue;
    if (!field) continue;
    const std::string& base = field->first->name;
    if (c.column.contains(base)) {
      c.out.faults.push_back(c.at(name) + ": gives the " + base + " again (as " +
                             Quoted(c.column[base]) + ")");
      continue;
    }
    c.given[base] = text;
    c.column[base] = name;
    c.unit[base] = field->second;
  }
}

// Every number of the table read in its unit and held against its range.
void ReadNumbers(Check& c) {
  for (const SlipField& f : SlipFields()) {
    if (!f.quantity || !c.Has(f.name)) continue;
    std::string fault;
    const std::optional<Reading> r =
        ReadValue(*f.quantity, c.Given(f.name), c.unit[f.name], c.context.units, fault);
    if (!r) {
      c.Fault(f.name, fault);
    } else if (r->value < f.lo) {
      c.Fault(f.name, c.Given(f.name) + " is below the lowest acceptable value " +
                          Limit(f.lo, r->unit) + MixUp(*f.quantity, *r, false));
    } else if (r->value > f.hi) {
      c.Fault(f.name, c.Given(f.name) + " is above the highest acceptable value " +
                          Limit(f.hi, r->unit) + MixUp(*f.quantity, *r, true));
    } else {
      c.numbers[f.name] = *r;
    }
  }
}

void CheckDate(Check& c) {
  if (!c.Has("date")) {
    c.Fault("date", "the date is missing (ISO 8601, as 2026-06-14 or 2026-06-14T19:42)");
    return;
  }
  c.s.date = IsoDate(c.Given("date"));
  if (c.s.date.empty()) {
    c.Fault("date", Quoted(c.Given("date")) +
                        " is not a date of ISO 8601 (2026-06-14, 2026-06-14T19:42 or "
                        "2026-06-14T19:42:05)");
  } else if (!c.context.today.empty() && c.s.date.substr(0, 10) > c.context.today) {
    c.Fault("date", c.Given("date") + " is in the future (today is " + c.context.today + ")");
  }
}

void CheckTexts(Check& c) {
  c.s.track = c.Has("track") ? c.Given("track") : "";
  if (c.s.track.size() > kLongestTrack)
    c.Fault("track", "the name is longer than " + std::to_string(kLongestTrack) + " characters");
  else if (const std::string f = textio::TextFault(c.s.track); !f.empty())
    c.Fault("track", f);
  const std::string lane = Lower(c.Has("lane") ? c.Given("lane") : "");
  if (lane == "left" || lane == "l") {
    c.s.lane = "left";
  } else if (lane == "right" || lane == "r") {
    c.s.lane = "right";
  } else if (!lane.empty()) {
    c.Fault("lane", Quoted(c.Given("lane")) + " is not a lane (left or right)");
  }
  c.s.notes = c.Has("notes") ? c.Given("notes") : "";
  if (c.s.notes.size() > kLongestNotes)
    c.Fault("notes", "the notes are longer than " + std::to_string(kLongestNotes) + " characters");
  else if (const std::string f = textio::TextFault(c.s.notes, true); !f.empty())
    c.Fault("notes", f);
}

// The figures of one slip belong together: each later mark is reached later, a speed needs its
// E.T., and an eighth-mile track has no 1000 ft or quarter.
void CheckMarks(Check& c) {
  Slip& s = c.s;
  s.dialIn = c.Value("dial_in");
  s.reaction = c.Value("reaction");
  s.sixty = c.Value("sixty");
  s.ft330 = c.Value("ft330");
  s.eighthEt = c.Value("eighth_et");
  s.eighthMph = c.Value("eighth_mph");
  s.ft1000 = c.Value("ft1000");
  s.quarterEt = c.Value("quarter_et");
  s.quarterMph = c.Value("quarter_mph");
  if (!c.Has("eighth_et") && !c.Has("quarter_et"))
    c.Fault("quarter_et",
            "the slip has no E.T. (give the 1/4 mile E.T., or the 1/8 mile E.T. of an "
            "eighth-mile track)");
  if (c.Has("eighth_mph") && !c.Has("eighth_et"))
    c.Fault("eighth_mph", "a 1/8 mile speed needs the 1/8 mile E.T.");
  if (c.Has("quarter_mph") && !c.Has("quarter_et"))
    c.Fault("quarter_mph", "a 1/4 mile speed needs the 1/4 mile E.T.");
  if (c.Has("ft1000") && !c.Has("quarter_et"))
    c.Fault("ft1000", "a 1000 ft time belongs to a 1/4 mile run; give its 1/4 mile E.T.");
  const std::pair<const char*, const char*> marks[] = {{"sixty", "60 ft"},
                                                       {"ft330", "330 ft"},
                                                       {"eighth_et", "1/8 mile"},
                                                       {"ft1000", "1000 ft"},
                                                       {"quarter_et", "1/4 mile"}};
  std::optional<std::pair<const char*, double>> before;
  for (const auto& [name, label] : marks) {
    const std::optional<double> v = c.Value(name);
    if (!v) continue;
    if (before && *v <= before->second)
      c.Fault(name, c.Given(name) + " is not later than the " + before->first + " time " +
                        Number(before->second));
    before = std::make_pair(label, *v);
  }
  if (s.eighthMph && s.quarterMph && *s.quarterMph < *s.eighthMph)
    c.Fault("quarter_mph",
            c.Given("quarter_mph") + " is below the 1/8 mile speed " + Number(*s.eighthMph));
}

// A dial-in is the E.T. the racer expects at the distance run; far from the slip's own E.T. it
// was typed wrong, or belongs to the other distance.
void CheckDialIn(Check& c) {
  const Slip& s = c.s;
  if (!s.dialIn || !(s.quarterEt || s.eighthEt)) return;
  const bool quarter = s.quarterEt.has_value();
  const double et = quarter ? *s.quarterEt : *s.eighthEt;
  if (std::fabs(*s.dialIn - et) > kDialInSpread * et)
    c.Fault("dial_in", c.Given("dial_in") + " does not fit this slip's " +
                           (quarter ? "1/4" : "1/8") + " mile E.T. " + Number(et) +
                           (quarter ? " (an eighth-mile dial-in on a quarter-mile slip?)"
                                    : " (a quarter-mile dial-in on an eighth-mile slip?)"));
}

// The weather: all of it, one pressure, the humidity or the dew point.
void CheckWeatherFields(Check& c) {
  Weather& w = c.s.weather;
  for (const char* name : {"temperature", "elevation"})
    if (!c.Has(name)) c.Fault(name, std::string("the ") + name + " is missing");
  if (!c.Has("humidity") && !c.Has("dew_point"))
    c.Fault("humidity", "the humidity is missing (or the dew point)");
  if (c.Has("humidity") && c.Has("dew_point"))
    c.Fault("dew_point", "give the humidity or the dew point, not both");
  w.temperatureF = c.Value("temperature").value_or(0);
  w.humidityPct = c.Value("humidity").value_or(0);
  w.elevationFt = c.Value("elevation").value_or(0);
  const std::optional<double> dew = c.Value("dew_point");
  if (dew && c.Value("temperature")) {
    if (*dew > w.temperatureF + kDewPointSlack) {
      c.Fault("dew_point",
              c.Given("dew_point") + " is above the air temperature " + c.Given("temperature"));
    } else {
      w.humidityPct = RelativeHumidity(w.temperatureF, std::min(*dew, w.temperatureF));
    }
  }
  const std::optional<double> barometer = c.Value("barometer");
  const std::optional<double> station = c.Value("station_pressure");
  if (!c.Has("barometer") && !c.Has("station_pressure")) {
    c.Fault("barometer",
            "the barometer is missing (corrected to sea level; or the station pressure)");
  } else if (barometer && station && c.Value("elevation")) {
    // A file written by `runs export` carries both; the station pressure must then be the
    // barometer's at the track.
    Weather both = w;
    both.barometerInHg = *barometer;
    both.stationPressureInHg = 0;
    const double expected = ComputeAir(both).stationPressureInHg;
    if (std::fabs(expected - *station) > kPressureAgreement)
      c.Fault("station_pressure",
              c.Given("station_pressure") + " disagrees with the barometer " +
                  c.Typed("barometer") + " at " + c.Typed("elevation") + " (station pressure " +
                  Number(std::round(expected * 100) / 100) + " inHg); give one of the two");
  }
  w.barometerInHg = barometer.value_or(0);
  if (!barometer) w.stationPressureInHg = station.value_or(0);
}

// The air of a run: the weather, or the density altitude a gauge showed (the track's
// elevation may stand beside it; no weather may).
void CheckAir(Check& c) {
  if (!c.Has("density_altitude")) {
    CheckWeatherFields(c);
    return;
  }
  for (const SlipField& f : SlipFields())
    if (IsWeather(f.name) && c.Has(f.name))
      c.Fault(f.name, "give the density altitude of a gauge or the weather, not both (" +
                          c.Typed("density_altitude") + " given)");
  c.s.gaugeDensityAltitudeFt = c.Value("density_altitude");
  c.s.weather.elevationFt = c.Value("elevation").value_or(0);
}

// Values within their ranges that are more likely a figure of the other units or of another
// field than what they say.
void WarnOfMixUps(Check& c) {
  static const char* const kMonths[] = {"June", "July", "August"};
  const auto temperature = c.numbers.find("temperature");
  const int month = c.s.date.size() >= 7 ? std::atoi(c.s.date.substr(5, 2).c_str()) : 0;
  if (temperature != c.numbers.end() && temperature->second.unit == "F" &&
      !temperature->second.unitTyped && temperature->second.value < kColdSummerF && month >= 6 &&
      month <= 8) {
    const std::string t = Number(temperature->second.typed);
    c.Warn("temperature", t + " F in " + kMonths[month - 6] + " is unusually cold: was it " + t +
                              " C? (write " + t + "C, or use --units metric)");
  }
  const auto barometer = c.numbers.find("barometer");
  const std::optional<double> elevation = c.Value("elevation");
  if (barometer != c.numbers.end() && barometer->second.value < kLowBarometerInHg && elevation &&
      *elevation < kLowTrackFt)
    c.Warn("barometer", c.Typed("barometer") +
                            " is unusually low for a barometer corrected to sea "
                            "level at " +
                            c.Typed("elevation") +
                            ": was it the station pressure? (give it as the station pressure)");
  const std::optional<double> humidity = c.Value("humidity");
  if (humidity && *humidity > 0 && *humidity < 1) {
    const std::string percent = Number(std::nearbyint(*humidity * 100000) / 1000);
    c.Warn("humidity", c.Given("humidity") +
                           " % is unusually dry: was it a fraction? (humidity is in percent: " +
                           percent + " for " + percent + " %)");
  }
}

}  // namespace

const std::vector<SlipField>& SlipFields() {
  static const std::vector<SlipField> fields = {
      {"vehicle", "", "the vehicle of the database: its name or #SLOT", {}},
      {"date", "--date", "date and time of the run, ISO 8601 (2026-06-14 or 2026-06-14T19:42)", {}},
      {"track", "--track", "the track's name", {}},
      {"lane", "--lane", "left or right", {}},
      {"dial_in", "--dial-in", "the dial-in (s)", Q::kSeconds, 1, 30},
      {"reaction", "--reaction", "reaction time (s; below 0 is a red light)", Q::kSeconds, -1, 2},
      {"sixty", "--sixty", "60 ft time (s)", Q::kSeconds, 0.8, 5},
      {"ft330", "--ft330", "330 ft time (s)", Q::kSeconds, 2, 12},
      {"eighth_et", "--eighth-et", "1/8 mile E.T. (s)", Q::kSeconds, 2.5, 20},
      {"eighth_mph", "--eighth-mph", "1/8 mile speed (MPH)", Q::kMph, 20, 300},
      {"ft1000", "--ft1000", "1000 ft time (s)", Q::kSeconds, 3, 25},
      {"quarter_et", "--quarter-et", "1/4 mile E.T. (s)", Q::kSeconds, 3.5, 30},
      {"quarter_mph", "--quarter-mph", "1/4 mile speed (MPH)", Q::kMph, 20, 350},
      {"temperature", "--temperature", "air temperature (F, or C: 23C)", Q::kTemperature, -40, 140},
      {"barometer", "--barometer",
       "barometer corrected to sea level, as the weather report (inHg, or 1013hPa, 1013mbar, "
       "101.3kPa)",
       Q::kPressure, 25, 32.5},
      {"station_pressure", "--station-pressure",
       "uncorrected station pressure (inHg, or hPa, mbar, kPa)", Q::kPressure, 17, 32.5},
      {"humidity", "--humidity", "relative humidity (%)", Q::kHumidity, 0, 100},
      {"dew_point", "--dew-point", "dew point instead of the humidity (F, or C: 12C)",
       Q::kTemperature, -40, 140},
      {"elevation", "--elevation", "track elevation (ft, or m: 450m)", Q::kLength, -1500, 14000},
      {"density_altitude", "--density-altitude",
       "the density altitude a gauge shows, instead of the weather (ft, or m: 450m)", Q::kLength,
       -5000, 20000},
      {"notes", "--notes", "anything else worth keeping", {}},
  };
  return fields;
}

std::optional<std::pair<const SlipField*, std::string>> FieldNamed(const std::string& name) {
  const std::string n = Lower(Trim(name));
  for (const SlipField& f : SlipFields()) {
    if (n == f.name) return std::make_pair(&f, std::string());
    if (f.quantity && n.size() > f.name.size() + 1 && n.starts_with(f.name + "_")) {
      const std::string unit = n.substr(f.name.size() + 1);
      if (UnitOf(*f.quantity, unit)) return std::make_pair(&f, unit);
    }
  }
  return std::nullopt;
}

bool DerivedName(const std::string& name) {
  static const std::set<std::string> derived = {"id",
                                                "vapor_pressure",
                                                "vapor_pressure_hpa",
                                                "density",
                                                "density_kg_m3",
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

std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

CheckedSlip CheckSlip(const SlipCells& cells,
                      const std::function<std::string(const std::string&)>& at, bool needVehicle,
                      const SlipContext& context) {
  Check c{at, context, {}, {}, {}, {}, {}, {}};
  Gather(c, cells);
  ReadNumbers(c);
  if (c.Has("vehicle")) {
    c.out.vehicle = c.Given("vehicle");
  } else if (needVehicle) {
    c.Fault("vehicle", "the vehicle is missing (its name or #SLOT)");
  }
  CheckDate(c);
  CheckTexts(c);
  CheckMarks(c);
  CheckDialIn(c);
  CheckAir(c);
  if (c.out.faults.empty()) {
    WarnOfMixUps(c);
    c.out.slip = c.s;
  }
  return std::move(c.out);
}

std::variant<Weather, std::vector<std::string>> CheckWeather(
    const SlipCells& cells, const std::function<std::string(const std::string&)>& at,
    const SlipContext& context, std::vector<std::string>& warnings) {
  Check c{at, context, {}, {}, {}, {}, {}, {}};
  Gather(c, cells);
  for (const auto& [name, text] : c.given)
    if (!(name == "temperature" || name == "barometer" || name == "station_pressure" ||
          name == "humidity" || name == "dew_point" || name == "elevation"))
      c.Fault(name, "is no figure of the weather");
  ReadNumbers(c);
  if (c.Has("barometer") && c.Has("station_pressure"))
    c.Fault("barometer", "give the barometer or the station pressure, not both");
  CheckWeatherFields(c);
  if (!c.out.faults.empty()) return c.out.faults;
  c.s.date = context.today;
  WarnOfMixUps(c);
  warnings.insert(warnings.end(), c.out.warnings.begin(), c.out.warnings.end());
  return c.s.weather;
}

}  // namespace runlog
