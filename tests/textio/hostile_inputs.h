// Hostile files for the one reader of named-cell files, as vehicle files (import, compute) and
// as files of time slips (runs import) get them: special files, endless and oversized input,
// too many rows, deep nesting, JSON of the wrong types, duplicate keys, numbers out of range,
// control bytes and over-long cells. Each is refused with a message in the program's own words.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace hostile {

namespace fs = std::filesystem;

// A message copies no control byte from a file to the terminal: only its line ends.
inline bool HasControlBytes(const std::string& text) {
  for (char ch : text) {
    const unsigned char b = static_cast<unsigned char>(ch);
    if ((b < 0x20 && b != '\n') || b == 0x7f) return true;
  }
  return false;
}

inline std::string Repeat(const std::string& part, std::size_t times) {
  std::string out;
  out.reserve(part.size() * times);
  for (std::size_t k = 0; k < times; ++k) out += part;
  return out;
}

// The kind of file a case is read as, and the names its texts use in place of {N} (the column
// of a row's name) and {M} (a number column).
struct Kind {
  bool runs = false;
  std::string name;       // "name", "vehicle"
  std::string number;     // "MPH", "quarter_et"
  std::size_t mostRows;   // the rows a file may hold
  std::size_t mostBytes;  // the bytes a file may hold
  std::string rows;       // "115 vehicles", "20,000 runs"
  int csvFirstRow = 1;    // the number of a CSV file's first row (runs: 2, the header is 1)
};

inline Kind Vehicles() { return {false, "name", "MPH", 115, std::size_t{8} << 20, "115 vehicles"}; }
inline Kind Runs() {
  return {true, "vehicle", "quarter_et", 20000, std::size_t{128} << 20, "20,000 runs", 2};
}

// The text with {N}, {M}, {ROWS}, {NEXT} (the first row past the limit), {CSV1} (the number of
// a CSV file's first row) and {CSVNEXT} (of the first CSV row past the limit) of the kind.
inline std::string Fill(std::string text, const Kind& kind) {
  const std::pair<std::string, std::string> names[] = {
      {"{N}", kind.name},
      {"{M}", kind.number},
      {"{ROWS}", kind.rows},
      {"{NEXT}", std::to_string(kind.mostRows + 1)},
      {"{CSVNEXT}", std::to_string(kind.mostRows + static_cast<std::size_t>(kind.csvFirstRow))},
      {"{CSV1}", std::to_string(kind.csvFirstRow)}};
  for (const auto& [from, to] : names)
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at))
      text.replace(at, from.size(), to), at += to.size();
  return text;
}

// Which kinds a case is read as.
enum class Only { kBoth, kVehicles, kRuns };

struct Case {
  const char* what;
  // Makes the input and gives the FILE argument; standard input when it returns "-".
  std::function<std::string(const Kind&)> make;
  std::function<std::string(const Kind&)> input;  // standard input
  std::string message;                            // what standard error must say ({N}, {M} ...)
  Only only = Only::kBoth;
};

inline std::function<std::string(const Kind&)> FileOf(
    std::function<std::string(const Kind&)> text) {
  return [text](const Kind& kind) {
    const std::string bytes = text(kind);
    FILE* f = std::fopen("cars", "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return std::string("cars");
  };
}

// A file of the text with the kind's names filled in.
inline std::function<std::string(const Kind&)> FileOf(const std::string& text) {
  return FileOf([text](const Kind& kind) { return Fill(text, kind); });
}

// A file of blanks one byte larger than the kind's limit (sparse: it takes no room on disk).
inline std::function<std::string(const Kind&)> LargerFile() {
  return [](const Kind& kind) {
    FILE* f = std::fopen("cars", "wb");
    std::fclose(f);
    fs::resize_file("cars", kind.mostBytes + 1);
    return std::string("cars");
  };
}

inline std::function<std::string(const Kind&)> StandardInput() {
  return [](const Kind&) { return std::string("-"); };
}

inline std::function<std::string(const Kind&)> NoInput() {
  return [](const Kind&) { return std::string(); };
}

// A CSV file of `rows` rows of a name and a number.
inline std::string ManyRows(const Kind& kind, std::size_t rows) {
  return kind.name + "," + kind.number + "\r\n" + Repeat("A,10\r\n", rows);
}

inline std::string ManyObjects(const Kind& kind, std::size_t rows) {
  std::string out = "[";
  for (std::size_t k = 0; k < rows; ++k)
    out += std::string(k ? "," : "") + "{\"" + kind.name + "\":\"A\"}";
  return out + "]";
}

inline const std::string kTen = "1111111111";

inline std::vector<Case> Cases() {
  return {
      {"a device (endless zeros)", [](const Kind&) { return std::string("/dev/zero"); }, NoInput(),
       "/dev/zero: is a device, not a file"},
      {"a FIFO with no writer",
       [](const Kind&) {
         mkfifo("fifo", 0600);
         return std::string("fifo");
       },
       NoInput(), "fifo: is a FIFO (named pipe), not a file"},
      {"a folder",
       [](const Kind&) {
         fs::create_directory("folder");
         return std::string("folder");
       },
       NoInput(), "folder: is a folder, not a file"},
      {"a file larger than any file of the kind", LargerFile(), NoInput(),
       "cars: is larger than any file of {ROWS} can be"},
      {"standard input larger than any file of the kind", StandardInput(),
       [](const Kind& kind) { return std::string(kind.mostBytes + 1, '\0'); },
       "standard input is larger than any file of {ROWS}"},
      {"a 50 MB name", FileOf("[{\"{N}\": \"" + std::string(50 << 20, 'N') + "\"}]"), NoInput(),
       "cars: is larger than any file of 115 vehicles can be", Only::kVehicles},
      {"200,000 rows, the last one bad",
       FileOf([](const Kind& kind) { return ManyRows(kind, 200000) + "B,heavy\r\n"; }), NoInput(),
       "cars: row {CSVNEXT}: the file holds more than the {ROWS}"},
      {"one JSON row past the limit",
       FileOf([](const Kind& kind) { return ManyObjects(kind, kind.mostRows + 1); }), NoInput(),
       "cars: row {NEXT}: the file holds more than the {ROWS}"},
      {"50,000 nested arrays as a number",
       FileOf(R"([{"{N}": "A", "{M}": )" + std::string(50000, '[') + std::string(50000, ']') +
              "}]"),
       NoInput(), "cars: row 1, column \"{M}\": the value is nested deeper than a"},
      {"50,000 nested arrays as a row",
       FileOf(R"([{"{N}": "A"}, )" + std::string(50000, '[') + std::string(50000, ']') + "]"),
       NoInput(), "cars: row 2: the value is nested deeper than a"},
      {"100,000 nested arrays as one object's number",
       FileOf(R"({"{N}": "A", "{M}": )" + std::string(100000, '[') + std::string(100000, ']') +
              "}"),
       NoInput(), "cars: row 1, column \"{M}\": the value is nested deeper than a run file goes",
       Only::kRuns},
      {"an object as one file of vehicles", FileOf(R"({"{N}": "A"})"), NoInput(),
       "cars: the JSON text is not an array of vehicles", Only::kVehicles},
      {"a name that is an array", FileOf(R"([{"name": ["A"]}])"), NoInput(),
       "cars: row 1, column \"name\": the name is a JSON array, not a string", Only::kVehicles},
      {"a name that is an object", FileOf(R"([{"name": {"A": 1}}])"), NoInput(),
       "cars: row 1, column \"name\": the name is a JSON object, not a string", Only::kVehicles},
      {"a name that is a number", FileOf(R"([{"name": 12}])"), NoInput(),
       "cars: row 1, column \"name\": the name is a JSON number, not a string", Only::kVehicles},
      {"a name that is a boolean", FileOf(R"([{"name": true}])"), NoInput(),
       "cars: row 1, column \"name\": the name is a JSON boolean, not a string", Only::kVehicles},
      {"a number given as a string", FileOf(R"([{"name": "A", "MPH": "3150"}])"), NoInput(),
       "cars: row 1, column \"MPH\": \"3150\" is a JSON string, not a number", Only::kVehicles},
      {"a number given as a boolean", FileOf(R"([{"{N}": "A", "{M}": true}])"), NoInput(),
       "cars: row 1, column \"MPH\": true is a JSON boolean, not a number", Only::kVehicles},
      {"a number given as a boolean", FileOf(R"([{"{N}": "A", "{M}": true}])"), NoInput(),
       "cars: row 1, column \"quarter_et\": \"true\" is not a number", Only::kRuns},
      {"a number given as an array", FileOf(R"([{"{N}": "A", "{M}": [150]}])"), NoInput(),
       "cars: row 1, column \"MPH\": a JSON array is not a number", Only::kVehicles},
      {"a number given as an array", FileOf(R"([{"{N}": "A", "{M}": [150]}])"), NoInput(),
       "cars: row 1, column \"quarter_et\": a JSON array is not a value of a slip", Only::kRuns},
      {"a vehicle given as an object", FileOf(R"([{"{N}": {"A": 1}}])"), NoInput(),
       "cars: row 1, column \"vehicle\": a JSON object is not a value of a slip", Only::kRuns},
      {"a slot given as a string", FileOf(R"([{"name": "A", "slot": "3"}])"), NoInput(),
       "cars: row 1, column \"slot\": \"3\" is a JSON string, not a number", Only::kVehicles},
      {"a duplicate key", FileOf(R"([{"{N}": "A", "{M}": 15, "{M}": 3150}])"), NoInput(),
       "cars: row 1: column \"{M}\" is given twice"},
      {"a duplicate key in one object",
       FileOf(R"({"{N}": "A", "elevation": 100, "elevation": 9000})"), NoInput(),
       "cars: row 1: column \"elevation\" is given twice", Only::kRuns},
      {"a duplicate name key", FileOf(R"([{"{N}": "A"}, {"{N}": "B", "{N}": "C"}])"), NoInput(),
       "cars: row 2: column \"{N}\" is given twice"},
      {"a duplicate key differing in case", FileOf(R"([{"{N}": "A", "{M}": 15, " {M} ": 31}])"),
       NoInput(), "cars: row 1: column \"{M}\" is given twice"},
      {"a JSON number outside the single range", FileOf(R"([{"name": "A", "MPH": 1e39}])"),
       NoInput(), "cars: row 1, column \"MPH\": 1e39 is outside the range of a single",
       Only::kVehicles},
      {"a JSON number outside every range", FileOf(R"([{"{N}": "A", "{M}": 1e400}])"), NoInput(),
       "cars: row 1, column \"{M}\": 1e400 is outside the range of a"},
      {"an escape sequence as a column name", FileOf("{N},\x1b[2J\x1b[H\r\nA,1\r\n"), NoInput(),
       "cars: header row: unknown column \"\\x1b[2J\\x1b[H\""},
      {"an escape sequence as a JSON key", FileOf("[{\"{N}\": \"A\", \"\\u001b[2J\": 1}]"),
       NoInput(), "cars: row 1: unknown column \"\\x1b[2J\""},
      {"a 2 MB unknown column name", FileOf("{N}," + std::string(2 << 20, 'x') + "\r\nA,1\r\n"),
       NoInput(), "cars: header row: unknown column \"" + std::string(40, 'x') + "...\""},
      {"an escape sequence in a number cell", FileOf("{N},{M}\r\nA,150\x1b]0;owned\x07\r\n"),
       NoInput(), "cars: row {CSV1}, column \"{M}\": \"150\\x1b]0;owned\\x07\" is not a number"},
      {"an escape sequence in a name the program cannot show",
       FileOf("name\r\n\x1b[31m\xe2\x82\xac\r\n"), NoInput(),
       "cars: row 1, column \"name\": \"\\x1b[31m\xe2\x82\xac\" has a character the program "
       "cannot show",
       Only::kVehicles},
      {"an escape sequence in a vehicle no database holds",
       FileOf("vehicle,date\r\n\x1b[31mNOVA,2026-06-14\r\n"), NoInput(),
       "cars: row {CSV1}, column \"vehicle\": no vehicle \"\\x1b[31mNOVA\" in ", Only::kRuns},
      {"an escape sequence as a lane", FileOf("vehicle,lane\r\nA,\x1b[31mleft\r\n"), NoInput(),
       "cars: row {CSV1}, column \"lane\": \"\\x1b[31mleft\" is not a lane", Only::kRuns},
      {"a C1 control and a broken UTF-8 byte in a column name",
       FileOf("{N},A\xc2\x9b"
              "2J\xff\r\nA,1\r\n"),
       NoInput(), "cars: header row: unknown column \"A\\xc2\\x9b2J\\xff\""},
      {"an over-long cell", FileOf("{N},{M}\r\nA," + Repeat(kTen, 100) + "x\r\n"), NoInput(),
       "cars: row {CSV1}, column \"{M}\": \"" + Repeat(kTen, 4) + "...\" is not a number"},
      {"a 2 MB vehicle", FileOf("vehicle,date\r\n" + std::string(2 << 20, 'V') + ",2026-06-14\r\n"),
       NoInput(),
       "cars: row {CSV1}, column \"vehicle\": no vehicle \"" + std::string(40, 'V') + "...\"",
       Only::kRuns},
  };
}

}  // namespace hostile
