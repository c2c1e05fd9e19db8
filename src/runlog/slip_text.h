// Time slips as text: the fields of a run by their JSON names, reading a CSV or JSON file of
// slips into rows, and the checks a slip passes before it is logged.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runlog/run_log.h"

namespace runlog {

// One field a racer gives: its JSON name (also the CSV column), the flag of `runs add`, and
// what it holds for the help.
struct SlipField {
  std::string name;
  std::string flag;
  std::string what;
};
// Every given field of a run in file order, "vehicle" first.
const std::vector<SlipField>& SlipFields();
// The names a file may carry because `runs export` writes them, but which the log works out
// itself (they are passed over when read).
bool DerivedName(const std::string& name);

// One slip of a file before any check: the cells by name.
struct SlipRow {
  int row = 0;  // 1 for the first slip of the file
  std::vector<std::pair<std::string, std::optional<std::string>>> cells;  // nothing: null
  std::vector<std::string> faults;  // what keeps the row from being read whole
};

// The rows of a file and what keeps the whole file from being read.
struct SlipRows {
  std::vector<SlipRow> rows;
  std::vector<std::string> faults;
};

// The most runs one file of slips may hold: ten times the runs a racer logs in a busy season,
// a log's own export of as many runs stays far below kMaxRunFileBytes.
inline constexpr std::size_t kMostRunsInFile = 20000;
// The most bytes a file of slips may hold: twice the widest export of kMostRunsInFile runs.
inline constexpr std::size_t kMaxRunFileBytes = std::size_t{128} << 20;

// Reads a CSV text (header row of names first) or a JSON text (an array of objects, or one
// object), as the text shows.
SlipRows ReadSlipText(const std::string& text);

// A slip that passed every check, with the vehicle it names (its name or "#SLOT").
struct CheckedSlip {
  std::string vehicle;
  std::optional<Slip> slip;
  std::vector<std::string> faults;
};

// Checks the cells of one slip against sound ranges and against each other. `at(name)` is
// where a field stands in a message ("row 2, column \"quarter_et\"" or "--quarter-et"); one
// message per fault. With `needVehicle`, a missing vehicle is a fault.
CheckedSlip CheckSlip(const std::vector<std::pair<std::string, std::optional<std::string>>>& cells,
                      const std::function<std::string(const std::string&)>& at,
                      bool needVehicle = true);

// Checks one number of the weather ("temperature", "barometer", "station_pressure",
// "humidity", "elevation") as CheckSlip does; returns the fault or the value.
std::pair<std::optional<double>, std::string> CheckWeatherValue(const std::string& name,
                                                                const std::string& text);

}  // namespace runlog
