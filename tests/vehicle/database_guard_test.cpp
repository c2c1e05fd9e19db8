// The guards of the database between programs: the lock lies beside the file that is saved
// (the final target of a linked database), and the refusals name the database.
#include "vehicle/database_guard.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A lock file in another case is the lock, on every path to the database: the program in the
// database's folder and an import through a link in another folder meet at one lock.
TEST(LockDatabase, OneLockNameWhateverTheCaseAndThePath) {
  TempFolder t;
  fs::create_directories(t.path() / "data");
  fs::create_directories(t.path() / "other");
  std::ofstream(t.path() / "data" / "DODE007.DB") << dbtest::Header("4.06");
  std::ofstream(t.path() / "data" / "dode007.lck") << "1\n";
  fs::create_symlink(t.path() / "data" / "DODE007.DB", t.path() / "other" / "DODE007.DB");
  fs::current_path(t.path() / "data");
  const WriterLock program = vehicle::LockDatabase();
  ASSERT_EQ(program.state(), WriterLock::State::kHeld);
  EXPECT_EQ(program.path(), "dode007.lck");
  fs::current_path(t.path() / "other");
  EXPECT_EQ(vehicle::DatabaseLockPath(), (t.path() / "data" / "dode007.lck").string());
  const WriterLock import = vehicle::LockDatabase();
  EXPECT_EQ(import.state(), WriterLock::State::kBusy);
  EXPECT_FALSE(fs::exists(t.path() / "data" / "DODE007.LCK"));
  fs::current_path(t.path());
}

// What stands at the lock's name and is no lock file is named for what it is, with what to do;
// "another Trapwise" is said only when another one holds the lock.
TEST(LockDatabase, SaysWhatIsWrongWithTheLockFile) {
  struct Case {
    const char* what;
    std::string is;
  };
  for (const Case& c : {Case{"folder", "a folder"}, Case{"link", "a symbolic link"},
                        Case{"fifo", "a FIFO (named pipe)"}}) {
    SCOPED_TRACE(c.what);
    TempFolder t;
    const std::string kind = c.what;
    if (kind == "folder") fs::create_directories(t.path() / "DODE007.LCK");
    if (kind == "link") fs::create_symlink("/dev/null", t.path() / "DODE007.LCK");
    if (kind == "fifo") {
      ASSERT_EQ(::mkfifo("DODE007.LCK", 0644), 0);
    }
    const WriterLock lock = vehicle::LockDatabase();
    const std::string file = (t.path() / "DODE007.LCK").string();
    EXPECT_EQ(vehicle::LockRefusal(lock),
              "the lock file " + file + " of the database " + (t.path() / "DODE007.DB").string() +
                  " is " + c.is +
                  ", not the lock file Trapwise makes, so the database cannot be locked against "
                  "another Trapwise; remove " +
                  file + " and start again");
    EXPECT_FALSE(vehicle::HeldByAnother(lock));
  }
  TempFolder t;
  t.Write("DODE016.PRM", "limits\r\n");
  ASSERT_EQ(::link("DODE016.PRM", "DODE007.LCK"), 0);
  const WriterLock lock = vehicle::LockDatabase();
  const std::string file = (t.path() / "DODE007.LCK").string();
  EXPECT_EQ(vehicle::LockRefusal(lock),
            "the lock file " + file + " of the database " + (t.path() / "DODE007.DB").string() +
                " is another name of a file that has 2 names (a hard link), so Trapwise does not "
                "use or write it; remove " +
                file + " (the file's other names keep it) and start again");
  EXPECT_EQ(t.Read("DODE016.PRM"), "limits\r\n");
  fs::remove("DODE007.LCK");
  const WriterLock held = vehicle::LockDatabase();
  const WriterLock busy = vehicle::LockDatabase();
  EXPECT_TRUE(vehicle::HeldByAnother(busy));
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
