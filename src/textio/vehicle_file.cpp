/*
 * Turns CSV or JSON text into rows of named text cells, and vehicles of the table back into cells
 * or JSON objects. ReadVehicleText picks one of two readers, which both produce the same TextRow
 * form, so CheckRow can judge values without knowing the file type. A fault in FileRows concerns
 * the whole file, while one in a TextRow spoils that row alone. Columns supplies the names and
 * their order in both directions.
 */
#include "textio/vehicle_file.h"

#include <cmath>
#include <variant>

#include "textio/csv.h"

namespace textio {

namespace {

bool Blank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// The text of one JSON value as a cell; nothing for null.
std::optional<std::string> CellOf(const Json& value) {
  if (value.is_null()) return std::nullopt;
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_float()) return NumberText(value.get<float>());
  // Tested before the signed case because is_number_integer is also true for unsigned values, and
  // the largest of these do not fit a signed 64-bit integer.
  if (value.is_number_unsigned()) return std::to_string(value.get<std::uint64_t>());
  if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
  // Booleans, arrays and objects become their JSON text, so true in a number column reaches
  // CheckRow as "true" and is reported as not a number.
  return value.dump();
}

FileRows ReadCsvRows(const std::string& text, const Columns& columns) {
  FileRows out;
  auto parsed = ReadCsv(text);
  if (const std::string* fault = std::get_if<std::string>(&parsed)) {
    out.faults.push_back(*fault);
    return out;
  }
  const auto& records = std::get<std::vector<CsvRecord>>(parsed);
  if (records.empty()) {
    out.faults.push_back("the file is empty (a header row of column names comes first)");
    return out;
  }
  const std::vector<std::string>& header = records[0].fields;
  // The header serves every row, so a single bad name stops the file before any row is read.
  for (const std::string& fault : CheckColumns(columns, header))
    out.faults.push_back("header row: " + fault);
  if (!out.faults.empty()) return out;
  for (std::size_t r = 1; r < records.size(); ++r) {
    // Record 0 is the header, so the index is already the vehicle's number counted from 1.
    const int row = static_cast<int>(r);
    TextRow t;
    t.row = row;
    // A row of the wrong length keeps no cells, since they could not be matched to columns. Its
    // own fault also stops CheckRow from adding that the name is missing.
    if (records[r].fields.size() != header.size()) {
      t.faults.push_back("row " + std::to_string(row) + " (line " +
                         std::to_string(records[r].line) + ") has " +
                         std::to_string(records[r].fields.size()) + " fields, the header " +
                         std::to_string(header.size()));
    } else {
      t.columns = header;
      for (const std::string& f : records[r].fields) t.cells.emplace_back(f);
    }
    out.rows.push_back(std::move(t));
  }
  return out;
}

FileRows ReadJsonRows(const std::string& text, const Columns& columns) {
  FileRows out;
  Json doc;
  try {
    doc = Json::parse(text);
  } catch (const Json::parse_error& e) {
    out.faults.push_back(std::string("not a JSON text: ") + e.what());
    return out;
  }
  // A lone object passes LooksLikeJson but is refused here, so the user gets a message about JSON
  // rather than about CSV columns. An empty array passes and gives no rows.
  if (!doc.is_array()) {
    out.faults.push_back("the JSON text is not an array of vehicles");
    return out;
  }
  int row = 0;
  for (const Json& item : doc) {
    ++row;
    TextRow t;
    t.row = row;
    if (!item.is_object()) {
      t.faults.push_back("row " + std::to_string(row) + " is not an object");
      out.rows.push_back(std::move(t));
      continue;
    }
    for (const auto& [key, value] : item.items()) {
      t.columns.push_back(key);
      t.cells.push_back(CellOf(value));
    }
    // Each object brings its own keys, so they are checked per row and a fault leaves the other
    // vehicles usable. Keys such as "Name" and "name" count as the same column given twice.
    for (const std::string& fault : CheckColumns(columns, t.columns))
      t.faults.push_back("row " + std::to_string(row) + ": " + fault);
    out.rows.push_back(std::move(t));
  }
  return out;
}

}  // namespace

bool LooksLikeJson(const std::string& text) {
  // A UTF-8 byte order mark takes three bytes and would otherwise hide the opening bracket.
  std::size_t i = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  auto skip = [&text, &i] {
    while (i < text.size() &&
           (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
      ++i;
  };
  skip();
  if (i >= text.size()) return false;
  if (text[i] == '{') return true;
  if (text[i] != '[') return false;
  ++i;
  skip();
  return i < text.size() && (text[i] == '{' || text[i] == ']');
}

FileRows ReadVehicleText(const std::string& text, bool json, const Columns& columns) {
  if (Blank(text)) {
    FileRows out;
    out.faults.push_back("the file is empty");
    return out;
  }
  return json ? ReadJsonRows(text, columns) : ReadCsvRows(text, columns);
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
