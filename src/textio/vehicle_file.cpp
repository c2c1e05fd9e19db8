#include "textio/vehicle_file.h"

#include <cmath>
#include <variant>

#include "textio/csv.h"
#include "vehicle/run.h"

namespace textio {

namespace {

bool Blank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// The fault of the first row past the vehicles a database holds.
std::string TooManyRows() {
  return "row " + std::to_string(vehicle::kMaxVehicles + 1) + ": the file holds more than the " +
         std::to_string(vehicle::kMaxVehicles) + " vehicles of a database";
}

// "row 2" or "row 2, column "MPH"", as the messages of a row begin.
std::string Where(int row, const std::string& column) {
  if (row == 0) return "the JSON text";
  std::string where = "row " + std::to_string(row);
  if (!column.empty()) where += ", column \"" + Shown(column) + "\"";
  return where;
}

// What kind of JSON value it is, for a message.
std::string KindOf(const Json& value) {
  if (value.is_array()) return "array";
  if (value.is_object()) return "object";
  if (value.is_string()) return "string";
  if (value.is_boolean()) return "boolean";
  if (value.is_number()) return "number";
  return "null";
}

// The text of one JSON value as a cell; nothing for null. The value's type must be the one its
// column holds (a string name, numbers as JSON numbers); otherwise the fault is set.
std::optional<std::string> CellOf(const Json& value, std::optional<int> column,
                                  std::string& fault) {
  if (value.is_null()) return std::nullopt;
  const bool name = column && *column == -1;
  if (name) {
    if (value.is_string()) return value.get<std::string>();
    fault = "the name is a JSON " + KindOf(value) + ", not a string";
    return std::nullopt;
  }
  if (value.is_number_float()) return NumberText(value.get<float>());
  if (value.is_number_unsigned()) return std::to_string(value.get<std::uint64_t>());
  if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
  if (!column) return std::nullopt;  // an unknown column, reported by CheckColumns
  if (value.is_string()) {
    fault = "\"" + Shown(value.get<std::string>()) + "\" is a JSON string, not a number";
  } else if (value.is_boolean()) {
    fault = std::string(value.get<bool>() ? "true" : "false") + " is a JSON boolean, not a number";
  } else {
    fault = "a JSON " + KindOf(value) + " is not a number";
  }
  return std::nullopt;
}

// What the parse of a JSON text learns as it goes, through the parser's callback: which row
// and column it is in, the keys of each row as written (the parsed object keeps only the last
// of a repeated key), and a stop at the first row past the limit or a value nested deeper than
// a vehicle file goes (an array of objects of single values; one level more is left to the
// type checks), before the parse builds it.
struct JsonWatch {
  // A fault that ends the parse.
  struct Stop {
    std::string fault;
  };
  static constexpr int kDeepest = 2;  // the array of vehicles 0, a vehicle 1, a cell 2

  bool vehicles = false;                       // the text is an array (of vehicles)
  int row = 0;                                 // the row being read, 1 for the first
  std::string key;                             // the column being read ("" outside a row)
  std::vector<std::vector<std::string>> keys;  // each row's keys as written

  bool operator()(int depth, Json::parse_event_t event, Json& parsed) {
    using E = Json::parse_event_t;
    const bool starts = event == E::object_start || event == E::array_start;
    if (depth == 0 && event == E::array_start) vehicles = true;
    if (vehicles && depth == 1 && (starts || event == E::value)) {
      if (++row > vehicle::kMaxVehicles) throw Stop{TooManyRows()};
      key.clear();
      keys.emplace_back();
    }
    if (vehicles && depth == 2 && event == E::key) {
      key = parsed.get<std::string>();
      keys.back().push_back(key);
    }
    if (starts && depth > kDeepest)
      throw Stop{Where(row, key) +
                 ": the value is nested deeper than a vehicle file goes (a "
                 "cell holds one number or one name)"};
    return true;
  }
};

// The number of a "number overflow parsing '1e39'" fault.
std::string OverflowNumber(const std::string& what) {
  const std::size_t open = what.find('\'');
  const std::size_t close = what.rfind('\'');
  if (open == std::string::npos || close <= open) return "a number";
  return Shown(what.substr(open + 1, close - open - 1));
}

// A parse fault without the library's own prefix ("[json.exception.parse_error.101] ").
std::string ParseFault(const std::string& what) {
  const std::size_t end = what.find("] ");
  return Shown(end == std::string::npos ? what : what.substr(end + 2), 200);
}

FileRows ReadCsvRows(const std::string& text, const Columns& columns) {
  FileRows out;
  // The header, the vehicles of a database and one more row, which is the fault.
  auto parsed = ReadCsv(text, vehicle::kMaxVehicles + 2);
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
  for (const std::string& fault : CheckColumns(columns, header))
    out.faults.push_back("header row: " + fault);
  if (!out.faults.empty()) return out;
  if (records.size() > vehicle::kMaxVehicles + 1) {
    out.faults.push_back(TooManyRows() + " (line " + std::to_string(records.back().line) + ")");
    return out;
  }
  for (std::size_t r = 1; r < records.size(); ++r) {
    const int row = static_cast<int>(r);
    TextRow t;
    t.row = row;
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
  JsonWatch watch;
  try {
    doc = Json::parse(text, std::ref(watch));
  } catch (const JsonWatch::Stop& stop) {
    out.faults.push_back(stop.fault);
    return out;
  } catch (const Json::out_of_range& e) {
    // The one range fault of a parse: a number no single can hold.
    out.faults.push_back(Where(watch.row, watch.key) + ": " + OverflowNumber(e.what()) +
                         " is outside the range of a single (about -3.4E+38 to 3.4E+38)");
    return out;
  } catch (const Json::exception& e) {
    out.faults.push_back("not a JSON text: " + ParseFault(e.what()));
    return out;
  }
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
      std::string fault;
      t.columns.push_back(key);
      t.cells.push_back(CellOf(value, columns.Find(key), fault));
      if (!fault.empty()) t.faults.push_back(Where(row, key) + ": " + fault);
    }
    // The keys as written: a repeated key is refused as a repeated CSV column is.
    const std::size_t r = static_cast<std::size_t>(row - 1);
    const std::vector<std::string>& written = r < watch.keys.size() ? watch.keys[r] : t.columns;
    for (const std::string& fault : CheckColumns(columns, written))
      t.faults.push_back("row " + std::to_string(row) + ": " + fault);
    out.rows.push_back(std::move(t));
  }
  return out;
}

}  // namespace

bool LooksLikeJson(const std::string& text) {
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

Json NumberJson(float v) {
  // Whole numbers up to 2^24 are exact in a single; -0 keeps its sign as a single.
  if (std::nearbyint(v) == v && std::fabs(v) <= 16777216.0f && !(v == 0 && std::signbit(v)))
    return Json(static_cast<std::int64_t>(v));
  return Json(v);
}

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
  for (int k : columns.Stored()) o[columns.Name(k)] = NumberJson(p[static_cast<std::size_t>(k)]);
  return o;
}

}  // namespace textio
