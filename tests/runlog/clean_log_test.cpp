// A clean log: a run logged twice is skipped or refused, a run of the future refused, a run
// corrected or given to another vehicle with its figures worked out again, a deleted run
// shown; the compact listing; the bracket figures; the usage of the command at fault.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "runlog/bracket.h"
#include "runlog_rig.h"
#include "textio/textio_rig.h"

namespace runlog_test {
namespace {

using testing_support::TempFolder;
using textio_test::FileBytes;

// Runs the program's commands against a run log in a temporary folder and checks the exit status,
// the output, the error text and the runs then logged. Before each fixture test one slip of MY
// NOVA is imported, and the tests count on it being run 1, with later runs numbered from 2. A
// status of 0 means the command did its work, 1 that it refused the data or found no such run, and
// 2 that the command line itself was at fault. The BracketFigures test needs no log and calls
// ComputeBracket directly on runs built in memory.
class CleanLog : public ::testing::Test {
 protected:
  // The units variable is removed so that a setting in the developer's shell can't change the
  // figures compared. The ASSERT matters too: if the import fails here, the test body is not run
  // on an empty log.
  void SetUp() override {
    ::unsetenv("TRAPWISE_UNITS");
    // The garage is saved before the import because the slips refer to its vehicles by name.
    SaveGarage();
    folder.Write("one.csv", std::string(kSlipHeader) + SlipRow(1));
    ASSERT_EQ(Command({"runs", "import", "one.csv"}).status, 0);
  }
  TempFolder folder;
};

TEST_F(CleanLog, ImportSkipsTheRunsTheLogHoldsAndSaysHowMany) {
  const std::string logged = FileBytes("runs.sqlite");
  // Importing the same file twice is no error: the status stays 0 and the duplicate is only
  // reported. Adding the same run by hand is refused with status 1 instead.
  const Outcome again = Command({"runs", "import", "one.csv"});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_NE(again.out.find("imported 0 runs into "), std::string::npos) << again.out;
  EXPECT_NE(again.out.find("\nskipped 1 duplicate (the same vehicle, date and time and E.T. as a "
                           "logged run)\n"),
            std::string::npos)
      << again.out;
  EXPECT_EQ(Runs().size(), 1u);
  // A file that holds the logged run, a new one, and the new one again: one run logged.
  folder.Write("three.csv", std::string(kSlipHeader) + SlipRow(1) + SlipRow(2) + SlipRow(2));
  // Slip 1 is already logged and the second copy of slip 2 repeats a row of the same file, so one
  // run is imported and two are skipped. The duplicate check must therefore also see rows accepted
  // earlier in the same import.
  const Outcome three = Command({"runs", "import", "three.csv"});
  EXPECT_NE(three.out.find("imported 1 run (id 2) into "), std::string::npos) << three.out;
  EXPECT_NE(three.out.find("skipped 2 duplicates"), std::string::npos) << three.out;
  EXPECT_EQ(Runs().size(), 2u);
  // The same slip of another vehicle is no duplicate.
  std::string other = SlipRow(1, "DYNO CAR");
  // The vehicle is part of what makes a duplicate. The new run gets id 3, which shows that the
  // skipped rows used up no ids.
  folder.Write("other.csv", std::string(kSlipHeader) + other);
  EXPECT_NE(Command({"runs", "import", "other.csv"}).out.find("imported 1 run (id 3)"),
            std::string::npos);
}

TEST_F(CleanLog, ImportWarnsOfTenRowsAndCountsTheRest) {
  // Twelve slips, each with its humidity as a fraction: logged, ten warnings shown.
  std::string file = kSlipHeader;
  // Slips 2 to 13 make twelve rows, which are rows 2 to 13 of the file since the header is row 1.
  for (int n = 2; n < 14; ++n) {
    std::string row = SlipRow(n);
    // Humidity stands just before the elevation of 800. Searching from the end finds the comma
    // after humidity, the next search finds the comma before it, and the text between them becomes
    // 0.5.
    const std::size_t humidity = row.rfind(",800,");
    const std::size_t before = row.rfind(',', humidity - 1);
    row.replace(before + 1, humidity - before - 1, "0.5");
    file += row;
  }
  folder.Write("fractions.csv", file);
  const Outcome o = Command({"runs", "import", "fractions.csv"});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.err.find("trapwise: warning: fractions.csv: row 2, column \"humidity\": 0.5 % is "
                       "unusually dry: was it a fraction? (humidity is in percent: 50 for 50 %)\n"),
            std::string::npos)
      << o.err;
  // Row 11 holds the tenth warning and is the last one shown. Rows 12 and 13 appear only in the
  // count of 2 more.
  EXPECT_NE(o.err.find("row 11, column"), std::string::npos) << o.err;
  EXPECT_EQ(o.err.find("row 12, column"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("trapwise: warning: fractions.csv: 2 more warnings like these\n"),
            std::string::npos)
      << o.err;
  // The run from SetUp and all twelve slips: a warning does not keep a row out of the log.
  EXPECT_EQ(Runs().size(), 13u);
}

TEST_F(CleanLog, AddRefusesADuplicateAndAFutureDate) {
  // The bytes of the log are kept so that the end of the test can show that neither refusal wrote
  // to it.
  const std::string logged = FileBytes("runs.sqlite");
  // Both commands get full weather, so the refusals can only come from the duplicate and from the
  // date.
  const std::vector<std::string> weather = {"--temperature", "50", "--barometer", "29.91",
                                            "--humidity",    "20", "--elevation", "800"};
  std::vector<std::string> same = {"runs",         "add",  "MY NOVA", "--date", "2026-06-02T11:00",
                                   "--quarter-et", "13.41"};
  same.insert(same.end(), weather.begin(), weather.end());
  const Outcome twice = Command(same);
  EXPECT_EQ(twice.status, 1);
  EXPECT_EQ(twice.err,
            "trapwise: run 1 of the log is this run (the same vehicle, date and time and E.T.); "
            "nothing was logged\n");
  // The year is far enough ahead for the date to stay in the future whenever the test is run.
  std::vector<std::string> future = {"runs",       "add",          "MY NOVA", "--date",
                                     "2099-06-02", "--quarter-et", "13.41"};
  future.insert(future.end(), weather.begin(), weather.end());
  const Outcome later = Command(future);
  EXPECT_EQ(later.status, 1);
  // The message goes on with the current date, so only the part before it is compared. If "(today
  // is " were missing, the whole text would be compared and the check would fail.
  EXPECT_EQ(later.err.substr(0, later.err.find("(today is ")),
            "trapwise: --date: 2099-06-02 is in the future ");
  EXPECT_EQ(FileBytes("runs.sqlite"), logged);
}

TEST_F(CleanLog, EditCorrectsARunAndWorksItsFiguresOutAgain) {
  // A copy taken before the edit, to compare both the fields that must stay and the figures that
  // must move.
  const nlohmann::json before = Runs()[0];
  const Outcome o = Command({"runs", "edit", "1", "--quarter-et", "13.2", "--temperature", "95"});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find("changed run 1 of MY NOVA in "), std::string::npos) << o.out;
  const nlohmann::json after = Runs()[0];
  EXPECT_EQ(after["id"], 1);
  EXPECT_EQ(after["quarter_et"], 13.2);
  EXPECT_EQ(after["temperature"], 95);
  // The rest of the slip as it was; the air and the prediction of the hotter day.
  for (const char* key : {"date", "track", "lane", "dial_in", "sixty", "eighth_et", "barometer",
                          "humidity", "elevation"})
    EXPECT_EQ(after[key], before[key]) << key;
  // Hotter air is thinner, so the density altitude rises and a slower quarter is predicted.
  EXPECT_GT(after["density_altitude"].get<double>(), before["density_altitude"].get<double>());
  EXPECT_GT(after["predicted"]["quarter_et"].get<double>(),
            before["predicted"]["quarter_et"].get<double>());
  // The difference is actual minus predicted, to three decimals. With a prediction of 13.456, for
  // example, 13.2 would give -0.256.
  EXPECT_EQ(after["difference"]["quarter_et"].get<double>(),
            std::round((13.2 - after["predicted"]["quarter_et"].get<double>()) * 1000) / 1000);
  // A station pressure typed takes the barometer's place; a bad value changes nothing.
  ASSERT_EQ(Command({"runs", "edit", "1", "--station-pressure", "29.1"}).status, 0);
  // A run keeps one kind of pressure: setting the station pressure empties the barometer field.
  EXPECT_TRUE(Runs()[0]["barometer"].is_null());
  EXPECT_EQ(Runs()[0]["station_pressure"], 29.1);
  const std::string logged = FileBytes("runs.sqlite");
  const Outcome bad = Command({"runs", "edit", "1", "--sixty", "9"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.err,
            "trapwise: --sixty: 9 is above the highest acceptable value 5\n"
            "trapwise: run 1 was not changed\n");
  EXPECT_EQ(FileBytes("runs.sqlite"), logged);
  // Run 7 doesn't exist, which is status 1. An edit that names no field to change is a usage
  // fault, status 2.
  EXPECT_EQ(Command({"runs", "edit", "7", "--sixty", "1.8"}).status, 1);
  EXPECT_EQ(Command({"runs", "edit", "1"}).status, 2);
}

TEST_F(CleanLog, MoveGivesRunsToAnotherVehicleAndPredictsThemForIt) {
  folder.Write("two.csv", std::string(kSlipHeader) + SlipRow(2));
  ASSERT_EQ(Command({"runs", "import", "two.csv"}).status, 0);
  // Both runs are kept with their MY NOVA predictions, run 1 at index 0 and run 2 at index 1.
  const nlohmann::json before = Runs();
  const Outcome o = Command({"runs", "move", "1", "2", "--to", "#3"});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find("moved runs 1, 2 to DYNO CAR (#3) in "), std::string::npos) << o.out;
  const Outcome dyno = Command({"runs", "list", "DYNO CAR", "--json"});
  const nlohmann::json moved = nlohmann::json::parse(dyno.out);
  ASSERT_EQ(moved.size(), 2u);
  EXPECT_EQ(moved[0]["vehicle"], "DYNO CAR");
  // The slip's own E.T. stays with the run, while the prediction has to be worked out for the new
  // vehicle.
  EXPECT_EQ(moved[0]["quarter_et"], before[0]["quarter_et"]);
  EXPECT_NE(moved[0]["predicted"]["quarter_et"], before[0]["predicted"]["quarter_et"]);
  EXPECT_NE(Command({"runs", "list", "MY NOVA"}).err.find("no runs are logged"), std::string::npos);
  // Back again, one of them; a run that is not there moves none.
  ASSERT_EQ(Command({"runs", "move", "2", "--to", "MY NOVA"}).status, 0);
  // Run 1 exists and run 9 does not. The move is all or nothing, so run 1 stays with DYNO CAR, as
  // the count of 1 below confirms.
  const Outcome missing = Command({"runs", "move", "1", "9", "--to", "MY NOVA"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("holds no run 9\ntrapwise: no run was moved\n"), std::string::npos)
      << missing.err;
  EXPECT_EQ(nlohmann::json::parse(Command({"runs", "list", "#3", "--json"}).out).size(), 1u);
  const Outcome nova = Command({"runs", "list", "MY NOVA", "--json"});
  const nlohmann::json back = nlohmann::json::parse(nova.out);
  ASSERT_EQ(back.size(), 1u);
  // Run 2 is the one moved back. Its prediction must equal the first one, so going through another
  // vehicle leaves no trace in it.
  EXPECT_EQ(back[0]["predicted"], before[1]["predicted"]);
}

TEST_F(CleanLog, DeleteShowsTheRunItDeleted) {
  const Outcome o = Command({"runs", "delete", "1"});
  ASSERT_EQ(o.status, 0) << o.err;
  // The path of the log follows "from " and changes with the temporary folder, so only the first
  // 30 characters, which end with that blank, are compared.
  EXPECT_EQ(o.out.substr(0, o.out.find(":\n")).substr(0, 30), "deleted run 1 of MY NOVA from ");
  EXPECT_NE(o.out.find(":\nrun 1  2026-06-02T11:00  MY NOVA  at Beaver Springs, left lane  dial-in "
                       "13.50  R/T 0.051\n     slip        60 ft 1.900"),
            std::string::npos)
      << o.out;
  EXPECT_EQ(Runs().size(), 0u);
}

TEST_F(CleanLog, TheListIsOneLineARun) {
  const nlohmann::json run = Runs()[0];
  // Density altitude and difference depend on the prediction model, so they are read from the JSON
  // and formatted to their column widths. A difference of -0.09 becomes "  -0.090". The other
  // columns come straight from the slip and are written out.
  char da[16], diff[16];
  std::snprintf(da, sizeof da, "%6.0f", run["density_altitude"].get<double>());
  std::snprintf(diff, sizeof diff, "%+8.3f", run["difference"]["quarter_et"].get<double>());
  const Outcome one = Command({"runs", "list", "MY NOVA"});
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(one.out,
            "   ID  DATE              TRACK             LANE    60 FT  1/8 E.T. @ MPH   1/4 E.T. "
            "@ MPH     DA FT  ACT-PRED\n"
            "    1  2026-06-02T11:00  Beaver Springs    left    1.900  8.300 @ 84.50    13.410 @ "
            "103.50   " +
                std::string(da) + "  " + diff + "\n");
  // Every vehicle's runs: the vehicle's column too.
  const Outcome all = Command({"runs", "list"});
  // Without a vehicle on the command line the listing gains a VEHICLE column. Only the heading
  // line is compared here, up to the first line break.
  EXPECT_EQ(
      all.out.substr(0, all.out.find('\n')),
      "   ID  DATE              VEHICLE           TRACK             LANE    60 FT  1/8 E.T. @ "
      "MPH   1/4 E.T. @ MPH     DA FT  ACT-PRED");
  EXPECT_NE(all.out.find("\n    1  2026-06-02T11:00  MY NOVA           Beaver Springs    left "),
            std::string::npos)
      << all.out;
}

TEST_F(CleanLog, ImportErrorsGiveTheRowAsASpreadsheetShowsIt) {
  // The last row is written by hand with most fields left empty, and its quarter E.T. of 35 is
  // over the limit of 30. Two good slips come before it, so the row number reported has to count
  // them.
  folder.Write("bad.csv", std::string(kSlipHeader) + SlipRow(2) + SlipRow(3) +
                              "MY NOVA,2026-06-02,,,,,,,,,,35,,70,29.92,,40,800,\r\n");
  const Outcome o = Command({"runs", "import", "bad.csv"});
  EXPECT_EQ(o.status, 1);
  // The header is row 1: the third slip is row 4.
  EXPECT_NE(o.err.find("trapwise: bad.csv: row 4, column \"quarter_et\": 35 is above the highest "
                       "acceptable value 30\n"),
            std::string::npos)
      << o.err;
}

TEST_F(CleanLog, AUsageFaultShowsTheUsageOfItsCommandOnly) {
  const Outcome o = Command({"runs", "list", "--bogus"});
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.err,
            "trapwise: unknown option --bogus for runs list\n"
            "Usage: trapwise runs list [VEHICLE] [--track T] [--long] [--json] [--units U]\n"
            "       trapwise runs list --help\n");
  // With no subcommand the usage covers the runs commands but leaves out those of predict and
  // export.
  const Outcome runs = Command({"runs"});
  EXPECT_NE(runs.err.find("Usage: trapwise runs add "), std::string::npos) << runs.err;
  EXPECT_EQ(runs.err.find("trapwise predict"), std::string::npos) << runs.err;
  EXPECT_EQ(runs.err.find("trapwise export"), std::string::npos) << runs.err;
}

struct BracketCase {
  const char* what;
  std::vector<runlog::BracketRun> runs;
  runlog::BracketFigures expected;
};

TEST(BracketFigures, ReactionOffTheDialBreakOutsPackageAndTheRunsPickedOut) {
  // Four runs on a dial-in of 12.50: one break-out (12.48), one red light (-0.020).
  const std::vector<runlog::BracketRun> runs = {
      {1, "2026-06-01", 0.500, 1.70, 12.55, 12.50},
      {2, "2026-06-02", 0.520, 1.72, 12.48, 12.50},
      {3, "2026-06-03", -0.020, 1.71, 12.53, 12.50},
      {4, "2026-06-04", 0.480, std::nullopt, 12.51, 12.50},
      {5, "2026-06-05", std::nullopt, 1.69, 12.40, std::nullopt},
  };
  const runlog::BracketFigures f = runlog::ComputeBracket(runs);
  EXPECT_EQ(f.runs, 5);
  EXPECT_EQ(f.reaction.runs, 4);
  // The red light's negative reaction is part of the mean: 1.48 / 4 = 0.37.
  EXPECT_DOUBLE_EQ(*f.reaction.mean, (0.5 + 0.52 - 0.02 + 0.48) / 4);
  EXPECT_EQ(f.sixty.runs, 4);
  EXPECT_DOUBLE_EQ(*f.sixty.mean, (1.70 + 1.72 + 1.71 + 1.69) / 4);
  EXPECT_EQ(f.offTheDial.runs, 4);
  // The differences are computed rather than typed as 0.05 and so on, because 12.55 - 12.50 in
  // doubles is not exactly 0.05 and the comparisons allow almost no rounding error.
  const double off[] = {12.55 - 12.50, 12.48 - 12.50, 12.53 - 12.50, 12.51 - 12.50};
  const double mean = (off[0] + off[1] + off[2] + off[3]) / 4;
  EXPECT_DOUBLE_EQ(*f.offTheDial.mean, mean);
  double squares = 0;
  for (double v : off) squares += (v - mean) * (v - mean);
  // The spread is the sample standard deviation: four runs are divided by 3.
  EXPECT_DOUBLE_EQ(*f.offTheDial.spread, std::sqrt(squares / 3));
  EXPECT_EQ(f.breakOuts, 1);
  // The share is taken over the four runs with a dial-in, not all five, so one break-out gives
  // 0.25.
  EXPECT_DOUBLE_EQ(*f.breakOutShare, 0.25);
  EXPECT_EQ(f.redLights, 1);
  EXPECT_EQ(f.package.runs, 4);
  // A package is reaction time plus E.T. over the dial-in. The four are 0.55, 0.50, 0.01 and 0.49,
  // with a mean of 0.3875.
  EXPECT_DOUBLE_EQ(*f.package.mean,
                   (0.5 + off[0] + 0.52 + off[1] - 0.02 + off[2] + 0.48 + off[3]) / 4);
  ASSERT_TRUE(f.best);
  // The best run is simply the lowest E.T., so run 5 with 12.40 wins although it has no dial-in.
  EXPECT_EQ(f.best->id, 5);
  // The break-out (2) and the red light (3) are never the closest: run 4, 0.480 + 0.010.
  ASSERT_TRUE(f.closest);
  EXPECT_EQ(f.closest->id, 4);
  EXPECT_DOUBLE_EQ(*f.closest->package, 0.48 + off[3]);
  // One run: a mean, no spread.
  const runlog::BracketFigures one = runlog::ComputeBracket({runs[0]});
  EXPECT_DOUBLE_EQ(*one.reaction.mean, 0.5);
  // With a single run the sample formula would divide by zero, so the spread is left empty. In the
  // same way no runs give no break-out share rather than 0 / 0.
  EXPECT_FALSE(one.reaction.spread);
  EXPECT_FALSE(runlog::ComputeBracket({}).breakOutShare);
}

TEST_F(CleanLog, StatsGivesTheBracketFiguresAsTextAndJson) {
  // Runs of SetUp (dial-in 13.50, 13.41, R/T 0.051) and two more: 13.60 on 13.50 (R/T 0.052),
  // and an eighth-mile run, which the quarter's figures leave out.
  folder.Write("more.csv",
               std::string(kSlipHeader) + SlipRow(2) +
                   "MY NOVA,2026-06-05,,,8.4,0.6,1.9,5.1,8.45,84,,,,70,29.92,,40,800,\r\n");
  ASSERT_EQ(Command({"runs", "import", "more.csv"}).status, 0);
  // Raising run 2 to 13.60 puts it 0.10 over its dial-in, so one quarter-mile run breaks out and
  // the other does not.
  ASSERT_EQ(Command({"runs", "edit", "2", "--quarter-et", "13.6"}).status, 0);
  const Outcome json = Command({"runs", "stats", "MY NOVA", "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  const nlohmann::json j = nlohmann::json::parse(json.out);
  EXPECT_EQ(j["runs"], 2);
  EXPECT_EQ(j["reaction"]["runs"], 2);
  EXPECT_EQ(j["off_the_dial"]["mean"], 0.005);  // (-0.09 + 0.10) / 2
  // The values lie 0.095 either side of the mean, so the spread is sqrt(2 * 0.095^2 / 1) = 0.134.
  EXPECT_EQ(j["off_the_dial"]["spread"], 0.134);
  EXPECT_EQ(j["break_outs"], 1);
  EXPECT_EQ(j["break_out_share"], 0.5);
  EXPECT_EQ(j["red_lights"], 0);
  // Run 1 has the lower E.T. and is best even though it broke out. The break-out bars it from
  // being closest, which leaves run 2 with 0.052 + 0.100 = 0.152.
  EXPECT_EQ(j["best"]["id"], 1);
  EXPECT_EQ(j["closest"]["id"], 2);
  EXPECT_EQ(j["closest"]["package"], 0.152);
  // The start date drops run 1 of 2 June and keeps run 2 of 3 June. The eighth-mile run of 5 June
  // is late enough but still has no quarter to count.
  const Outcome text = Command({"runs", "stats", "#1", "--since", "2026-06-03"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(
      text.out,
      "MY NOVA, 1/4 mile since 2026-06-03: 1 run\n"
      "reaction time   0.052 mean over 1 run; 0 red lights\n"
      "60 ft           1.900 mean over 1 run\n"
      "off the dial    +0.100 mean over 1 run; 0 break-outs (0 %)\n"
      "package         0.152 mean over 1 run\n"
      "best E.T.       run 2, 2026-06-03T12:00: 13.600, off the dial +0.100, package 0.152\n"
      "closest         run 2, 2026-06-03T12:00: 13.600, off the dial +0.100, package 0.152\n");
  const Outcome eighth = Command({"runs", "stats", "MY NOVA", "--eighth", "--json"});
  const nlohmann::json e = nlohmann::json::parse(eighth.out);
  // Run 1 has an eighth-mile time of 8.300 as well, yet only the run without a quarter counts. Its
  // 8.45 on a dial-in of 8.4 gives 0.05.
  EXPECT_EQ(e["runs"], 1);
  EXPECT_EQ(e["off_the_dial"]["mean"], 0.05);
  EXPECT_EQ(e["red_lights"], 0);
  // A word that can't be read as a date is a usage fault, status 2, whereas the well-formed future
  // date given to add was refused with 1.
  EXPECT_EQ(Command({"runs", "stats", "MY NOVA", "--since", "June"}).status, 2);
}

}  // namespace
}  // namespace runlog_test
