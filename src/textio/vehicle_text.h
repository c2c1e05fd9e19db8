// Vehicles as rows of named text values: the column names, the number form, the checks a row
// passes before it becomes a vehicle of the table.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "vehicle/run.h"

namespace textio {

using Params = std::array<float, vehicle::kParams>;

// One vehicle as read from a text file, before any check: the cells by column.
struct TextRow {
  int row = 0;  // 1 for the first vehicle of the file
  std::vector<std::string> columns;
  std::vector<std::optional<std::string>> cells;  // nothing: the column is absent or null
  std::vector<std::string> faults;                // what keeps the row from being read whole
};

// One vehicle that passed every check.
struct VehicleText {
  int row = 0;
  std::optional<int> slot;  // the slot the file gave, when it gave one
  std::string name;         // code page 437, at most 24 characters
  Params p{};
};

// How the database keeps a parameter: not read back by the load, a single, or a whole number.
enum class Storage { kNotStored, kSingle, kWhole };

// The columns of a vehicle: "slot", "name", then every parameter the database keeps, named
// after the parameter name table; a parameter that holds a value under a placeholder name there
// ("[Not used]", "MiscN") is named after what it holds.
class Columns {
 public:
  explicit Columns(const vehicle::Run& run);
  // The parameters the database keeps, in parameter order.
  const std::vector<int>& Stored() const { return stored_; }
  // The column name of a parameter: what it holds ("Mode code", "Engine size (cubic inches)")
  // for a placeholder name, otherwise its trimmed name, with " [#k]" when another parameter
  // bears the same name.
  const std::string& Name(int k) const { return names_[static_cast<std::size_t>(k)]; }
  Storage StorageOf(int k) const { return storage_[static_cast<std::size_t>(k)]; }
  // The parameter a column name stands for (blanks around it and the case do not matter; the
  // placeholder names, "[Not used] [#7]" and the like, are read too); 0 for "slot", -1 for
  // "name", nothing for an unknown name.
  std::optional<int> Find(const std::string& column) const;
  // Every column name in file order.
  std::vector<std::string> Header() const;

 private:
  std::vector<int> stored_;
  std::array<std::string, vehicle::kParams> names_{};
  std::array<std::string, vehicle::kParams> plainNames_{};  // the names of the name table
  std::array<Storage, vehicle::kParams> storage_{};
};

// The shortest decimal that reads back as the same single ("35.35", "411", "-0").
std::string NumberText(float v);
// Reads a number cell: blanks around it are passed over, empty reads as 0. Nothing when the
// text is not a finite number a single can hold.
std::optional<float> ReadNumber(const std::string& text);

// A name as the file shows it: the first 24 characters in UTF-8, trailing blanks dropped.
std::string NameText(const std::string& cp437Name);
// A name from the file in code page 437; nothing when a character has no code page 437 form.
std::optional<std::string> NameFromText(const std::string& utf8);

// A text from a file as a message shows it: control characters, and bytes that are no UTF-8
// character, as \xHH (ESC as \x1b), so a message never sends the terminal a control
// sequence; cut to its first `most` characters with "..." after them.
std::string Shown(const std::string& text, std::size_t most = 40);

// Checks one row against the column table and the limits as the entry screens apply them.
// Returns the vehicle, or one message per fault ("row 2, column "Vehicle Weight": ...").
struct CheckedRow {
  std::optional<VehicleText> vehicle;
  std::vector<std::string> faults;
};
CheckedRow CheckRow(const vehicle::Run& run, const Columns& columns, const TextRow& row);
// Checks the column names of a file; one message per unknown or repeated name.
std::vector<std::string> CheckColumns(const Columns& columns,
                                      const std::vector<std::string>& names);

}  // namespace textio
