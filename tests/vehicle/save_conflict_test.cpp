// A save never replaces a database that another program changed after this one read it, and
// never writes without the lock on the file at the lock's name: the database of this program
// is then put beside it under a name that says what it is, and neither side's vehicles are
// lost.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "devices/error_notes.h"
#include "devices/headless.h"
#include "support/test_support.h"
#include "vehicle/database.h"
#include "vehicle/database_fixture.h"
#include "vehicle/database_guard.h"

namespace {

namespace fs = std::filesystem;
using devices::WriterLock;
using testing_support::TempFolder;
using testing_support::Trimmed;

// The header and one vehicle named `name`.
std::string OneVehicle(const std::string& name) {
  std::array<float, 84> p{};
  p[1] = 100;
  p[18] = 12.5f;
  return dbtest::Header("4.06") + dbtest::VehicleRecord(name, p);
}

// The vehicle name of the record at `slot` of a database file.
std::string NameAt(const std::string& db, int slot) {
  if (db.size() < static_cast<std::size_t>(slot + 1) * 386) return "";
  std::string name = db.substr(static_cast<std::size_t>(slot) * 386 + 10, 24);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

// The program's run after loading the folder's database, with a second vehicle of its own.
vehicle::Run LoadedWithOwnVehicle(devices::Headless& h) {
  vehicle::Run run;
  vehicle::LoadDatabase(h.console(), run);
  run.VehicleName[2] = "MINE";
  run.A[2][1] = 120;
  run.A[2][18] = 11.5f;
  run.NextFree = 3;
  run.AC = 2;
  run.DbChanged = 1;
  return run;
}

// Rows 9 to 14 of the screen, trailing blanks removed.
std::vector<std::string> Rows(const devices::Headless& h) {
  std::vector<std::string> rows;
  for (int r = 9; r <= 14; ++r) rows.push_back(Trimmed(h, r));
  return rows;
}

const std::string kConflictFile = "DODE007.DB.CONFLICT-20261223-100000";

// The database changed on disk after the load (another program saved it): it is not saved
// over; the program's database is put beside it, the screen says where, and the save counts as
// done. A later save does the same under a name of its own, never over the first.
TEST(SaveConflict, ADatabaseChangedOnDiskIsNotSavedOver) {
  TempFolder t;
  t.Write("DODE007.DB", OneVehicle("FIRST"));
  devices::Headless h;
  vehicle::Run run = LoadedWithOwnVehicle(h);
  const std::string theirs = OneVehicle("FIRST") + OneVehicle("THEIRS").substr(386);
  t.Write("DODE007.DB", theirs);
  std::vector<std::string> shown;
  h.keyboard.onWait = [&] { shown = Rows(h); };
  h.Keys("x");
  ASSERT_TRUE(vehicle::SaveDatabase(h.console(), run));
  EXPECT_EQ(t.Read("DODE007.DB"), theirs);
  EXPECT_FALSE(t.Exists("DODE007.DBK"));
  const std::string mine = t.Read(kConflictFile);
  EXPECT_EQ(NameAt(mine, 1), "FIRST");
  EXPECT_EQ(NameAt(mine, 2), "MINE");
  EXPECT_EQ(mine.size(), 3 * 386u);
  EXPECT_EQ(run.DbChanged, 0);
  EXPECT_EQ(shown, (std::vector<std::string>{"Saving Vehicle DataBase...", "",
                                             "DATABASE CHANGED BY ANOTHER PROGRAM --NOT SAVED OVER",
                                             "YOUR VEHICLES ARE SAVED IN \"" + kConflictFile + "\"",
                                             "PRESS ANY KEY TO CONTINUE", ""}));
  EXPECT_EQ(h.ScreenText().find("UNABLE TO SAVE"), std::string::npos) << h.ScreenText();
  EXPECT_EQ(testing_support::SaveLeftovers(t.path()), std::vector<std::string>{});

  run.DbChanged = 1;
  h.Keys("x");
  ASSERT_TRUE(vehicle::SaveDatabase(h.console(), run));
  EXPECT_EQ(t.Read("DODE007.DB"), theirs);
  EXPECT_EQ(t.Read(kConflictFile), mine);
  EXPECT_EQ(t.Read(kConflictFile + "-2"), mine);
}

// A database that did not change is saved over as always, and the next save compares with
// what this one wrote.
TEST(SaveConflict, TheProgramsOwnSavesAreNoConflict) {
  TempFolder t;
  t.Write("DODE007.DB", OneVehicle("FIRST"));
  devices::Headless h;
  vehicle::Run run = LoadedWithOwnVehicle(h);
  ASSERT_TRUE(vehicle::SaveDatabase(h.console(), run));
  EXPECT_EQ(NameAt(t.Read("DODE007.DB"), 2), "MINE");
  run.VehicleName[2] = "MINE AGAIN";
  run.DbChanged = 1;
  ASSERT_TRUE(vehicle::SaveDatabase(h.console(), run));
  EXPECT_EQ(NameAt(t.Read("DODE007.DB"), 2), "MINE AGAIN");
  EXPECT_EQ(NameAt(t.Read("DODE007.DBK"), 2), "MINE");
  EXPECT_FALSE(t.Exists(kConflictFile));
}

// The lock file removed while the program holds it (the reflex of "rm DODE007.LCK"), or
// replaced the way sync clients write: before the save the lock is taken again at its name.
// When another writer holds that new lock, nothing is saved over; when none does, the save
// goes on under the lock taken again.
TEST(SaveConflict, ALockFileRemovedOrReplacedIsTakenAgainBeforeTheSave) {
  for (const bool replaced : {false, true}) {
    SCOPED_TRACE(replaced ? "replaced" : "removed");
    TempFolder t;
    t.Write("DODE007.DB", OneVehicle("FIRST"));
    WriterLock lock = vehicle::LockDatabase();
    ASSERT_EQ(lock.state(), WriterLock::State::kHeld);
    const vehicle::GuardedSaves guarded(lock);
    devices::Headless h;
    vehicle::Run run = LoadedWithOwnVehicle(h);
    EXPECT_TRUE(vehicle::HoldsDatabaseLock());
    if (replaced) {
      fs::copy_file("DODE007.LCK", "x");
      fs::rename("x", "DODE007.LCK");
    } else {
      fs::remove("DODE007.LCK");
    }
    EXPECT_FALSE(lock.StillAtItsName());
    EXPECT_FALSE(vehicle::HoldsDatabaseLock());
    {
      // Another writer got in at the name meanwhile and holds it: not saved over.
      const WriterLock other = vehicle::LockDatabase();
      ASSERT_EQ(other.state(), WriterLock::State::kHeld);
      EXPECT_NE(vehicle::RecheckDatabaseLock(), "");
      std::vector<std::string> shown;
      h.keyboard.onWait = [&] { shown = Rows(h); };
      h.Keys("x");
      ASSERT_TRUE(vehicle::SaveDatabase(h.console(), run));
      EXPECT_EQ(t.Read("DODE007.DB"), OneVehicle("FIRST"));
      EXPECT_EQ(NameAt(t.Read(kConflictFile), 2), "MINE");
      ASSERT_EQ(shown.size(), 6u);
      EXPECT_EQ(shown[2], "DATABASE IN USE BY ANOTHER TRAPWISE --NOT SAVED OVER");
      h.keyboard.onWait = nullptr;
    }
    // That writer has ended without a save: the lock is taken again and the save goes on.
    run.DbChanged = 1;
    ASSERT_TRUE(vehicle::SaveDatabase(h.console(), run));
    EXPECT_EQ(NameAt(t.Read("DODE007.DB"), 2), "MINE");
    EXPECT_TRUE(lock.StillAtItsName());
    EXPECT_TRUE(vehicle::HoldsDatabaseLock());
    EXPECT_EQ(vehicle::LockDatabase().state(), WriterLock::State::kBusy);
  }
}

// The lock file replaced by something that is no lock file (here a folder): the lock cannot be
// taken again, so nothing is saved over; the program's database goes beside it.
TEST(SaveConflict, ALockThatCannotBeTakenAgainSavesNothingOver) {
  TempFolder t;
  t.Write("DODE007.DB", OneVehicle("FIRST"));
  WriterLock lock = vehicle::LockDatabase();
  ASSERT_EQ(lock.state(), WriterLock::State::kHeld);
  const vehicle::GuardedSaves guarded(lock);
  devices::Headless h;
  vehicle::Run run = LoadedWithOwnVehicle(h);
  fs::remove("DODE007.LCK");
  fs::create_directories("DODE007.LCK");
  std::vector<std::string> shown;
  h.keyboard.onWait = [&] { shown = Rows(h); };
  h.Keys("x");
  ASSERT_TRUE(vehicle::SaveDatabase(h.console(), run));
  EXPECT_EQ(t.Read("DODE007.DB"), OneVehicle("FIRST"));
  EXPECT_EQ(NameAt(t.Read(kConflictFile), 2), "MINE");
  ASSERT_EQ(shown.size(), 6u);
  EXPECT_EQ(shown[2], "DATABASE CANNOT BE LOCKED --NOT SAVED OVER");
}

// An import (kRefuse) writes nothing at all in a conflict: its vehicles are still in its file.
TEST(SaveConflict, AnImportRefusesAndWritesNothing) {
  TempFolder t;
  t.Write("DODE007.DB", OneVehicle("FIRST"));
  devices::Headless h;
  vehicle::Run run = LoadedWithOwnVehicle(h);
  t.Write("DODE007.DB", OneVehicle("THEIRS"));
  const vehicle::SaveResult r =
      vehicle::SaveDatabaseChecked(h.console(), run, vehicle::OnConflict::kRefuse);
  EXPECT_EQ(r.end, vehicle::SaveResult::End::kConflict);
  EXPECT_EQ(r.reason, (t.path() / "DODE007.DB").string() +
                          " changed on disk after this Trapwise read it (another program saved "
                          "it)");
  EXPECT_EQ(r.conflictFile, "");
  EXPECT_EQ(t.Read("DODE007.DB"), OneVehicle("THEIRS"));
  EXPECT_FALSE(t.Exists(kConflictFile));
  EXPECT_FALSE(t.Exists("DODE007.DBK"));
  EXPECT_EQ(testing_support::SaveLeftovers(t.path()), std::vector<std::string>{});
}

// A save that reaches a file-size limit (ulimit -f; the signal ignored, as the program does at
// its start) fails as a full disk does: "UNABLE TO SAVE VEHICLE DATABASE", the old database
// untouched, its backup not made, the change still to be saved. Run in a child process, whose
// limit is its own.
TEST(SaveConflict, AFileSizeLimitIsAFailedSaveThatTouchesNothing) {
  TempFolder t;
  t.Write("DODE007.DB", OneVehicle("FIRST"));
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(out[0]);
    devices::IgnoreFileSizeSignal();
    devices::Headless h;
    vehicle::Run run = LoadedWithOwnVehicle(h);
    const rlimit limit{1000, 1000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const vehicle::SaveResult r =
        vehicle::SaveDatabaseChecked(h.console(), run, vehicle::OnConflict::kPutAside);
    const std::string text = std::to_string(static_cast<int>(r.end)) + " " +
                             std::to_string(r.error) + " " + std::to_string(run.DbChanged) + "\n" +
                             Trimmed(h, 9) + "\n";
    if (::write(out[1], text.data(), text.size()) < 0) ::_exit(2);
    ::_exit(0);
  }
  ::close(out[1]);
  std::string text;
  char buffer[512];
  ssize_t n;
  while ((n = ::read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, n);
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(text, std::to_string(static_cast<int>(vehicle::SaveResult::End::kFailed)) + " " +
                      std::to_string(EFBIG) +
                      " 1\nSaving Vehicle DataBase...     UNABLE TO SAVE VEHICLE DATABASE\n");
  EXPECT_EQ(t.Read("DODE007.DB"), OneVehicle("FIRST"));
  EXPECT_FALSE(t.Exists("DODE007.DBK"));
  EXPECT_EQ(testing_support::SaveLeftovers(t.path()), std::vector<std::string>{});
}

}  // namespace
