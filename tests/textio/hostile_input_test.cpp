// Hostile files for import and compute: special files, endless and oversized input, deep
// nesting, JSON of the wrong types, duplicate keys, control bytes and over-long cells. Each is
// refused with a message in the program's own words, the database left byte for byte.
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "textio/csv.h"
#include "textio/session.h"
#include "textio/vehicle_file.h"
#include "textio_rig.h"
#include "vehicle/tables.h"

namespace textio_test {
namespace {

namespace fs = std::filesystem;

// A message copies no control byte from a file to the terminal: only its line ends.
bool HasControlBytes(const std::string& text) {
  for (char ch : text) {
    const unsigned char b = static_cast<unsigned char>(ch);
    if ((b < 0x20 && b != '\n') || b == 0x7f) return true;
  }
  return false;
}

std::string Repeat(const std::string& part, std::size_t times) {
  std::string out;
  out.reserve(part.size() * times);
  for (std::size_t k = 0; k < times; ++k) out += part;
  return out;
}

// A CSV file of `rows` good quick-compute rows (name and vehicle weight).
std::string ManyRows(std::size_t rows) {
  return "name,Vehicle Weight\r\n" + Repeat("A,3000\r\n", rows);
}

std::string ManyObjects(std::size_t rows) {
  std::string out = "[";
  for (std::size_t k = 0; k < rows; ++k) out += std::string(k ? "," : "") + R"({"name":"A"})";
  return out + "]";
}

struct Hostile {
  const char* what;
  // Makes the input and gives the FILE argument; standard input when it returns "-".
  std::function<std::string(const testing_support::TempFolder&)> make;
  std::string input;    // standard input
  std::string message;  // what standard error must say
};

std::function<std::string(const testing_support::TempFolder&)> FileOf(std::string text) {
  return [text](const testing_support::TempFolder& folder) {
    folder.Write("cars", text);
    return std::string("cars");
  };
}

std::function<std::string(const testing_support::TempFolder&)> StandardInput() {
  return [](const testing_support::TempFolder&) { return std::string("-"); };
}

const std::string kTen = "1111111111";

// One finished quick-compute vehicle as a CSV header and row.
const std::string kHeader =
    "name,MPH,Gear,Tire height,Trans. Slippage,[Not used] [#7],Driver Weight,Vehicle Weight,"
    "NOS,Exhaust system,Shift point,Stall,Tire type,Traction,Trans type\r\n";
const std::string kRow = "MY NOVA,117.5,411,30,5,4,200,3000,2,3,5700,3000,1,2,2\r\n";

std::vector<Hostile> HostileInputs() {
  return {
      {"a device (endless zeros)", [](const auto&) { return std::string("/dev/zero"); }, "",
       "/dev/zero: is a device, not a file"},
      {"a FIFO with no writer",
       [](const testing_support::TempFolder&) {
         mkfifo("fifo", 0600);
         return std::string("fifo");
       },
       "", "fifo: is a FIFO (named pipe), not a file"},
      {"a folder",
       [](const testing_support::TempFolder&) {
         fs::create_directory("folder");
         return std::string("folder");
       },
       "", "folder: is a folder, not a file"},
      {"a file larger than any file of 115 vehicles", FileOf(std::string(20 << 20, ' ')), "",
       "cars: is larger than any file of 115 vehicles can be"},
      {"standard input larger than any file of 115 vehicles", StandardInput(),
       std::string(20 << 20, '\0'), "standard input is larger than any file of 115 vehicles"},
      {"a 50 MB name", FileOf("[{\"name\": \"" + std::string(50 << 20, 'N') + "\"}]"), "",
       "cars: is larger than any file of 115 vehicles can be"},
      {"200,000 rows, the last one bad", FileOf(ManyRows(200000) + "B,heavy\r\n"), "",
       "cars: row 116: the file holds more than the 115 vehicles of a database"},
      {"116 JSON vehicles", FileOf(ManyObjects(116)), "",
       "cars: row 116: the file holds more than the 115 vehicles of a database"},
      {"50,000 nested arrays as an MPH",
       FileOf(R"([{"name": "A", "MPH": )" + std::string(50000, '[') + std::string(50000, ']') +
              "}]"),
       "", "cars: row 1, column \"MPH\": the value is nested deeper than a vehicle file goes"},
      {"50,000 nested arrays as a vehicle",
       FileOf(R"([{"name": "A"}, )" + std::string(50000, '[') + std::string(50000, ']') + "]"), "",
       "cars: row 2: the value is nested deeper than a vehicle file goes"},
      {"a name that is an array", FileOf(R"([{"name": ["A"]}])"), "",
       "cars: row 1, column \"name\": the name is a JSON array, not a string"},
      {"a name that is an object", FileOf(R"([{"name": {"A": 1}}])"), "",
       "cars: row 1, column \"name\": the name is a JSON object, not a string"},
      {"a name that is a number", FileOf(R"([{"name": 12}])"), "",
       "cars: row 1, column \"name\": the name is a JSON number, not a string"},
      {"a name that is a boolean", FileOf(R"([{"name": true}])"), "",
       "cars: row 1, column \"name\": the name is a JSON boolean, not a string"},
      {"a number given as a string", FileOf(R"([{"name": "A", "MPH": "3150"}])"), "",
       "cars: row 1, column \"MPH\": \"3150\" is a JSON string, not a number"},
      {"a number given as a boolean", FileOf(R"([{"name": "A", "MPH": true}])"), "",
       "cars: row 1, column \"MPH\": true is a JSON boolean, not a number"},
      {"a number given as an array", FileOf(R"([{"name": "A", "MPH": [150]}])"), "",
       "cars: row 1, column \"MPH\": a JSON array is not a number"},
      {"a slot given as a string", FileOf(R"([{"name": "A", "slot": "3"}])"), "",
       "cars: row 1, column \"slot\": \"3\" is a JSON string, not a number"},
      {"a duplicate key", FileOf(R"([{"name": "A", "MPH": 150, "MPH": 3150}])"), "",
       "cars: row 1: column \"MPH\" is given twice"},
      {"a duplicate name key", FileOf(R"([{"name": "A"}, {"name": "B", "name": "C"}])"), "",
       "cars: row 2: column \"name\" is given twice"},
      {"a JSON number outside the single range", FileOf(R"([{"name": "A", "MPH": 1e39}])"), "",
       "cars: row 1, column \"MPH\": 1e39 is outside the range of a single"},
      {"an escape sequence as a column name", FileOf("name,\x1b[2J\x1b[H\r\nA,1\r\n"), "",
       "cars: header row: unknown column \"\\x1b[2J\\x1b[H\""},
      {"an escape sequence as a JSON key", FileOf("[{\"name\": \"A\", \"\\u001b[2J\": 1}]"), "",
       "cars: row 1: unknown column \"\\x1b[2J\""},
      {"an escape sequence in a number cell", FileOf("name,MPH\r\nA,150\x1b]0;owned\x07\r\n"), "",
       "cars: row 1, column \"MPH\": \"150\\x1b]0;owned\\x07\" is not a number"},
      {"an escape sequence in a name the program cannot show",
       FileOf("name\r\n\x1b[31m\xe2\x82\xac\r\n"), "",
       "cars: row 1, column \"name\": \"\\x1b[31m\xe2\x82\xac\" has a character the program "
       "cannot show"},
      {"a C1 control and a broken UTF-8 byte in a column name",
       FileOf("name,A\xc2\x9b"
              "2J\xff\r\nA,1\r\n"),
       "", "cars: header row: unknown column \"A\\xc2\\x9b2J\\xff\""},
      {"an over-long cell", FileOf("name,MPH\r\nA," + Repeat(kTen, 100) + "x\r\n"), "",
       "cars: row 1, column \"MPH\": \"" + Repeat(kTen, 4) + "...\" is not a number"},
  };
}

class HostileInput : public ::testing::Test {
 protected:
  HostileInput() {
    SaveVehicles({{"MY NOVA", QuickVehicle()}, {"DETAILED 350", DetailedVehicle()}});
    before = FileBytes("DODE007.DB");
  }
  testing_support::TempFolder folder;
  std::string before;
};

TEST_F(HostileInput, ImportAndComputeRefuseItAndChangeNothing) {
  for (const Hostile& h : HostileInputs()) {
    SCOPED_TRACE(h.what);
    const std::string file = h.make(folder);
    for (const char* command : {"import", "compute"}) {
      SCOPED_TRACE(command);
      const auto start = std::chrono::steady_clock::now();
      const Outcome o = Command({command, file}, h.input);
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
      EXPECT_EQ(o.status, 1);
      EXPECT_NE(o.err.find(h.message), std::string::npos) << o.err.substr(0, 2000);
      if (std::string(command) == "import") {
        EXPECT_NE(o.err.find("nothing was imported"), std::string::npos) << o.err.substr(0, 2000);
      }
      EXPECT_FALSE(HasControlBytes(o.err)) << o.err.substr(0, 2000);
      // A message stays readable: no cell of the file is copied whole.
      EXPECT_LT(o.err.size(), 1000u) << o.err.substr(0, 2000);
      EXPECT_EQ(o.out, "");
      EXPECT_EQ(FileBytes("DODE007.DB"), before);
      EXPECT_FALSE(folder.Exists("DODE007.DBK"));
    }
  }
}

// A file whose lines end in CR alone (as some spreadsheets save CSV) is read line by line.
TEST_F(HostileInput, ACsvFileWithCrLineEndsIsReadLineByLine) {
  folder.Write("cars", "name,Vehicle Weight\rFIRST,3000\rSECOND,3100\r");
  const Outcome o = Command({"import", "cars"});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find("imported 2 vehicles into slots 3-4"), std::string::npos) << o.out;
  folder.Write("cars2", "name,Vehicle Weight\rTHIRD,3000\rFOURTH,heavy\r");
  const Outcome bad = Command({"import", "cars2"});
  EXPECT_NE(bad.err.find("cars2: row 2, column \"Vehicle Weight\": \"heavy\" is not a number"),
            std::string::npos)
      << bad.err;
}

// The 115th vehicle of a file is still read; the refusal names the first row past the limit.
TEST_F(HostileInput, AFileOf115VehiclesIsComputedWhole) {
  folder.Write("cars", kHeader + Repeat(kRow, 115));
  const Outcome o = Command({"compute", "cars"});
  EXPECT_EQ(o.status, 0) << o.err.substr(0, 500);
  std::size_t lines = 0;
  for (char ch : o.out) lines += ch == '\n';
  EXPECT_EQ(lines, 116u);
}

// Output that cannot be written (a full disk) is said on standard error.
TEST_F(HostileInput, AFullDiskForTheOutputIsSaid) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  folder.Write("cars", kHeader + kRow);
  for (const std::vector<std::string>& args : {std::vector<std::string>{"export"},
                                               {"export", "--json"},
                                               {"compute", "cars"},
                                               {"compute", "--json", "cars"}}) {
    SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
    std::istringstream in;
    std::ofstream full("/dev/full", std::ios::binary);
    std::ostringstream err;
    EXPECT_EQ(textio::RunCommand(args, in, full, err), 1);
    EXPECT_NE(
        err.str().find("trapwise: standard output could not be written: No space left on device"),
        std::string::npos)
        << err.str();
  }
}

}  // namespace
}  // namespace textio_test

namespace textio_test {
namespace {

// The bound leaves room: 115 vehicles with every value as wide as a single's shortest form gets
// and the widest name, written by the program's own export (CSV, and JSON indented with every
// column named) and with the values in fixed notation, are far below it.
TEST(InputBound, HoldsTheWidestFileOf115VehiclesTwice) {
  devices::Headless h;
  auto run = std::make_unique<vehicle::Run>();
  vehicle::FillTables(*run);
  const textio::Columns columns(*run);
  Params p{};
  for (int k : columns.Stored()) p[static_cast<std::size_t>(k)] = -1.17549421e-38f;
  const std::string name(24, '\xdb');  // a full block, three bytes in UTF-8
  textio::Json all = textio::Json::array();
  std::string csv = textio::CsvLine(columns.Header());
  for (int slot = 1; slot <= vehicle::kMaxVehicles; ++slot) {
    all.push_back(textio::VehicleObject(columns, slot, name, p));
    csv += textio::CsvLine(textio::VehicleCells(columns, slot, name, p));
  }
  // The same values in fixed notation, as a user's file may give them.
  std::string fixed = all.dump(2);
  const std::string one = textio::NumberText(p[static_cast<std::size_t>(columns.Stored()[0])]);
  EXPECT_GT(one.size(), 40u) << one;
  EXPECT_LT(2 * csv.size(), textio::kMaxInputBytes);
  EXPECT_LT(2 * (fixed.size() + all.size() * columns.Stored().size() * one.size()),
            textio::kMaxInputBytes);
}

}  // namespace
}  // namespace textio_test

namespace textio_test {
namespace {

TEST(Shown, ShowsControlBytesAndCutsLongTexts) {
  struct Case {
    const char* what;
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"plain text", "Vehicle Weight", "Vehicle Weight"},
      {"escape, tab, line end, DEL", "\x1b[2J\t\r\n\x7f", "\\x1b[2J\\x09\\x0d\\x0a\\x7f"},
      {"NUL", std::string("A\0B", 3), "A\\x00B"},
      {"a C1 control (CSI)",
       "\xc2\x9b"
       "2J",
       "\\xc2\\x9b2J"},
      {"characters of other scripts are kept", "\xc3\xa9\xe2\x96\x88\xf0\x9f\x8f\x81",
       "\xc3\xa9\xe2\x96\x88\xf0\x9f\x8f\x81"},
      {"a broken and an overlong sequence", "\xe2\x96 \xc0\xaf \xe0\x80\xaf",
       "\\xe2\\x96 \\xc0\\xaf \\xe0\\x80\\xaf"},
      {"40 characters are not cut", std::string(40, 'x'), std::string(40, 'x')},
      {"41 characters are", std::string(41, 'x'), std::string(40, 'x') + "..."},
      {"the cut counts characters, not bytes", Repeat("\xe2\x96\x88", 45),
       Repeat("\xe2\x96\x88", 40) + "..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(textio::Shown(c.text), c.shown);
  }
  EXPECT_EQ(textio::Shown("abcdef", 3), "abc...");
}

}  // namespace
}  // namespace textio_test
