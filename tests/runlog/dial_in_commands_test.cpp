// The dial-in on the command line: suspects and the racer's marks in runs list and predict,
// runs mark, the band in words, the day's table of a weather file and its refusals, and the
// log of the schema before the marks upgraded in place.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "runlog/run_log.h"
#include "runlog_rig.h"

namespace runlog_test {
namespace {

using testing_support::TempFolder;

// Twelve quarter-mile runs of MY NOVA at Mesa in one weather, 13.45 s give or take 0.01 s;
// the seventh (id 7) was pedalled to 14.15 s.
std::string Season() {
  std::string csv = kSlipHeader;
  for (int i = 1; i <= 12; ++i) {
    // The jitter runs 0, +1, -1 as i goes 1, 2, 3, so the times cycle through 13.45, 13.46 and
    // 13.44 s. Run 7 would have had jitter 0, that is 13.45 s, which makes its 14.15 s exactly
    // 0.70 s slow.
    const int jitter = i % 3 - 1;
    // The jittered digit is pasted on as text, which works only while 5 + jitter stays a single
    // digit: a jitter of 5 would spell 13.410.
    const std::string et = i == 7 ? "14.15" : "13.4" + std::to_string(5 + jitter);
    // One run a day in date order, the day zero-padded to two digits. The tests count on row i
    // becoming run id i, found at index i - 1 of the listing.
    csv += "MY NOVA,2026-06-" + std::string(i < 10 ? "0" : "") + std::to_string(i) +
           "T14:00,Mesa,,,,,,,,," + et + ",,75,29.92,,40,800,\r\n";
  }
  return csv;
}

// The same air as every row of the season, so a prediction made with it carries no change of
// weather from the logged runs.
const std::vector<std::string> kWeather = {"--temperature", "75", "--barometer", "29.92",
                                           "--humidity",    "40", "--elevation", "800"};

// The extra arguments go after the weather, so a test adds only what differs, such as --json. A
// test that needs other weather has to build its own arguments.
Outcome Predict(std::vector<std::string> extra) {
  std::vector<std::string> args = {"predict", "MY NOVA", "--track", "Mesa"};
  args.insert(args.end(), kWeather.begin(), kWeather.end());
  args.insert(args.end(), extra.begin(), extra.end());
  return Command(args);
}

// Each test gets a fresh folder and log, filled through the import command itself, so marks made
// in one test can't reach another. The folder is a member, so it exists before SetUp runs and
// outlasts the test body.
class DialInCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    SaveGarage();
    folder.Write("season.csv", Season());
    // A fatal failure here makes GoogleTest skip the test body, so no test goes on to judge an
    // empty log.
    ASSERT_EQ(Command({"runs", "import", "season.csv"}).status, 0);
  }
  TempFolder folder;
};

// What runs list --json says of each run: its excluded and exclude_reason.
std::vector<std::pair<nlohmann::json, std::string>> Standings() {
  // The first half stays JSON because excluded is either null or a word; the reason must be a
  // string, empty when there is none, or the conversion throws.
  std::vector<std::pair<nlohmann::json, std::string>> out;
  for (const auto& r : Runs()) out.emplace_back(r["excluded"], r["exclude_reason"]);
  return out;
}

TEST_F(DialInCommand, APedalledRunIsASuspectAndAMarkWinsOverIt) {
  using Standing = std::pair<nlohmann::json, std::string>;
  // Index 6 is run 7: the other eleven must be null, so a clean run wrongly suspected fails here
  // too.
  std::vector<Standing> expected(12, Standing{nullptr, ""});
  expected[6] = {"suspect", ""};
  EXPECT_EQ(Standings(), expected);
  const Outcome listed = Command({"runs", "list", "MY NOVA", "--long"});
  // The two leading spaces and the newline pin the note to the end of the run's line.
  EXPECT_NE(Command({"runs", "list", "MY NOVA"}).out.find("  (suspect, left out)\n"),
            std::string::npos);
  EXPECT_NE(listed.out.find("\n     a suspect: 0.70 s slower than the runs around it, left out of "
                            "the dial-in\n"),
            std::string::npos)
      << listed.out;

  // Taken before any mark is made, as the baseline for the comparison of dial-ins at the end.
  const nlohmann::json before = nlohmann::json::parse(Predict({"--json"}).out);
  ASSERT_EQ(before["suspect_runs"].size(), 1u);
  // Whole objects are compared, so a missing or additional key fails, while the order of keys
  // doesn't matter.
  EXPECT_EQ(before["suspect_runs"][0],
            nlohmann::json::parse(
                R"({"id": 7, "date": "2026-06-07T14:00", "et": 14.15, "slow_by": 0.7,
                    "reason": "slow"})"));
  EXPECT_EQ(before["back_test"]["kind"], "walk-forward");
  // Twelve runs less the suspect leave eleven, and the first of those has no earlier run to be
  // predicted from: ten are scored.
  EXPECT_EQ(before["back_test"]["runs"], 10);
  EXPECT_EQ(before["band"]["level"], 0.8);
  EXPECT_EQ(before["band"]["based_on"], 10);
  EXPECT_EQ(before["range"],
            nlohmann::json::array({before["band"]["low"], before["band"]["high"]}));

  // Taken in by hand, the pedalled run counts again; a clean run marked out is left out.
  const Outcome in = Command({"runs", "mark", "7", "--include"});
  EXPECT_EQ(in.status, 0) << in.err;
  EXPECT_EQ(in.out, "run 7 is taken into the dial-in, even where it looks like a suspect\n");
  const Outcome out = Command({"runs", "mark", "3", "--exclude", "--reason", "wet track"});
  EXPECT_EQ(out.status, 0) << out.err;
  EXPECT_EQ(out.out, "run 3 is left out of the dial-in (wet track)\n");
  // A run taken in by hand reads as null, just like one that was never in doubt.
  expected[6] = {nullptr, ""};
  expected[2] = {"marked", "wet track"};
  EXPECT_EQ(Standings(), expected);
  EXPECT_NE(Command({"runs", "list", "MY NOVA", "--long"})
                .out.find("\n     left out of the dial-in by hand: wet track\n"),
            std::string::npos);
  // The one-line listing ends a left-out run's line with why.
  const std::string compact = Command({"runs", "list", "MY NOVA"}).out;
  EXPECT_NE(compact.find("  (marked out)\n"), std::string::npos) << compact;
  const nlohmann::json after = nlohmann::json::parse(Predict({"--json"}).out);
  // Still one entry, but a different one: run 7 has gone from the list and run 3 has come in.
  ASSERT_EQ(after["suspect_runs"].size(), 1u);
  EXPECT_EQ(after["suspect_runs"][0]["id"], 3);
  EXPECT_EQ(after["suspect_runs"][0]["reason"], "marked: wet track");
  // Both marks push the same way: 14.15 s counts again, and run 3, one of the quickest at 13.44 s,
  // drops out.
  EXPECT_GT(after["dial_in"].get<double>(), before["dial_in"].get<double>());
}

// The text names the method's walk-forward back-test, the band in words and the left-out run.
TEST_F(DialInCommand, PredictSaysTheBandAndTheLeftOutRunsInWords) {
  const Outcome o = Predict({});
  ASSERT_EQ(o.status, 0) << o.err;
  // The same question asked as JSON supplies the figures for the expected text, so the wording is
  // pinned without fixing the computed numbers.
  const nlohmann::json j = nlohmann::json::parse(Predict({"--json"}).out);
  char band[160];
  // The signed pair is each edge of the band less the dial-in, the second pair the edges
  // themselves; %% prints one percent sign.
  std::snprintf(band, sizeof band,
                "\nband        80 %% of your last 10 dial-ins were within %+.2f/%+.2f s: %.2f to "
                "%.2f\n",
                j["band"]["low"].get<double>() - j["dial_in"].get<double>(),
                j["band"]["high"].get<double>() - j["dial_in"].get<double>(),
                j["band"]["low"].get<double>(), j["band"]["high"].get<double>());
  EXPECT_NE(o.out.find(band), std::string::npos) << o.out;
  char backTest[160];
  std::snprintf(backTest, sizeof backTest,
                "\nback-test   walk-forward over your last 10 runs, each from the runs before it: "
                "mean miss %.3f s\n",
                j["back_test"]["error"].get<double>());
  EXPECT_NE(o.out.find(backTest), std::string::npos) << o.out;
  // The jitter alone can't part two runs by more than 0.02 s. Were the pedalled run scored, its
  // miss of about 0.70 s would by itself add some 0.06 s to a mean over eleven.
  EXPECT_LT(j["back_test"]["error"].get<double>(), 0.02);
  EXPECT_NE(o.out.find("\nleft out    #7  2026-06-07T14:00  14.150 s  0.70 s slower than the "
                       "runs around it (a suspect)\n"),
            std::string::npos)
      << o.out;
}

// One dial-in a reading, each the one predict gives in that weather.
TEST_F(DialInCommand, TheDaysTableFromAWeatherFile) {
  folder.Write("day.csv",
               "time,temperature,barometer,humidity\r\n"
               "10:00,62,29.95,70\r\n"
               "13:00,78,29.92,45\r\n"
               "16:00,85,29.88,35\r\n");
  folder.Write("day.json",
               R"([{"time": "10:00", "temperature": 62, "barometer": 29.95, "humidity": 70},
                   {"time": "13:00", "temperature": 78, "station_pressure": 29.05,
                    "humidity": 45}])");
  // The file has no elevation column, so the elevation comes from the command line and serves all
  // three readings.
  const Outcome csv = Command({"predict", "MY NOVA", "--track", "Mesa", "--elevation", "800",
                               "--weather-file", "day.csv", "--json"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  const nlohmann::json rows = nlohmann::json::parse(csv.out);
  ASSERT_EQ(rows.size(), 3u);
  const std::vector<std::vector<std::string>> weathers = {
      {"--temperature", "62", "--barometer", "29.95", "--humidity", "70"},
      {"--temperature", "78", "--barometer", "29.92", "--humidity", "45"},
      {"--temperature", "85", "--barometer", "29.88", "--humidity", "35"}};
  const char* times[] = {"10:00", "13:00", "16:00"};
  for (std::size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    // Built afresh rather than through Predict, which would add the season's weather beside this
    // reading's.
    std::vector<std::string> args = {"predict",     "MY NOVA", "--track", "Mesa",
                                     "--elevation", "800",     "--json"};
    args.insert(args.end(), weathers[k].begin(), weathers[k].end());
    const nlohmann::json one = nlohmann::json::parse(Command(args).out);
    EXPECT_EQ(rows[k]["time"], times[k]);
    // Compared exactly, with no tolerance: a row of the table must come out as the very figure of
    // a single prediction.
    EXPECT_EQ(rows[k]["dial_in"], one["dial_in"]);
    EXPECT_EQ(rows[k]["band"], one["band"]);
  }
  const Outcome text = Command({"predict", "MY NOVA", "--track", "Mesa", "--elevation", "800",
                                "--weather-file", "day.json"});
  ASSERT_EQ(text.status, 0) << text.err;
  // The heading counts all 12 logged runs, the suspect included.
  EXPECT_TRUE(
      text.out.starts_with("MY NOVA, 1/4 mile at Mesa, 12 logged runs\n"
                           "time              DA ft      CF   dial-in  by          band\n"
                           "10:00           "))
      << text.out;
  // This reading gives a station pressure in place of a barometer, so its line shows that both
  // kinds can stand in one file.
  EXPECT_NE(text.out.find("\n13:00           "), std::string::npos) << text.out;
}

TEST_F(DialInCommand, AWeatherFileWithABadRowIsRefusedWithItsRowNumber) {
  struct Case {
    const char* what;
    std::string file, text;
    std::vector<std::string> faults;
  };
  // Rows count from 1 and leave out the CSV header, so the 140 on the file's third line is row 2.
  // The third case expects two faults, so reading must go on past the first bad row.
  const Case cases[] = {
      {"humidity out of range",
       "day.csv",
       "time,temperature,barometer,humidity\r\n10:00,62,29.95,70\r\n13:00,78,29.92,140\r\n",
       {"trapwise: day.csv: row 2, column \"humidity\": "}},
      {"a word for a number in JSON",
       "day.json",
       R"([{"temperature": 62, "barometer": 29.95, "humidity": 70},
           {"temperature": 62, "barometer": 29.95, "humidity": 70},
           {"temperature": "hot", "barometer": 29.95, "humidity": 70}])",
       {"trapwise: day.json: row 3, column \"temperature\": "}},
      {"a pressure missing and both given",
       "day.csv",
       "temperature,barometer,station_pressure,humidity\r\n62,,,70\r\n62,29.9,29.1,70\r\n",
       {"trapwise: day.csv: row 1, column \"barometer\": the barometer is missing",
        "trapwise: day.csv: row 2, column \"barometer\": give the barometer or the station "
        "pressure, not both\n"}},
      {"an unknown column",
       "day.csv",
       "time,temperature,barometer,humidity,wind\r\n10:00,62,29.95,70,5\r\n",
       {"trapwise: day.csv: header row: unknown column \"wind\""}},
      {"no readings",
       "day.csv",
       "time,temperature,barometer,humidity\r\n",
       {"trapwise: day.csv: the file holds no readings\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    folder.Write(c.file, c.text);
    // One bad row refuses the whole file: even where row 1 is sound, nothing is printed to the
    // output and the status is 1.
    const Outcome o =
        Command({"predict", "MY NOVA", "--elevation", "800", "--weather-file", c.file});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "");
    for (const std::string& f : c.faults) EXPECT_NE(o.err.find(f), std::string::npos) << o.err;
    EXPECT_TRUE(o.err.ends_with("trapwise: no dial-ins were given\n")) << o.err;
  }
}

// A log of the schema before the marks gets them in place, its runs as they were.
TEST(DialInLog, ALogWithoutMarksIsUpgradedInPlace) {
  TempFolder folder;
  SaveGarage();
  folder.Write("season.csv", Season());
  ASSERT_EQ(Command({"runs", "import", "season.csv"}).status, 0);
  const nlohmann::json before = Runs();
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open("runs.sqlite", &db), SQLITE_OK);
    // sqlite3_exec runs the statements in turn and stops at the first error, so the version is set
    // back only once all three columns are gone.
    EXPECT_EQ(sqlite3_exec(db,
                           "ALTER TABLE runs DROP COLUMN excluded;"
                           " ALTER TABLE runs DROP COLUMN exclude_reason;"
                           " ALTER TABLE runs DROP COLUMN air_from_gauge; PRAGMA user_version = 3;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Closed before the next command opens the same file, so this connection can't hold it.
    sqlite3_close(db);
  }
  // This is the first command to meet the older log, so the upgrade has to come before the mark
  // can be written.
  const Outcome o = Command({"runs", "mark", "2", "--exclude"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(runlog::RunLog("runs.sqlite", [](runlog::LogEntry&) {}).Version(),
            runlog::RunLog::kVersion);
  const nlohmann::json after = Runs();
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t k = 0; k < after.size(); ++k) {
    nlohmann::json a = after[k], b = before[k];
    // k of 1 is run 2, the one just marked. Run 7 must still read as a suspect although the column
    // was dropped, so its standing has to be worked out again from the times.
    EXPECT_EQ(a["excluded"], k == 1 ? nlohmann::json("marked") : b["excluded"]);
    // With the one expected difference taken out of both copies, all other fields must match, the
    // reason included, since the mark gave none.
    a.erase("excluded");
    b.erase("excluded");
    EXPECT_EQ(a, b);
  }
}

}  // namespace
}  // namespace runlog_test
