// The run-log commands: slips refused with the row and column, the log unchanged by a refusal,
// a run keeping the prediction it was logged with, that prediction equal to compute's, and the
// command line of runs and predict.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <variant>

#include "runlog/run_log.h"
#include "runlog_rig.h"
#include "textio/csv.h"
#include "textio/vehicle_file.h"
#include "textio/vehicle_text.h"
#include "vehicle/tables.h"

namespace runlog_test {
namespace {

using testing_support::TempFolder;
using textio_test::FileBytes;

// Drives the run-log commands in-process and checks their exit status, their two output streams
// and what the log holds afterwards. The fixture gives each test its own folder with three
// vehicles and one imported slip, which becomes run 1, and keeps the bytes of the log as they were
// then. Tests of refusals compare the log with those bytes; tests of accepted input read the runs
// back through the list and export commands. Order matters inside a test: an export is taken
// before its runs are deleted, and runs are deleted before they are imported again.
class RunsCommand : public ::testing::Test {
 protected:
  // The vehicles have to be saved before the import, because a slip's vehicle is looked up in the
  // database and an unknown one is refused. The commands and FileBytes use bare file names, so
  // both depend on the temporary folder being the current one.
  void SetUp() override {
    SaveGarage();
    // SlipRow(1) works out to 2026-06-02T11:00, a reaction of 0.051, a quarter mile in 13.41, 51
    // F, 29.91 inHg, 21 % humidity and 800 ft. Later tests expect several of these figures.
    folder.Write("one.csv", std::string(kSlipHeader) + SlipRow(1));
    ASSERT_EQ(Command({"runs", "import", "one.csv"}).status, 0);
    logged = FileBytes("runs.sqlite");
    // An empty snapshot would equal a later empty read, and the comparison in ExpectUnchanged
    // would then prove nothing.
    ASSERT_FALSE(logged.empty());
  }
  // The log holds the one run of SetUp, byte for byte.
  void ExpectUnchanged() {
    // Equal bytes are a stricter demand than an equal list of runs, since they also cover what the
    // list does not show. When this is called in a loop, the listing of one pass comes before the
    // comparison of the next, so listing must leave the file alone too.
    EXPECT_EQ(FileBytes("runs.sqlite"), logged);
    EXPECT_EQ(Runs().size(), 1u);
  }
  // As a member, the folder exists before SetUp runs and lasts until the test is over.
  TempFolder folder;
  std::string logged;
};

// The fault is a fragment that may stand anywhere in the error output. Some fragments stop short,
// such as the one ending in "in ", so the rest of that message is not pinned here.
struct BadSlip {
  const char* what;
  std::string row;    // one CSV row under kSlipHeader
  std::string fault;  // in the errors
};

// The header is row 1 and the good slip row 2, so the fault has to be reported at row 3. The good
// slip also sharpens the check: if sound rows were stored as they were read, the log would hold
// two runs after a refusal.
TEST_F(RunsCommand, RefusesBadSlipsNamingRowAndColumnAndLeavesTheLogAsItWas) {
  const std::string good = SlipRow(2);
  // Several cases set two fields of one slip against each other: a dial-in of 13.45 cannot belong
  // to an eighth mile of 8.3 seconds, and 330 ft cannot be reached at 2.5 when 60 ft took 2.9. A
  // barometer of 29.92 inHg at 800 ft corresponds to a station pressure of about 29.92 * 0.9714 =
  // 29.07, so 25.1 does not fit it. The date 2026-02-30 has the right form and fails because
  // February has no such day.
  const BadSlip cases[] = {
      {"out of range", "MY NOVA,2026-06-02,,,,,,,,,,35,,70,29.92,,40,800,\r\n",
       "bad.csv: row 3, column \"quarter_et\": 35 is above the highest acceptable value 30"},
      {"humidity out of range", "MY NOVA,2026-06-02,,,,,,,,,,13.5,,70,29.92,,140,800,\r\n",
       "bad.csv: row 3, column \"humidity\": 140 is above the highest acceptable value 100"},
      {"wrong type", "MY NOVA,2026-06-02,,,,,,,,,,13.5,,hot,29.92,,40,800,\r\n",
       "bad.csv: row 3, column \"temperature\": \"hot\" is not a number"},
      {"not a date", "MY NOVA,June 2nd,,,,,,,,,,13.5,,70,29.92,,40,800,\r\n",
       "bad.csv: row 3, column \"date\": \"June 2nd\" is not a date of ISO 8601"},
      {"no such day", "MY NOVA,2026-02-30,,,,,,,,,,13.5,,70,29.92,,40,800,\r\n",
       "bad.csv: row 3, column \"date\": \"2026-02-30\" is not a date of ISO 8601"},
      {"unknown vehicle", "NO SUCH CAR,2026-06-02,,,,,,,,,,13.5,,70,29.92,,40,800,\r\n",
       "bad.csv: row 3, column \"vehicle\": no vehicle \"NO SUCH CAR\" in "},
      {"empty slot", "#9,2026-06-02,,,,,,,,,,13.5,,70,29.92,,40,800,\r\n",
       "bad.csv: row 3, column \"vehicle\": slot 9 of "},
      {"an eighth-mile slip with a quarter-mile dial-in",
       "MY NOVA,2026-06-02,,,13.45,,1.9,5.1,8.3,84.5,,,,70,29.92,,40,800,\r\n",
       "bad.csv: row 3, column \"dial_in\": 13.45 does not fit this slip's 1/8 mile E.T. 8.3 (a "
       "quarter-mile dial-in on an eighth-mile slip?)"},
      {"a 1000 ft time on an eighth-mile slip",
       "MY NOVA,2026-06-02,,,,,,,8.3,84.5,10.9,,,70,29.92,,40,800,\r\n",
       "bad.csv: row 3, column \"ft1000\": a 1000 ft time belongs to a 1/4 mile run"},
      {"330 ft before 60 ft", "MY NOVA,2026-06-02,,,,,2.9,2.5,,,,13.5,,70,29.92,,40,800,\r\n",
       "bad.csv: row 3, column \"ft330\": 2.5 is not later than the 60 ft time 2.9"},
      {"no E.T.", "MY NOVA,2026-06-02,,,,,1.9,,,,,,,70,29.92,,40,800,\r\n",
       "bad.csv: row 3, column \"quarter_et\": the slip has no E.T."},
      {"no pressure", "MY NOVA,2026-06-02,,,,,,,,,,13.5,,70,,,40,800,\r\n",
       "bad.csv: row 3, column \"barometer\": the barometer is missing"},
      {"station pressure against the barometer",
       "MY NOVA,2026-06-02,,,,,,,,,,13.5,,70,29.92,25.1,40,800,\r\n",
       "bad.csv: row 3, column \"station_pressure\": 25.1 disagrees with the barometer 29.92"},
      {"a lane that is none", "MY NOVA,2026-06-02,,middle,,,,,,,,13.5,,70,29.92,,40,800,\r\n",
       "bad.csv: row 3, column \"lane\": \"middle\" is not a lane (left or right)"},
      {"a row short of fields", "MY NOVA,2026-06-02\r\n",
       "bad.csv: row 3 (line 3) has 2 fields, the header 19"},
  };
  for (const BadSlip& c : cases) {
    // Names the case in a failure message, including failures raised inside ExpectUnchanged.
    SCOPED_TRACE(c.what);
    // The file is written anew in each pass, so a case does not see the bad row of the one before.
    folder.Write("bad.csv", std::string(kSlipHeader) + good + c.row);
    const Outcome o = Command({"runs", "import", "bad.csv"});
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("trapwise: " + c.fault), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("trapwise: nothing was imported\n"), std::string::npos) << o.err;
    // Standard output stays empty on a refusal; the reports go to the error stream alone.
    EXPECT_EQ(o.out, "");
    ExpectUnchanged();
  }
}

TEST_F(RunsCommand, RefusesABadFileAsAWhole) {
  // The JSON cases sit in a file named bad.csv and are still read as JSON, so the content decides
  // the format, not the name. JSON has no header row, so its first object is row 1, where the
  // first slip of a CSV file is row 2. No column is named when the element itself is wrong, as
  // with the bare 1 in second place.
  const std::pair<std::string, std::string> cases[] = {
      {"vehicle,date,wheels\r\nMY NOVA,2026-06-02,4\r\n",
       "bad.csv: header row: unknown column \"wheels\""},
      {"", "bad.csv: the file is empty"},
      {"[{\"vehicle\": \"MY NOVA\", \"date\": \"2026-06-02\", \"quarter_et\": \"fast\"}]",
       "bad.csv: row 1, column \"quarter_et\": \"fast\" is not a number"},
      {"[{\"vehicle\": \"MY NOVA\"}, 1]", "bad.csv: row 2 is not an object"},
      {"[{\"vehicle\": \"MY NOVA\", \"laps\": 3}]", "bad.csv: row 1: unknown column \"laps\""},
  };
  for (const auto& [text, fault] : cases) {
    SCOPED_TRACE(text);
    folder.Write("bad.csv", text);
    const Outcome o = Command({"runs", "import", "bad.csv"});
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("trapwise: " + fault), std::string::npos) << o.err;
    ExpectUnchanged();
  }
}

TEST_F(RunsCommand, AddRefusesByFlagAndLogsNothing) {
  // Two faults at once, a barometer of 40 inHg and no elevation, have to be reported together.
  // They are named by flag, as a command line has no rows or columns. The whole error text is
  // compared, so an extra message or another order fails as well.
  const Outcome o =
      Command({"runs", "add", "MY NOVA", "--date", "2026-06-03", "--quarter-et", "13.5",
               "--temperature", "70", "--barometer", "40", "--humidity", "40"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err,
            "trapwise: --barometer: 40 is above the highest acceptable value 32.5 inHg\n"
            "trapwise: --elevation: the elevation is missing\n"
            "trapwise: nothing was logged\n");
  // The weather is complete here, with 0 as a valid elevation, so the vehicle is the one thing
  // left to refuse. A name that is one letter too long must not be taken for "MY NOVA".
  const Outcome unknown = Command({"runs", "add", "MY NOVAS", "--date", "2026-06-03",
                                   "--quarter-et", "13.5", "--temperature", "70", "--barometer",
                                   "29.9", "--humidity", "40", "--elevation", "0"});
  EXPECT_EQ(unknown.status, 1);
  EXPECT_NE(unknown.err.find("trapwise: VEHICLE: no vehicle \"MY NOVAS\" in "), std::string::npos)
      << unknown.err;
  ExpectUnchanged();
}

TEST_F(RunsCommand, SkipBadLogsTheGoodRowsInOneGo) {
  // The bad slip sits between two good ones, as row 3 of 4, to show that reading goes on after it.
  // The last slip names its vehicle by slot instead of by name.
  folder.Write("mixed.csv", std::string(kSlipHeader) + SlipRow(2) +
                                "NO SUCH CAR,2026-06-02,,,,,,,,,,13.5,,70,29.92,,40,800,\r\n" +
                                SlipRow(3, "#1"));
  const Outcome o = Command({"runs", "import", "--skip-bad", "mixed.csv"});
  // With --skip-bad a refused row no longer fails the command, though it is still reported in the
  // errors.
  EXPECT_EQ(o.status, 0) << o.err;
  // Run 1 is the one of SetUp, so the two good slips get ids 2 and 3; the refused row between them
  // uses up no id.
  EXPECT_NE(o.out.find("imported 2 runs (ids 2-3) into "), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("skipped the bad rows reported above"), std::string::npos);
  EXPECT_NE(o.err.find("row 3, column \"vehicle\": no vehicle \"NO SUCH CAR\""), std::string::npos);
  const nlohmann::json runs = Runs();
  ASSERT_EQ(runs.size(), 3u);
  // The slip that gave "#1" is logged under the name of the vehicle in that slot, not under the
  // slot number.
  for (const auto& r : runs) EXPECT_EQ(r["vehicle"], "MY NOVA");
}

TEST_F(RunsCommand, ARunKeepsThePredictionItWasLoggedWith) {
  // This listing has to be taken before the vehicle changes, as it is what the old run is compared
  // with afterwards.
  const nlohmann::json before = Runs();
  ASSERT_EQ(before.size(), 1u);
  // The vehicle gets a much deeper gear and a lighter body after the run was logged.
  textio_test::Params changed = textio_test::QuickVehicle();
  changed[2] = 456;
  changed[9] = 2600;
  // The three vehicles are saved again under the same names and in the same order, so the logged
  // run still refers to a vehicle that exists and the two changed parameters alone can alter a
  // prediction.
  textio_test::SaveVehicles({{"MY NOVA", changed},
                             {"BIG BLOCK", textio_test::DetailedVehicle()},
                             {"DYNO CAR", textio_test::DynoVehicle()}});
  // The same slip half an hour later (the same one again would be a duplicate).
  std::string later = SlipRow(1);
  // SlipRow(1) gives the hour 11, so "T11:00" is found in the row. Its six characters are
  // exchanged for six others; the weather and the times stay the same.
  later.replace(later.find("T11:00"), 6, "T11:30");
  folder.Write("two.csv", std::string(kSlipHeader) + later);
  ASSERT_EQ(Command({"runs", "import", "two.csv"}).status, 0);
  const nlohmann::json after = Runs();
  ASSERT_EQ(after.size(), 2u);
  // The old run as it was, to the digit; the new run of the same slip predicted anew.
  EXPECT_EQ(after[0], before[0]);
  // With the same times and weather, a different prediction can only come from the vehicle as it
  // is now. The two number checks that follow are needed because a null on one side would also
  // count as different.
  EXPECT_NE(after[1]["predicted"]["quarter_et"], before[0]["predicted"]["quarter_et"]);
  EXPECT_TRUE(before[0]["predicted"]["quarter_et"].is_number());
  EXPECT_TRUE(after[1]["predicted"]["quarter_et"].is_number());
}

// The figures of compute's CSV output for its one vehicle, by column.
std::map<std::string, std::string> ComputeRow(const std::string& csv) {
  // ReadCsv returns a variant, and std::get throws when it does not hold the records, so output
  // that is not CSV ends the test here.
  auto parsed = textio::ReadCsv(csv);
  const auto& records = std::get<std::vector<textio::CsvRecord>>(parsed);
  std::map<std::string, std::string> row;
  // One record is the header and one the vehicle. The ASSERT macros cannot be used in a function
  // that returns a value, hence EXPECT.
  EXPECT_EQ(records.size(), 2u);
  // Names and figures are paired by position, so callers ask for a column by name and do not
  // depend on the column order.
  for (std::size_t i = 0; i < records[0].fields.size(); ++i)
    row[records[0].fields[i]] = records[1].fields[i];
  return row;
}

TEST_F(RunsCommand, TheLoggedPredictionOfADetailedVehicleIsComputesOwnToTheDigit) {
  // Weather as the detailed screens keep it: whole degrees, percent and feet, the barometer in
  // hundredths.
  folder.Write("big.csv", std::string(kSlipHeader) +
                              "BIG BLOCK,2026-07-04T14:10,,,,,1.71,,7.9,88,,12.45,110,93,29.71,,"
                              "62,1450,\r\n");
  ASSERT_EQ(Command({"runs", "import", "big.csv"}).status, 0);
  // The log now holds two runs; naming the vehicle leaves out the one of SetUp, so a single run is
  // expected.
  const Outcome listed = Command({"runs", "list", "BIG BLOCK", "--json"});
  ASSERT_EQ(listed.status, 0) << listed.err;
  const nlohmann::json runs = nlohmann::json::parse(listed.out);
  ASSERT_EQ(runs.size(), 1u);
  const nlohmann::json& predicted = runs[0]["predicted"];

  // The vehicle file is built with the program's own column names and cell writer, from the same
  // parameters that SaveGarage stored for this vehicle.
  vehicle::Run run;
  vehicle::FillTables(run);
  const textio::Columns columns(run);
  textio_test::Params p = textio_test::DetailedVehicle();
  // These four parameters repeat the weather of the slip above: 29.71 inHg in hundredths is 2971,
  // then 93 F, 62 % and 1450 ft. They have to change together with the slip, or the two
  // computations are for different air.
  p[71] = 2971;
  p[78] = 93;
  p[79] = 62;
  p[80] = 1450;
  folder.Write("vehicle.csv",
               textio::CsvLine(columns.Header()) +
                   textio::CsvLine(textio::VehicleCells(columns, 2, "BIG BLOCK", p)));
  const Outcome computed = Command({"compute", "vehicle.csv"});
  ASSERT_EQ(computed.status, 0) << computed.err;
  std::map<std::string, std::string> row = ComputeRow(computed.out);
  // On the left is the key under "predicted" in the run's JSON, on the right compute's column for
  // the same figure.
  const std::pair<const char*, const char*> pairs[] = {{"sixty", "et_60ft"},
                                                       {"eighth_et", "et_eighth"},
                                                       {"eighth_mph", "mph_eighth"},
                                                       {"quarter_et", "et_quarter"},
                                                       {"quarter_mph", "mph_quarter"}};
  for (const auto& [key, shown] : pairs) {
    SCOPED_TRACE(key);
    // Asking the map for an unknown column adds an empty entry, so this catches a renamed column
    // as well as an empty cell. Either would make std::stod throw.
    ASSERT_FALSE(row[shown].empty());
    // Exact equality is meant: both sides are read from printed decimals, so equal digits give
    // equal doubles and a difference in the last printed digit fails.
    EXPECT_EQ(predicted[key].get<double>(), std::stod(row[shown]));
  }
  // Not the standard day's figures: the weather went into the computation.
  p[71] = 2992;
  // Together with 29.92 inHg this makes 60 F, 0 % and 50 ft. The other parameters are those of the
  // first computation, so a different speed can come from the weather alone.
  p[78] = 60;
  p[79] = 0;
  p[80] = 50;
  folder.Write("standard.csv",
               textio::CsvLine(columns.Header()) +
                   textio::CsvLine(textio::VehicleCells(columns, 2, "BIG BLOCK", p)));
  // The map is const and therefore read with at(), which throws on an unknown column instead of
  // adding an empty one.
  const std::map<std::string, std::string> standard =
      ComputeRow(Command({"compute", "standard.csv"}).out);
  EXPECT_NE(standard.at("mph_quarter"), row["mph_quarter"]);
}

TEST_F(RunsCommand, ListsAndExportsEveryDerivedFigure) {
  const Outcome text = Command({"runs", "list", "#1", "--long"});
  ASSERT_EQ(text.status, 0) << text.err;
  // Figures are padded to fixed decimals, so the slip's 13.5 is shown as 13.50. The text is cut at
  // the first line break because the lines after it are checked on their own.
  EXPECT_EQ(
      text.out.substr(0, text.out.find('\n')),
      "run 1  2026-06-02T11:00  MY NOVA  at Beaver Springs, left lane  dial-in 13.50  R/T 0.051");
  // The slip also has 330 ft and 1000 ft times, 5.1 and 10.9, which this line leaves out.
  EXPECT_NE(text.out.find("\n     slip        60 ft 1.900   1/8 8.300 @ 84.50   1/4 13.410 @ "
                          "103.50\n"),
            std::string::npos)
      << text.out;
  const nlohmann::json run = Runs()[0];
  // The id comes first, then the nineteen slip columns in the order of kSlipHeader, then the
  // derived figures.
  const std::vector<std::string> keys = {"id",
                                         "vehicle",
                                         "date",
                                         "track",
                                         "lane",
                                         "dial_in",
                                         "reaction",
                                         "sixty",
                                         "ft330",
                                         "eighth_et",
                                         "eighth_mph",
                                         "ft1000",
                                         "quarter_et",
                                         "quarter_mph",
                                         "temperature",
                                         "barometer",
                                         "station_pressure",
                                         "humidity",
                                         "elevation",
                                         "notes",
                                         "vapor_pressure",
                                         "density",
                                         "density_altitude",
                                         "correction_factor",
                                         "predicted",
                                         "difference"};
  std::vector<std::string> got;
  // ordered_json keeps the keys in the order of the text. Plain nlohmann::json sorts them by name,
  // and the order could not be checked.
  const nlohmann::ordered_json exported =
      nlohmann::ordered_json::parse(Command({"runs", "export", "--json"}).out);
  for (const auto& [key, value] : exported[0].items()) got.push_back(key);
  EXPECT_EQ(got, keys);
  EXPECT_EQ(run["quarter_et"], 13.41);
  EXPECT_EQ(run["barometer"], 29.91);
  // 29.91 inHg at 800 ft: 29.91 * (1 - 6.8753e-6 * 800)^5.2559 = 29.91 * 0.971428 = 29.0554
  EXPECT_EQ(run["station_pressure"], 29.055);
  // The difference is the slip minus the prediction, to a thousandth of a second: a prediction of
  // 13.25 would give 13.41 - 13.25 = 0.16, so a positive figure is a run slower than predicted.
  // The rounding is repeated here because a raw subtraction of doubles leaves stray digits.
  const double difference =
      std::round((13.41 - run["predicted"]["quarter_et"].get<double>()) * 1000) / 1000;
  EXPECT_EQ(run["difference"]["quarter_et"].get<double>(), difference);
  // The slip has a 330 ft time, but the predicted and difference figures cover the 60 ft time and
  // the eighth and quarter miles, as the CSV header below shows.
  EXPECT_FALSE(run["difference"].contains("ft330"));
  // Speeds keep two decimals where times keep three, hence the factor of 100.
  EXPECT_EQ(run["difference"]["eighth_mph"].get<double>(),
            std::round((84.5 - run["predicted"]["eighth_mph"].get<double>()) * 100) / 100);
  const Outcome csv = Command({"runs", "export"});
  // CSV is flat, so the nested figures become columns prefixed predicted_ and difference_, and the
  // derived air figures carry their unit in the name where they have one.
  EXPECT_EQ(csv.out.substr(0, csv.out.find("\r\n")),
            "id,vehicle,date,track,lane,dial_in,reaction,sixty,ft330,eighth_et,eighth_mph,ft1000,"
            "quarter_et,quarter_mph,temperature,barometer,station_pressure,humidity,elevation,"
            "notes,vapor_pressure_hpa,density_kg_m3,density_altitude_ft,correction_factor,"
            "predicted_sixty,"
            "predicted_eighth_et,predicted_eighth_mph,predicted_quarter_et,predicted_quarter_mph,"
            "difference_sixty,difference_eighth_et,difference_eighth_mph,difference_quarter_et,"
            "difference_quarter_mph");
  // What export writes, import reads back (the derived figures passed over): the run deleted
  // and imported again is the run it was, under a new id.
  folder.Write("again.csv", csv.out);
  // The run has to go first, or the import would meet it again as a duplicate.
  ASSERT_EQ(Command({"runs", "delete", "1"}).status, 0);
  const Outcome again = Command({"runs", "import", "again.csv"});
  EXPECT_EQ(again.status, 0) << again.err;
  const nlohmann::json back = Runs();
  ASSERT_EQ(back.size(), 1u);
  nlohmann::json copy = back[0];
  // The log is empty at the time of the import and the run still gets id 2, so the id of a deleted
  // run is not given out again. The id is then set back so that the two objects can be compared
  // whole.
  EXPECT_EQ(copy["id"], 2);
  copy["id"] = 1;
  EXPECT_EQ(copy, run);
}

TEST_F(RunsCommand, KeepsTextAsTypedAndNeverAsSql) {
  // The text holds the quotes and the semicolon that would end a string and begin another
  // statement if it were pasted into SQL. It is used both as a stored value and as the filter of
  // the list, so both uses are tried.
  const std::string track = "Bob's \"Strip\"'); DROP TABLE runs; --";
  // A station pressure stands in for the barometer here, and 0 % humidity and an elevation of -200
  // ft are valid values.
  const Outcome o =
      Command({"runs", "add", "#3", "--date", "2026-06-09T08:05:30", "--track", track, "--notes",
               "rain, then sun\nand a \"quote\"", "--quarter-et", "11.2", "--temperature", "70",
               "--station-pressure", "29.1", "--humidity", "0", "--elevation", "-200"});
  ASSERT_EQ(o.status, 0) << o.err;
  const Outcome listed = Command({"runs", "list", "--track", track, "--json"});
  ASSERT_EQ(listed.status, 0) << listed.err;
  const nlohmann::json runs = nlohmann::json::parse(listed.out);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0]["track"], track);
  EXPECT_EQ(runs[0]["notes"], "rain, then sun\nand a \"quote\"");
  EXPECT_EQ(runs[0]["vehicle"], "DYNO CAR");
  EXPECT_EQ(runs[0]["date"], "2026-06-09T08:05:30");
  // The barometer was not given and stays null; it is not worked out from the station pressure.
  EXPECT_TRUE(runs[0]["barometer"].is_null());
  EXPECT_EQ(runs[0]["station_pressure"], 29.1);
  // The JSON export reads back as the same runs (deleted first, or they are duplicates).
  const nlohmann::json before = Runs();
  ASSERT_EQ(before.size(), 2u);
  // The export has to be on disk before the loop below empties the log.
  folder.Write("all.json", Command({"runs", "export", "--json"}).out);
  for (const auto& r : before)
    ASSERT_EQ(Command({"runs", "delete", std::to_string(r["id"].get<int>())}).status, 0);
  ASSERT_EQ(Command({"runs", "import", "all.json"}).status, 0);
  const nlohmann::json all = Runs();
  ASSERT_EQ(all.size(), 2u);
  // The runs come back under new ids, so each copy takes the old id before the comparison. Pairing
  // by index relies on the list having the same order before and after.
  for (std::size_t i = 0; i < 2; ++i) {
    nlohmann::json copy = all[i];
    copy["id"] = before[i]["id"];
    EXPECT_EQ(copy, before[i]);
  }
}

// The refusal is tried first, because it needs the log still as SetUp left it. After the real
// deletion, Runs() also shows that listing an empty log succeeds and gives an empty array.
TEST_F(RunsCommand, DeletesOneRun) {
  EXPECT_EQ(Command({"runs", "delete", "7"}).status, 1);
  ExpectUnchanged();
  const Outcome o = Command({"runs", "delete", "1"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(Runs().size(), 0u);
}

// In these cases status 2 goes with a command line that is wrong in itself, such as an unknown
// option or an id that is no number. Status 1 goes with one that is well formed but cannot be
// carried out, such as marking run 9 when the log holds just run 1.
struct UsageCase {
  std::vector<std::string> args;
  int status;
  std::string text;  // in the output for status 0, in the errors otherwise
};

TEST_F(RunsCommand, CommandLineOfRunsAndPredict) {
  const UsageCase cases[] = {
      {{"runs", "add", "--help"}, 0, "--quarter-et S "},
      {{"predict", "--help"}, 0, "--station-pressure INHG|HPA "},
      {{"--help"},
       0,
       "trapwise predict VEHICLE WEATHER [--eighth] [--track T [--new-track]] [--json]"},
      {{"runs"},
       2,
       "trapwise: runs needs a command (add, import, list, export, edit, move, delete, stats, "
       "mark, plot)"},
      {{"runs", "mark", "1"}, 2, "trapwise: runs mark: give --exclude or --include"},
      {{"runs", "mark", "1", "--include", "--reason", "x"},
       2,
       "trapwise: runs mark: --reason goes with --exclude"},
      {{"runs", "mark", "x", "--exclude"}, 2, "\"x\" is no run id"},
      {{"runs", "mark", "9", "--exclude"}, 1, "holds no run 9"},
      {{"predict", "MY NOVA", "--weather-file", "day.csv"},
       1,
       "trapwise: --weather-file needs the track's --elevation"},
      {{"runs", "import"}, 2, "trapwise: runs import needs a FILE"},
      {{"runs", "plot", "MY NOVA"}, 2, "trapwise: runs plot needs a --out"},
      {{"runs", "list", "--bogus"}, 2, "trapwise: unknown option --bogus for runs list"},
      {{"runs", "delete", "x"}, 2, "\"x\" is no run id"},
      {{"predict", "MY NOVA", "--temperature", "70"},
       1,
       "trapwise: the weather: --elevation: the elevation is missing; --humidity: the humidity is "
       "missing (or the dew point); --barometer: the barometer is missing"},
      {{"predict", "#7", "--temperature", "70", "--barometer", "29.9", "--humidity", "5",
        "--elevation", "0"},
       1,
       "slot 7 of "},
  };
  for (const UsageCase& c : cases) {
    // Some cases have a single argument, so the second is read only when there is one.
    SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
    const Outcome o = Command(c.args);
    EXPECT_EQ(o.status, c.status);
    const std::string& where = c.status == 0 ? o.out : o.err;
    EXPECT_NE(where.find(c.text), std::string::npos) << where;
  }
  ExpectUnchanged();
}

TEST_F(RunsCommand, PredictGivesTheDialInWithItsMethod) {
  const Outcome o = Command({"predict", "MY NOVA", "--temperature", "75", "--barometer", "29.95",
                             "--humidity", "45", "--elevation", "800", "--json"});
  ASSERT_EQ(o.status, 0) << o.err;
  const nlohmann::ordered_json j = nlohmann::ordered_json::parse(o.out);
  std::vector<std::string> keys;
  for (const auto& [key, value] : j.items()) keys.push_back(key);
  // Both the names and the order of the keys are compared. A figure that cannot be given keeps its
  // key with a null value, as the checks below show.
  EXPECT_EQ(keys, (std::vector<std::string>{"vehicle", "distance", "density_altitude",
                                            "correction_factor", "physics", "regression", "dial_in",
                                            "method", "range", "band", "suspect_runs", "warnings",
                                            "back_test"}));
  // One run: no earlier dial-in to back-test, so no band.
  EXPECT_TRUE(j["band"].is_null());
  EXPECT_TRUE(j["range"].is_null());
  EXPECT_TRUE(j["back_test"].is_null());
  EXPECT_EQ(j["suspect_runs"], nlohmann::json::array());
  // One run: the physics alone, its offset that run's difference.
  EXPECT_EQ(j["method"], "physics");
  EXPECT_TRUE(j["regression"].is_null());
  EXPECT_EQ(j["physics"]["runs"], 1);
  const nlohmann::json run = Runs()[0];
  EXPECT_EQ(j["physics"]["offset"], run["difference"]["quarter_et"]);
  // A track without runs is refused with the tracks the vehicle has runs at, so a name typed
  // short never gives the bare prediction; --new-track takes the runs at every track.
  const std::vector<std::string> elsewhere = {
      "predict",    "MY NOVA", "--temperature", "75",  "--barometer", "29.95",
      "--humidity", "45",      "--elevation",   "800", "--track",     "Elsewhere"};
  const Outcome none = Command(elsewhere);
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err,
            "trapwise: no run of MY NOVA is logged at \"Elsewhere\"; its runs are logged at "
            "\"Beaver Springs\" (1 run); for a first visit to a track, add --new-track\n");
  std::vector<std::string> first = elsewhere;
  first.push_back("--new-track");
  first.push_back("--json");
  const Outcome fresh = Command(first);
  ASSERT_EQ(fresh.status, 0) << fresh.err;
  // The note goes to the error stream, which leaves standard output as JSON that can be parsed.
  EXPECT_EQ(fresh.err,
            "trapwise: note: no run of MY NOVA is logged at Elsewhere yet; the dial-in comes from "
            "its runs at every track\n");
  const nlohmann::json visit = nlohmann::json::parse(fresh.out);
  // The one run counted is the one at Beaver Springs, since Elsewhere has none.
  EXPECT_EQ(visit["physics"]["runs"], 1);
  ASSERT_EQ(visit["warnings"].size(), 2u);
  EXPECT_EQ(visit["warnings"][0],
            "first run at Elsewhere: no runs are logged there; the dial-in leans on the physics");
  // A single logged run gives a range with two equal ends, 507 ft, from 51 F and 29.91 inHg at 800
  // ft. The weather asked for, 75 F and 29.95 inHg at the same elevation, comes to 2156 ft and so
  // lies outside it.
  EXPECT_EQ(visit["warnings"][1],
            "density altitude 2156 ft is outside what the log has seen (507 to 507 ft): the "
            "dial-in leans on the physics there; expect more spread");
  // A track named in another case is the same track.
  std::vector<std::string> beaver = elsewhere;
  // The track name must stay the last argument of the list, as back() replaces it. Without
  // --new-track an unknown track ends with status 1, so status 0 shows that the name was matched.
  beaver.back() = "beaver springs";
  EXPECT_EQ(Command(beaver).status, 0);
}

TEST_F(RunsCommand, EighthMileRunsNeverSetAQuarterMileDialIn) {
  // This slip has an eighth-mile time of 7.05 and no quarter-mile figures. It is the only run of
  // DYNO CAR, so the counts below can be 0 for one distance and 1 for the other.
  folder.Write("eighth.csv",
               std::string(kSlipHeader) +
                   "DYNO CAR,2026-06-05,,,7.1,,1.5,4.2,7.05,99,,,,70,29.92,,40,800,\r\n");
  ASSERT_EQ(Command({"runs", "import", "eighth.csv"}).status, 0);
  const std::vector<std::string> weather = {"--temperature", "70", "--barometer", "29.92",
                                            "--humidity",    "40", "--elevation", "800"};
  std::vector<std::string> quarter = {"predict", "DYNO CAR", "--json"};
  quarter.insert(quarter.end(), weather.begin(), weather.end());
  const Outcome q = Command(quarter);
  ASSERT_EQ(q.status, 0) << q.err;
  EXPECT_EQ(nlohmann::json::parse(q.out)["physics"]["runs"], 0);
  // The command still succeeds with the prediction alone, and the message says at which distance a
  // run is logged.
  EXPECT_NE(q.err.find("no 1/4 mile runs of DYNO CAR are logged; the dial-in is the prediction "
                       "alone (1 logged at the 1/8 mile: ask with --eighth)"),
            std::string::npos)
      << q.err;
  // The arguments are the same apart from the added flag, so the distance is all that changes
  // between the two answers.
  std::vector<std::string> eighth = quarter;
  eighth.push_back("--eighth");
  const Outcome e = Command(eighth);
  ASSERT_EQ(e.status, 0) << e.err;
  const nlohmann::json j = nlohmann::json::parse(e.out);
  EXPECT_EQ(j["distance"], "1/8 mile");
  EXPECT_EQ(j["physics"]["runs"], 1);
  // The run of SetUp is at index 0; the imported one has the later date and the higher id and
  // follows it.
  const nlohmann::json run = Runs()[1];
  EXPECT_EQ(j["physics"]["offset"], run["difference"]["eighth_et"]);
}

}  // namespace
}  // namespace runlog_test
