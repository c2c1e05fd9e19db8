// The compute command gives the figures the results screen shows for the same vehicle.
#include <map>

#include "engine/compute_run.h"
#include "reports/engine_statistics.h"
#include "reports/part_ratings.h"
#include "reports/results.h"
#include "support/fakes.h"
#include "textio/csv.h"
#include "textio_rig.h"

namespace textio_test {
namespace {

using Figures = std::map<std::string, std::string>;
using testing_support::Text;
using testing_support::Trimmed;

// Removes blanks at both ends. A text of blanks alone is handled first, because substr would throw
// when given npos as its start.
std::string Strip(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The figures as the results screen shows them, read off the screen.
Figures ScreenFigures(const devices::Headless& h) {
  Figures f;
  std::istringstream speed(Trimmed(h, 6));
  // Row 6 holds five values separated by blanks, and they are taken purely by position. All five
  // keys are created even when the row holds fewer values.
  speed >> f["mph"] >> f["gear"] >> f["tire"] >> f["rpm"] >> f["slip"];
  f["best_et"] = Strip(Text(h, 8, 1, 41).substr(std::string("Best possible ET, uncapped:").size()));
  const char* distances[] = {"60ft", "eighth", "quarter"};
  for (int i = 0; i < 3; ++i) {
    // "Est  60 foot ET: ( 37.5 mph)   1.67"
    const std::string row = Text(h, 10 + i, 1, 41);
    // In the example above, the part between "(" and " mph)" gives 37.5, and skipping the five
    // characters of " mph)" leaves 1.67.
    const std::size_t open = row.find('('), close = row.find(" mph)");
    // A row without a speed in brackets adds no figures, which lowers the count that the test
    // checks.
    if (open == std::string::npos || close == std::string::npos) continue;
    f[std::string("mph_") + distances[i]] = Strip(row.substr(open + 1, close - open - 1));
    f[std::string("et_") + distances[i]] = Strip(row.substr(close + 5));
  }
  int tires = 0;
  // The loss lines are found by their label and not by a fixed row.
  for (int row = 13; row <= 22; ++row) {
    const std::string left = Text(h, row, 1, 41);
    for (const char* loss : {"Gear", "Stall", "Traction"}) {
      if (!left.starts_with(std::string(loss) + " ")) continue;
      std::string key = loss;
      // The label becomes the field name of the command's output: "Gear" gives gear_loss and
      // gear_too_much. Traction has a loss but no flag.
      key[0] = static_cast<char>(std::tolower(key[0]));
      f[key + "_loss"] = Strip(left.substr(14, 5));
      if (key != "traction")
        f[key + "_too_much"] = left.find("(too much)") != std::string::npos ? "yes" : "no";
    }
    if (left.starts_with("Total Losses:")) f["total_losses"] = Strip(left.substr(14, 5));
  }
  for (int row = 8; row <= 22; ++row) {
    const std::string right = Strip(Text(h, row, 42, 39));
    // Cuts the label off the current row. It is meant for a row already known to start with that
    // label, since substr throws when the label is longer than the row.
    auto after = [&right](const std::string& label) { return Strip(right.substr(label.size())); };
    if (right.starts_with("Using optimum "))
      f["optimum"] = right.substr(14, right.find(" would") - 14);
    if (right.starts_with("1/4 mile E.T. to:"))
      f["optimum_et"] = Strip(after("1/4 mile E.T. to:").substr(0, 6));
    if (right.starts_with("Optimum stall:")) f["optimum_stall"] = after("Optimum stall:");
    if (right.starts_with("Optimum 1/4 mile Gear:"))
      f["optimum_gear"] = after("Optimum 1/4 mile Gear:");
    if (right.starts_with("Optimum 1/8 mile Gear:"))
      f["optimum_eighth_gear"] = after("Optimum 1/8 mile Gear:");
    if (right.starts_with("or use tire height of:")) {
      std::string tire = after("or use tire height of:");
      tire.pop_back();  // the inch mark
      // The same label can appear twice, and only the order tells the two apart: the first is the
      // quarter-mile tire, the second the eighth-mile one.
      f[++tires == 1 ? "optimum_tire" : "optimum_eighth_tire"] = tire;
    }
    if (right.starts_with("Gross Horsepower(aprox):"))
      f["gross_hp"] = after("Gross Horsepower(aprox):");
    if (right.starts_with("Net Horsepower (exact):"))
      f["net_hp"] = after("Net Horsepower (exact):");
  }
  return f;
}

// The vehicle computed and shown on the results screen, as the program does after loading it.
struct Screened {
  devices::Headless h;
  std::vector<std::string> atPauses;  // the messages the computation showed
};

// Computes p directly through the engine, without the command, and leaves the results on s.h for
// ScreenFigures to read.
void ShowOnScreen(Screened& s, const Params& p, const std::string& name) {
  auto run = testing_support::MakeTestRun();
  run->A[1] = p;
  run->VehicleName[1] = name;
  run->AC = 1;
  // The keys are queued up front, because nobody can press one while the calls below are running.
  s.h.Keys("{Enter}{Enter}{Enter}{Enter}");
  const engine::Prediction r = engine::ComputeVehicle(*run, s.h.console());
  // Collected before ShowResults runs, so that only pauses of the computation are included. Each
  // row is kept as a trimmed line of its own, which lets the test search for a whole message.
  for (const devices::Screen& at : s.h.clock.atPause)
    for (int row = 1; row <= 25; ++row) s.atPauses.push_back(Trimmed(at, row));
  reports::ShowResults(s.h.console(), *run, r);
}

// The vehicle saved, exported and computed by the command: its result fields by name.
Figures Computed(const Params& p, const std::string& name, std::string* messages = nullptr) {
  // The database gets this one vehicle only, so the command's CSV must hold two records: the field
  // names and the values.
  SaveVehicles({{name, p}});
  const Outcome exported = Command({"export"});
  EXPECT_EQ(exported.status, 0) << exported.err;
  const Outcome computed = Command({"compute", "-"}, exported.out);
  EXPECT_EQ(computed.status, 0) << computed.err;
  const auto parsed = textio::ReadCsv(computed.out);
  // std::get throws if ReadCsv returned its other alternative, so unreadable output fails the test
  // here.
  const auto& records = std::get<std::vector<textio::CsvRecord>>(parsed);
  EXPECT_EQ(records.size(), 2u);
  Figures f;
  // EXPECT_EQ does not stop the function, so this return keeps the loop below from reading records
  // that are not there.
  if (records.size() != 2) return f;
  for (std::size_t i = 0; i < records[0].fields.size(); ++i)
    f[records[0].fields[i]] = records[1].fields[i];
  // A missing messages column reads as an empty text.
  if (messages) *messages = f["messages"];
  return f;
}

// One vehicle with what both routes must give for it. The figure count catches a screen row that
// ScreenFigures failed to recognise, which comparing the recognised figures alone would miss.
struct VehicleCase {
  const char* what;
  Params p;
  std::string outcome;
  std::string message;  // a line the computation shows, "" for none
  std::size_t figures;  // how many figures the results screen shows
};

TEST(Compute, GivesTheFiguresOfTheResultsScreen) {
  Params tooMuchGear = QuickVehicle();
  tooMuchGear[2] = 456;
  // Without headers the engine analysis refuses the combination.
  Params noHeaders = DetailedVehicle();
  noHeaders[32] = 0;
  // The largest count, 27, is every figure ScreenFigures knows: 12 for speeds and times, 6 for
  // losses and 9 from the right half. After a combination error only the five values of row 6 and
  // the best ET are left, which makes 6.
  const VehicleCase cases[] = {
      {"quick", QuickVehicle(), "losses", "", 25},
      {"quick with too much gear", tooMuchGear, "losses",
       "TOO MUCH GEAR --MPH WILL BE AN ESTIMATE ONLY", 27},
      {"dyno", DynoVehicle(), "losses", "TOO MUCH GEAR --MPH WILL BE AN ESTIMATE ONLY", 27},
      {"detailed", DetailedVehicle(), "losses", "", 26},
      {"detailed without headers", noHeaders, "combination error",
       "COMBINATION ERROR: ONE OR MORE SEVERELY MISMATCHED ENGINE COMPONENT(S):", 6},
  };
  for (const VehicleCase& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TempFolder folder;
    Screened screen;
    ShowOnScreen(screen, c.p, "A VEHICLE");
    const Figures shown = ScreenFigures(screen.h);
    std::string messages;
    // Not const, because the lookups by name below use operator[], which adds an empty entry for a
    // field the command did not write.
    Figures computed = Computed(c.p, "A VEHICLE", &messages);
    EXPECT_EQ(computed["outcome"], c.outcome);
    EXPECT_EQ(computed["name"], "A VEHICLE");
    EXPECT_EQ(shown.size(), c.figures);
    // The loop runs over the screen's figures, so the command may write further fields. Values are
    // compared as text, which makes the number of decimals count too.
    for (const auto& [field, text] : shown) {
      SCOPED_TRACE(field);
      EXPECT_FALSE(text.empty());
      EXPECT_EQ(computed[field], text);
    }
    if (!c.message.empty()) {
      // For a combination error the message is looked for in the command's output only. For the
      // other cases it must also stand as a complete line on a screen kept at a pause.
      if (c.outcome != "combination error") {
        EXPECT_NE(std::find(screen.atPauses.begin(), screen.atPauses.end(), c.message),
                  screen.atPauses.end());
      }
      EXPECT_NE(messages.find(c.message), std::string::npos) << messages;
    } else {
      // A case without a message must leave the column empty, so an unexpected warning fails the
      // test.
      EXPECT_EQ(messages, "");
    }
  }
}

TEST(Compute, JsonGivesNumbersFlagsAndTheMessagesAsAList) {
  testing_support::TempFolder folder;
  Params p = QuickVehicle();
  p[2] = 456;
  SaveVehicles({{"SWEEP", p}});
  const Outcome exported = Command({"export", "--json"});
  const Outcome o = Command({"compute", "--json", "-"}, exported.out);
  ASSERT_EQ(o.status, 0) << o.err;
  // The stored 456 comes out as the ratio 4.56. The comma in the search text ends the number, so
  // 4.561 would not match.
  EXPECT_NE(o.out.find("\"gear\": 4.56,"), std::string::npos) << o.out;
  // No quotes stand around true, so a flag written as the text "true" would fail.
  EXPECT_NE(o.out.find("\"gear_too_much\": true,"), std::string::npos);
  EXPECT_NE(o.out.find("\"stall_too_much\": false,"), std::string::npos);
  EXPECT_NE(o.out.find("\"optimum\": \"Gear\","), std::string::npos);
  EXPECT_NE(o.out.find("\"optimum_stall\": 3700,"), std::string::npos);
  EXPECT_NE(
      o.out.find("\"messages\": [\n      \"TOO MUCH GEAR --MPH WILL BE AN ESTIMATE ONLY\"\n    ]"),
      std::string::npos);
}

TEST(Compute, ReadsCsvOrJsonAsTheTextShowsAndWritesWhatIsAsked) {
  testing_support::TempFolder folder;
  // A CSV whose first column opens with "[" is still CSV.
  const std::string csv =
      "[Not used] [#7],name,MPH,Gear,Tire height,Trans. Slippage,Driver Weight,Vehicle Weight,"
      "NOS,Exhaust system,Shift point,Stall,Tire type,Traction,Trans type\r\n"
      "4,MY NOVA,117.5,411,30,5,200,3000,2,3,5700,3000,1,2,2\r\n";
  // The input names its columns in an order of its own, and [Not used] [#7] carries the mode code
  // 4 of a quick vehicle.
  const Outcome fromCsv = Command({"compute", "--json", "-"}, csv);
  ASSERT_EQ(fromCsv.status, 0) << fromCsv.err;
  EXPECT_NE(fromCsv.out.find("\"et_quarter\": 11.52,"), std::string::npos) << fromCsv.out;
  SaveVehicles({{"MY NOVA", QuickVehicle()}});
  // The inner command runs first and its JSON becomes the input. The outer one has no --json, so
  // it must answer in CSV whatever it was fed.
  const Outcome fromJson = Command({"compute", "-"}, Command({"export", "--json"}).out);
  ASSERT_EQ(fromJson.status, 0) << fromJson.err;
  // The leading line end ties the match to the start of a record.
  EXPECT_NE(fromJson.out.find("\r\n1,1,MY NOVA,4,losses,117.5,4.11,30.0,5685,5.0,10.93,"),
            std::string::npos)
      << fromJson.out;
}

TEST(Compute, RefusesVehiclesItCannotComputeAndPrintsNothing) {
  testing_support::TempFolder folder;
  // Vehicle A is complete and only B has a bad mode code, yet nothing may be printed for A either.
  // Rows are counted without the header, so B on the third line is row 2.
  const Outcome unfinished =
      Command({"compute", "-"}, "name,[Not used] [#7],Stall\r\nA,4,3000\r\nB,14,3000\r\n");
  EXPECT_EQ(unfinished.status, 1);
  EXPECT_EQ(unfinished.out, "");
  EXPECT_NE(unfinished.err.find("-: row 2, column \"[Not used] [#7]\": mode code 14 is no finished "
                                "quick-compute, dyno or detailed vehicle"),
            std::string::npos)
      << unfinished.err;
  EXPECT_NE(unfinished.err.find("nothing was computed"), std::string::npos);
  // 10000 is the first whole number above the limit of 9999.
  const Outcome limit = Command({"compute", "-"}, "name,[Not used] [#7],Stall\r\nA,4,10000\r\n");
  EXPECT_EQ(limit.status, 1);
  EXPECT_NE(
      limit.err.find("row 1, column \"Stall\": 10000 is above the highest acceptable value 9999"),
      std::string::npos);
  // Input with nothing in it is refused as well, not answered with an empty table.
  EXPECT_EQ(Command({"compute", "-"}, "").status, 1);
  // No limits or ratings file is written into the folder the command runs in.
  EXPECT_FALSE(folder.Exists("DODE016.PRM"));
  EXPECT_FALSE(folder.Exists("DODE002.RTS"));
}

}  // namespace
}  // namespace textio_test

namespace textio_test {
namespace {

// True when the stripped cells start with the label and end with the value as a separate word. The
// blank before the value keeps "12" from matching "112". An empty value gives false, because a
// stripped text cannot end in a blank.
bool RowHas(const devices::Headless& h, int row, int col, int length, const std::string& start,
            const std::string& value) {
  const std::string text = Strip(Text(h, row, col, length));
  return text.starts_with(start) && text.ends_with(" " + value);
}

// A detailed vehicle with its transmission ratios, and the twin-turbo example car.
TEST(Compute, GivesTheFiguresOfTheEngineStatisticsAndPartRatingsScreens) {
  Params detailed = DetailedVehicle();
  // These three ratios make the statistics screen list shift speeds; the check further down
  // expects three such lines when the first ratio is above zero and none otherwise.
  detailed[35] = 248;
  detailed[36] = 148;
  detailed[37] = 100;
  for (const Params& p : {detailed, ExampleCar()}) {
    testing_support::TempFolder folder;
    auto run = testing_support::MakeTestRun();
    run->A[1] = p;
    run->VehicleName[1] = "ENGINE";
    run->AC = 1;
    devices::Headless h;
    h.Keys("{Enter}{Enter}{Enter}{Enter}");
    const engine::Prediction r = engine::ComputeVehicle(*run, h.console());
    reports::ShowEngineStatistics(h.console(), *run, r);
    // The same vehicle goes through the command, and its fields are the values looked for on the
    // screen drawn above.
    Figures f = Computed(p, "ENGINE");
    EXPECT_TRUE(RowHas(h, 5, 1, 47, "Combination / Design Rating:", f["design_rating"]));
    EXPECT_TRUE(RowHas(h, 6, 1, 47, "Engine-to-Vehicle Matchup Rating:", f["matchup_rating"]));
    EXPECT_TRUE(RowHas(h, 7, 1, 47, "Engine Overall Power Rating:", f["power_rating"]));
    EXPECT_TRUE(RowHas(h, 9, 1, 47, "Computer Estimated Shift Point:", f["shift_point"]));
    EXPECT_TRUE(RowHas(h, 10, 1, 47, "Estimated Engine Powerband Width:", f["powerband"]));
    EXPECT_TRUE(RowHas(h, 12, 1, 47, "Engine Size in CID :", f["cid"]));
    EXPECT_TRUE(RowHas(h, 13, 1, 47, "Computer Predicted HP per CID:", f["hp_per_cid"]));
    EXPECT_TRUE(RowHas(h, 14, 1, 47, "Computer Est. of Lost Exhaust HP:", f["lost_exhaust_hp"]));
    EXPECT_TRUE(RowHas(h, 16, 1, 47, "Nr. of Badly Mismatched Parts:", f["bad_parts"]));
    // The whole row is compared, blanks between label and part included. The screen uses the run's
    // parameter name, while the command's own name for the part is checked next.
    EXPECT_EQ(Strip(Text(h, 18, 1, 80)),
              "Highest Rated Engine Part(s):      " + run->ParamName[32] +
                  " Rating: " + f["highest_1_rating"]);
    EXPECT_EQ(f["highest_1_part"], "Header size");
    EXPECT_TRUE(
        Text(h, 21, 1, 80).starts_with("Lowest Rated Engine Part(s):       " + f["lowest_1_part"]));
    bool flow = false, header = false;
    int shifts = 0;
    // The lines in the right half are searched for over all these rows, so their exact position
    // does not matter.
    for (int row = 5; row <= 23; ++row) {
      const std::string right = Strip(Text(h, row, 47, 34));
      if (right == "Optimum Carb CFM: " + f["carb_cfm"]) flow = true;
      // For a turbo engine the value stands on the row below its label, so the next row is read as
      // well. Either this line or the carburetor line satisfies the check.
      if (right == "Optimum Turbo Flow Rate:" && Strip(Text(h, row + 1, 47, 34)) == f["turbo_flow"])
        flow = true;
      if (right == "Opt Primary Header Len: " + f["header_length"] + "\"") header = true;
      for (int g = 1; g <= 5; ++g) {
        const std::string& mph = f["shift_mph_" + std::to_string(g)];
        // Gears without a shift speed have an empty field and are skipped. Otherwise the row must
        // name the gear and end with the speed the command gave.
        if (!mph.empty() && right.find(std::to_string(g)) != std::string::npos &&
            right.find("gear:") != std::string::npos && right.ends_with(" " + mph))
          ++shifts;
      }
    }
    EXPECT_TRUE(flow) << f["carb_cfm"] << f["turbo_flow"];
    EXPECT_TRUE(header) << f["header_length"];
    EXPECT_EQ(shifts, p[35] > 0 ? 3 : 0) << h.ScreenText();

    // This draws on the same screen, so all checks of the statistics have to come before it.
    reports::ShowPartRatings(h.console(), *run, r);
    // Name and rating stand in separate columns of row 7. The command joins them as "name: rating"
    // and puts " | " between parts, so the first entry is compared together with its separator.
    const std::string first = Strip(Text(h, 7, 1, 28)) + ": " + Strip(Text(h, 7, 29, 5));
    EXPECT_TRUE(f["part_ratings"].starts_with(first + " | ")) << f["part_ratings"];
    const std::string suggestion = Strip(Text(h, 7, 39, 42));
    // The screen may continue a suggestion on further rows, so its first row only has to be the
    // beginning of the command's text.
    EXPECT_TRUE(f["suggestions"].starts_with(suggestion)) << f["suggestions"];
  }
}

// A suggestion the screen breaks over lines (a word hyphenated, blanks doubled to fill the
// column) is one sentence in the output, as it reads.
TEST(Compute, SuggestionsAreWholeSentences) {
  testing_support::TempFolder folder;
  Params p = DetailedVehicle();
  p[63] = 8;  // 87 octane unleaded
  const Figures f = Computed(p, "ENGINE");
  EXPECT_NE(f.at("suggestions")
                .find("A Fuel octane rating this poor may damage engine unless "
                      "distributor timing is retarded (but then E.T. will be hurt)"),
            std::string::npos)
      << f.at("suggestions");
  // Doubled blanks would be left over from filling the screen column, and "re- " from a word split
  // at a line end, such as "retarded" in the sentence above.
  EXPECT_EQ(f.at("suggestions").find("  "), std::string::npos) << f.at("suggestions");
  EXPECT_EQ(f.at("suggestions").find("re- "), std::string::npos) << f.at("suggestions");
}

}  // namespace
}  // namespace textio_test
