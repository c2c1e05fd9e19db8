/*
 * Reads numbers typed with or without a unit into the units the log keeps (F, inHg, ft) and
 * converts logged values back for showing. ReadValue splits the text, settles the unit and hands
 * both to Logged; Shown goes the other way through InUnit. Canonical and UnitName supply the unit
 * names that both conversions compare letter for letter, so a new unit or spelling has to agree
 * across all four. DefaultUnits decides which system applies to a number that has no unit of its
 * own.
 */
#include "runlog/units.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "textio/named_cells.h"
#include "textio/session.h"
#include "textio/textio.h"

namespace runlog {

namespace {

// Standard pressure as a check: 1013.25 hPa / 33.8638866667 is about 29.92 inHg.
constexpr double kHpaPerInHg = 33.8638866667;
constexpr double kFeetPerMetre = 1 / 0.3048;

std::string Lower(std::string text) {
  for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return text;
}

std::string Trim(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

std::optional<Units> UnitsNamed(const std::string& name) {
  const std::string n = Lower(Trim(name));
  if (n == "imperial") return Units::kImperial;
  if (n == "metric") return Units::kMetric;
  return std::nullopt;
}

// The units of the settings file's "units = ..." line; nothing when the file or line is absent.
std::optional<Units> SettingsUnits() {
  // A file that cannot be opened fails the first getline, so the loop is skipped and nothing is
  // returned.
  std::ifstream in(kSettingsFile);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // Without a # find gives npos and the whole line is kept. "Units = Metric  # track" leaves the
    // key "units" and the value "Metric".
    const std::string text = Trim(line.substr(0, line.find('#')));
    const std::size_t eq = text.find('=');
    if (eq == std::string::npos || Lower(Trim(text.substr(0, eq))) != "units") continue;
    const std::string value = Trim(text.substr(eq + 1));
    // The first units line decides: a good value returns at once and a bad one throws, so later
    // lines are not read.
    if (const std::optional<Units> u = UnitsNamed(value)) return u;
    throw textio::CommandFault{textio::kBadInput,
                               kSettingsFile + ", line " + std::to_string(number) + ": \"" + value +
                                   "\" is no system of units (metric or imperial)"};
  }
  return std::nullopt;
}

// The canonical unit of a spelling of one, as UnitName spells it; "" when it is none of `q`.
std::string Canonical(Quantity q, const std::string& spelt) {
  std::string u = Lower(spelt);
  // The degree sign is two bytes in UTF-8, hence the erase of 2: "°C" is left as "c".
  if (u.starts_with("\xc2\xb0")) u.erase(0, 2);  // a degree sign
  switch (q) {
    case Quantity::kTemperature:
      if (u == "f" || u == "degf") return "F";
      if (u == "c" || u == "degc") return "C";
      return "";
    case Quantity::kPressure:
      if (u == "inhg") return "inHg";
      // A millibar equals a hectopascal, so these spellings share one name and one conversion.
      if (u == "hpa" || u == "mbar" || u == "mb") return "hPa";
      if (u == "kpa") return "kPa";
      return "";
    case Quantity::kLength:
      if (u == "ft") return "ft";
      if (u == "m") return "m";
      return "";
    case Quantity::kHumidity:
      return u == "%" || u == "pct" ? "%" : "";
    case Quantity::kSeconds:
      return u == "s" ? "s" : "";
    case Quantity::kMph:
      return u == "mph" ? "MPH" : "";
  }
  return "";
}

// A number in `unit` in the log's unit.
double Logged(const std::string& unit, double v) {
  // 25 C gives 25 * 9 / 5 + 32 = 77 F. The log's own units, and any name not listed here, pass
  // through unchanged.
  if (unit == "C") return v * 9.0 / 5.0 + 32.0;
  if (unit == "hPa") return v / kHpaPerInHg;
  if (unit == "kPa") return v * 10.0 / kHpaPerInHg;
  if (unit == "m") return v * kFeetPerMetre;
  return v;
}

}  // namespace

// The flag beats the environment variable, which beats the settings file, with imperial last. A
// bad name throws where it is found instead of falling through to the next source, and sources
// further down are not looked at. A variable set to nothing counts as unset.
Units DefaultUnits(const std::string& flag) {
  if (!flag.empty()) {
    if (const std::optional<Units> u = UnitsNamed(flag)) return *u;
    throw textio::CommandFault{
        textio::kUsageError,
        "--units: " + textio::Quoted(flag) + " is no system of units (metric or imperial)"};
  }
  if (const char* env = std::getenv(kUnitsVariable.c_str()); env != nullptr && *env != '\0') {
    if (const std::optional<Units> u = UnitsNamed(env)) return *u;
    throw textio::CommandFault{textio::kBadInput,
                               kUnitsVariable + ": \"" + std::string(env) +
                                   "\" is no system of units (metric or imperial)"};
  }
  return SettingsUnits().value_or(Units::kImperial);
}

std::string UnitName(Quantity q, Units u) {
  const bool metric = u == Units::kMetric;
  switch (q) {
    case Quantity::kTemperature:
      return metric ? "C" : "F";
    case Quantity::kPressure:
      return metric ? "hPa" : "inHg";
    case Quantity::kLength:
      return metric ? "m" : "ft";
    case Quantity::kHumidity:
      return "%";
    case Quantity::kSeconds:
      return "s";
    case Quantity::kMph:
      return "MPH";
  }
  return "";
}

bool UnitOf(Quantity q, const std::string& unit) { return !Canonical(q, unit).empty(); }

std::optional<Reading> ReadValue(Quantity q, const std::string& text, const std::string& columnUnit,
                                 Units defaults, std::string& fault) {
  const std::string t = Trim(text);
  std::size_t end = 0;
  // The scan only finds where the number may end, splitting "29.92inHg" into "29.92" and "inHg".
  // It lets "1.2.3" through whole; from_chars then stops after "1.2", and the check that it used
  // up every character refuses the text.
  while (end < t.size() && (std::isdigit(static_cast<unsigned char>(t[end])) || t[end] == '.' ||
                            ((t[end] == '-' || t[end] == '+') && end == 0) ||
                            ((t[end] == 'e' || t[end] == 'E') && end > 0 && end + 1 < t.size() &&
                             (std::isdigit(static_cast<unsigned char>(t[end + 1])) ||
                              t[end + 1] == '-' || t[end + 1] == '+'))))
    ++end;
  std::string number = t.substr(0, end);
  const std::string unitText = Trim(t.substr(end));
  // from_chars takes a leading minus but no plus, so "+5" is cut to "5". A lone "+" becomes empty
  // and is refused below.
  if (!number.empty() && number[0] == '+') number.erase(0, 1);
  double v = 0;
  const auto r = std::from_chars(number.data(), number.data() + number.size(), v);
  // A unit is letters, a degree sign or a percent sign; anything else after the number makes
  // the text no number.
  const bool unitShaped = std::all_of(unitText.begin(), unitText.end(), [](char ch) {
    const auto u = static_cast<unsigned char>(ch);
    return std::isalpha(u) || ch == '%' || u == 0xC2 || u == 0xB0;
  });
  // "12:5" fails here because ":5" is not shaped like a unit, while "72 X" passes and gets the
  // more exact message about its unit below.
  if (number.empty() || r.ec != std::errc() || r.ptr != number.data() + number.size() ||
      !std::isfinite(v) || !unitShaped) {
    fault = textio::Quoted(t) + " is not a number";
    return std::nullopt;
  }
  Reading reading;
  // The number as given is kept beside the converted value.
  reading.typed = v;
  // A unit in the text beats the column's, and the column's beats the default: "20 C" in a column
  // of F is read as Celsius.
  if (!unitText.empty()) {
    reading.unit = Canonical(q, unitText);
    if (reading.unit.empty()) {
      fault = textio::Quoted(t) + ": " + textio::Quoted(unitText) + " is no unit of " +
              (q == Quantity::kTemperature ? "a temperature (F, C)"
               : q == Quantity::kPressure  ? "a pressure (inHg, hPa, mbar, kPa)"
               : q == Quantity::kLength    ? "an elevation (ft, m)"
               : q == Quantity::kHumidity  ? "a humidity (%)"
               : q == Quantity::kSeconds   ? "a time (s)"
                                           : "a speed (MPH)");
      return std::nullopt;
    }
    reading.unitTyped = true;
  } else if (!columnUnit.empty()) {
    // The column's unit must be one UnitOf accepts for this quantity. Another spelling would give
    // an empty unit, and the number would pass unconverted with no fault set.
    reading.unit = Canonical(q, columnUnit);
    reading.unitTyped = true;
  } else {
    reading.unit = UnitName(q, defaults);
  }
  // With metric defaults a temperature of "25" ends as typed 25, unit C and value 77.
  reading.value = Logged(reading.unit, v);
  return reading;
}

// The inverse of Logged, so the two must change together: 77 F gives (77 - 32) * 5 / 9 = 25 C.
// Floating-point rounding means a value converted there and back may differ in its last digits.
double InUnit(const std::string& unit, double logged) {
  if (unit == "C") return (logged - 32.0) * 5.0 / 9.0;
  if (unit == "hPa") return logged * kHpaPerInHg;
  if (unit == "kPa") return logged * kHpaPerInHg / 10.0;
  if (unit == "m") return logged / kFeetPerMetre;
  return logged;
}

double Shown(Quantity q, Units u, double logged) { return InUnit(UnitName(q, u), logged); }

}  // namespace runlog
