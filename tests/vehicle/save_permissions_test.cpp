// A save keeps what the user set on the database: its permissions and its owner and group go
// to the new file, and the backup (the old file) keeps them too, also where it is a copy.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "devices/headless.h"
#include "support/test_support.h"
#include "vehicle/database.h"
#include "vehicle/database_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempFolder;

struct stat StatOf(const fs::path& p) {
  struct stat st {};
  ::stat(p.c_str(), &st);
  return st;
}

vehicle::Run OneNewVehicle() {
  vehicle::Run run;
  run.VehicleName[1] = "NEW";
  run.A[1][1] = 101;
  run.A[1][18] = 12.5f;
  run.NextFree = 2;
  run.DbChanged = 1;
  run.AC = 2;
  return run;
}

struct Kept {
  const char* what;
  mode_t mode;
  uid_t owner;  // 0: this process's own
  gid_t group;
};

// The database and its backup, here or through a link to a file on another file system (where
// the backup is a copy, not a link), with their modes and owners as the user left them.
TEST(SaveDatabase, KeepsTheModeAndOwnerOfTheDatabaseAndTheBackup) {
  const bool root = ::geteuid() == 0;
  std::vector<Kept> cases = {{"private", 0600, 0, 0}, {"shared with the group", 0640, 0, 0}};
  // Only root may give a file away; an ordinary user keeps the cases above.
  if (root) cases.push_back({"owned by another user", 0644, 1234, 5678});
  for (const bool linked : {false, true}) {
    for (const Kept& k : cases) {
      SCOPED_TRACE(std::string(k.what) + (linked ? ", linked" : ""));
      TempFolder t;
      const fs::path elsewhere = fs::path(fs::exists("/dev/shm") ? "/dev/shm" : "/tmp") /
                                 ("trapwise-mode-" + t.path().filename().string());
      fs::path db = t.path() / "DODE007.DB";
      if (linked) {
        fs::create_directories(elsewhere);
        db = elsewhere / "racing.db";
        fs::create_symlink(db, t.path() / "DODE007.DB");
      }
      const std::string before =
          dbtest::Header("4.06") + dbtest::VehicleRecord("OLD", std::array<float, 84>{});
      std::ofstream(db, std::ios::binary) << before;
      t.Write("DODE007.DBK", "an older backup");
      for (const fs::path& p : {db, t.path() / "DODE007.DBK"}) {
        ::chmod(p.c_str(), k.mode);
        if (k.owner != 0) {
          ASSERT_EQ(::chown(p.c_str(), k.owner, k.group), 0);
        }
      }
      vehicle::Run run = OneNewVehicle();
      devices::Headless h;
      ASSERT_TRUE(vehicle::SaveDatabase(h.console(), run));
      ASSERT_EQ(t.Read("DODE007.DB").substr(386 + 10, 3), "NEW");
      ASSERT_EQ(t.Read("DODE007.DBK"), before);
      for (const fs::path& p : {db, t.path() / "DODE007.DBK"}) {
        const struct stat st = StatOf(p);
        EXPECT_EQ(st.st_mode & 07777, k.mode) << p;
        if (k.owner != 0) {
          EXPECT_EQ(st.st_uid, k.owner) << p;
          EXPECT_EQ(st.st_gid, k.group) << p;
        } else {
          EXPECT_EQ(st.st_uid, ::geteuid()) << p;
        }
      }
      if (linked) {
        EXPECT_TRUE(fs::is_symlink(t.path() / "DODE007.DB"));
      }
      fs::remove_all(elsewhere);
    }
  }
}

// A database without any write permission is read-only, as the DOS attribute, and is never
// saved over, even by root: the same file stays under its name, with its mode.
TEST(SaveDatabase, NeverSavesOverAReadOnlyDatabase) {
  for (const mode_t mode : {0444, 0400, 0000}) {
    SCOPED_TRACE(mode);
    TempFolder t;
    const std::string before =
        dbtest::Header("4.06") + dbtest::VehicleRecord("OLD", std::array<float, 84>{});
    t.Write("DODE007.DB", before);
    ::chmod("DODE007.DB", mode);
    const struct stat was = StatOf("DODE007.DB");
    vehicle::Run run = OneNewVehicle();
    devices::Headless h;
    h.Keys("{Enter}");
    EXPECT_FALSE(vehicle::SaveDatabase(h.console(), run));
    const struct stat now = StatOf("DODE007.DB");
    EXPECT_EQ(now.st_ino, was.st_ino);
    EXPECT_EQ(now.st_mode & 07777, mode);
    ::chmod("DODE007.DB", 0644);
    EXPECT_EQ(t.Read("DODE007.DB"), before);
    EXPECT_FALSE(t.Exists("DODE007.DBK"));
    EXPECT_EQ(testing_support::SaveLeftovers(t.path()), std::vector<std::string>{});
    const std::string screen = h.ScreenText();
    EXPECT_NE(screen.find("FATAL ERROR --FLOPPY WRITE PROTECTED / INACCESSIBLE"), std::string::npos)
        << screen;
    EXPECT_NE(screen.find("UNABLE TO SAVE VEHICLE DATABASE"), std::string::npos) << screen;
  }
}

// A database the user may not write (another user's 0644 file) is read-only for that user too,
// even in a folder where the user could put a new file in its place.
TEST(SaveDatabase, NeverSavesOverAnotherUsersDatabase) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give the database to another user";
  TempFolder t;
  const std::string before =
      dbtest::Header("4.06") + dbtest::VehicleRecord("OLD", std::array<float, 84>{});
  t.Write("DODE007.DB", before);
  ::chmod(t.path().c_str(), 0777);
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(100);
    vehicle::Run run = OneNewVehicle();
    devices::Headless h;
    h.Keys("{Enter}");
    const bool saved = vehicle::SaveDatabase(h.console(), run);
    const bool told = h.ScreenText().find("FATAL ERROR --FLOPPY WRITE PROTECTED / INACCESSIBLE") !=
                      std::string::npos;
    ::_exit(saved ? 1 : told ? 0 : 2);
  }
  int st = 0;
  ::waitpid(child, &st, 0);
  ASSERT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), 0) << "1: saved over it, 2: no write-protected message";
  EXPECT_EQ(t.Read("DODE007.DB"), before);
  EXPECT_EQ(StatOf(t.path() / "DODE007.DB").st_uid, 0u);
  EXPECT_FALSE(t.Exists("DODE007.DBK"));
  EXPECT_EQ(testing_support::SaveLeftovers(t.path()), std::vector<std::string>{});
}

}  // namespace
