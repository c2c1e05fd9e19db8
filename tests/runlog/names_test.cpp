// Names that match nothing: a vehicle name with the names near it and the way to see all, a
// track with the tracks the vehicle has runs at, and the listing of the database's vehicles.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "runlog_rig.h"
#include "textio/vehicle_name.h"
#include "vehicle/run.h"

namespace runlog_test {
namespace {

using testing_support::TempFolder;

TEST(VehicleNames, NamesNearWhatWasTyped) {
  vehicle::Run run;
  const char* names[] = {"STREET CAMARO", "BRACKET NOVA", "STREET CAMARO SS", "DYNO CAR"};
  // Slots count from 1 and the array from 0, so slot 1 gets names[0]. LastLoaded is then set to
  // the last slot filled.
  for (int slot = 1; slot <= 4; ++slot) run.VehicleName[slot] = names[slot - 1];
  run.LastLoaded = 4;
  struct Case {
    const char* typed;
    std::vector<std::string> near;
  };
  // The order of the near names counts, nearest first. "street camaro s" is one letter short of
  // STREET CAMARO SS but two characters longer than STREET CAMARO, so slot 3 comes before slot 1.
  // Case makes no difference, and part of a name is enough, as "camaro" shows. "MUSTANG" and "ab"
  // are near nothing and give an empty list.
  const Case cases[] = {
      {"STREET CAMRO", {"STREET CAMARO", "STREET CAMARO SS"}},
      {"street camaro s", {"STREET CAMARO SS", "STREET CAMARO"}},
      {"camaro", {"STREET CAMARO", "STREET CAMARO SS"}},
      {"NOVA", {"BRACKET NOVA"}},
      {"DYNO CAT", {"DYNO CAR"}},
      {"MUSTANG", {}},
      {"ab", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(textio::NearNames(run, c.typed), c.near);
  }
}

// Worked out at each call, since every test has a temporary folder of its own and the messages
// give the full path.
std::string Database() { return (std::filesystem::current_path() / "DODE007.DB").string(); }

TEST(VehicleNames, ANameOfNoVehicleIsRefusedWithTheNamesNearIt) {
  TempFolder folder;
  SaveGarage();
  const std::string weather[] = {"--temperature", "70", "--barometer", "29.92",
                                 "--humidity",    "40", "--elevation", "800"};
  std::vector<std::string> predict = {"predict", "MY NOVAA"};
  predict.insert(predict.end(), std::begin(weather), std::end(weather));
  const std::vector<std::vector<std::string>> commands = {
      {"runs", "list", "MY NOVAA"}, predict, {"runs", "plot", "MY NOVAA", "--out", "p.svg"}};
  for (const std::vector<std::string>& args : commands) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    const Outcome o = Command(args);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "");
    // The whole of the error output is compared, so a second message or a missing line end would
    // fail too.
    EXPECT_EQ(o.err, "trapwise: no vehicle \"MY NOVAA\" in " + Database() +
                         "; did you mean MY NOVA? (trapwise vehicles lists them all)\n");
  }
  // With no name near it, the "did you mean" part is left out and the pointer to `trapwise
  // vehicles` stays.
  const Outcome far = Command({"runs", "list", "MUSTANG"});
  EXPECT_EQ(far.status, 1);
  EXPECT_EQ(far.err, "trapwise: no vehicle \"MUSTANG\" in " + Database() +
                         " (trapwise vehicles lists them all)\n");
  // "#9" asks for a slot, not a name. The garage fills slots 1 to 3, so the message speaks of an
  // empty slot.
  const Outcome empty = Command({"runs", "list", "#9"});
  EXPECT_EQ(empty.err, "trapwise: slot 9 of " + Database() +
                           " holds no vehicle (trapwise vehicles lists them all)\n");
}

// Logs a slip of `vehicle` at `track` at `time` of one day (the same slip at the same time
// would be a duplicate).
void Log(const std::string& vehicle, const std::string& track, const std::string& time = "10:00") {
  // The time is joined to the date, "10:00" giving 2026-06-01T10:00. Callers pass another time for
  // a second run of the same vehicle.
  const Outcome o = Command({"runs", "add", vehicle, "--date", "2026-06-01T" + time, "--track",
                             track, "--quarter-et", "13.4", "--temperature", "70", "--barometer",
                             "29.92", "--humidity", "40", "--elevation", "800"});
  ASSERT_EQ(o.status, 0) << o.err;
}

TEST(VehicleNames, ATrackOfNoLoggedRunIsRefusedWithTheVehiclesTracks) {
  TempFolder folder;
  SaveGarage();
  Log("MY NOVA", "Tri-County Dragway");
  Log("MY NOVA", "Tri-County Dragway", "11:00");
  Log("MY NOVA", "Mesa Raceway", "12:00");
  Log("DYNO CAR", "Hilltop");
  // The track with more runs comes first. Hilltop is missing because its run is DYNO CAR's, not MY
  // NOVA's.
  const std::string tracks =
      "its runs are logged at \"Tri-County Dragway\" (2 runs), \"Mesa Raceway\" (1 run)";
  // "Tri-County" is the start of a logged track, but a track has to be given by its whole name.
  const Outcome list = Command({"runs", "list", "MY NOVA", "--track", "Tri-County"});
  EXPECT_EQ(list.status, 1);
  EXPECT_EQ(list.err, "trapwise: no run of MY NOVA is logged at \"Tri-County\"; " + tracks + "\n");
  // Hilltop is in the log, but for another vehicle, so it is refused for this one and no picture
  // is written.
  const Outcome plot =
      Command({"runs", "plot", "MY NOVA", "--track", "Hilltop", "--out", "season.svg"});
  EXPECT_EQ(plot.status, 1);
  EXPECT_EQ(plot.err, "trapwise: no run of MY NOVA is logged at \"Hilltop\"; " + tracks + "\n");
  EXPECT_FALSE(std::filesystem::exists("season.svg"));
  // BIG BLOCK is in the garage without a run, so there are no tracks to offer.
  const Outcome none = Command({"runs", "list", "BIG BLOCK", "--track", "Hilltop"});
  EXPECT_EQ(none.err,
            "trapwise: no run of BIG BLOCK is logged at \"Hilltop\"; none of its runs is logged "
            "yet\n");
  // Without a vehicle the tracks of the whole log are offered. Hilltop and Mesa Raceway have one
  // run each and come by name, although Mesa Raceway was logged first.
  const Outcome all = Command({"runs", "list", "--track", "Nowhere"});
  EXPECT_EQ(all.err,
            "trapwise: no run is logged at \"Nowhere\"; the runs are logged at \"Tri-County "
            "Dragway\" (2 runs), \"Hilltop\" (1 run), \"Mesa Raceway\" (1 run)\n");
  // Case is ignored in a track's name, so this finds the one run at Mesa Raceway.
  const Outcome found = Command({"runs", "list", "MY NOVA", "--track", "mesa raceway", "--json"});
  ASSERT_EQ(found.status, 0) << found.err;
  EXPECT_EQ(nlohmann::json::parse(found.out).size(), 1u);
}

TEST(VehicleNames, VehiclesListsSlotNameModeAndRunsLogged) {
  TempFolder folder;
  SaveGarage();
  Log("BIG BLOCK", "Mesa Raceway");
  Log("BIG BLOCK", "Mesa Raceway", "11:00");
  Log("DYNO CAR", "Mesa Raceway");
  const Outcome o = Command({"vehicles"});
  ASSERT_EQ(o.status, 0) << o.err;
  // The exact text fixes the column widths too. MY NOVA is listed with 0 runs, so a vehicle needs
  // no run to appear.
  EXPECT_EQ(o.out,
            "slot  name                      mode                        runs\n"
            "   1  MY NOVA                   quick compute or dyno          0\n"
            "   2  BIG BLOCK                 detailed, engine analysis      2\n"
            "   3  DYNO CAR                  quick compute or dyno          1\n");
  // DYNO CAR deleted: its run stays the log's, listed apart.
  textio_test::SaveVehicles(
      {{"MY NOVA", textio_test::QuickVehicle()}, {"BIG BLOCK", textio_test::DetailedVehicle()}});
  // Three entries: the two vehicles still in slots 1 and 2, then the deleted one. DYNO CAR has a
  // null slot and keeps 3 as its last slot, and its one run is still counted.
  const Outcome after = Command({"vehicles", "--json"});
  ASSERT_EQ(after.status, 0) << after.err;
  const nlohmann::json j = nlohmann::json::parse(after.out);
  ASSERT_EQ(j.size(), 3u);
  EXPECT_EQ(j[1]["runs"], 2);
  EXPECT_EQ(j[2]["name"], "DYNO CAR");
  EXPECT_TRUE(j[2]["slot"].is_null());
  EXPECT_EQ(j[2]["last_slot"], 3);
  EXPECT_EQ(j[2]["runs"], 1);
  // The text form puts the deleted vehicle under a heading of its own, not in the table of slots.
  EXPECT_NE(Command({"vehicles"})
                .out.find("runs of vehicles no longer in the database (runs "
                          "list NAME shows them):\n      DYNO CAR (last seen in "
                          "#3): 1 run\n"),
            std::string::npos);
}

}  // namespace
}  // namespace runlog_test
