// Every kind of vehicle out of a database as CSV and JSON and back into an empty one.
#include <algorithm>
#include <filesystem>
#include <sstream>

#include "textio_rig.h"

namespace textio_test {
namespace {

namespace fs = std::filesystem;

// The four kinds of vehicle; the names carry a comma, quotes and a code page 437 letter.
std::vector<std::pair<std::string, Params>> EveryKind() {
  return {{"EXAMPLE CAR #1: TWIN", ExampleCar()},
          {"MY NOVA, \"THE FAST ONE\"", QuickVehicle()},
          {"DYNO \x8E"
           "RGER",
           DynoVehicle()},
          {"DETAILED 350", DetailedVehicle()}};
}

class RoundTrip : public ::testing::TestWithParam<bool> {
 protected:
  testing_support::TempFolder folder;
};

TEST_P(RoundTrip, GivesTheSameRecordsByteForByte) {
  const bool json = GetParam();
  fs::create_directory("source");
  fs::create_directory("empty");
  fs::current_path("source");
  SaveVehicles(EveryKind());
  // The CSV goes into a database of the header alone, the JSON into a folder without a
  // database, where the import makes one.
  if (!json) {
    fs::current_path("../empty");
    SaveVehicles({});
  }
  fs::current_path(folder.path());
  const std::string source = FileBytes("source/DODE007.DB");

  std::vector<std::string> exportArgs = {"export", "source/DODE007.DB"};
  if (json) exportArgs.insert(exportArgs.begin() + 1, "--json");
  const Outcome exported = Command(exportArgs);
  ASSERT_EQ(exported.status, 0) << exported.err;
  folder.Write("cars.txt", exported.out);

  std::vector<std::string> importArgs = {"import", "cars.txt", "empty"};
  if (json) importArgs.insert(importArgs.begin() + 1, "--json");
  const Outcome imported = Command(importArgs);
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_NE(imported.out.find("imported 4 vehicles into slots 1-4 of"), std::string::npos)
      << imported.out;

  const std::vector<std::string> before = VehicleRecords(source);
  const std::vector<std::string> after = VehicleRecords(FileBytes("empty/DODE007.DB"));
  ASSERT_EQ(before.size(), 4u);
  ASSERT_EQ(after.size(), 4u);
  for (std::size_t i = 0; i < before.size(); ++i) {
    for (std::size_t b = 0; b < vehicle::kRecordSize; ++b)
      ASSERT_EQ(before[i][b], after[i][b]) << "vehicle " << i + 1 << ", byte " << b;
  }
  // The new database reads back as the program's own: the current version in its header.
  EXPECT_EQ(FileBytes("empty/DODE007.DB").substr(52, 30), "Trapwise Version 4.06 DataBase");
}

std::string FormName(const ::testing::TestParamInfo<bool>& p) { return p.param ? "Json" : "Csv"; }

INSTANTIATE_TEST_SUITE_P(CsvAndJson, RoundTrip, ::testing::Values(false, true), FormName);

// The example cars of the shipped database pass every check of the text tools: the export
// computes without a refusal and imports into an empty folder, in both forms.
TEST_P(RoundTrip, ShippedExampleCarsComputeAndImport) {
  const bool json = GetParam();
  fs::create_directory("shipped");
  fs::current_path("shipped");
  testing_support::CopyShippedData();
  fs::current_path(folder.path());
  fs::create_directory("empty");

  std::vector<std::string> exportArgs = {"export", "shipped"};
  if (json) exportArgs.insert(exportArgs.begin() + 1, "--json");
  const Outcome exported = Command(exportArgs);
  ASSERT_EQ(exported.status, 0) << exported.err;
  folder.Write("cars.txt", exported.out);

  std::vector<std::string> computeArgs = {"compute", "cars.txt"};
  if (json) computeArgs.insert(computeArgs.begin() + 1, "--json");
  const Outcome computed = Command(computeArgs);
  EXPECT_EQ(computed.status, 0) << computed.err;
  EXPECT_EQ(computed.err, "");
  for (const char* name : {"EXAMPLE CAR 1: 350 NOVA", "EXAMPLE CAR 2: TURBO 302",
                           "EXAMPLE CAR 3: QUICK", "EXAMPLE CAR 4: 454 N2O"})
    EXPECT_NE(computed.out.find(name), std::string::npos) << name << "\n" << computed.out;

  std::vector<std::string> importArgs = {"import", "cars.txt", "empty"};
  if (json) importArgs.insert(importArgs.begin() + 1, "--json");
  const Outcome imported = Command(importArgs);
  EXPECT_EQ(imported.status, 0) << imported.err;
  EXPECT_NE(imported.out.find("imported 4 vehicles into slots 1-4 of"), std::string::npos)
      << imported.out << imported.err;
}

// The nitrous car carries its 150 horsepower shot, and its figures are those of the shot.
TEST(Export, ShippedNitrousCarHoldsTheHorsepowerOfItsShot) {
  testing_support::TempFolder folder;
  testing_support::CopyShippedData();
  const Outcome csv = Command({"export"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  folder.Write("cars.csv", csv.out);
  const Outcome computed = Command({"compute", "cars.csv"});
  ASSERT_EQ(computed.status, 0) << computed.err;
  const std::size_t at = computed.out.find("EXAMPLE CAR 4: 454 N2O");
  ASSERT_NE(at, std::string::npos) << computed.out;
  const std::string row = computed.out.substr(at, computed.out.find("\r\n", at) - at);
  // mode, outcome, then the MPH: 124.6 MPH on 4.10 gears, and 10.73 seconds for the quarter.
  EXPECT_TRUE(row.starts_with("EXAMPLE CAR 4: 454 N2O,-9,losses,124.6,4.10,")) << row;
  EXPECT_NE(row.find(",124.6,10.73,"), std::string::npos) << row;
  // The stored value is the shot's horsepower, not its number on the nitrous menu.
  auto fields = [](const std::string& line) {
    std::vector<std::string> f;
    std::stringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');) f.push_back(cell);
    return f;
  };
  const std::vector<std::string> header = fields(csv.out.substr(0, csv.out.find("\r\n")));
  const std::size_t car = csv.out.find("\r\n4,EXAMPLE CAR 4: 454 N2O,");
  ASSERT_NE(car, std::string::npos) << csv.out;
  const std::vector<std::string> values =
      fields(csv.out.substr(car + 2, csv.out.find("\r\n", car + 2) - car - 2));
  const auto column = std::find(header.begin(), header.end(), "Nitrous HP") - header.begin();
  ASSERT_LT(static_cast<std::size_t>(column), values.size());
  EXPECT_EQ(values[static_cast<std::size_t>(column)], "150");
}

TEST(Export, WritesEachSingleInItsShortestForm) {
  testing_support::TempFolder folder;
  SaveVehicles(
      {{"EXAMPLE CAR #1: TWIN", ExampleCar()}, {"MY NOVA, \"THE FAST ONE\"", QuickVehicle()}});
  const Outcome csv = Command({"export"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  const std::string header = csv.out.substr(0, csv.out.find("\r\n"));
  // A parameter that holds a value under a placeholder name of the limits file ("[Not used]",
  // "MiscN") is named after what it holds.
  EXPECT_TRUE(
      header.starts_with("slot,name,MPH,Gear,Tire height,RPM,Trans. Slippage,"
                         "Finish-line RPM less slip,Mode code,Driver Weight,"))
      << header;
  EXPECT_NE(header.find(",Traction,RPM drop at a shift,Predicted E.T.,Actual track E.T.,"
                        "Net horsepower,Gross horsepower,Manufacturer,Engine Type,Cylinders,"
                        "Engine size (cubic inches),Piston Bore,"),
            std::string::npos)
      << header;
  EXPECT_NE(header.find(",Fifth gear ratio,Finish-line gear,Cam type,"), std::string::npos);
  EXPECT_NE(header.find(",Boost,InterCooler,"), std::string::npos);
  EXPECT_NE(header.find(",Driver experience,Barometric pressure,Build Quality,"),
            std::string::npos);
  // Parameters the load does not read back (22-25, 69, 70, 73, 74) have no column; the two
  // that hold nothing keep their names.
  EXPECT_EQ(header.find("Misc"), std::string::npos);
  EXPECT_TRUE(header.ends_with(",Engine Temperature,[Not Used] [#82],[Not Used] [#83]")) << header;
  // Tire height 35.35 and the rest as typed, the twin-turbo boost negative; the name with a
  // comma and quotes is quoted, its quotes doubled.
  EXPECT_NE(csv.out.find("\r\n1,EXAMPLE CAR #1: TWIN,150,411,35.35,7000,5,0,-9,200,3000,"),
            std::string::npos)
      << csv.out;
  EXPECT_NE(csv.out.find(",10.123457,"), std::string::npos);
  EXPECT_NE(csv.out.find(",4.03,3.48,"), std::string::npos);
  EXPECT_NE(csv.out.find(",-12,2,"), std::string::npos);
  EXPECT_NE(csv.out.find("\r\n2,\"MY NOVA, \"\"THE FAST ONE\"\"\",117.5,411,30,"),
            std::string::npos);

  const Outcome json = Command({"export", "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_NE(json.out.find("\"Tire height\": 35.35,"), std::string::npos) << json.out;
  EXPECT_NE(json.out.find("\"Compression\": 10.35,"), std::string::npos);
  EXPECT_NE(json.out.find("\"Boost\": -12,"), std::string::npos);
  EXPECT_NE(json.out.find("\"Mode code\": -9,"), std::string::npos);
  EXPECT_NE(json.out.find("\"Engine size (cubic inches)\": 350,"), std::string::npos);
  EXPECT_NE(json.out.find("\"name\": \"MY NOVA, \\\"THE FAST ONE\\\"\""), std::string::npos);
}

// Files written with the placeholder names of the name table still read, value for value as
// under the names that say what the columns hold.
TEST(PlaceholderNames, OlderFilesReadValueForValue) {
  testing_support::TempFolder folder;
  const std::string values =
      "MY 350,150,411,30,7000,5,-9,200,3000,2,2,6500,3500,1,1,4,1,8,350,"
      "450,2000,11.2,3,3000\r\n";
  folder.Write("old.csv",
               "name,MPH,Gear,Tire height,RPM,Trans. Slippage,[Not used] [#7],Driver Weight,"
               "Vehicle Weight,NOS,Exhaust system,Shift point,Stall,Tire type,Traction,"
               "Manufacturer,Engine Type,[Not Used] [#28],[Not Used] [#29],[Not Used] [#21],"
               "[Not used] [#17],[Not Used] [#18],[Not used] [#40],Misc8 [#71]\r\n" +
                   values);
  folder.Write("new.csv",
               "name,MPH,Gear,Tire height,RPM,Trans. Slippage,Mode code,Driver Weight,"
               "Vehicle Weight,NOS,Exhaust system,Shift point,Stall,Tire type,Traction,"
               "Manufacturer,Engine Type,Cylinders,Engine size (cubic inches),Gross horsepower,"
               "RPM drop at a shift,Predicted E.T.,Finish-line gear,Barometric pressure\r\n" +
                   values);
  fs::create_directory("old");
  fs::create_directory("new");
  const Outcome old = Command({"import", "old.csv", "old"});
  ASSERT_EQ(old.status, 0) << old.err;
  const Outcome renamed = Command({"import", "new.csv", "new"});
  ASSERT_EQ(renamed.status, 0) << renamed.err;
  const std::vector<std::string> a = VehicleRecords(FileBytes("old/DODE007.DB"));
  const std::vector<std::string> b = VehicleRecords(FileBytes("new/DODE007.DB"));
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_TRUE(a[0] == b[0]);
  const Outcome exported = Command({"export", "old"});
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_NE(exported.out.find("\r\n1,MY 350,150,411,30,7000,5,0,-9,200,3000,"), std::string::npos)
      << exported.out;
  // RPM drop, E.T., track E.T., net and gross horsepower, maker, block, cylinders, size.
  EXPECT_NE(exported.out.find(",1,1,2000,11.2,0,0,450,4,1,8,350,"), std::string::npos)
      << exported.out;
}

TEST(Export, ShowsCodePage437NamesInUtf8) {
  testing_support::TempFolder folder;
  SaveVehicles(
      {{"DYNO \x8E"
        "RGER",
        DynoVehicle()}});
  const Outcome csv = Command({"export"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  EXPECT_NE(csv.out.find("\r\n1,DYNO ÄRGER,"), std::string::npos) << csv.out;
}

}  // namespace
}  // namespace textio_test
