// Units of a slip: a unit on the value or in the column name, the default units of the flag,
// the environment and the settings file, the log kept in F, inHg and ft, refusals that name the
// unit and the likely mix-up, warnings of a valid but unlikely value, and the dew point.
#include "runlog/units.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "runlog/slip_check.h"
#include "runlog_rig.h"
#include "textio/session.h"

namespace runlog_test {
namespace {

using runlog::Units;
using testing_support::TempFolder;

// Checks how the weather of a slip gets from typed text into F, inHg and ft, and how it is
// refused, warned of or shown again. The first tests call CheckSlip directly through Cells and
// Check, with the default units passed in. The later ones use DefaultUnits and whole commands in a
// temporary folder; they share the process environment, so they clear TRAPWISE_UNITS before they
// rely on a default. The factor here gives the expected pressures: 1013 / 33.8638866667 is about
// 29.914 inHg.
constexpr double kHpaPerInHg = 33.8638866667;

// A sound slip's cells with one field given as `text` (a field of the weather replaced).
runlog::SlipCells Cells(const std::string& name, const std::string& text) {
  // Temperature, barometer and elevation carry their units, so they read the same under either
  // default.
  runlog::SlipCells cells = {{"vehicle", "MY NOVA"},     {"date", "2026-06-02T11:00"},
                             {"quarter_et", "13.4"},     {"temperature", "70F"},
                             {"barometer", "29.92inHg"}, {"humidity", "40"},
                             {"elevation", "800ft"}};
  bool replaced = false;
  for (auto& [n, t] : cells)
    if (n == name) t = text, replaced = true;
  // A name that the base slip does not have, such as temperature_c or dew_point, is added beside
  // the others. The plain field stays, so a caller has to erase it unless the clash is what it
  // tests.
  if (!replaced) cells.emplace_back(name, text);
  return cells;
}

// The function passed in returns the column name unchanged, which is why faults begin with the
// bare name. The day taken as today is fixed, so the refusal of a future date does not depend on
// the clock.
runlog::CheckedSlip Check(const runlog::SlipCells& cells, Units units = Units::kImperial) {
  return runlog::CheckSlip(cells, [](const std::string& name) { return name; }, true,
                           {units, "2027-01-04"});
}

struct Logged {
  const char* what;
  std::string name;  // the column as a file names it
  std::string text;
  Units units;
  double temperatureF, barometerInHg, elevationFt;
};

TEST(SlipUnits, AUnitOnTheValueOrInTheColumnNameIsReadIntoTheLogsUnits) {
  // Expected values are worked out from the typed ones: 23 * 9 / 5 + 32 = 73.4 F, 101.3 kPa * 10 =
  // 1013 hPa, and 450 m / 0.3048 is about 1476.4 ft. The degree sign's literal is split before the
  // C, because C is a hex digit and would be read as part of the escape.
  const Logged cases[] = {
      {"Celsius on the value", "temperature", "23C", Units::kImperial, 73.4, 29.92, 800},
      {"degree sign", "temperature",
       "23\xc2\xb0"
       "C",
       Units::kImperial, 73.4, 29.92, 800},
      {"Celsius by default", "temperature", "23", Units::kMetric, 73.4, 29.92, 800},
      {"Fahrenheit typed in metric", "temperature", "73.4F", Units::kMetric, 73.4, 29.92, 800},
      {"Celsius column", "temperature_c", "23", Units::kImperial, 73.4, 29.92, 800},
      {"hPa", "barometer", "1013hPa", Units::kImperial, 70, 1013 / kHpaPerInHg, 800},
      {"mbar", "barometer", "1013 mbar", Units::kImperial, 70, 1013 / kHpaPerInHg, 800},
      {"kPa", "barometer", "101.3kPa", Units::kImperial, 70, 101.3 * 10 / kHpaPerInHg, 800},
      {"hPa by default", "barometer", "1013", Units::kMetric, 70, 1013 / kHpaPerInHg, 800},
      {"hPa column", "barometer_hpa", "1013", Units::kImperial, 70, 1013 / kHpaPerInHg, 800},
      {"metres", "elevation", "450m", Units::kImperial, 70, 29.92, 450 / 0.3048},
      {"metre column", "elevation_m", "450", Units::kImperial, 70, 29.92, 450 / 0.3048},
  };
  for (const Logged& c : cases) {
    SCOPED_TRACE(c.what);
    runlog::SlipCells cells = Cells(c.name, c.text);
    // A unit in the column name stands in for the plain column.
    const std::string plain = c.name.substr(0, c.name.find('_'));
    // For temperature_c the plain name is temperature, and leaving both in would be refused as the
    // same value given twice. A name without an underscore equals its plain form, and nothing is
    // erased.
    if (plain != c.name) std::erase_if(cells, [&plain](const auto& x) { return x.first == plain; });
    // The other weather in the log's own units, whatever the default.
    for (auto& [n, t] : cells) {
      // rfind with position 0 tests for a prefix, so temperature_c counts as a temperature and the
      // value under test is not overwritten.
      if (n == "temperature" && c.name.rfind("temperature", 0) != 0) t = "70F";
      if (n == "barometer" && c.name.rfind("barometer", 0) != 0) t = "29.92inHg";
      if (n == "elevation" && c.name.rfind("elevation", 0) != 0) t = "800ft";
    }
    const runlog::CheckedSlip checked = Check(cells, c.units);
    ASSERT_TRUE(checked.slip) << (checked.faults.empty() ? "" : checked.faults[0]);
    EXPECT_DOUBLE_EQ(checked.slip->weather.temperatureF, c.temperatureF);
    EXPECT_DOUBLE_EQ(checked.slip->weather.barometerInHg, c.barometerInHg);
    EXPECT_DOUBLE_EQ(checked.slip->weather.elevationFt, c.elevationFt);
  }
}

struct Refused {
  const char* what;
  std::string name, text;
  Units units;
  std::string fault;
};

TEST(SlipUnits, ARefusalNamesTheUnitAndTheLikelyMixUp) {
  // The limits are shown in the default unit: 846.6 hPa is 25 inHg * 33.8639. The hint for 101.3
  // names no --units, because a bare pressure in metric is read as hPa, not kPa. The day to come
  // is one day after the date that Check passes as today.
  const Refused cases[] = {
      {"hPa typed as inHg", "barometer", "1013", Units::kImperial,
       "barometer: 1013 is above the highest acceptable value 32.5 inHg (in hPa? write 1013hPa, "
       "or use --units metric)"},
      {"kPa typed as inHg", "barometer", "101.3", Units::kImperial,
       "barometer: 101.3 is above the highest acceptable value 32.5 inHg (in kPa? write "
       "101.3kPa)"},
      {"inHg typed as hPa", "barometer", "29.92", Units::kMetric,
       "barometer: 29.92 is below the lowest acceptable value 846.6 hPa (in inHg? write "
       "29.92inHg, or use --units imperial)"},
      {"F typed as C", "temperature", "75", Units::kMetric,
       "temperature: 75 is above the highest acceptable value 60 C (in F? write 75F, or use "
       "--units imperial)"},
      {"no unit of a temperature", "temperature", "23K", Units::kImperial,
       "temperature: \"23K\": \"K\" is no unit of a temperature (F, C)"},
      {"a pressure in metres", "barometer", "1013m", Units::kImperial,
       "barometer: \"1013m\": \"m\" is no unit of a pressure (inHg, hPa, mbar, kPa)"},
      {"given twice", "temperature_c", "23", Units::kImperial,
       "temperature_c: gives the temperature again (as \"temperature\")"},
      {"a day to come", "date", "2027-01-05", Units::kImperial,
       "date: 2027-01-05 is in the future (today is 2027-01-04)"},
      {"the humidity and the dew point", "dew_point", "71", Units::kImperial,
       "dew_point: give the humidity or the dew point, not both"},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.what);
    const runlog::CheckedSlip checked = Check(Cells(c.name, c.text), c.units);
    EXPECT_FALSE(checked.slip);
    ASSERT_FALSE(checked.faults.empty());
    // The first fault is compared in full, so its wording, its unit and its hint are all pinned.
    EXPECT_EQ(checked.faults[0], c.fault);
  }
}

TEST(SlipUnits, TheDewPointGivesTheHumidity) {
  // The dew point is added to the base slip, so the humidity has to be taken out or the two would
  // clash. Both temperatures are typed without a unit and read as F.
  runlog::SlipCells cells = Cells("dew_point", "50");
  std::erase_if(cells, [](const auto& x) { return x.first == "humidity"; });
  for (auto& [n, t] : cells)
    if (n == "temperature") t = "77";
  ASSERT_TRUE(Check(cells).slip);
  const runlog::CheckedSlip checked = Check(cells);
  ASSERT_TRUE(checked.slip);
  // 77 F = 25 C, 50 F = 10 C: 100 * es(10) / es(25), es(c) = 6.1078 * 10^(7.5 c / (c + 237.3)).
  const double es10 = 6.1078 * std::pow(10.0, 75.0 / 247.3);
  const double es25 = 6.1078 * std::pow(10.0, 187.5 / 262.3);
  EXPECT_DOUBLE_EQ(checked.slip->weather.humidityPct, 100 * es10 / es25);
  // A second check against a plain number, which does not depend on the formula having been typed
  // correctly above.
  EXPECT_NEAR(checked.slip->weather.humidityPct, 38.77, 0.005);
  // A dew point above the air temperature of 77 F would mean a humidity of more than 100 %.
  for (auto& [n, t] : cells)
    if (n == "dew_point") t = "80";
  const runlog::CheckedSlip above = Check(cells);
  ASSERT_FALSE(above.faults.empty());
  EXPECT_EQ(above.faults[0], "dew_point: 80 is above the air temperature 77");
}

struct Warned {
  const char* what;
  runlog::SlipCells cells;
  std::string warning;  // empty: none
};

TEST(SlipUnits, AValidButUnlikelyValueIsWarnedOfAndTheSlipKept) {
  // Changes replace cells that the July slip already has; a name it does not have would be passed
  // over silently.
  auto with = [](std::initializer_list<std::pair<const char*, const char*>> changes) {
    runlog::SlipCells cells = Cells("date", "2026-07-04T14:00");
    for (const auto& [name, text] : changes)
      for (auto& [n, t] : cells)
        if (n == name) t = text;
    return cells;
  };
  // Each warning has a neighbour that must stay silent: 16 F in January, 16 with its unit typed,
  // 26.5 inHg at 5000 ft instead of 800 ft, and a humidity of 0 or 1 instead of 0.45.
  const Warned cases[] = {
      {"Celsius in July", with({{"temperature", "16"}}),
       "temperature: 16 F in July is unusually cold: was it 16 C? (write 16C, or use --units "
       "metric)"},
      {"16 F in January", with({{"temperature", "16"}, {"date", "2026-01-10"}}), ""},
      {"16 F typed so", with({{"temperature", "16F"}}), ""},
      {"a station pressure as the barometer", with({{"barometer", "26.5"}}),
       "barometer: 26.5 inHg is unusually low for a barometer corrected to sea level at 800 ft: "
       "was it the station pressure? (give it as the station pressure)"},
      {"a low barometer high up", with({{"barometer", "26.5"}, {"elevation", "5000ft"}}), ""},
      {"a fraction for a percent", with({{"humidity", "0.45"}}),
       "humidity: 0.45 % is unusually dry: was it a fraction? (humidity is in percent: 45 for "
       "45 %)"},
      {"dry air", with({{"humidity", "0"}}), ""},
      {"desert air", with({{"humidity", "1"}}), ""},
  };
  for (const Warned& c : cases) {
    SCOPED_TRACE(c.what);
    const runlog::CheckedSlip checked = Check(c.cells);
    ASSERT_TRUE(checked.slip) << checked.faults[0];
    if (c.warning.empty()) {
      // The message after << is evaluated only when the check fails, so warnings[0] is not read
      // from an empty list.
      EXPECT_TRUE(checked.warnings.empty()) << checked.warnings[0];
    } else {
      ASSERT_EQ(checked.warnings.size(), 1u);
      EXPECT_EQ(checked.warnings[0], c.warning);
    }
  }
}

// Sets an environment variable for as long as it lives.
class Environment {
 public:
  Environment(const char* name, const char* value) : name_(name) { ::setenv(name, value, 1); }
  // The variable is removed, not set back to an earlier value, so this suits a test that starts
  // with it unset.
  ~Environment() { ::unsetenv(name_); }
  // A copy would remove the variable when it is destroyed, while the original still counts on it.
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;

 private:
  // Only the pointer is kept, so the name has to outlive the object; a string literal does.
  const char* name_;
};

TEST(SlipUnits, TheDefaultUnitsComeFromTheFlagTheEnvironmentOrTheSettingsFile) {
  TempFolder folder;
  ::unsetenv("TRAPWISE_UNITS");
  // Neither flag, variable nor settings file is present yet, so this is the built-in default.
  EXPECT_EQ(runlog::DefaultUnits(""), Units::kImperial);
  folder.Write("trapwise.conf", "# my settings\nunits = metric\n");
  EXPECT_EQ(runlog::DefaultUnits(""), Units::kMetric);
  EXPECT_EQ(runlog::DefaultUnits("imperial"), Units::kImperial);
  {
    // The settings file still says metric, so imperial here shows that the environment goes before
    // the file, and the next check that the flag goes before both. The variable is gone at the end
    // of the block, or it would hide the settings file tested next.
    Environment env("TRAPWISE_UNITS", "imperial");
    EXPECT_EQ(runlog::DefaultUnits(""), Units::kImperial);
    EXPECT_EQ(runlog::DefaultUnits("metric"), Units::kMetric);
  }
  folder.Write("trapwise.conf", "units = kelvin\n");
  try {
    runlog::DefaultUnits("");
    // Reached only if DefaultUnits returns; without it, a file accepted by mistake would pass
    // unnoticed.
    ADD_FAILURE() << "a settings file of no units was taken";
  } catch (const textio::CommandFault& f) {
    EXPECT_EQ(f.message,
              "trapwise.conf, line 1: \"kelvin\" is no system of units (metric or imperial)");
  }
}

TEST(SlipUnits, MetricRunsAreLoggedInTheLogsUnitsAndListedInMetric) {
  TempFolder folder;
  SaveGarage();
  ::unsetenv("TRAPWISE_UNITS");
  const Outcome added =
      Command({"runs", "add", "MY NOVA", "--date", "2026-07-04T14:00", "--quarter-et", "13.4",
               "--temperature", "16", "--barometer", "1013", "--humidity", "40", "--elevation",
               "450", "--units", "metric"});
  ASSERT_EQ(added.status, 0) << added.err;
  // 16 C is an ordinary July day, so there is no warning; the same number in F gets one below.
  EXPECT_EQ(added.err, "");
  const nlohmann::json run = Runs()[0];
  // The JSON keeps its names and their units: F, inHg, ft.
  EXPECT_DOUBLE_EQ(run["temperature"].get<double>(), 16 * 9.0 / 5 + 32);
  EXPECT_DOUBLE_EQ(run["barometer"].get<double>(), 1013 / kHpaPerInHg);
  EXPECT_DOUBLE_EQ(run["elevation"].get<double>(), 450 / 0.3048);
  const Outcome metric = Command({"runs", "list", "--long", "--units", "metric"});
  EXPECT_NE(metric.out.find("     air         16 C, 1013.0 hPa, 40 %, 450 m: density altitude "),
            std::string::npos)
      << metric.out;
  // --json keeps the log's units whatever the default units.
  const Outcome json = Command({"runs", "list", "--json", "--units", "metric"});
  EXPECT_EQ(nlohmann::json::parse(json.out)[0], run);
  // The stored values are rounded for display: 60.8 F to 61, 29.914 inHg to 29.91 and 1476.4 ft to
  // 1476.
  const Outcome imperial = Command({"runs", "list", "--long"});
  EXPECT_NE(imperial.out.find("     air         61 F, 29.91 inHg, 40 %, 1476 ft: density "),
            std::string::npos)
      << imperial.out;
  // The same typed in imperial is a cold July day: logged, and warned of.
  const Outcome cold = Command({"runs", "add", "MY NOVA", "--date", "2026-07-04T15:00",
                                "--quarter-et", "13.4", "--temperature", "16", "--barometer",
                                "29.92", "--humidity", "40", "--elevation", "450"});
  ASSERT_EQ(cold.status, 0) << cold.err;
  // The warning names the flag and is the whole error output; the run is logged all the same.
  EXPECT_EQ(cold.err,
            "trapwise: warning: --temperature: 16 F in July is unusually cold: was it 16 C? "
            "(write 16C, or use --units metric)\n");
  EXPECT_EQ(Runs().size(), 2u);
}

TEST(SlipUnits, ImportReadsTheUnitOfTheColumnName) {
  TempFolder folder;
  SaveGarage();
  ::unsetenv("TRAPWISE_UNITS");
  // No --units is given, so the column names alone say that these values are metric.
  folder.Write("metric.csv",
               "vehicle,date,quarter_et,temperature_c,barometer_hpa,humidity,elevation_m\r\n"
               "MY NOVA,2026-06-02,13.4,23,1013,40,450\r\n");
  const Outcome o = Command({"runs", "import", "metric.csv"});
  ASSERT_EQ(o.status, 0) << o.err;
  const nlohmann::json run = Runs()[0];
  EXPECT_DOUBLE_EQ(run["temperature"].get<double>(), 73.4);
  EXPECT_DOUBLE_EQ(run["barometer"].get<double>(), 1013 / kHpaPerInHg);
  EXPECT_DOUBLE_EQ(run["elevation"].get<double>(), 450 / 0.3048);
}

TEST(SlipUnits, PredictReadsTheWeatherInItsUnits) {
  TempFolder folder;
  SaveGarage();
  ::unsetenv("TRAPWISE_UNITS");
  // No run is logged in this test, so the dial-in rests on the prediction for the given weather,
  // and equal weather must give an equal value.
  auto dialIn = [](const std::vector<std::string>& weather) {
    std::vector<std::string> args = {"predict", "MY NOVA", "--json"};
    args.insert(args.end(), weather.begin(), weather.end());
    const Outcome o = Command(args);
    EXPECT_EQ(o.status, 0) << o.err;
    return nlohmann::json::parse(o.out)["dial_in"];
  };
  const nlohmann::json imperial = dialIn(
      {"--temperature", "73.4", "--barometer", "29.92", "--humidity", "40", "--elevation", "656"});
  EXPECT_EQ(dialIn({"--temperature", "23C", "--barometer", "29.92", "--humidity", "40",
                    "--elevation", "656ft"}),
            imperial);
  // With --units metric the bare 23 is read as C, while the pressure and the elevation keep the
  // units typed on them.
  EXPECT_EQ(dialIn({"--temperature", "23", "--barometer", "29.92inHg", "--humidity", "40",
                    "--elevation", "656ft", "--units", "metric"}),
            imperial);
  // 23 read as F is a colder, thicker day: a quicker dial-in.
  EXPECT_LT(dialIn({"--temperature", "23", "--barometer", "29.92", "--humidity", "40",
                    "--elevation", "656"})
                .get<double>(),
            imperial.get<double>());
}

}  // namespace
}  // namespace runlog_test
