// The fields of a time slip, each with its unit and sound range, and the checks a slip passes
// before it is logged: the numbers read in their units, the date, the marks in their order,
// the dial-in against the E.T., the weather whole, and the warnings of a likely mix-up.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "runlog/run_log.h"
#include "runlog/units.h"

namespace runlog {

// One field a racer gives: its JSON name (also the CSV column), the flag of `runs add`, what
// it holds for the help, and for a number what it measures and its sound range in the log's
// units.
struct SlipField {
  std::string name;
  std::string flag;
  std::string what;
  std::optional<Quantity> quantity;  // nothing: a text
  double lo = 0;
  double hi = 0;
};
// Every given field of a run in file order, "vehicle" first.
const std::vector<SlipField>& SlipFields();
// The field a file's column name stands for and the unit in the name ("temperature_c" is the
// temperature in C); nothing when it names no field.
std::optional<std::pair<const SlipField*, std::string>> FieldNamed(const std::string& name);
// The names a file may carry because `runs export` writes them, but which the log works out
// itself (they are passed over when read).
bool DerivedName(const std::string& name);

// What a check holds beside the cells: the default units and today's date (YYYY-MM-DD; a slip
// after it is refused; empty: no such check).
struct SlipContext {
  Units units = Units::kImperial;
  std::string today;
  bool file = false;  // the cells are a file's row (a density altitude beside the weather is
                      // the one `runs export` worked out, passed over)
};

// An ISO 8601 date or date and time as the log keeps it (a blank made a T); empty when the
// text is no such date.
std::string IsoDate(const std::string& text);

// Today's date in the local time, YYYY-MM-DD.
std::string Today();

// A slip that passed every check, with the vehicle it names (its name or "#SLOT").
struct CheckedSlip {
  std::string vehicle;
  std::optional<Slip> slip;
  std::vector<std::string> faults;
  std::vector<std::string> warnings;  // valid but unlikely values; the slip is still logged
};

using SlipCells = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Checks the cells of one slip against sound ranges and against each other. `at(name)` is
// where a field stands in a message ("row 2, column \"quarter_et\"" or "--quarter-et"); one
// message per fault. With `needVehicle`, a missing vehicle is a fault.
CheckedSlip CheckSlip(const SlipCells& cells,
                      const std::function<std::string(const std::string&)>& at,
                      bool needVehicle = true, const SlipContext& context = {});

// The weather of predict's and plot's flags as CheckSlip checks a slip's (`cells` by the JSON
// names): the weather, or the faults; the warnings are added to `warnings`.
std::variant<Weather, std::vector<std::string>> CheckWeather(
    const SlipCells& cells, const std::function<std::string(const std::string&)>& at,
    const SlipContext& context, std::vector<std::string>& warnings);

}  // namespace runlog
