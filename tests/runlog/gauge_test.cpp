// A run logged with the density altitude a gauge showed instead of the weather: kept with its
// air marked as a gauge's (no correction factor, no prediction), read from a file's column,
// refused beside a figure of the weather, shown in plain words by runs list and predict, and
// the log of the version before it upgraded in place with every run kept.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include "runlog/run_log.h"
#include "runlog_rig.h"

namespace runlog_test {
namespace {

using testing_support::TempFolder;

// These tests run the program's own commands in a temporary folder holding a small garage of
// vehicles, then read the log back as JSON through Runs or check the printed text. Most runs come
// from AddGauge, which takes either a gauge's density altitude or the weather, so the two kinds
// can be mixed and compared. Each test needs its TempFolder first and SaveGarage next, before any
// command, and run ids are counted from 1 in the order of logging. This helper changes the log
// file directly through SQLite, past the program, which the upgrade test needs to turn back the
// schema.
void Sql(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* said = nullptr;
  // On an error SQLite allocates the message and hands it over in `said`; it stays null on
  // success, and sqlite3_free accepts null.
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &said), SQLITE_OK)
      << (said ? said : "");
  sqlite3_free(said);
  sqlite3_close(db);
}

// Logs one 13.52 s run of MY NOVA with `extra` put after the fixed arguments. Nothing here adds a
// gauge by itself: the caller passes --density-altitude, or kWeather for an ordinary run. Tests
// that log several runs give each its own date.
Outcome AddGauge(const std::vector<std::string>& extra, const std::string& date = "2026-06-14") {
  std::vector<std::string> args = {"runs", "add",          "MY NOVA", "--date",
                                   date,   "--quarter-et", "13.52"};
  args.insert(args.end(), extra.begin(), extra.end());
  return Command(args);
}

// The tests below expect these figures to give 1778 ft (542 m) of density altitude and a
// correction factor of 1.005. Changing one of them means working out those expectations again, and
// the 13.578 s of the regression test.
const std::vector<std::string> kWeather = {"--temperature", "75", "--barometer", "30.05",
                                           "--humidity",    "40", "--elevation", "600"};

// One way of typing a gauge's figure and the whole feet the log must then hold.
struct Typed {
  std::vector<std::string> flags;
  long long feet;
};

TEST(GaugeAir, ADensityAltitudeAloneIsLoggedInItsUnitWithNoWeatherAndNoPrediction) {
  // A suffix sets the unit of its own figure, while --units metric sets it for a bare number: 450
  // m / 0.3048 = 1476.4, kept as 1476 either way. The last case shows that a figure below zero is
  // accepted and that an elevation may stand beside a gauge, since it is not a figure of the
  // weather.
  const Typed cases[] = {{{"--density-altitude", "2400"}, 2400},
                         {{"--density-altitude", "450m"}, 1476},
                         {{"--density-altitude", "450", "--units", "metric"}, 1476},
                         {{"--density-altitude", "-800ft", "--elevation", "300"}, -800}};
  for (const Typed& c : cases) {
    SCOPED_TRACE(c.flags[1]);
    // A new folder for each case gives each an empty log, which the check for exactly one run
    // depends on.
    TempFolder folder;
    SaveGarage();
    const Outcome o = AddGauge(c.flags);
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("     air         density altitude from a gauge: "), std::string::npos)
        << o.out;
    const nlohmann::json runs = Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0]["density_altitude"], c.feet);
    // Besides the figures of the weather, what is derived from them (density, correction factor)
    // must be null too, not zero or a standard value.
    for (const char* key : {"temperature", "barometer", "station_pressure", "humidity",
                            "vapor_pressure", "density", "correction_factor"})
      EXPECT_TRUE(runs[0][key].is_null()) << key;
    EXPECT_TRUE(runs[0]["predicted"]["quarter_et"].is_null());
    // With no prediction there is nothing to subtract from, so the difference is null as well,
    // while the E.T. typed in is kept.
    EXPECT_TRUE(runs[0]["difference"]["quarter_et"].is_null());
    EXPECT_EQ(runs[0]["quarter_et"], 13.52);
  }
}

TEST(GaugeAir, AFigureOfTheWeatherBesideTheGaugeIsRefusedAndNothingIsLogged) {
  const std::pair<const char*, const char*> cases[] = {{"--temperature", "75"},
                                                       {"--barometer", "30.05"},
                                                       {"--station-pressure", "29.3"},
                                                       {"--humidity", "40"},
                                                       {"--dew-point", "50"}};
  // All five cases share this folder, so the empty list at the end proves that none of them logged
  // a run.
  TempFolder folder;
  SaveGarage();
  for (const auto& [flag, value] : cases) {
    SCOPED_TRACE(flag);
    const Outcome o = AddGauge({"--density-altitude", "2400", flag, value});
    EXPECT_EQ(o.status, 1);
    // The message names the weather flag, not --density-altitude, and repeats the gauge's figure
    // in feet.
    EXPECT_NE(o.err.find(std::string("trapwise: ") + flag +
                         ": give the density altitude of a gauge or the weather, not both "
                         "(2400 ft given)"),
              std::string::npos)
        << o.err;
    EXPECT_NE(o.err.find("trapwise: nothing was logged"), std::string::npos);
  }
  EXPECT_EQ(Command({"runs", "list", "--json"}).out, "[]\n");
}

TEST(GaugeAir, TheCompactListAndTheLongFormSayTheAirIsAGaugesInTheDefaultUnits) {
  TempFolder folder;
  SaveGarage();
  ASSERT_EQ(AddGauge({"--density-altitude", "2400"}, "2026-06-14").status, 0);
  // Run 2 has the weather and stands between two gauge runs, so the closing note has to pick out 1
  // and 3 instead of giving a range.
  std::vector<std::string> weather = kWeather;
  ASSERT_EQ(AddGauge(weather, "2026-06-15").status, 0);
  ASSERT_EQ(AddGauge({"--density-altitude", "450m"}, "2026-06-16").status, 0);
  const Outcome list = Command({"runs", "list", "MY NOVA"});
  ASSERT_EQ(list.status, 0) << list.err;
  const std::string heading =
      "   ID  DATE              TRACK             LANE    60 FT  1/8 E.T. @ MPH   1/4 E.T. @ MPH"
      "     DA FT  ACT-PRED\n";
  const std::string gauge =
      "    1  2026-06-14        -                 -           -  -                13.520"
      "              2400         -\n";
  // The heading and the first row are compared from the very start of the output, so a change in a
  // column's width or in the order of the runs fails here.
  ASSERT_EQ(list.out.substr(0, heading.size() + gauge.size()), heading + gauge);
  EXPECT_TRUE(list.out.ends_with(
      "\ndensity altitude from a gauge: runs 1, 3 (no weather, so no prediction)\n"))
      << list.out;
  const Outcome metric = Command({"runs", "list", "MY NOVA", "--units", "metric"});
  // This is run 3, typed as 450m: its 1476 ft come back as 449.9 m and are shown as 450.
  EXPECT_NE(metric.out.find("13.520               450         -\n"), std::string::npos)
      << metric.out;
  const Outcome longForm = Command({"runs", "list", "MY NOVA", "--long", "--units", "metric"});
  // Here it is run 1: 2400 ft x 0.3048 = 731.5, shown as 732 m.
  EXPECT_NE(longForm.out.find("     air         density altitude from a gauge: 732 m (no "
                              "weather, so no prediction)\n"),
            std::string::npos)
      << longForm.out;
}

TEST(GaugeAir, AFilesDensityAltitudeColumnIsAGaugesAloneAndExportsFigureBesideTheWeather) {
  TempFolder folder;
  SaveGarage();
  // The heading counts as row 1. Row 2 has a gauge's figure and may leave its elevation blank; row
  // 3 has none, so it is taken for a run in the weather and refused for its missing temperature.
  folder.Write("gauge.csv",
               "vehicle,date,quarter_et,density_altitude_m,elevation\r\n"
               "MY NOVA,2026-06-14,13.52,600,\r\n"
               "MY NOVA,2026-06-15,13.55,,\r\n");
  Outcome o = Command({"runs", "import", "gauge.csv"});
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("row 3, column \"temperature\": the temperature is missing"),
            std::string::npos)
      << o.err;
  // The same name is written again with the good row alone. The count of two runs further down
  // also shows that the refused file left nothing behind, not even its good row.
  folder.Write("gauge.csv",
               "vehicle,date,quarter_et,density_altitude_m\r\n"
               "MY NOVA,2026-06-14,13.52,600\r\n");
  ASSERT_EQ(Command({"runs", "import", "gauge.csv"}).status, 0);
  std::vector<std::string> weather = kWeather;
  ASSERT_EQ(AddGauge(weather, "2026-06-15").status, 0);
  const nlohmann::json before = Runs();
  ASSERT_EQ(before.size(), 2u);
  // 600 m / 0.3048 = 1968.5 ft, which rounds up to 1969.
  EXPECT_EQ(before[0]["density_altitude"], 1969);
  // What runs export writes reads back as it was: the gauge's run a gauge's, the other run's
  // density altitude the one its weather gives, passed over.
  const Outcome exported = Command({"runs", "export"});
  ASSERT_EQ(exported.status, 0);
  folder.Write("season.csv", exported.out);
  // Both runs are deleted so that whatever is listed afterwards can only have come from the file.
  ASSERT_EQ(Command({"runs", "delete", "1"}).status, 0);
  ASSERT_EQ(Command({"runs", "delete", "2"}).status, 0);
  o = Command({"runs", "import", "season.csv"});
  ASSERT_EQ(o.status, 0) << o.err;
  const nlohmann::json after = Runs();
  ASSERT_EQ(after.size(), 2u);
  // The runs are matched by their place in the list, and the ids are not compared.
  for (std::size_t i = 0; i < 2; ++i)
    for (const char* key : {"temperature", "humidity", "density_altitude", "correction_factor",
                            "predicted", "elevation"}) {
      SCOPED_TRACE(key);
      EXPECT_EQ(after[i][key], before[i][key]);
    }
  // Two nulls compare equal, so the loop alone would pass if both lists had lost their values.
  // These two lines pin down which run is the gauge's and which has a prediction.
  EXPECT_TRUE(after[0]["temperature"].is_null());
  EXPECT_TRUE(after[1]["predicted"]["quarter_et"].is_number());
}

TEST(GaugeAir, EditTradesTheGaugeForTheWeatherAndBack) {
  TempFolder folder;
  SaveGarage();
  ASSERT_EQ(AddGauge({"--density-altitude", "2400"}).status, 0);
  std::vector<std::string> args = {"runs", "edit", "1"};
  args.insert(args.end(), kWeather.begin(), kWeather.end());
  ASSERT_EQ(Command(args).status, 0);
  nlohmann::json runs = Runs();
  EXPECT_EQ(runs[0]["temperature"], 75.0);
  EXPECT_EQ(runs[0]["density_altitude"], 1778);
  EXPECT_TRUE(runs[0]["predicted"]["quarter_et"].is_number());
  // Unlike runs add, an edit may give a gauge's figure to a run that has the weather: it replaces
  // the weather and clears the prediction. The elevation of 600 ft stays, being no part of the
  // weather.
  ASSERT_EQ(Command({"runs", "edit", "1", "--density-altitude", "3000"}).status, 0);
  runs = Runs();
  EXPECT_TRUE(runs[0]["temperature"].is_null());
  EXPECT_EQ(runs[0]["density_altitude"], 3000);
  EXPECT_EQ(runs[0]["elevation"], 600.0);
  EXPECT_TRUE(runs[0]["predicted"]["quarter_et"].is_null());
}

TEST(GaugeAir, PredictLeavesTheGaugesRunsOutOfThePhysicsAndSaysSo) {
  TempFolder folder;
  SaveGarage();
  ASSERT_EQ(AddGauge({"--density-altitude", "2400"}, "2026-06-14").status, 0);
  std::vector<std::string> weather = kWeather;
  ASSERT_EQ(AddGauge(weather, "2026-06-15").status, 0);
  std::vector<std::string> args = {"predict", "MY NOVA"};
  args.insert(args.end(), kWeather.begin(), kWeather.end());
  const Outcome o = Command(args);
  ASSERT_EQ(o.status, 0) << o.err;
  // This count is of the runs behind the physics: two are logged, but only the one in the weather
  // has a prediction to compare with.
  EXPECT_NE(o.out.find(" over 1 run"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("\ndensity altitude from a gauge: 1 run, kept for the regression (not "
                       "offered today); left out of the physics (no weather, so no prediction "
                       "to compare with)\n"),
            std::string::npos)
      << o.out;
}

// Five runs of a gauge's density altitude and two in the weather (1778 ft): the regression of
// E.T. on density altitude stands on all seven, the physics' offset on the two alone.
TEST(GaugeAir, TheRegressionUsesTheGaugesRunsWithAFewWeatherRuns) {
  TempFolder folder;
  SaveGarage();
  // Each row holds the date, the density altitude in feet and the E.T., rising 0.10 s for each
  // 1,000 ft.
  const char* gauged[][3] = {{"2026-06-01", "0", "13.40"},
                             {"2026-06-02", "1000", "13.50"},
                             {"2026-06-03", "2000", "13.60"},
                             {"2026-06-04", "3000", "13.70"},
                             {"2026-06-05", "4000", "13.80"}};
  for (const auto& g : gauged) {
    const Outcome o = Command({"runs", "add", "MY NOVA", "--date", g[0], "--quarter-et", g[2],
                               "--density-altitude", g[1]});
    ASSERT_EQ(o.status, 0) << o.err;
  }
  for (const char* date : {"2026-06-06", "2026-06-07"}) {
    std::vector<std::string> args = {"runs", "add",          "MY NOVA", "--date",
                                     date,   "--quarter-et", "13.578"};
    args.insert(args.end(), kWeather.begin(), kWeather.end());
    ASSERT_EQ(Command(args).status, 0);
  }
  std::vector<std::string> args = {"predict", "MY NOVA"};
  args.insert(args.end(), kWeather.begin(), kWeather.end());
  const Outcome o = Command(args);
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find(" over 2 runs"), std::string::npos) << o.out;
  // Every run lies on 13.40 s + 0.100 s per 1,000 ft (the weather runs' 13.578 s at 1778 ft
  // to the digit), so the line is that one and gives 13.578 s at 1778 ft.
  EXPECT_NE(o.out.find("\nregression  13.578  13.400 s at 0 ft, +0.100 s per 1,000 ft over 7 "
                       "runs"),
            std::string::npos)
      << o.out;
  EXPECT_NE(o.out.find("\ndensity altitude from a gauge: 5 runs, 5 of them used by the "
                       "regression; left out of the physics (no weather, so no prediction to "
                       "compare with)\n"),
            std::string::npos)
      << o.out;
  // The same question is asked again as JSON, where the counts stand apart: 7 runs in the
  // regression, 5 of them a gauge's, and 2 in the physics.
  args.push_back("--json");
  const nlohmann::json j = nlohmann::json::parse(Command(args).out);
  EXPECT_EQ(j["regression"]["runs"], 7);
  EXPECT_EQ(j["regression"]["gauge_runs"], 5);
  EXPECT_EQ(j["physics"]["runs"], 2);
  EXPECT_TRUE(j["dial_in"].is_number());
}

TEST(GaugeAir, PredictShowsTheDensityAltitudeInTheDefaultUnits) {
  TempFolder folder;
  SaveGarage();
  const Outcome feet = Command({"predict", "MY NOVA", "--temperature", "75", "--barometer", "30.05",
                                "--humidity", "40", "--elevation", "600"});
  EXPECT_NE(feet.out.find(": density altitude 1778 ft, correction factor 1.005\n"),
            std::string::npos)
      << feet.out;
  // The weather is typed with its units here because --units metric also changes how bare numbers
  // are read. The air is then the same as above: 1778 ft x 0.3048 = 541.9, shown as 542 m.
  const Outcome metres =
      Command({"predict", "MY NOVA", "--temperature", "75F", "--barometer", "30.05inHg",
               "--humidity", "40", "--elevation", "600ft", "--units", "metric"});
  EXPECT_NE(metres.out.find(": density altitude 542 m, correction factor 1.005\n"),
            std::string::npos)
      << metres.out;
}

TEST(GaugeAir, ALogOfTheVersionBeforeIsUpgradedInPlaceKeepingEveryRun) {
  TempFolder folder;
  SaveGarage();
  std::vector<std::string> weather = kWeather;
  ASSERT_EQ(AddGauge(weather, "2026-06-14").status, 0);
  ASSERT_EQ(AddGauge(weather, "2026-06-15").status, 0);
  const nlohmann::json before = Runs();
  // Taking away the column air_from_gauge and setting the version one back gives the log the shape
  // it had before gauges were known.
  Sql("runs.sqlite", "ALTER TABLE runs DROP COLUMN air_from_gauge; PRAGMA user_version = " +
                         std::to_string(runlog::RunLog::kVersion - 1) + ";");
  {
    // Opening the log is what upgrades it. The block closes this connection before the next
    // command opens the file.
    runlog::RunLog log("runs.sqlite", [](runlog::LogEntry&) {});
    EXPECT_EQ(log.Version(), runlog::RunLog::kVersion);
  }
  EXPECT_EQ(Runs(), before);
  // A gauge's run can be logged again only if the upgrade has put the dropped column back.
  ASSERT_EQ(AddGauge({"--density-altitude", "2400"}, "2026-06-16").status, 0);
  EXPECT_EQ(Runs().size(), 3u);
}

}  // namespace
}  // namespace runlog_test
