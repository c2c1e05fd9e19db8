// The units a racer types a slip's weather in: a unit on the value (23C, 1013hPa, 450m), a
// unit in a file's column name (temperature_c), or the default units of the command line, the
// environment or the data folder's settings file. The log keeps one system: degrees
// Fahrenheit, inches of mercury and feet.
#pragma once

#include <optional>
#include <string>

namespace runlog {

// What a number of a slip measures; each has its unit in the log and in the metric system.
enum class Quantity { kSeconds, kMph, kTemperature, kPressure, kHumidity, kLength };

// The default units of values typed without a unit.
enum class Units { kImperial, kMetric };

// The settings file of the data folder; a line "units = metric" sets the default units.
inline const std::string kSettingsFile = "trapwise.conf";
// The environment variable of the default units.
inline const std::string kUnitsVariable = "TRAPWISE_UNITS";

// The default units: `flag` (--units) when given, else TRAPWISE_UNITS, else the settings file
// of the current folder, else imperial. Throws textio::CommandFault for a name that is no
// system of units.
Units DefaultUnits(const std::string& flag);

// The unit a quantity is shown in ("F", "C", "inHg", "hPa", "ft", "m", "s", "MPH", "%").
std::string UnitName(Quantity q, Units u);

// A number as typed and what it means in the log's units.
struct Reading {
  double value = 0;        // in the log's units
  double typed = 0;        // the number as typed
  std::string unit;        // the unit it was read in, as UnitName spells it
  bool unitTyped = false;  // the unit was on the value (or in the column name)
};

// Reads `text` (a number, optionally followed by a unit: 23C, 73.4F, 1013hPa, 1013mbar,
// 101.3kPa, 29.92inHg, 450m, 1500ft, 45%) as a `q`; `columnUnit` is the unit of a file's
// column name when the value has none, else `defaults` holds. Nothing with `fault` set when it
// is no number, or its unit is not one of `q`.
std::optional<Reading> ReadValue(Quantity q, const std::string& text, const std::string& columnUnit,
                                 Units defaults, std::string& fault);

// True when `unit` (lower case, as in a column name: "c", "hpa", "m") is a unit of `q`.
bool UnitOf(Quantity q, const std::string& unit);

// A value of the log's units in `unit` (as UnitName spells it, or "kPa").
double InUnit(const std::string& unit, double logged);

// A value of the log's units in `u`.
double Shown(Quantity q, Units u, double logged);

}  // namespace runlog
