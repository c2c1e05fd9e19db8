#include "textio/vehicle_file.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "textio/named_cells.h"
#include "vehicle/run.h"

namespace textio {

namespace {

constexpr const char* kSingleRange = "a single (about -3.4E+38 to 3.4E+38)";

// What a file of vehicles allows: the 115 vehicles of a database, each an object of single
// values.
CellFileRules VehicleRules(const Columns& columns) {
  CellFileRules rules;
  rules.rows = "vehicles";
  rules.file = "a vehicle file";
  rules.cell = "one number or one name";
  rules.mostRows = vehicle::kMaxVehicles;
  rules.tooMany = "the file holds more than the " + std::to_string(vehicle::kMaxVehicles) +
                  " vehicles of a database";
  rules.range = kSingleRange;
  rules.checkNames = [&columns](const std::vector<std::string>& names) {
    return CheckColumns(columns, names);
  };
  return rules;
}

// A JSON number as a single; the fault when no single holds it.
std::optional<std::string> SingleOf(const std::string& written, std::string& fault) {
  float v = 0;
  const char* end = written.data() + written.size();
  const auto r = std::from_chars(written.data(), end, v);
  if (r.ec == std::errc() && r.ptr == end) return NumberText(v);
  double d = 0;
  const auto wide = std::from_chars(written.data(), end, d);
  if (wide.ec == std::errc() && wide.ptr == end && std::fabs(d) < 1) {
    // Too small for a single: what the nearest single is (0 or a subnormal).
    return NumberText(static_cast<float>(d));
  }
  fault = Shown(written) + " is outside the range of " + kSingleRange;
  return std::nullopt;
}

// The text of one cell; nothing for null. A JSON value's type must be the one its column holds
// (a string name, numbers as JSON numbers); otherwise the fault is set. A CSV cell is text.
std::optional<std::string> CellOf(const Cell& cell, std::optional<int> column, std::string& fault) {
  if (cell.kind == CellKind::kText) return cell.text;
  if (cell.kind == CellKind::kNull) return std::nullopt;
  const bool name = column && *column == -1;
  if (name) {
    if (cell.kind == CellKind::kString) return cell.text;
    fault = "the name is a JSON " + KindName(cell.kind) + ", not a string";
    return std::nullopt;
  }
  if (cell.kind == CellKind::kNumber) return SingleOf(cell.text, fault);
  if (!column) return std::nullopt;  // an unknown column, reported by CheckColumns
  if (cell.kind == CellKind::kString) {
    fault = Quoted(cell.text) + " is a JSON string, not a number";
  } else if (cell.kind == CellKind::kBoolean) {
    fault = cell.text + " is a JSON boolean, not a number";
  } else {
    fault = "a JSON " + KindName(cell.kind) + " is not a number";
  }
  return std::nullopt;
}

}  // namespace

FileRows ReadVehicleText(const std::string& text, bool json, const Columns& columns) {
  const NamedRows read = ReadNamedCells(text, json, VehicleRules(columns));
  FileRows out;
  out.faults = read.faults;
  for (const NamedRow& row : read.rows) {
    TextRow t;
    t.row = row.row;
    std::vector<std::string> faults;
    for (std::size_t i = 0; i < row.names.size(); ++i) {
      std::string fault;
      t.columns.push_back(row.names[i]);
      t.cells.push_back(CellOf(row.cells[i], columns.Find(row.names[i]), fault));
      if (!fault.empty())
        t.faults.push_back("row " + std::to_string(row.row) + ", column " +
                           Quoted(Trim(row.names[i])) + ": " + fault);
    }
    t.faults.insert(t.faults.end(), row.faults.begin(), row.faults.end());
    out.rows.push_back(std::move(t));
  }
  return out;
}

// 411 is written as 411 rather than 411.0, while 35.35 stays a single.
Json NumberJson(float v) {
  // Whole numbers up to 2^24 are exact in a single; -0 keeps its sign as a single.
  if (std::nearbyint(v) == v && std::fabs(v) <= 16777216.0f && !(v == 0 && std::signbit(v)))
    return Json(static_cast<std::int64_t>(v));
  return Json(v);
}

// The order must match Columns::Header: slot, name, then the stored parameters.
std::vector<std::string> VehicleCells(const Columns& columns, int slot, const std::string& name,
                                      const Params& p) {
  std::vector<std::string> cells = {std::to_string(slot), NameText(name)};
  for (int k : columns.Stored()) cells.push_back(NumberText(p[static_cast<std::size_t>(k)]));
  return cells;
}

Json VehicleObject(const Columns& columns, int slot, const std::string& name, const Params& p) {
  Json o = Json::object();
  o["slot"] = slot;
  o["name"] = NameText(name);
  // Columns adds the parameter number to names that are shared, so one parameter does not
  // overwrite another's key.
  for (int k : columns.Stored()) o[columns.Name(k)] = NumberJson(p[static_cast<std::size_t>(k)]);
  return o;
}

}  // namespace textio
