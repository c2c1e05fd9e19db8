// The guards of the database between programs: the lock lies beside the file that is saved
// (the final target of a linked database), and the refusals name the database.
#include "vehicle/database_guard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/test_support.h"
#include "vehicle/database_fixture.h"

namespace {

namespace fs = std::filesystem;
using devices::WriterLock;
using testing_support::TempFolder;

TEST(LockDatabase, IsOneLockForEveryNameOfTheSameDatabase) {
  TempFolder t;
  fs::create_directories(t.path() / "synced");
  fs::create_directories(t.path() / "second");
  std::ofstream(t.path() / "synced" / "racing.db") << dbtest::Header("4.06");
  fs::create_symlink(t.path() / "synced" / "racing.db", t.path() / "second" / "DODE007.DB");
  fs::current_path(t.path() / "second");
  const WriterLock viaLink = vehicle::LockDatabase();
  ASSERT_EQ(viaLink.state(), WriterLock::State::kHeld);
  EXPECT_EQ(fs::path(viaLink.path()), t.path() / "synced" / "DODE007.LCK");
  EXPECT_FALSE(fs::exists(t.path() / "second" / "DODE007.LCK"));
  // The program started where the file itself lies meets the lock.
  fs::current_path(t.path() / "synced");
  fs::rename("racing.db", "DODE007.DB");
  fs::remove(t.path() / "second" / "DODE007.DB");
  fs::create_symlink(t.path() / "synced" / "DODE007.DB", t.path() / "second" / "DODE007.DB");
  const WriterLock here = vehicle::LockDatabase();
  EXPECT_EQ(here.state(), WriterLock::State::kBusy);
  EXPECT_EQ(vehicle::LockRefusal(here), "another Trapwise is using the database " +
                                            (t.path() / "synced" / "DODE007.DB").string() +
                                            " (process " + std::to_string(::getpid()) + ")");
  EXPECT_EQ(vehicle::LockRefusal(viaLink), "");
  fs::current_path(t.path());
}

TEST(LockDatabase, SaysWhyItCannotLock) {
  TempFolder t;
  fs::create_directories(t.path() / "DODE007.LCK");
  const WriterLock lock = vehicle::LockDatabase();
  EXPECT_EQ(vehicle::LockRefusal(lock), "the database " + (t.path() / "DODE007.DB").string() +
                                            " cannot be locked against another Trapwise: " +
                                            (t.path() / "DODE007.LCK").string() +
                                            ": Is a directory");
}

TEST(MissingDatabaseBesideBackup, SaysHowToRestoreIt) {
  TempFolder t;
  EXPECT_EQ(vehicle::MissingDatabaseBesideBackup(), std::nullopt) << "a fresh folder";
  t.Write("Dode007.dbk", dbtest::Header("4.06"));
  const std::string db = (t.path() / "DODE007.DB").string();
  EXPECT_EQ(vehicle::MissingDatabaseBesideBackup(),
            "the vehicle database " + db +
                " is missing, but its backup holds your vehicles; restore it with: cp \"" +
                (t.path() / "Dode007.dbk").string() + "\" \"" + db + "\"");
  t.Write("dode007.db", dbtest::Header("4.06"));
  EXPECT_EQ(vehicle::MissingDatabaseBesideBackup(), std::nullopt) << "in any case";
}

}  // namespace
