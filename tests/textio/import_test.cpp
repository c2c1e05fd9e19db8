// Importing vehicles: bad input refused with its message and the database left as it was;
// good input added behind the vehicles already there through the program's own save.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "textio_rig.h"
#include "vehicle/database_guard.h"

namespace textio_test {
namespace {

namespace fs = std::filesystem;

// Each test starts with a database of two vehicles in the current folder, so the first imported
// vehicle lands in slot 3. Slot numbers and record counts in the tests below follow from that.
class Import : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the temporary folder is already there when the
  // database is saved. The bytes are read back from disk afterwards and serve as the reference for
  // every later comparison with before.
  Import() {
    SaveVehicles({{"MY NOVA", QuickVehicle()}, {"DETAILED 350", DetailedVehicle()}});
    before = FileBytes("DODE007.DB");
  }
  // The database is as it was, and no backup or temporary file was made.
  void ExpectUntouched() const {
    EXPECT_EQ(FileBytes("DODE007.DB"), before);
    // A save that goes through leaves the old database under this name, so its absence shows that
    // the import stopped before saving.
    EXPECT_FALSE(folder.Exists("DODE007.DBK"));
    EXPECT_EQ(testing_support::SaveLeftovers(folder.path()), std::vector<std::string>{});
  }
  testing_support::TempFolder folder;
  std::string before;
};

// One refused input. The message is searched for as a part of the error output, so it may leave
// out the file name or the row in front.
struct BadCase {
  const char* what;
  bool json;
  std::string text;
  std::string message;
};

TEST_F(Import, RefusesBadInputAndWritesNothing) {
  const BadCase cases[] = {
      {"unknown column", false, "name,Vehicle Weight,Wheels\r\nA,3000,4\r\n",
       "cars: header row: unknown column \"Wheels\""},
      {"value above its limit", false, "name,Vehicle Weight\r\nA,3000\r\nB,7000\r\n",
       "cars: row 2, column \"Vehicle Weight\": 7000 is above the highest acceptable value 6000"},
      {"value below its limit", false, "name,Driver Weight\r\nA,79\r\n",
       "cars: row 1, column \"Driver Weight\": 79 is below the lowest acceptable value 80"},
      {"text in a number column", false, "name,Vehicle Weight\r\nA,heavy\r\n",
       "cars: row 1, column \"Vehicle Weight\": \"heavy\" is not a number"},
      {"missing name", false, "name,Vehicle Weight\r\nA,3000\r\n  ,3000\r\n",
       "cars: row 2, column \"name\": the name is missing"},
      {"no name column", false, "Vehicle Weight\r\n3000\r\n",
       "cars: header row: there is no \"name\" column"},
      {"quoted field with a comma and a quote inside", false,
       "name,Vehicle Weight\r\n\"A, \"\"B\"\"\",\"3,000 \"\"lbs\"\"\"\r\n",
       "cars: row 1, column \"Vehicle Weight\": \"3,000 \"lbs\"\" is not a number"},
      {"empty file", false, "", "cars: the file is empty"},
      {"quoted field left open", false, "name\r\n\"A\r\n", "line 2: a quoted field is not closed"},
      {"row with too many fields", false, "name,Stall\r\nA,3000,5\r\n",
       "cars: row 1 (line 2) has 3 fields, the header 2"},
      {"twin-turbo boost above its limit", false, "name,Boost\r\nA,-40\r\n",
       "cars: row 1, column \"Boost\": boost 40 is above the highest acceptable value 35"},
      {"nitrous horsepower off the menu", false, "name,NOS,Nitrous HP\r\nA,1,130\r\n",
       "column \"Nitrous HP\": 130 is not a horsepower of the nitrous menu"},
      {"choice that is not whole", false, "name,Header size\r\nA,1.5\r\n",
       "column \"Header size\": 1.5 is not one of the choices"},
      {"fraction in a whole-number field", false, "name,Stall\r\nA,3000.5\r\n",
       "column \"Stall\": 3000.5 is not a whole number (the database keeps it as one)"},
      {"unknown mode code", false, "name,[Not used] [#7]\r\nA,8\r\n",
       "column \"[Not used] [#7]\": 8 is not a mode code"},
      {"unfinished vehicle never computed", false, "name,[Not used] [#7]\r\nINCOMPLETE,14\r\n",
       "row 1: an unfinished vehicle (\"INCOMPLETE\") that was never computed"},
      {"JSON: unknown column in the second vehicle", true,
       R"([{"name": "A"}, {"name": "B", "Wheels": 4}])", "cars: row 2: unknown column \"Wheels\""},
      {"JSON: text in a number column", true, R"([{"name": "A", "Stall": "loose"}])",
       "cars: row 1, column \"Stall\": \"loose\" is a JSON string, not a number"},
      {"JSON: missing name", true, R"([{"Stall": 3000, "name": null}])",
       "cars: row 1, column \"name\": the name is missing"},
      {"JSON: not an array", true, R"({"name": "A"})", "the JSON text is not an array"},
      {"JSON: not JSON", true, "name,Stall\n", "cars: not a JSON text"},
      {"JSON: empty file", true, "  \n", "cars: the file is empty"},
  };
  // The cases share one folder and database. Nothing is restored between them, so a case that did
  // write would make the later ones fail as well.
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    folder.Write("cars", c.text);
    // The file name has no extension, so the switch alone tells the two forms apart; bad JSON must
    // not be taken for CSV, nor the reverse.
    const Outcome o = c.json ? Command({"import", "--json", "cars"}) : Command({"import", "cars"});
    // Status 1 stands for a command that was understood but failed; a wrong command line gives 2.
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("nothing was imported"), std::string::npos) << o.err;
    EXPECT_EQ(o.out, "");
    ExpectUntouched();
  }
}

TEST_F(Import, AddsBehindTheVehiclesThereAndKeepsTheOldDatabaseAsBackup) {
  // A twin-turbo boost and a retarded cam are stored encodings, not typed values out of range;
  // columns left out and empty cells are 0 (nothing entered).
  folder.Write("cars.csv",
               "name,Boost,Hood scoop,Cam installation timing,Stall,Vehicle Weight\r\n"
               "TWIN,-12,2,-4,,3000\r\n");
  const Outcome o = Command({"import", "cars.csv"});
  ASSERT_EQ(o.status, 0) << o.err;
  // The whole output is compared, so the path must be the full one even though no DBFILE was
  // given.
  EXPECT_EQ(o.out, "imported 1 vehicle into slot 3 of " +
                       (fs::current_path() / "DODE007.DB").string() + "\n");
  const std::string after = FileBytes("DODE007.DB");
  // The backup must be the database from before the import, byte for byte, not a copy of the new
  // one.
  EXPECT_EQ(FileBytes("DODE007.DBK"), before);
  const auto old = VehicleRecords(before), now = VehicleRecords(after);
  ASSERT_EQ(now.size(), 3u);
  // The old vehicles must come through as the same bytes. Comparing decoded values could miss a
  // change in bytes that the decoding ignores.
  EXPECT_EQ(now[0], old[0]);
  EXPECT_EQ(now[1], old[1]);
  Params p{};
  std::string name;
  vehicle::Record r{};
  // The copy does not check the room in r, so the record string must not be longer than a Record.
  std::copy(now[2].begin(), now[2].end(), r.begin());
  vehicle::GetVehicle(r, p, name);
  // The name comes back with a blank after the typed TWIN, so the start is compared instead of the
  // whole string.
  EXPECT_EQ(name.substr(0, 5), "TWIN ");
  // The sign must survive the import: a limit check that stored the boost without it would give 12
  // here.
  EXPECT_EQ(p[66], -12);
  EXPECT_EQ(p[65], 2);
  EXPECT_EQ(p[48], -4);
  // The Stall cell is empty in the file, between two commas, and must become 0 rather than a
  // fault.
  EXPECT_EQ(p[14], 0);
  EXPECT_EQ(p[9], 3000);
  // No nitrous answer reads as no nitrous, as the load has it.
  EXPECT_EQ(p[10], 2);
}

// No --json is given. The file has a .json name and a JSON array inside, and the import has to
// pick the form by itself.
TEST_F(Import, ReadsAJsonFileWithoutBeingTold) {
  folder.Write("cars.json", R"([{"name": "JSON CAR", "Stall": 3000}])");
  const Outcome o = Command({"import", "cars.json"});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find("imported 1 vehicle into slot 3"), std::string::npos) << o.out;
}

// With --skip-bad a bad row no longer stops the import, so the status is 0 although the error
// output is not empty. Row B is dropped, and A and C take slots 3 and 4 without a gap between
// them.
TEST_F(Import, SkipBadImportsTheGoodRowsAndReportsTheBadOnes) {
  folder.Write("cars.csv", "name,Stall\r\nA,3000\r\nB,99999\r\nC,2500\r\n");
  const Outcome o = Command({"import", "--skip-bad", "cars.csv"});
  ASSERT_EQ(o.status, 0) << o.err;
  // The row number is that of the file, so skipping does not renumber the rows in the report.
  EXPECT_NE(o.err.find("row 2, column \"Stall\": 99999 is above the highest acceptable value 9999"),
            std::string::npos)
      << o.err;
  EXPECT_NE(o.out.find("imported 2 vehicles into slots 3-4 of"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("skipped the bad rows reported above"), std::string::npos);
  // Two vehicles from the fixture and two good rows make four.
  EXPECT_EQ(VehicleRecords(FileBytes("DODE007.DB")).size(), 4u);
}

TEST_F(Import, RefusesTheVehicleThatWouldPassTheLimit) {
  std::vector<std::pair<std::string, Params>> many;
  // 114 vehicles leave room for exactly one more below the limit of 115.
  for (int i = 1; i <= 114; ++i) many.emplace_back("CAR " + std::to_string(i), QuickVehicle());
  SaveVehicles(many);
  // Saving over the fixture's database may have left a backup. It is removed so that a backup
  // found after the refused import could come from that import alone.
  fs::remove("DODE007.DBK");
  folder.Write("two.csv", "name,Stall\r\nX,3000\r\nY,3000\r\n");
  folder.Write("one.csv", "name,Stall\r\nX,3000\r\n");
  // The fixture's before no longer describes this database, so the test keeps its own reference
  // and does not call ExpectUntouched.
  const std::string full = FileBytes("DODE007.DB");
  // 114 + 2 = 116 passes the limit, so the file is refused as a whole; the one vehicle that would
  // fit is not taken.
  const Outcome two = Command({"import", "two.csv"});
  EXPECT_EQ(two.status, 1);
  EXPECT_NE(two.err.find("holds 114 vehicles; 2 more would pass the limit of 115 vehicles; "
                         "nothing was imported"),
            std::string::npos)
      << two.err;
  EXPECT_EQ(FileBytes("DODE007.DB"), full);
  EXPECT_FALSE(folder.Exists("DODE007.DBK"));

  // The 115th fits, into the last slot; a 116th does not.
  const Outcome one = Command({"import", "one.csv"});
  // 114 + 1 = 115 is still allowed: the limit itself belongs to the accepted range.
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_NE(one.out.find("into slot 115 of"), std::string::npos) << one.out;
  EXPECT_EQ(VehicleRecords(FileBytes("DODE007.DB")).size(), 115u);
  const std::string last = FileBytes("DODE007.DB");
  // The same file that just went in is refused now, since 115 + 1 passes the limit. The full
  // database must keep its bytes.
  const Outcome more = Command({"import", "one.csv"});
  EXPECT_EQ(more.status, 1);
  EXPECT_NE(more.err.find("holds 115 vehicles; 1 more would pass"), std::string::npos);
  EXPECT_EQ(FileBytes("DODE007.DB"), last);
}

TEST_F(Import, RefusesADatabaseTheProgramCallsIncompatible) {
  // Five stray bytes behind the last record are enough for the program to reject the file, while
  // the two vehicles in front of them are unchanged.
  const std::string damaged = before + "12345";
  folder.Write("DODE007.DB", damaged);
  folder.Write("cars.csv", "name,Stall\r\nX,3000\r\n");
  const Outcome o = Command({"import", "cars.csv"});
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("the program would not read this database: WARNING!: VEHICLE DATABASE IS "
                       "INCOMPATABLE WITH THIS VERSION OF"),
            std::string::npos)
      << o.err;
  // The damaged file must stay as it was found: the import neither trims the extra bytes nor saves
  // a repaired copy.
  EXPECT_EQ(FileBytes("DODE007.DB"), damaged);
  EXPECT_FALSE(folder.Exists("DODE007.DBK"));
  // Export refuses the same database, so the vehicles in front of the stray bytes are not written
  // out either.
  EXPECT_EQ(Command({"export"}).status, 1);
}

// A missing database beside its backup is never made anew: the next save would put the new
// database's vehicles in the backup's place, and the vehicles only the backup holds would be
// gone. The message says how to restore it; nothing is written, with or without a DBFILE.
TEST_F(Import, NeverMakesANewDatabaseBesideABackup) {
  // The backup gets a lower-case name here, so it has to be found whatever its case. The restore
  // command must then name the file as it is on disk, with the database in upper case as its
  // target.
  fs::rename("DODE007.DB", "dode007.dbk");
  folder.Write("cars.csv", "name,Stall\r\nX,3000\r\n");
  const std::string here = fs::current_path().string();
  // No DBFILE, the folder, and the full path of the database must all lead to the same place and
  // the same message.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"import", "cars.csv"},
        std::vector<std::string>{"import", "cars.csv", here},
        std::vector<std::string>{"import", "cars.csv", here + "/DODE007.DB"}}) {
    SCOPED_TRACE(args.size());
    const Outcome o = Command(args);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "");
    EXPECT_NE(o.err.find(here +
                         "/DODE007.DB is missing, but its backup holds your vehicles; "
                         "restore it with: cp \"" +
                         here + "/dode007.dbk\" \"" + here + "/DODE007.DB\"; nothing was imported"),
              std::string::npos)
        << o.err;
    // Checked after each form, because a database made by one of them would hide the missing file
    // from the next.
    EXPECT_FALSE(folder.Exists("DODE007.DB"));
    EXPECT_EQ(FileBytes("dode007.dbk"), before);
    EXPECT_EQ(testing_support::SaveLeftovers(folder.path()), std::vector<std::string>{});
  }
}

// A read-only database is not saved over: refused before anything is read or written, the
// same file left with its bytes and mode. A private one is saved and stays private.
TEST_F(Import, KeepsTheDatabasesPermissions) {
  folder.Write("cars.csv", "name,Stall\r\nX,3000\r\n");
  struct stat st {};
  ::chmod("DODE007.DB", 0444);
  ::stat("DODE007.DB", &st);
  // The inode tells whether it is still the same file. A save that puts a new file in the old
  // one's place would change it even if the bytes were equal.
  const ino_t inode = st.st_ino;
  const Outcome refused = Command({"import", "cars.csv"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find((fs::current_path() / "DODE007.DB").string() +
                             ": the database is read-only (no write permission), so it is not "
                             "saved over; nothing was imported"),
            std::string::npos)
      << refused.err;
  ::stat("DODE007.DB", &st);
  EXPECT_EQ(st.st_ino, inode);
  // The mask drops the file type bits that st_mode also carries, leaving the permission bits.
  EXPECT_EQ(st.st_mode & 07777, 0444u);
  ExpectUntouched();

  ::chmod("DODE007.DB", 0600);
  // With write permission back, the same command goes through, which shows that the mode was the
  // reason for the refusal.
  const Outcome taken = Command({"import", "cars.csv"});
  ASSERT_EQ(taken.status, 0) << taken.err;
  ::stat("DODE007.DB", &st);
  // Both the new database and the backup must be 0600. Default permissions on either one would
  // open a private database to other users.
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  ::stat("DODE007.DBK", &st);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(VehicleRecords(FileBytes("DODE007.DB")).size(), 3u);
}

// While another Trapwise holds the database (here this test, as the interactive program would),
// an import is refused and changes nothing; an export, which only reads, is never held up.
TEST_F(Import, RefusedWhileAnotherTrapwiseHoldsTheDatabase) {
  folder.Write("cars.csv", "name,Stall\r\nX,3000\r\n");
  {
    // The lock lives as long as this block. Leaving the block releases it, which the import after
    // it depends on.
    const devices::WriterLock held = vehicle::LockDatabase();
    // Without the lock really held, the refusal below would prove nothing, so the test stops here.
    ASSERT_EQ(held.state(), devices::WriterLock::State::kHeld);
    const Outcome o = Command({"import", "cars.csv"});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "");
    // The holder is this very process, so the message must give the test's own process id.
    EXPECT_EQ(o.err, "trapwise: another Trapwise is using the database " +
                         (fs::current_path() / "DODE007.DB").string() + " (process " +
                         std::to_string(::getpid()) + "); nothing was imported\n");
    ExpectUntouched();
    const Outcome exported = Command({"export"});
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_NE(exported.out.find("MY NOVA"), std::string::npos) << exported.out;
  }
  // The lock is gone, and the import that was refused above now succeeds unchanged.
  EXPECT_EQ(Command({"import", "cars.csv"}).status, 0);
}

TEST_F(Import, NamesTheDatabaseOnlyByItsOwnName) {
  folder.Write("cars.csv", "name,Stall\r\nX,3000\r\n");
  const Outcome o = Command({"import", "cars.csv", "mine.db"});
  EXPECT_EQ(o.status, 2);
  EXPECT_NE(o.err.find("mine.db: the database must be a file named DODE007.DB"), std::string::npos)
      << o.err;
  EXPECT_FALSE(folder.Exists("mine.db"));
  ExpectUntouched();
}

// One command line with its expected exit status. The status also decides which of the two output
// streams is searched.
struct UsageCase {
  std::vector<std::string> args;
  int status;
  std::string text;  // in the output for status 0, in the errors otherwise
};

TEST(CommandLine, UsageErrorsHelpAndVersion) {
  testing_support::TempFolder folder;
  // Status 2 is for command lines that cannot be understood, and 1 for proper ones that fail. The
  // folder is empty, so export finds no database and import finds no missing.csv.
  const UsageCase cases[] = {
      {{"--version"}, 0, "Trapwise 4.06\n"},
      {{"--help"}, 0, "trapwise import [--json] [--skip-bad] FILE [DBFILE]"},
      {{"frobnicate"}, 2, "trapwise: unknown command frobnicate\nUsage:"},
      {{"import"}, 2, "import needs a FILE"},
      {{"export", "--skip-bad"}, 2, "unknown option --skip-bad for export"},
      {{"export", "a", "b"}, 2, "too many arguments for export"},
      {{"export"}, 1, "DODE007.DB: there is no database"},
      {{"import", "missing.csv"}, 1, "missing.csv: cannot be read"},
  };
  for (const UsageCase& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const Outcome o = Command(c.args);
    EXPECT_EQ(o.status, c.status);
    const std::string& where = c.status == 0 ? o.out : o.err;
    EXPECT_NE(where.find(c.text), std::string::npos) << where;
  }
}

}  // namespace
}  // namespace textio_test
