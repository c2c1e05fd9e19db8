// Files of rows of named cells, the one reader of vehicle files and time-slip files: CSV (a
// header row of names first) or JSON (an array of objects), read within the limits every such
// file keeps (its rows, the nesting of its values), each row's names as written (so a repeated
// one is seen), and the file's texts as a message shows them.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace textio {

// A text without the blanks around it (spaces, tabs, line ends).
std::string Trim(const std::string& text);
// A text of a file in quotes as a message shows it: control bytes shown as \xHH, cut at 40
// characters.
std::string Quoted(const std::string& text);

// The fault of a text a racer gives (a name, notes) that would send the terminal a control
// sequence or is no UTF-8 text (so no JSON could hold it); "" when it is plain text. With
// `lines`, line ends (LF) are plain text too.
std::string TextFault(const std::string& text, bool lines = false);
// A text whole as a message shows it (control bytes as \xHH), its line ends kept.
std::string ShownLines(const std::string& text);

// What a cell holds, as its file gives it.
enum class CellKind {
  kText,     // a CSV cell: text, of no type of its own
  kString,   // a JSON string
  kNumber,   // a JSON number
  kBoolean,  // a JSON true or false
  kNull,     // a JSON null
  kArray,    // a JSON array (its contents are not kept)
  kObject,   // a JSON object (its contents are not kept)
};

// The kind of a JSON cell as a message names it ("string", "array"); "text" for CSV.
std::string KindName(CellKind kind);

struct Cell {
  CellKind kind = CellKind::kText;
  // The text, or the string; a number as written in the file; "true" or "false"; empty for
  // null, an array or an object.
  std::string text;
};

// One row of a file before any check of its own kind.
struct NamedRow {
  int row = 0;                      // 1 for the first row of the file
  std::vector<std::string> names;   // the names of its cells as written, repeated ones kept
  std::vector<Cell> cells;          // one for each name
  std::vector<std::string> faults;  // what keeps the row from being read whole
};

// The rows of a file and what keeps the whole file from being read.
struct NamedRows {
  std::vector<NamedRow> rows;
  std::vector<std::string> faults;
};

// What one kind of file allows, and the words its messages use.
struct CellFileRules {
  std::string rows;           // what its rows are: "vehicles"
  std::string file;           // what it is: "a vehicle file"
  std::string cell;           // what a cell holds: "one number or one name"
  std::size_t mostRows = 0;   // the most rows it may hold
  std::string tooMany;        // why the next row is refused: "the file holds more than ..."
  bool objectAlone = false;   // a JSON object alone is a file of one row
  bool headerIsRow1 = false;  // CSV rows numbered as a spreadsheet shows them: the first is 2
  std::string range;          // the range of its numbers: "a single (about -3.4E+38 to ...)"
  // The JSON cells that are objects of single values to read as cells of their own too, named
  // "<key>_<inner key>" ({"predicted": {"sixty": 1.9}} gives predicted_sixty); none when empty.
  std::function<bool(const std::string& key)> flatten;
  // The faults of the names of a row (a CSV header, the keys of a JSON object), one message
  // each: unknown or repeated names, a column that must be there.
  std::function<std::vector<std::string>(const std::vector<std::string>& names)> checkNames;
};

// True when the text is a JSON array of objects (or an object) rather than CSV: it opens with
// "{", or with "[" followed by "{" or "]" (a CSV header may open with "[Not used]").
bool LooksLikeJson(const std::string& text);

// Reads a CSV or JSON text (`json`) by the rules of its kind. A fault of the whole file (not
// CSV or JSON, empty, too many rows, nested too deep, a number no double holds, a header of
// unknown names) ends the read; the faults of single rows (a row that is no object, or of
// another number of fields than the header, its names' faults) stay with the row.
NamedRows ReadNamedCells(const std::string& text, bool json, const CellFileRules& rules);

}  // namespace textio
