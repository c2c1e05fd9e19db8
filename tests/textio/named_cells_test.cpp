// The one reader of named-cell files: the cells of CSV and JSON rows as written, each kind of
// JSON value told apart, repeated names kept for the checks of the file's kind, and the limits
// of the kind (rows, nesting, numbers) as the faults of the whole file.
#include "textio/named_cells.h"

#include <gtest/gtest.h>

namespace textio_test {
namespace {

using textio::CellKind;

// A kind of file of at most two rows whose names must each be "a" or "b", once.
textio::CellFileRules TwoRows(bool objectAlone) {
  // The words set here end up inside the messages the tests expect: rows gives "not an array of
  // things", and file and cell give "deeper than a thing file goes (a cell holds one value)".
  textio::CellFileRules rules;
  rules.rows = "things";
  rules.file = "a thing file";
  rules.cell = "one value";
  // Two rows are accepted; the third raises the tooMany message.
  rules.mostRows = 2;
  rules.tooMany = "the file holds more than 2 things";
  rules.objectAlone = objectAlone;
  rules.range = "a number";
  // The names arrive as written in the file, so they are trimmed before the comparison: " a"
  // counts as "a".
  rules.checkNames = [](const std::vector<std::string>& names) {
    std::vector<std::string> faults;
    std::vector<std::string> seen;
    for (const std::string& raw : names) {
      const std::string name = textio::Trim(raw);
      if (name != "a" && name != "b") faults.push_back("unknown column " + textio::Quoted(name));
      // The name is looked up before it is added, so its first use passes and each further one
      // gives a fault. An unknown name that is repeated gets both faults.
      if (std::find(seen.begin(), seen.end(), name) != seen.end())
        faults.push_back("column " + textio::Quoted(name) + " is given twice");
      seen.push_back(name);
    }
    return faults;
  };
  return rules;
}

// The row's cells as "name=kind:text" joined by blanks.
std::string Cells(const textio::NamedRow& row) {
  // Names and cells run in parallel, so one index serves both. Kinds without text, such as null,
  // leave nothing behind the colon, as in "b=null:".
  std::string out;
  for (std::size_t i = 0; i < row.names.size(); ++i)
    out += (out.empty() ? "" : " ") + row.names[i] + "=" + textio::KindName(row.cells[i].kind) +
           ":" + row.cells[i].text;
  return out;
}

TEST(NamedCells, ReadsEachKindOfValueAsWritten) {
  struct Case {
    const char* what;
    std::string text;
    bool json;
    std::vector<std::string> rows;  // Cells() of each row
  };
  // Numbers keep their spelling: 1.50 does not become 1.5, nor 12E3 12000. CSV blanks are kept
  // too. An array or object in a cell is reported by its kind with empty text.
  const Case cases[] = {
      {"CSV cells are text", "a,b\r\n1.50, x \r\n", false, {"a=text:1.50 b=text: x "}},
      {"JSON values of each kind",
       R"([{"a": "1.50", "b": 1.50}, {"a": true, "b": null}])",
       true,
       {"a=string:1.50 b=number:1.50", "a=boolean:true b=null:"}},
      {"numbers as written",
       R"([{"a": -0.000125, "b": 12E3}])",
       true,
       {"a=number:-0.000125 b=number:12E3"}},
      {"a cell that is an array or object",
       R"([{"a": [1, 2], "b": {"c": 3}}])",
       true,
       {"a=array: b=object:"}},
      {"a repeated key is kept", R"([{"a": 1, "a": 2}])", true, {"a=number:1 a=number:2"}},
      {"an object alone is one row", R"({"a": "x"})", true, {"a=string:x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A lone object is allowed in all these cases; the arrays must read the same way with that
    // permission on.
    const textio::NamedRows read = textio::ReadNamedCells(c.text, c.json, TwoRows(true));
    // The text behind the check is evaluated just when the check fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(read.faults.empty()) << read.faults.front();
    ASSERT_EQ(read.rows.size(), c.rows.size());
    for (std::size_t r = 0; r < c.rows.size(); ++r) {
      EXPECT_EQ(read.rows[r].row, static_cast<int>(r) + 1);
      EXPECT_EQ(Cells(read.rows[r]), c.rows[r]);
    }
  }
  // The second key differs by a leading blank, which trimming removes. Both cells are kept, and
  // the fault goes to the row, not to the file.
  const textio::NamedRows repeated =
      textio::ReadNamedCells(R"([{"a": 1, " a": 2}])", true, TwoRows(false));
  ASSERT_EQ(repeated.rows.size(), 1u);
  EXPECT_EQ(repeated.rows[0].faults,
            std::vector<std::string>{"row 1: column \"a\" is given twice"});
}

TEST(NamedCells, RefusesWhatNoFileOfItsKindHolds) {
  struct Case {
    const char* what;
    std::string text;
    bool json;
    bool objectAlone;
    std::string fault;  // of the whole file
  };
  const Case cases[] = {
      {"blank", " \r\n\t", false, false, "the file is empty"},
      {"a row past the limit (CSV)", "a\r\n1\r\n2\r\n3\r\n", false, false,
       "row 3: the file holds more than 2 things (line 4)"},
      {"a row past the limit (JSON)", R"([{"a":1},{"a":2},{"a":3}])", true, false,
       "row 3: the file holds more than 2 things"},
      {"an unknown header name, shown", "a,\x1b[2J\r\n1,2\r\n", false, false,
       "header row: unknown column \"\\x1b[2J\""},
      {"a cell nested in a cell", R"([{"a": [[1]]}])", true, false,
       "row 1, column \"a\": the value is nested deeper than a thing file goes (a cell holds "
       "one value)"},
      {"a row nested twice", R"([{"a": 1}, [[[1]]]])", true, false,
       "row 2: the value is nested deeper than a thing file goes (a cell holds one value)"},
      {"nested in an object alone", R"({"a": [[1]]})", true, true,
       "row 1, column \"a\": the value is nested deeper than a thing file goes (a cell holds "
       "one value)"},
      {"an object where an array is wanted", R"({"a": 1})", true, false,
       "the JSON text is not an array of things"},
      {"a bare value", "12", true, true, "the JSON text is not an array of things"},
      {"a number no double holds", R"([{"a": 1}, {"b": -1e400}])", true, false,
       "row 2, column \"b\": -1e400 is outside the range of a number"},
      {"not JSON", "[{\"a\": \x1b}]", true, false,
       "not a JSON text: parse error at line 1, column 8: syntax error while parsing value - "
       "invalid literal; last read: '\"a\": <U+001B>'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const textio::NamedRows read = textio::ReadNamedCells(c.text, c.json, TwoRows(c.objectAlone));
    // Exactly one fault is expected, so a file fault must not bring follow-on messages with it.
    EXPECT_EQ(read.faults, std::vector<std::string>{c.fault});
    // A fault of the whole file drops the good rows as well: with three rows, the first two are
    // not returned either.
    EXPECT_TRUE(read.rows.empty());
  }
}

TEST(NamedCells, ReadsAnObjectCellOfItsKindAsCellsOfItsOwn) {
  textio::CellFileRules rules = TwoRows(false);
  // Just the key b is flattened. It keeps its own object cell, followed by b_x and b_y for its
  // members; the object under a stays one cell and its x is not listed.
  rules.flatten = [](const std::string& key) { return key == "b"; };
  // The usual check would call c an unknown column, so this test accepts all names.
  rules.checkNames = [](const std::vector<std::string>&) { return std::vector<std::string>{}; };
  const textio::NamedRows read = textio::ReadNamedCells(
      R"([{"a": {"x": 1}, "b": {"x": 1.50, "y": null}, "c": 2}])", true, rules);
  ASSERT_TRUE(read.faults.empty()) << read.faults.front();
  ASSERT_EQ(read.rows.size(), 1u);
  EXPECT_EQ(Cells(read.rows[0]), "a=object: b=object: b_x=number:1.50 b_y=null: c=number:2");
}

TEST(NamedCells, KeepsTheFaultsOfARowWithTheRow) {
  // Both faults stay with their rows, and the file's own list stays empty, so a caller can still
  // tell good rows from bad. The bare 7 is no object but still counts as row 2.
  const textio::NamedRows json =
      textio::ReadNamedCells(R"([{"a": 1, "z": 2}, 7])", true, TwoRows(false));
  ASSERT_TRUE(json.faults.empty());
  ASSERT_EQ(json.rows.size(), 2u);
  EXPECT_EQ(json.rows[0].faults, std::vector<std::string>{"row 1: unknown column \"z\""});
  EXPECT_EQ(json.rows[1].faults, std::vector<std::string>{"row 2 is not an object"});
  // The header has two names and the row one field. The message gives both the row and the line,
  // as the header makes them differ by one.
  const textio::NamedRows csv = textio::ReadNamedCells("a,b\r\n1\r\n", false, TwoRows(false));
  ASSERT_EQ(csv.rows.size(), 1u);
  EXPECT_EQ(csv.rows[0].faults,
            std::vector<std::string>{"row 1 (line 2) has 1 fields, the header 2"});
}

}  // namespace
}  // namespace textio_test
