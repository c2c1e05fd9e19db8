// The log file itself: an older schema upgraded in place, a newer one refused, two imports at
// once both landing, and an import killed inside its transaction leaving the log as it was.
#include "runlog/run_log.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "runlog_rig.h"

namespace runlog_test {
namespace {

using testing_support::TempFolder;
using textio_test::FileBytes;

// Runs SQL on a file with the C API directly, as another program would.
void Sql(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* said = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &said), SQLITE_OK)
      << (said ? said : "");
  sqlite3_free(said);
  sqlite3_close(db);
}

int UserVersion(const std::string& file) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr);
  const int version = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
  sqlite3_finalize(st);
  sqlite3_close(db);
  return version;
}

// The quick vehicle's parameters as the log keeps them: little-endian singles, as an SQL blob.
std::string RecordBlob() {
  static const char* hex = "0123456789ABCDEF";
  std::string text = "X'";
  for (float f : textio_test::QuickVehicle()) {
    const auto bits = std::bit_cast<std::uint32_t>(f);
    for (int b = 0; b < 4; ++b) {
      const unsigned byte = (bits >> (8 * b)) & 0xFF;
      text += hex[byte >> 4];
      text += hex[byte & 15];
    }
  }
  return text + "'";
}

TEST(RunLogFile, UpgradesALogOfTheFirstSchemaInPlace) {
  TempFolder folder;
  SaveGarage();
  // The log as the first version kept it: the slips and the vehicle copies, nothing derived.
  Sql("runs.sqlite",
      "CREATE TABLE runs (id INTEGER PRIMARY KEY AUTOINCREMENT, vehicle TEXT NOT NULL,"
      " slot INTEGER NOT NULL, date TEXT NOT NULL, track TEXT NOT NULL DEFAULT '',"
      " lane TEXT NOT NULL DEFAULT '', dial_in REAL, reaction REAL, sixty REAL, ft330 REAL,"
      " eighth_et REAL, eighth_mph REAL, ft1000 REAL, quarter_et REAL, quarter_mph REAL,"
      " temperature REAL NOT NULL, barometer REAL, station_pressure REAL,"
      " humidity REAL NOT NULL, elevation REAL NOT NULL, notes TEXT NOT NULL DEFAULT '',"
      " vehicle_name BLOB NOT NULL, vehicle_record BLOB NOT NULL);"
      "INSERT INTO runs (vehicle, slot, date, track, lane, dial_in, reaction, sixty, ft330,"
      " eighth_et, eighth_mph, ft1000, quarter_et, quarter_mph, temperature, barometer,"
      " station_pressure, humidity, elevation, notes, vehicle_name, vehicle_record) VALUES"
      " ('MY NOVA', 1, '2026-05-01T12:00', 'Beaver Springs', 'right', 13.5, 0.05, 1.9, 5.1,"
      " 8.3, 84.5, 10.9, 13.41, 103.5, 77, 29.9, NULL, 55, 800, 'old run', 'MY NOVA', " +
          RecordBlob() + "); PRAGMA user_version = 1;");
  ASSERT_EQ(UserVersion("runs.sqlite"), 1);
  const nlohmann::json upgraded = Runs();
  ASSERT_EQ(upgraded.size(), 1u);
  EXPECT_EQ(UserVersion("runs.sqlite"), runlog::RunLog::kVersion);
  EXPECT_EQ(upgraded[0]["notes"], "old run");
  EXPECT_EQ(upgraded[0]["lane"], "right");
  // The same slip logged now gives the same derived figures and prediction.
  folder.Write("same.csv", std::string(kSlipHeader) +
                               "MY NOVA,2026-05-01T12:30,Beaver Springs,right,13.5,0.05,1.9,5.1,"
                               "8.3,84.5,10.9,13.41,103.5,77,29.9,,55,800,old run\r\n");
  ASSERT_EQ(Command({"runs", "import", "same.csv"}).status, 0);
  const nlohmann::json both = Runs();
  ASSERT_EQ(both.size(), 2u);
  for (const char* key : {"station_pressure", "vapor_pressure", "density", "density_altitude",
                          "correction_factor", "predicted", "difference"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(both[0][key], both[1][key]);
  }
  EXPECT_TRUE(both[0]["predicted"]["quarter_et"].is_number());
}

TEST(RunLogFile, RefusesALogOfANewerVersionAndAForeignDatabase) {
  TempFolder folder;
  SaveGarage();
  folder.Write("one.csv", std::string(kSlipHeader) + SlipRow(1));
  ASSERT_EQ(Command({"runs", "import", "one.csv"}).status, 0);
  Sql("runs.sqlite", "PRAGMA user_version = 7");
  const std::string newer = FileBytes("runs.sqlite");
  const Outcome o = Command({"runs", "import", "one.csv"});
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("runs.sqlite: the run log was written by a newer Trapwise (schema version "
                       "7; this one reads up to 5)"),
            std::string::npos)
      << o.err;
  EXPECT_EQ(FileBytes("runs.sqlite"), newer);

  std::filesystem::remove("runs.sqlite");
  Sql("runs.sqlite", "CREATE TABLE birds (name TEXT)");
  const Outcome foreign = Command({"runs", "list"});
  EXPECT_EQ(foreign.status, 1);
  EXPECT_NE(foreign.err.find("runs.sqlite: the file is a database, but not a run log"),
            std::string::npos)
      << foreign.err;
  folder.Write("runs.sqlite", "just some text, no database at all, long enough to be read");
  const Outcome text = Command({"runs", "list"});
  EXPECT_EQ(text.status, 1);
  EXPECT_NE(text.err.find("runs.sqlite: "), std::string::npos) << text.err;
}

// Runs `runs import FILE` in a child process, holding its transaction open `holdMs` before
// the commit; returns the child's id.
pid_t ImportInChild(const std::string& file, int holdMs) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("TRAPWISE_RUNLOG_HOLD_MS", std::to_string(holdMs).c_str(), 1);
    const Outcome o = Command({"runs", "import", file});
    ::_exit(o.status);
  }
  return pid;
}

int ExitStatus(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Slips(int from, int count) {
  std::string text = kSlipHeader;
  for (int n = from; n < from + count; ++n) text += SlipRow(n);
  return text;
}

TEST(RunLogFile, TwoImportsAtOnceBothLand) {
  TempFolder folder;
  SaveGarage();
  folder.Write("first.csv", Slips(0, 150));
  folder.Write("second.csv", Slips(150, 150));
  // Both start on a log that does not exist yet; each holds its write a while, so the other
  // must wait for it.
  const pid_t a = ImportInChild("first.csv", 300);
  const pid_t b = ImportInChild("second.csv", 300);
  EXPECT_EQ(ExitStatus(a), 0);
  EXPECT_EQ(ExitStatus(b), 0);
  const nlohmann::json runs = Runs();
  ASSERT_EQ(runs.size(), 300u);
  std::set<int> ids;
  std::multiset<std::string> quarters;
  for (const auto& r : runs) {
    ids.insert(r["id"].get<int>());
    quarters.insert(r["date"].get<std::string>() + " " + r["quarter_et"].dump());
  }
  EXPECT_EQ(ids.size(), 300u);
  EXPECT_EQ(*ids.begin(), 1);
  EXPECT_EQ(*ids.rbegin(), 300);
  std::multiset<std::string> expected;
  for (int n = 0; n < 300; ++n) {
    const std::string row = SlipRow(n);
    const std::vector<std::string> cells = [&row] {
      std::vector<std::string> c;
      std::size_t at = 0;
      for (std::size_t comma; (comma = row.find(',', at)) != std::string::npos; at = comma + 1)
        c.push_back(row.substr(at, comma - at));
      return c;
    }();
    expected.insert(cells[1] + " " + nlohmann::json(std::stod(cells[11])).dump());
  }
  EXPECT_EQ(quarters, expected);
}

// True while another connection holds the write lock of the file.
bool WriteLocked(const std::string& file) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  const bool locked = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_BUSY;
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return locked;
}

TEST(RunLogFile, AnImportKilledInsideItsTransactionLeavesTheLogAsBefore) {
  TempFolder folder;
  SaveGarage();
  folder.Write("one.csv", Slips(0, 1));
  ASSERT_EQ(Command({"runs", "import", "one.csv"}).status, 0);
  const nlohmann::json before = Runs();
  folder.Write("many.csv", Slips(1, 400));
  const pid_t child = ImportInChild("many.csv", 60000);
  // Killed once it holds the write lock with its rows written, before the commit.
  const auto start = std::chrono::steady_clock::now();
  while (!WriteLocked("runs.sqlite") &&
         std::chrono::steady_clock::now() - start < std::chrono::seconds(20))
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(WriteLocked("runs.sqlite"));
  // The rows go in at once; the child then waits before its commit.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(WriteLocked("runs.sqlite"));
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(Runs(), before);
  // The lock died with the process: the next import lands.
  const Outcome again = Command({"runs", "import", "many.csv"});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(Runs().size(), 401u);
}

}  // namespace
}  // namespace runlog_test
