/*
 * Reads CSV text into records and writes fields back as CSV. ReadCsv walks the text once with a
 * single index, while a line counter beside it feeds the fault messages and each record's line; a
 * fault drops the records read so far. For writing, CsvLine passes each field through CsvField.
 */
#include "textio/csv.h"

namespace textio {

std::variant<std::vector<CsvRecord>, std::string> ReadCsv(const std::string& text,
                                                          std::size_t most) {
  std::vector<CsvRecord> records;
  std::size_t i = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  int line = 1;
  // The limit is tested between records, so no record is cut short, and text after the last one
  // read is not checked.
  while (i < text.size() && records.size() < most) {
    CsvRecord record;
    record.line = line;
    std::string field;
    bool ended = false;
    while (!ended) {
      if (i < text.size() && text[i] == '"') {
        // A quoted field: up to the quote that is not doubled.
        const int opened = line;
        ++i;
        for (;;) {
          if (i >= text.size())
            return "line " + std::to_string(opened) + ": a quoted field is not closed";
          if (text[i] == '"') {
            // Two quotes inside a quoted field stand for one: "a""b" reads as a"b.
            if (i + 1 < text.size() && text[i + 1] == '"') {
              field += '"';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          // A line ends at LF, or at a CR that no LF follows.
          if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++line;
          field += text[i++];
        }
        if (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r')
          return "line " + std::to_string(line) + ": text after the closing quote of a field";
      } else {
        while (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r')
          field += text[i++];
      }
      record.fields.push_back(field);
      field.clear();
      // After a comma another field follows even at the end of the text, so "a," unquoted gives
      // two fields, the second empty.
      if (i < text.size() && text[i] == ',') {
        ++i;
        continue;
      }
      // The end of the record: CR LF, LF, CR, or the end of the text.
      if (i < text.size() && text[i] == '\r') ++i;
      if (i < text.size() && text[i] == '\n') ++i;
      ++line;
      ended = true;
    }
    // A line holding just a pair of quotes is skipped like an empty one, while a lone comma gives
    // two empty fields and is kept.
    const bool empty = record.fields.size() == 1 && record.fields[0].empty();
    if (!empty) records.push_back(std::move(record));
  }
  return records;
}

std::string CsvField(const std::string& text) {
  const bool quote = text.find_first_of(",\"\r\n") != std::string::npos ||
                     (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!quote) return text;
  std::string out = "\"";
  for (char ch : text) {
    if (ch == '"') out += '"';
    out += ch;
  }
  return out + "\"";
}

std::string CsvLine(const std::vector<std::string>& fields) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    out += CsvField(fields[i]);
  }
  return out + "\r\n";
}

}  // namespace textio
