#include "textio/named_cells.h"

#include <nlohmann/json.hpp>
#include <variant>

#include "textio/csv.h"
#include "textio/vehicle_text.h"

namespace textio {

namespace {

using Json = nlohmann::json;

bool Blank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// "row 2" or "row 2, column "MPH"", as the messages of a row begin; "the JSON text" outside
// every row.
std::string Where(int row, const std::string& column) {
  if (row == 0) return "the JSON text";
  std::string where = "row " + std::to_string(row);
  if (!column.empty()) where += ", column " + Quoted(column);
  return where;
}

// A parse fault without the library's own prefix ("[json.exception.parse_error.101] ").
std::string ParseFault(const std::string& what) {
  const std::size_t end = what.find("] ");
  return Shown(end == std::string::npos ? what : what.substr(end + 2), 200);
}

// The first row past the most a file holds.
std::string TooMany(const CellFileRules& rules) {
  return "row " + std::to_string(rules.mostRows + 1) + ": " + rules.tooMany;
}

// Builds the rows of a JSON text event by event as the parser reads it, so nothing deeper than
// a file of its kind goes is ever built, each row's keys are kept as written (a repeated key
// too), and the read stops at the first row past the limit.
class RowBuilder {
 public:
  explicit RowBuilder(const CellFileRules& rules) : rules_(rules) {}

  NamedRows out;

  bool null() { return Value(CellKind::kNull, ""); }
  bool boolean(bool value) { return Value(CellKind::kBoolean, value ? "true" : "false"); }
  bool number_integer(Json::number_integer_t value) {
    return Value(CellKind::kNumber, std::to_string(value));
  }
  bool number_unsigned(Json::number_unsigned_t value) {
    return Value(CellKind::kNumber, std::to_string(value));
  }
  bool number_float(Json::number_float_t, const std::string& written) {
    // The number as the file writes it; the parser gives the decimal point of the locale.
    std::string text = written;
    for (char& ch : text)
      if (!(std::isdigit(static_cast<unsigned char>(ch)) || ch == '-' || ch == '+' || ch == 'e' ||
            ch == 'E'))
        ch = '.';
    return Value(CellKind::kNumber, text);
  }
  bool string(std::string& value) { return Value(CellKind::kString, value); }
  bool binary(Json::binary_t&) { return true; }
  bool start_object(std::size_t) { return Open(CellKind::kObject); }
  bool start_array(std::size_t) { return Open(CellKind::kArray); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool key(std::string& name) {
    if (open_ == rowLevel_ + 1 && rowIsObject_) {
      key_ = name;
      out.rows.back().names.push_back(name);
    } else if (open_ == rowLevel_ + 2 && flattening_) {
      inner_ = name;
    }
    return true;
  }
  bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception& e) {
    // The one range fault of a parse: a number no double holds.
    if (e.id == 406) {
      out.faults.push_back(Where(row_, key_) + ": " + Shown(token) + " is outside the range of " +
                           rules_.range);
    } else {
      out.faults.push_back("not a JSON text: " + ParseFault(e.what()));
    }
    return false;
  }

  // The names of each row that is an object, checked once the text is read whole.
  void CheckNames() {
    for (std::size_t r = 0; r < out.rows.size(); ++r) {
      if (!objects_[r]) continue;
      NamedRow& row = out.rows[r];
      for (const std::string& fault : rules_.checkNames(row.names))
        row.faults.push_back("row " + std::to_string(row.row) + ": " + fault);
    }
  }

 private:
  bool Stop(const std::string& fault) {
    out.faults.push_back(fault);
    return false;
  }

  // A value begins: a row, a cell of a row, or a value inside a cell.
  bool Value(CellKind kind, const std::string& text) {
    if (open_ == 0 && kind != CellKind::kObject && kind != CellKind::kArray)
      return Stop("the JSON text is not an array of " + rules_.rows);
    if (open_ == rowLevel_) {
      if (++row_ > static_cast<int>(rules_.mostRows)) return Stop(TooMany(rules_));
      key_.clear();
      out.rows.emplace_back();
      out.rows.back().row = row_;
      rowIsObject_ = kind == CellKind::kObject;
      objects_.push_back(rowIsObject_);
      if (!rowIsObject_) out.rows.back().faults.push_back(Where(row_, "") + " is not an object");
    } else if (open_ == rowLevel_ + 1 && rowIsObject_) {
      out.rows.back().cells.push_back(Cell{kind, text});
      flattening_ = kind == CellKind::kObject && rules_.flatten && rules_.flatten(key_);
    } else if (open_ == rowLevel_ + 2 && flattening_ && kind != CellKind::kArray &&
               kind != CellKind::kObject) {
      out.rows.back().names.push_back(key_ + "_" + inner_);
      out.rows.back().cells.push_back(Cell{kind, text});
    }
    return true;
  }

  bool Open(CellKind kind) {
    if (open_ == 0) {
      if (kind == CellKind::kObject && !rules_.objectAlone)
        return Stop("the JSON text is not an array of " + rules_.rows);
      rowLevel_ = kind == CellKind::kArray ? 1 : 0;
      if (rowLevel_ == 1) {
        ++open_;
        return true;
      }
    }
    // A row, a cell, and in a cell nothing more: one level deeper is no file of this kind.
    if (open_ > rowLevel_ + 1)
      return Stop(Where(row_, key_) + ": the value is nested deeper than " + rules_.file +
                  " goes (a cell holds " + rules_.cell + ")");
    if (!Value(kind, "")) return false;
    ++open_;
    return true;
  }

  bool Close() {
    --open_;
    if (open_ == rowLevel_ + 1) {  // a cell's array or object ends
      flattening_ = false;
      return true;
    }
    if (open_ == rowLevel_) key_.clear();  // a row ends
    return true;
  }

  const CellFileRules& rules_;
  int open_ = 0;      // the arrays and objects open
  int rowLevel_ = 1;  // how many are open around a row: 1 in an array of rows, 0 for one object
  int row_ = 0;       // the row being read, 1 for the first
  bool rowIsObject_ = false;
  std::string key_;            // the name of the cell being read ("" outside a row's object)
  bool flattening_ = false;    // that cell is an object whose values are cells too
  std::string inner_;          // the key in that object
  std::vector<bool> objects_;  // for each row: it is an object
};

NamedRows ReadJson(const std::string& text, const CellFileRules& rules) {
  RowBuilder builder(rules);
  if (!Json::sax_parse(text, &builder)) {
    NamedRows failed;
    failed.faults = std::move(builder.out.faults);
    return failed;
  }
  builder.CheckNames();
  return std::move(builder.out);
}

NamedRows ReadCsvText(const std::string& text, const CellFileRules& rules) {
  NamedRows out;
  // The header, the most rows a file holds and one more row, which is the fault.
  auto parsed = ReadCsv(text, rules.mostRows + 2);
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
  for (const std::string& fault : rules.checkNames(header))
    out.faults.push_back("header row: " + fault);
  if (!out.faults.empty()) return out;
  const int first = rules.headerIsRow1 ? 1 : 0;  // the number of the header row
  if (records.size() > rules.mostRows + 1) {
    out.faults.push_back("row " + std::to_string(rules.mostRows + 1 + first) + ": " +
                         rules.tooMany + " (line " + std::to_string(records.back().line) + ")");
    return out;
  }
  for (std::size_t r = 1; r < records.size(); ++r) {
    NamedRow row;
    row.row = static_cast<int>(r) + first;
    if (records[r].fields.size() != header.size()) {
      row.faults.push_back("row " + std::to_string(row.row) + " (line " +
                           std::to_string(records[r].line) + ") has " +
                           std::to_string(records[r].fields.size()) + " fields, the header " +
                           std::to_string(header.size()));
    } else {
      row.names = header;
      for (const std::string& field : records[r].fields)
        row.cells.push_back(Cell{CellKind::kText, field});
    }
    out.rows.push_back(std::move(row));
  }
  return out;
}

}  // namespace

std::string Trim(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

std::string Quoted(const std::string& text) { return "\"" + Shown(text) + "\""; }

std::string ShownLines(const std::string& text) {
  std::string out;
  std::size_t from = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', from)) {
    out += Shown(text.substr(from, end - from), end - from) + "\n";
    from = end + 1;
  }
  return out + Shown(text.substr(from), text.size() - from);
}

std::string TextFault(const std::string& text, bool lines) {
  if ((lines ? ShownLines(text) : Shown(text, text.size())) == text) return "";
  return Quoted(text) +
         " holds a control character or a byte that is no UTF-8 text (shown as \\xHH); give "
         "plain text";
}

std::string KindName(CellKind kind) {
  switch (kind) {
    case CellKind::kText:
      return "text";
    case CellKind::kString:
      return "string";
    case CellKind::kNumber:
      return "number";
    case CellKind::kBoolean:
      return "boolean";
    case CellKind::kNull:
      return "null";
    case CellKind::kArray:
      return "array";
    case CellKind::kObject:
      return "object";
  }
  return "value";
}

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

NamedRows ReadNamedCells(const std::string& text, bool json, const CellFileRules& rules) {
  if (Blank(text)) {
    NamedRows out;
    out.faults.push_back("the file is empty");
    return out;
  }
  return json ? ReadJson(text, rules) : ReadCsvText(text, rules);
}

}  // namespace textio
