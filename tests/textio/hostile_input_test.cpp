// Hostile files for import and compute: special files, endless and oversized input, deep
// nesting, JSON of the wrong types, duplicate keys, control bytes and over-long cells. Each is
// refused with a message in the program's own words, the database left byte for byte.
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "textio/csv.h"
#include "textio/hostile_inputs.h"
#include "textio/session.h"
#include "textio/vehicle_file.h"
#include "textio_rig.h"
#include "vehicle/tables.h"

namespace textio_test {
namespace {

namespace fs = std::filesystem;
using hostile::HasControlBytes;
using hostile::Repeat;

// One finished quick-compute vehicle as a CSV header and row.
const std::string kHeader =
    "name,MPH,Gear,Tire height,Trans. Slippage,[Not used] [#7],Driver Weight,Vehicle Weight,"
    "NOS,Exhaust system,Shift point,Stall,Tire type,Traction,Trans type\r\n";
const std::string kRow = "MY NOVA,117.5,411,30,5,4,200,3000,2,3,5700,3000,1,2,2\r\n";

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
  const hostile::Kind kind = hostile::Vehicles();
  for (const hostile::Case& h : hostile::Cases()) {
    if (h.only == hostile::Only::kRuns) continue;
    SCOPED_TRACE(h.what);
    const std::string file = h.make(kind);
    const std::string input = h.input(kind);
    for (const char* command : {"import", "compute"}) {
      SCOPED_TRACE(command);
      const auto start = std::chrono::steady_clock::now();
      const Outcome o = Command({command, file}, input);
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
      EXPECT_EQ(o.status, 1);
      EXPECT_NE(o.err.find(hostile::Fill(h.message, kind)), std::string::npos)
          << o.err.substr(0, 2000);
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
