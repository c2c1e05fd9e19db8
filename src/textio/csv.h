// Comma-separated text as RFC 4180 has it: quoted fields, doubled quotes, CR LF line ends.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <variant>
#include <vector>

namespace textio {

// One record of a CSV text and the line it starts on.
struct CsvRecord {
  int line = 0;
  std::vector<std::string> fields;
};

// Splits a CSV text into records. Lines may end in CR LF, LF or CR alone (as some spreadsheets
// save CSV); a UTF-8 byte order mark at the start is passed over; empty lines are skipped. A
// string is the fault when the text is not well formed (a quoted field left open, text after a
// closing quote). Reading stops once `most` records are read.
std::variant<std::vector<CsvRecord>, std::string> ReadCsv(
    const std::string& text, std::size_t most = std::numeric_limits<std::size_t>::max());

// One field as CSV writes it: quoted when it holds a comma, a quote, a line end or blanks at
// either end.
std::string CsvField(const std::string& text);
// One record: the fields joined by commas, ended with CR LF.
std::string CsvLine(const std::vector<std::string>& fields);

}  // namespace textio
