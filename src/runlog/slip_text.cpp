/*
 * Turns the text of a CSV or JSON file into rows of named cells, leaving the values themselves
 * unjudged. ReadSlipText hands the text to the shared cell reader together with SlipRules, which
 * carries the limits, the wording and the callbacks for column names. It then sorts each returned
 * cell by its trimmed, lower-cased name into the row's derived figures, its faults or its cells.
 * Faults of the whole file and faults of one row stay apart, so one bad row does not hide the
 * others.
 */
#include "runlog/slip_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <system_error>

#include "textio/named_cells.h"

namespace runlog {

namespace {

using textio::Quoted;
using textio::Trim;

// 20,000 as 20,000.
std::string Thousands(std::size_t n) {
  // Commas go in from the right, so the places still to come do not shift: 1234567 gets one at 4,
  // then at 1. The size is made an int because a short number such as 12 must give -1 and end the
  // loop, where an unsigned value would wrap.
  std::string digits = std::to_string(n);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<std::size_t>(at), ",");
  return digits;
}

std::string Lower(std::string text) {
  for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return text;
}

// A column of no field (a unit in the name, as temperature_c, names the field) and of no
// derived figure.
bool UnknownName(const std::string& name) { return !FieldNamed(name) && !DerivedName(name); }

// Names are compared trimmed and lower-cased, so " Sixty" and "sixty" are one column given twice,
// while the message quotes the file's spelling. Derived names count as duplicates too.
std::vector<std::string> CheckNames(const std::vector<std::string>& names) {
  std::vector<std::string> faults;
  std::set<std::string> seen;
  for (const std::string& raw : names) {
    const std::string name = Lower(Trim(raw));
    if (UnknownName(name)) {
      faults.push_back("unknown column " + Quoted(Trim(raw)));
    } else if (!seen.insert(name).second) {
      faults.push_back("column " + Quoted(Trim(raw)) + " is given twice");
    }
  }
  return faults;
}

// What a file of slips allows: as many runs as an import takes, each an object of single
// values (or one object alone, one run).
textio::CellFileRules SlipRules() {
  textio::CellFileRules rules;
  rules.rows = "runs";
  rules.file = "a run file";
  rules.cell = "one number or one text";
  rules.mostRows = kMostRunsInFile;
  rules.tooMany = "the file holds more than the " + Thousands(kMostRunsInFile) +
                  " runs one import takes (import the rest from a second file)";
  rules.objectAlone = true;
  rules.range = "a number (about -1.8E+308 to 1.8E+308)";
  rules.checkNames = CheckNames;
  // The "predicted" and "difference" objects of an export, read as predicted_sixty ...
  rules.flatten = [](const std::string& key) { return DerivedName(Lower(Trim(key))); };
  rules.headerIsRow1 = true;
  return rules;
}

}  // namespace

SlipRows ReadSlipText(const std::string& text) {
  const textio::NamedRows read =
      textio::ReadNamedCells(text, textio::LooksLikeJson(text), SlipRules());
  SlipRows out;
  out.faults = read.faults;
  for (const textio::NamedRow& named : read.rows) {
    SlipRow row;
    row.row = named.row;
    for (std::size_t i = 0; i < named.names.size(); ++i) {
      const std::string name = Lower(Trim(named.names[i]));
      const textio::Cell& cell = named.cells[i];
      // This test stands before the one for arrays and objects, so a nested value under a derived
      // name is dropped without a fault.
      if (DerivedName(name)) {
        if (cell.kind != textio::CellKind::kArray && cell.kind != textio::CellKind::kObject &&
            cell.kind != textio::CellKind::kNull)
          row.derived.emplace_back(name, cell.text);
        continue;
      }
      if (cell.kind == textio::CellKind::kArray || cell.kind == textio::CellKind::kObject) {
        row.faults.push_back("row " + std::to_string(row.row) + ", column " +
                             Quoted(Trim(named.names[i])) + ": a JSON " +
                             textio::KindName(cell.kind) + " is not a value of a slip (" +
                             SlipRules().cell + ")");
        continue;
      }
      if (cell.kind == textio::CellKind::kNull) {
        // A null keeps its name with no value, which sets it apart from a field the row does not
        // have.
        row.cells.emplace_back(name, std::nullopt);
      } else {
        row.cells.emplace_back(name, cell.text);
      }
    }
    // A faulty row is still returned with the cells that could be read, so a caller has to look at
    // its faults first.
    row.faults.insert(row.faults.end(), named.faults.begin(), named.faults.end());
    out.rows.push_back(std::move(row));
  }
  return out;
}

}  // namespace runlog
