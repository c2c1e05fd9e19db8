// The CSV reader and writer: quoting, line ends, and the faults of a text that is not CSV.
#include "textio/csv.h"

#include <gtest/gtest.h>

#include <variant>

namespace {

using Records = std::vector<std::vector<std::string>>;

// Keeps only the fields of each record and drops its line number. When ReadCsv returns its message
// instead of records, std::get throws, so a refused text fails the test rather than passing as an
// empty list.
Records Read(const std::string& text) {
  const auto parsed = textio::ReadCsv(text);
  Records out;
  for (const auto& r : std::get<std::vector<textio::CsvRecord>>(parsed)) out.push_back(r.fields);
  return out;
}

struct ReadCase {
  const char* what;
  std::string text;
  Records records;
};

// The cases go beyond the CR LF of RFC 4180: LF or CR alone also ends a record, and a leading byte
// order mark is dropped. An empty line gives no record, while ",," gives one record of three empty
// fields.
TEST(Csv, ReadsWhatRfc4180Allows) {
  const ReadCase cases[] = {
      {"CR LF line ends", "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}},
      {"LF line ends, no end at the end", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}},
      {"byte order mark and empty lines",
       "\xEF\xBB\xBF"
       "a\r\n\r\n1\r\n\n",
       {{"a"}, {"1"}}},
      {"quoted comma, quote and line end", "\"x, \"\"y\"\"\r\nz\",2\r\n", {{"x, \"y\"\r\nz", "2"}}},
      {"empty fields", ",,\r\n", {{"", "", ""}}},
      {"quoted empty field beside others", "\"\",1\r\n", {{"", "1"}}},
      {"CR line ends", "a,b\r1,2\r\"x\",3\r", {{"a", "b"}, {"1", "2"}, {"x", "3"}}},
      {"a quoted CR is kept", "\"x\ry\",1\r2,3", {{"x\ry", "1"}, {"2", "3"}}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Read(c.text), c.records);
  }
}

TEST(Csv, NamesTheLineOfABrokenText) {
  const auto open = textio::ReadCsv("a\r\nb\r\n\"c\r\nd\r\n");
  ASSERT_TRUE(std::holds_alternative<std::string>(open));
  EXPECT_EQ(std::get<std::string>(open), "line 3: a quoted field is not closed");
  const auto after = textio::ReadCsv("\"a\"b,c\r\n");
  ASSERT_TRUE(std::holds_alternative<std::string>(after));
  EXPECT_EQ(std::get<std::string>(after), "line 1: text after the closing quote of a field");
}

TEST(Csv, CountsLinesEndedByCrAndStopsAtTheMostRecords) {
  const auto open = textio::ReadCsv("a\rb\r\"c\rd\r");
  ASSERT_TRUE(std::holds_alternative<std::string>(open));
  EXPECT_EQ(std::get<std::string>(open), "line 3: a quoted field is not closed");
  // Reading stops at the most records: the broken text after them is never read.
  const auto parsed = textio::ReadCsv("a\r\nb\r\nc\r\n\"d\r\n", 3);
  ASSERT_TRUE(std::holds_alternative<std::vector<textio::CsvRecord>>(parsed));
  const auto& records = std::get<std::vector<textio::CsvRecord>>(parsed);
  // Stops the test here on a short result, since records[2] below would read past the end.
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[2].fields, std::vector<std::string>{"c"});
  EXPECT_EQ(records[2].line, 3);
}

TEST(Csv, QuotesOnlyWhatNeedsIt) {
  // A comma, a quote, a leading blank or a line end brings quotes; an inner blank or an empty
  // field does not.
  EXPECT_EQ(textio::CsvLine({"MY NOVA", "411", "", "a,b", "say \"hi\"", " lead", "x\ny"}),
            "MY NOVA,411,,\"a,b\",\"say \"\"hi\"\"\",\" lead\",\"x\ny\"\r\n");
  // What the writer writes the reader reads back.
  const std::vector<std::string> fields = {"a,b", "say \"hi\"", "", " lead ", "x\r\ny"};
  // Expects exactly one record, so a line end written without quotes would show as a split.
  EXPECT_EQ(Read(textio::CsvLine(fields)), Records{fields});
}

}  // namespace
