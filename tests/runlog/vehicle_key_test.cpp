// One vehicle, one history: the runs belong to the vehicle the log keyed them to, not to its
// name. A rename or a slot that moved keeps them; two vehicles of one name never share them,
// and a name that names two vehicles is refused by every command.
#include "runlog/vehicle_key.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include "runlog/run_log.h"
#include "runlog_rig.h"

namespace runlog_test {
namespace {

using runlog::KnownVehicle;
using runlog::MatchVehicles;
using runlog::Sighting;
using testing_support::TempFolder;

// One row of the matching table. The vehicles now in the database are set against those the log
// remembers, and the row passes only if the keys come back in the order of the vehicles in "now".
struct MatchCase {
  const char* what;
  // Slot, name and entered record of each vehicle as the database holds it now.
  std::vector<Sighting> now;
  // Here the log's key comes first, then the slot, name and record it last saw. Keys start at 10
  // so that a slot number returned by mistake can't pass for a key.
  std::vector<KnownVehicle> known;
  // One entry for each entry of "now", at the same index. 0 means the vehicle is none of those in
  // the log.
  std::vector<std::int64_t> keys;
};

// Taken together, the rows show that a slot alone never carries a history over: something else,
// the name or the record, must agree. With slot 1 deleted, CAMARO "b" now stands in slot 1, where
// key 10 was last seen, yet gets 11 because its name and record are those of key 11. Where two
// share a name, the record tells them apart, so the swapped pair gives 11, 10. A key is handed out
// once: the copy of a logged car gets 0 while the car itself keeps 10.
TEST(VehicleKey, PairsTheDatabaseWithTheLogsVehicles) {
  // "a", "b", "c": three different entered records; "a2": "a" after a tune-up.
  const MatchCase cases[] = {
      {"as last seen",
       {{1, "NOVA", "a"}, {2, "CAMARO", "b"}},
       {{10, 1, "NOVA", "a"}, {11, 2, "CAMARO", "b"}},
       {10, 11}},
      {"a name in another case", {{1, "nova", "a"}}, {{10, 1, "NOVA", "a"}}, {10}},
      {"a tune-up", {{1, "NOVA", "a2"}}, {{10, 1, "NOVA", "a"}}, {10}},
      {"renamed where it stands", {{5, "STREET CAMARO", "a"}}, {{10, 5, "CAMARO", "a"}}, {10}},
      {"renamed and tuned: not recognised",
       {{5, "STREET CAMARO", "a2"}},
       {{10, 5, "CAMARO", "a"}},
       {0}},
      {"slot 1 deleted, the rest moved up",
       {{1, "CAMARO", "b"}, {2, "GTO", "c"}},
       {{10, 1, "NOVA", "a"}, {11, 2, "CAMARO", "b"}, {12, 3, "GTO", "c"}},
       {11, 12}},
      {"the last slot deleted and a new car entered there",
       {{3, "GTO", "c"}},
       {{10, 3, "NOVA", "a"}},
       {0}},
      {"a car deleted and an unlogged one moved into its slot",
       {{1, "CAMARO", "b"}},
       {{10, 1, "NOVA", "a"}},
       {0}},
      {"two of one name, swapped",
       {{1, "NOVA", "b"}, {2, "NOVA", "a"}},
       {{10, 1, "NOVA", "a"}, {11, 2, "NOVA", "b"}},
       {11, 10}},
      {"two of one name, the first deleted: the second moved up",
       {{1, "NOVA", "b"}},
       {{10, 1, "NOVA", "a"}, {11, 2, "NOVA", "b"}},
       {11}},
      {"two of one name, one tuned where it stands",
       {{1, "NOVA", "a2"}, {2, "NOVA", "b"}},
       {{10, 1, "NOVA", "a"}, {11, 2, "NOVA", "b"}},
       {10, 11}},
      {"a copy of a logged car",
       {{1, "NOVA", "a"}, {2, "NOVA COPY", "a"}},
       {{10, 1, "NOVA", "a"}},
       {10, 0}},
  };
  // The trace puts the row's description into a failure message, and EXPECT lets the remaining
  // rows run after one fails.
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(MatchVehicles(c.now, c.known), c.keys);
  }
}

// Runs of the command line, by date, as `runs list --json` gives them.
std::vector<std::string> NotesOf(const nlohmann::json& runs) {
  // The tests give each run a note of its own, so the list of notes shows both which runs came
  // back and in what order.
  std::vector<std::string> notes;
  for (const auto& r : runs) notes.push_back(r["notes"].get<std::string>());
  return notes;
}

// A failed command has its status reported and yields an empty array, so the caller's comparison
// fails plainly instead of the parser throwing on output that isn't JSON.
nlohmann::json Listed(const std::string& vehicle) {
  const Outcome o = Command({"runs", "list", vehicle, "--json"});
  EXPECT_EQ(o.status, 0) << o.err;
  return o.status == 0 ? nlohmann::json::parse(o.out) : nlohmann::json::array();
}

// Every run is logged in the same weather, so only the vehicle, date, elapsed time and note
// differ. A failed ASSERT leaves this helper only; the calling test goes on.
void Log(const std::string& vehicle, const std::string& date, const std::string& et,
         const std::string& notes) {
  const Outcome o =
      Command({"runs", "add", vehicle, "--date", date, "--quarter-et", et, "--temperature", "70",
               "--barometer", "29.92", "--humidity", "40", "--elevation", "800", "--notes", notes});
  ASSERT_EQ(o.status, 0) << o.err;
}

TEST(VehicleKey, TwoVehiclesOfOneNameKeepTheirOwnRunsAndTheNameIsRefused) {
  TempFolder folder;
  // The two share a name but have different records, and the order of the list puts them in slots
  // #1 and #2.
  textio_test::SaveVehicles(
      {{"NOVA", textio_test::QuickVehicle()}, {"NOVA", textio_test::DynoVehicle()}});
  Log("#1", "2026-06-01", "13.40", "first");
  Log("#2", "2026-06-02", "12.10", "second");
  EXPECT_EQ(NotesOf(Listed("#1")), std::vector<std::string>{"first"});
  EXPECT_EQ(NotesOf(Listed("#2")), std::vector<std::string>{"second"});
  // The same four figures that Log gives each run, so a prediction is asked for in the air the run
  // was made in.
  const std::string weather[] = {"--temperature", "70", "--barometer", "29.92",
                                 "--humidity",    "40", "--elevation", "800"};
  const std::vector<std::vector<std::string>> commands = {
      {"runs", "list", "NOVA"},
      {"predict", "NOVA"},
      {"runs", "plot", "NOVA", "--out", "nova.svg"},
  };
  // Each argument list is taken by copy because predict has the weather appended to it; the other
  // two commands go as they stand.
  for (std::vector<std::string> args : commands) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    if (args[0] == "predict") args.insert(args.end(), std::begin(weather), std::end(weather));
    const Outcome o = Command(args);
    EXPECT_EQ(o.status, 1);
    // The message is checked in two parts, leaving out the text between "of " and the semicolon.
    EXPECT_NE(o.err.find("\"NOVA\" names the vehicles #1, #2 of "), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("; name one by its slot"), std::string::npos) << o.err;
    EXPECT_EQ(o.out, "");
  }
  // The refusal must come before the plot is written, so no file is left behind.
  EXPECT_FALSE(std::filesystem::exists("nova.svg"));
  // Each dial-in is its own vehicle's: one run each, 1.3 s apart.
  const std::vector<std::string> first = {"predict", "#1", "--json"};
  std::vector<std::string> a = first, b = first;
  b[1] = "#2";
  a.insert(a.end(), std::begin(weather), std::end(weather));
  b.insert(b.end(), std::begin(weather), std::end(weather));
  const nlohmann::json one = nlohmann::json::parse(Command(a).out);
  const nlohmann::json two = nlohmann::json::parse(Command(b).out);
  // A count of 2 here would mean that the runs of the other NOVA had been mixed in.
  EXPECT_EQ(one["physics"]["runs"], 1);
  EXPECT_EQ(two["physics"]["runs"], 1);
  // With one run and the same weather there is nothing to correct or average, so the dial-in is
  // the logged time itself: 13.40 for #1 and 12.10 for #2.
  EXPECT_DOUBLE_EQ(one["dial_in"].get<double>(), 13.40);
  EXPECT_DOUBLE_EQ(two["dial_in"].get<double>(), 12.10);
}

TEST(VehicleKey, ARenamedCarKeepsItsRunsAndAMovedOneFollows) {
  TempFolder folder;
  SaveGarage();  // MY NOVA #1, BIG BLOCK #2, DYNO CAR #3
  Log("MY NOVA", "2026-06-01", "13.40", "nova");
  Log("DYNO CAR", "2026-06-02", "12.10", "dyno");
  // The racer renames #1 in the program, and deletes BIG BLOCK: DYNO CAR moves up to #2.
  textio_test::SaveVehicles(
      {{"STREET NOVA", textio_test::QuickVehicle()}, {"DYNO CAR", textio_test::DynoVehicle()}});
  // Called directly rather than through Listed, because the notes on the error stream are checked
  // too. It must be the first command after the database changes, since the notes are given only
  // once.
  const Outcome renamed = Command({"runs", "list", "#1", "--json"});
  ASSERT_EQ(renamed.status, 0) << renamed.err;
  EXPECT_EQ(NotesOf(nlohmann::json::parse(renamed.out)), std::vector<std::string>{"nova"});
  EXPECT_NE(renamed.err.find("trapwise: note: the runs logged as MY NOVA are those of STREET "
                             "NOVA (#1), renamed since\n"),
            std::string::npos)
      << renamed.err;
  // This command asked for #1 only, yet it also reports the move of DYNO CAR: the whole database
  // is matched, not just the vehicle named.
  EXPECT_NE(renamed.err.find("trapwise: note: the runs of DYNO CAR follow it from slot #3 to #2\n"),
            std::string::npos)
      << renamed.err;
  // Told once: the log remembers.
  EXPECT_EQ(Command({"runs", "list", "#1"}).err, "");
  EXPECT_EQ(NotesOf(Listed("STREET NOVA")), std::vector<std::string>{"nova"});
  EXPECT_EQ(NotesOf(Listed("#2")), std::vector<std::string>{"dyno"});
  // A run logged now joins the history of the renamed car.
  Log("STREET NOVA", "2026-06-03", "13.30", "renamed");
  // Both runs come back under one slot, though one was logged as MY NOVA and the other as STREET
  // NOVA.
  EXPECT_EQ(NotesOf(Listed("#1")), (std::vector<std::string>{"nova", "renamed"}));
}

// NEW CAR shares only the slot with DYNO CAR, not its name or record, so it must start with an
// empty history. The old runs can still be reached by the name the log remembers.
TEST(VehicleKey, ADeletedCarsRunsStayItsOwnAndStillList) {
  TempFolder folder;
  SaveGarage();
  Log("DYNO CAR", "2026-06-02", "12.10", "dyno");
  // DYNO CAR (#3) deleted; a new car is entered in its slot.
  textio_test::SaveVehicles({{"MY NOVA", textio_test::QuickVehicle()},
                             {"BIG BLOCK", textio_test::DetailedVehicle()},
                             {"NEW CAR", textio_test::QuickVehicle()}});
  const Outcome fresh = Command({"runs", "list", "#3"});
  // Having no runs is not an error: the status is 0, the output stays empty and the message goes
  // to the error stream.
  EXPECT_EQ(fresh.status, 0);
  EXPECT_EQ(fresh.out, "");
  EXPECT_EQ(fresh.err, "trapwise: no runs are logged\n");
  // No slot holds this name any more, so it can only be found among the vehicles in the log.
  const Outcome gone = Command({"runs", "list", "DYNO CAR", "--json"});
  ASSERT_EQ(gone.status, 0) << gone.err;
  EXPECT_EQ(NotesOf(nlohmann::json::parse(gone.out)), std::vector<std::string>{"dyno"});
  EXPECT_NE(gone.err.find("trapwise: note: \"DYNO CAR\" is in no slot of "), std::string::npos)
      << gone.err;
  EXPECT_NE(gone.err.find(" now; these are the runs the log keeps of it (last seen in #3)\n"),
            std::string::npos)
      << gone.err;
}

// Runs SQL on a file with the C API directly, as another program would.
void Sql(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* said = nullptr;
  // EXPECT rather than ASSERT, so that the message is freed and the database closed even when the
  // SQL fails.
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &said), SQLITE_OK)
      << (said ? said : "");
  sqlite3_free(said);
  sqlite3_close(db);
}

// The log is written in the current schema, taken back to version 2 by hand, then opened again by
// an ordinary command, which has to upgrade it. In the SQL the index goes before the column, since
// SQLite refuses to drop a column that an index uses.
TEST(VehicleKey, ALogOfTheSecondSchemaGivesEachSlotAndNameItsOwnVehicle) {
  TempFolder folder;
  textio_test::SaveVehicles(
      {{"NOVA", textio_test::QuickVehicle()}, {"NOVA", textio_test::DynoVehicle()}});
  Log("#1", "2026-06-01", "13.40", "first");
  Log("#2", "2026-06-02", "12.10", "second");
  // A second run for #1 makes the counts uneven, 2 and 1, so runs given to the wrong vehicle would
  // show.
  Log("#1", "2026-06-03", "13.45", "third");
  // Back to the second schema, as the last version wrote it: runs known by name and slot.
  Sql("runs.sqlite",
      "DROP INDEX runs_by_key; ALTER TABLE runs DROP COLUMN vehicle_key; DROP TABLE vehicles;"
      " ALTER TABLE runs DROP COLUMN excluded; ALTER TABLE runs DROP COLUMN exclude_reason;"
      " ALTER TABLE runs DROP COLUMN air_from_gauge;"
      " CREATE INDEX runs_by_vehicle ON runs (vehicle COLLATE NOCASE, date, id);"
      " PRAGMA user_version = 2;");
  // The first command to meet the version 2 file. Both vehicles are called NOVA, so only the slot
  // stored with each run can separate them.
  EXPECT_EQ(NotesOf(Listed("#1")), (std::vector<std::string>{"first", "third"}));
  EXPECT_EQ(NotesOf(Listed("#2")), std::vector<std::string>{"second"});
  // The upgrade neither loses nor doubles a run: 2 of #1 and 1 of #2.
  EXPECT_EQ(Runs().size(), 3u);
  runlog::RunLog log("runs.sqlite", [](runlog::LogEntry&) {});
  EXPECT_EQ(log.Version(), 5);
  const std::vector<KnownVehicle> known = log.Vehicles();
  // ASSERT, because the lines below index both entries.
  ASSERT_EQ(known.size(), 2u);
  EXPECT_EQ(known[0].slot, 1);
  EXPECT_EQ(known[0].name, "NOVA");
  EXPECT_EQ(known[1].slot, 2);
  EXPECT_EQ(log.RunsOf(known[0].key).size(), 2u);
  EXPECT_EQ(log.RunsOf(known[1].key).front().slip.notes, "second");
}

}  // namespace
}  // namespace runlog_test
