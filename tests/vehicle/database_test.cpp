// The vehicle database file: load, compatibility, upgrade, save and its backup.
#include "vehicle/database.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <limits>
#include <tuple>

#include "devices/file_checks.h"
#include "devices/headless.h"
#include "devices/program_exit.h"
#include "support/test_support.h"
#include "vehicle/database_fixture.h"
#include "vehicle/database_guard.h"
#include "vehicle/database_screen.h"

namespace {

using dbtest::Header;
using dbtest::RecordBytes;
using dbtest::VehicleRecord;
using testing_support::TempFolder;
using testing_support::Trimmed;
namespace fs = std::filesystem;

std::array<float, 84> Params(std::initializer_list<std::pair<int, float>> values) {
  std::array<float, 84> p{};
  for (auto [k, v] : values) p[k] = v;
  return p;
}

// A database file of the header and the given vehicles.
std::string Database(const std::string& version, const std::vector<std::string>& vehicles) {
  std::string bytes = Header(version);
  for (const auto& v : vehicles) bytes += v;
  return bytes;
}

std::string Named(const std::string& name) {
  std::string n = name;
  n.resize(24, ' ');
  return n + std::string(1, '\0') + " ";
}

TEST(LoadDatabase, ReadsEveryLoadedFieldIntoItsSlot) {
  TempFolder t;
  auto p = Params({{1, 123.4f},
                   {3, 28.5f},
                   {4, 6500},
                   {7, -9},
                   {10, 1},
                   {11, 150},
                   {18, 11.25f},
                   {22, 5},
                   {29, 350},
                   {66, -12},
                   {72, 2},
                   {77, 22.5f},
                   {83, 7}});
  t.Write("DODE007.DB", Database("4.06", {VehicleRecord("RED NOVA", p)}));
  devices::Headless h;
  vehicle::Run run;
  run.A[1][22] = 42;  // not read back: keeps its value
  vehicle::LoadDatabase(h.console(), run);
  EXPECT_EQ(run.NextFree, 2);
  EXPECT_EQ(run.LastLoaded, 1);
  EXPECT_FLOAT_EQ(run.DbVersion, 4.06f);
  EXPECT_EQ(run.VehicleName[1], Named("RED NOVA"));
  const auto& a = run.A[1];
  EXPECT_EQ(a[1], 123.4f);
  EXPECT_EQ(a[3], 28.5f);
  EXPECT_EQ(a[4], 6500);
  EXPECT_EQ(a[7], -9);
  EXPECT_EQ(a[10], 1);
  EXPECT_EQ(a[11], 150);
  EXPECT_EQ(a[18], 11.25f);
  EXPECT_EQ(a[22], 42);
  EXPECT_EQ(a[29], 350);
  EXPECT_EQ(a[66], -12);
  EXPECT_EQ(a[72], 2);
  EXPECT_EQ(a[77], 22.5f);
  EXPECT_EQ(a[83], 7);
  // Slot 0 takes the header's name field (the save stamp).
  EXPECT_EQ(run.VehicleName[0].substr(0, 3), "LNK");
}

TEST(LoadDatabase, HeaderAloneLoadsSlotZeroWithVersionZero) {
  TempFolder t;
  t.Write("DODE007.DB", Header("4.06"));
  devices::Headless h;
  vehicle::Run run;
  vehicle::LoadDatabase(h.console(), run);
  EXPECT_EQ(run.NextFree, 1);
  EXPECT_EQ(run.LastLoaded, 0);
  EXPECT_EQ(run.DbVersion, 0);
}

TEST(LoadDatabase, EmptyFileStartsAtSlotOne) {
  TempFolder t;
  t.Write("DODE007.DB", "");
  devices::Headless h;
  vehicle::Run run;
  vehicle::LoadDatabase(h.console(), run);
  EXPECT_EQ(run.NextFree, 1);
  EXPECT_EQ(run.LastLoaded, 0);
}

TEST(LoadDatabase, NameFoundInAnyCase) {
  TempFolder t;
  t.Write("dode007.db", Database("4.06", {VehicleRecord("A", Params({{1, 100}}))}));
  devices::Headless h;
  vehicle::Run run;
  vehicle::LoadDatabase(h.console(), run);
  EXPECT_EQ(run.NextFree, 2);
}

TEST(LoadDatabase, NitrousAnswerWithoutHorsepowerMeansNoNitrous) {
  struct Case {
    float p10, p11, want10, want11;
  };
  for (Case k : {Case{1, 0, 2, 0}, Case{0, 150, 2, 0}, Case{1, 150, 1, 150}, Case{2, 0, 2, 0}}) {
    TempFolder t;
    t.Write("DODE007.DB",
            Database("4.06", {VehicleRecord("N", Params({{10, k.p10}, {11, k.p11}}))}));
    devices::Headless h;
    vehicle::Run run;
    vehicle::LoadDatabase(h.console(), run);
    EXPECT_EQ(run.A[1][10], k.want10) << k.p10 << "," << k.p11;
    EXPECT_EQ(run.A[1][11], k.want11) << k.p10 << "," << k.p11;
  }
}

TEST(LoadDatabase, NumberThatIsNotFiniteReadsAsZero) {
  TempFolder t;
  auto p = Params({{1, 150}, {20, 400}});
  std::string rec = VehicleRecord("ODD", p);
  RecordBytes r{rec};
  r.Single(160, std::numeric_limits<float>::quiet_NaN());
  r.Single(210, std::numeric_limits<float>::infinity());
  t.Write("DODE007.DB", Database("4.06", {r.b}));
  devices::Headless h;
  vehicle::Run run;
  vehicle::LoadDatabase(h.console(), run);
  EXPECT_EQ(run.NextFree, 2);
  EXPECT_EQ(run.VehicleName[1], Named("ODD"));
  EXPECT_EQ(run.A[1][1], 0);
  EXPECT_EQ(run.A[1][20], 0);
}

TEST(LoadDatabase, HundredFifteenVehiclesFit) {
  TempFolder t;
  std::vector<std::string> vehicles(115, VehicleRecord("CAR", Params({{1, 100}})));
  t.Write("DODE007.DB", Database("4.06", vehicles));
  devices::Headless h;
  vehicle::Run run;
  vehicle::LoadDatabase(h.console(), run);
  EXPECT_EQ(run.LastLoaded, 115);
  EXPECT_EQ(run.NextFree, 115);
  EXPECT_EQ(run.VehicleName[115], Named("CAR"));
}

// Files the program cannot read end it after the warning, and are never written.
TEST(LoadDatabase, IncompatibleFilesEndTheProgramUntouched) {
  const std::string car = VehicleRecord("CAR", Params({{1, 100}}));
  std::string noDot = dbtest::HeaderRecord("Trapwise Version 4 DataBase") + car;
  // A version whose part before the "." is no number would read as 0 and upgrade every record.
  std::string notANumber = Database("X.06", {car});
  std::string dotFirst = dbtest::HeaderRecord(".06 Trapwise Version DataBase") + car;
  // Far larger than any database: never read whole.
  std::string huge = Database("4.06", std::vector<std::string>(3000, car));
  std::vector<std::string> files = {Database("4.06", std::vector<std::string>(116, car)),
                                    Database("4.06", {car}) + "x",
                                    noDot,
                                    notANumber,
                                    dotFirst,
                                    huge};
  for (const std::string& bytes : files) {
    TempFolder t;
    t.Write("DODE007.DB", bytes);
    devices::Headless h;
    h.Keys("{Enter}");
    vehicle::Run run;
    EXPECT_THROW(vehicle::LoadDatabase(h.console(), run), devices::EndProgram);
    EXPECT_EQ(Trimmed(h, 10), "WARNING!: VEHICLE DATABASE IS INCOMPATABLE WITH THIS VERSION OF");
    EXPECT_EQ(Trimmed(h, 11), "TRAPWISE.");
    EXPECT_EQ(Trimmed(h, 13), "Suggestion: Replace database file with the database file that was");
    EXPECT_EQ(h.keyboard.Remaining(), 0u);
    EXPECT_EQ(t.Read("DODE007.DB"), bytes);
    EXPECT_FALSE(t.Exists("DODE007.DBK"));
  }
}

// A vehicle of an old version: engine of 300 cubic inches, piston type 2, rocker ratio 1.5.
vehicle::Run OldRun(float version) {
  vehicle::Run run;
  run.DbVersion = version;
  run.NextFree = 2;
  run.Limits[59][2] = 4;
  auto& p = run.A[1];
  p[29] = 300;
  p[59] = 2;
  p[51] = 1.5f;
  p[34] = 2;
  return run;
}

TEST(UpgradeRecords, VersionTwoTenIsBroughtUpToDateOnce) {
  TempFolder t;
  auto p = Params({{1, 120}, {29, 300}, {59, 2}, {51, 1.5f}, {34, 2}});
  t.Write("DODE007.DB", Database("2.10", {VehicleRecord("OLD", p)}));
  devices::Headless h;
  vehicle::Run run;
  vehicle::LoadDatabase(h.console(), run);
  run.Limits[59][2] = 4;
  EXPECT_FLOAT_EQ(run.DbVersion, 2.1f);
  vehicle::UpgradeRecords(run);
  const auto& a = run.A[1];
  EXPECT_EQ(a[59], 3);
  EXPECT_EQ(a[28], 8);
  EXPECT_EQ(a[51], 15);
  EXPECT_EQ(a[72], 3);
  EXPECT_EQ(a[40], 1);
  EXPECT_EQ(run.DbChanged, 1);
  EXPECT_FLOAT_EQ(run.DbVersion, 4.06f);
  run.DbChanged = 0;
  vehicle::UpgradeRecords(run);  // the next vehicle cycle
  EXPECT_EQ(a[59], 3);
  EXPECT_EQ(run.DbChanged, 0);
}

TEST(UpgradeRecords, CylindersFollowEngineSize) {
  for (auto [size, cylinders] :
       {std::pair{150.0f, 4.0f}, {194.5f, 4.0f}, {195.0f, 6.0f}, {264.0f, 6.0f}, {265.0f, 8.0f}}) {
    vehicle::Run run = OldRun(2.2f);
    run.A[1][29] = size;
    vehicle::UpgradeRecords(run);
    EXPECT_EQ(run.A[1][28], cylinders) << size;
    EXPECT_EQ(run.A[1][59], 2) << "piston type is left alone from 2.15 on";
  }
}

TEST(UpgradeRecords, PistonTypeAtItsHighestLimitStays) {
  vehicle::Run run = OldRun(2.1f);
  run.A[1][59] = 4;
  vehicle::UpgradeRecords(run);
  EXPECT_EQ(run.A[1][59], 4);
}

TEST(UpgradeRecords, VersionsFromThreeOnKeepTheirRecords) {
  for (float v : {3.0f, 4.06f}) {
    vehicle::Run run = OldRun(v);
    vehicle::UpgradeRecords(run);
    EXPECT_EQ(run.A[1][51], 1.5f);
    EXPECT_EQ(run.A[1][72], 0);
    EXPECT_EQ(run.A[1][40], 0);
    EXPECT_EQ(run.DbChanged, 0);
  }
}

// A run with named vehicles, ready to save.
vehicle::Run RunWith(const std::vector<std::pair<int, std::string>>& names, int nextFree) {
  vehicle::Run run;
  for (const auto& [slot, name] : names) {
    run.VehicleName[slot] = name;
    run.A[slot][1] = static_cast<float>(100 + slot);
    run.A[slot][18] = 12.5f;
  }
  run.NextFree = nextFree;
  run.DbChanged = 1;
  run.AC = static_cast<float>(nextFree);
  return run;
}

TEST(SaveDatabase, WritesHeaderAndVehiclesByteForByte) {
  TempFolder t;
  t.Write("DODE007.DB", Header("4.06"));
  vehicle::Run run = RunWith({}, 4);
  std::array<float, 84> all{};
  for (int k = 1; k < 84; ++k) all[k] = static_cast<float>(k) + 0.25f;
  run.A[1] = all;
  run.VehicleName[1] = "A NAME OF MORE THAN TWENTY-FOUR CHARACTERS";
  run.A[2] = Params({{4, 6500.5f}, {18, 10}});
  run.VehicleName[2] = "HALF DOWN";
  run.A[3] = Params({{4, 6501.5f}, {18, 10}});
  run.VehicleName[3] = "HALF UP";
  devices::Headless h;
  ASSERT_TRUE(vehicle::SaveDatabase(h.console(), run));
  std::string want = Header("4.06") + VehicleRecord("A NAME OF MORE THAN TWENTY-FOUR", all) +
                     VehicleRecord("HALF DOWN", run.A[2]) + VehicleRecord("HALF UP", run.A[3]);
  const std::string got = t.Read("DODE007.DB");
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i)
    ASSERT_EQ(got[i], want[i]) << "record " << i / 386 + 1 << " byte " << i % 386;
  EXPECT_EQ(got.substr(386 + 10, 26), Named("A NAME OF MORE THAN TWEN"));
  EXPECT_EQ(static_cast<unsigned char>(got[2 * 386 + 172]) | got[2 * 386 + 173] << 8, 6500);
  EXPECT_EQ(static_cast<unsigned char>(got[3 * 386 + 172]) | got[3 * 386 + 173] << 8, 6502);
  EXPECT_EQ(run.DbChanged, 0);
  EXPECT_EQ(Trimmed(h, 9), "Saving Vehicle DataBase...");
}

TEST(SaveDatabase, NothingWrittenWhenUnchanged) {
  TempFolder t;
  t.Write("DODE007.DB", Header("4.06"));
  vehicle::Run run = RunWith({{1, "CAR"}}, 2);
  run.DbChanged = 0;
  devices::Headless h;
  EXPECT_TRUE(vehicle::SaveDatabase(h.console(), run));
  EXPECT_EQ(t.Read("DODE007.DB"), Header("4.06"));
  EXPECT_FALSE(t.Exists("DODE007.DBK"));
}

TEST(SaveDatabase, UnfinishedActiveVehicleStaysChanged) {
  for (auto [mode, changed] :
       {std::pair{9.0f, 0}, {10.0f, 1}, {20.0f, 1}, {30.0f, 1}, {31.0f, 0}}) {
    TempFolder t;
    vehicle::Run run = RunWith({{1, "CAR"}}, 2);
    run.AC = 1;
    run.A[1][7] = mode;
    devices::Headless h;
    ASSERT_TRUE(vehicle::SaveDatabase(h.console(), run));
    EXPECT_EQ(run.DbChanged, changed) << mode;
  }
}

// A detailed vehicle or an engine test left on its name screen is unfinished too: it stays
// marked; named, it is finished.
TEST(SaveDatabase, VehicleWaitingForItsNameStaysChanged) {
  for (auto [name, mode, changed] : {std::tuple{"INCOMPLETE", -9.0f, 1},
                                     {"INCOMPLETE", -40.0f, 1},
                                     {"CAR", -9.0f, 0},
                                     {"CAR", -40.0f, 0},
                                     {"INCOMPLETE", -4.0f, 0}}) {
    TempFolder t;
    vehicle::Run run = RunWith({{1, name}}, 2);
    run.AC = 1;
    run.A[1][7] = mode;
    devices::Headless h;
    ASSERT_TRUE(vehicle::SaveDatabase(h.console(), run));
    EXPECT_EQ(run.DbChanged, changed) << name << " " << mode;
  }
}

TEST(SaveDatabase, DropsOldUnfinishedVehiclesAndClosesFreeSlots) {
  TempFolder t;
  vehicle::Run run = RunWith({{1, "ONE"},
                              {2, "TWO"},
                              {3, "INCOMPLETE"},
                              {4, "FOUR"},
                              {7, "SEVEN"},
                              {8, "INCOMPLETE"},
                              {9, "INCOMPLETE"}},
                             10);
  for (int slot : {3, 8, 9}) run.A[slot][18] = 0;
  run.VehicleName[6] = std::string(23, ' ');  // deleted
  devices::Headless h;
  ASSERT_TRUE(vehicle::SaveDatabase(h.console(), run));
  EXPECT_EQ(run.VehicleName[3], "");
  vehicle::Run back;
  vehicle::LoadDatabase(h.console(), back);
  EXPECT_EQ(back.NextFree, 7);
  const std::vector<std::string> want = {"ONE", "TWO", "FOUR", "SEVEN", "INCOMPLETE", "INCOMPLETE"};
  for (std::size_t i = 0; i < want.size(); ++i)
    EXPECT_EQ(back.VehicleName[i + 1], Named(want[i])) << "slot " << i + 1;
  EXPECT_EQ(back.A[4][1], 107) << "the vehicle of slot 7 closes up into slot 4";
}

TEST(SaveDatabase, BackupHoldsTheDatabaseBeforeTheSave) {
  TempFolder t;
  const std::string before = Database("4.06", {VehicleRecord("OLD", Params({{1, 100}}))});
  t.Write("DODE007.DB", before);
  t.Write("DODE007.DBK", "an older backup");
  vehicle::Run run = RunWith({{1, "NEW"}}, 2);
  devices::Headless h;
  ASSERT_TRUE(vehicle::SaveDatabase(h.console(), run));
  EXPECT_EQ(t.Read("DODE007.DBK"), before);
  EXPECT_EQ(t.Read("DODE007.DB").substr(386 + 10, 3), "NEW");
  EXPECT_EQ(testing_support::SaveLeftovers(t.path()), std::vector<std::string>{});
}

// While it lives, this process can open no further file: the lowest free descriptor is its
// limit.
class NoFreeDescriptor {
 public:
  NoFreeDescriptor() {
    ::getrlimit(RLIMIT_NOFILE, &saved_);
    const int lowest = ::dup(0);
    ::close(lowest);
    rlimit tight = saved_;
    tight.rlim_cur = static_cast<rlim_t>(lowest);
    ::setrlimit(RLIMIT_NOFILE, &tight);
  }
  ~NoFreeDescriptor() { ::setrlimit(RLIMIT_NOFILE, &saved_); }

 private:
  rlimit saved_{};
};

// When the new file cannot be created, the database stays as it was and the user is told,
// naming the database (the file the user knows), not the temporary file. (A read-only
// database: save_permissions_test.cpp.)
TEST(SaveDatabase, FailureLeavesTheOldDatabaseUntouched) {
  TempFolder t;
  const std::string before = Database("4.06", {VehicleRecord("OLD", Params({{1, 100}}))});
  t.Write("DODE007.DB", before);
  vehicle::Run run = RunWith({{1, "NEW"}}, 2);
  devices::Headless h;
  {
    // The sanitizer build checks an object's type at its first virtual call through a pipe; with
    // no descriptor free it would take the console's keyboard and clock for bad objects. The
    // same dialog and pause once before, on a console of their own, make the types known.
    devices::Headless known;
    devices::CheckOpen(known.console(), "DODE007.DB", [] { return EMFILE; });
    known.console().clock.Pause(0);
  }
  bool saved = true;
  {
    // No file can be created, even by root.
    NoFreeDescriptor none;
    saved = vehicle::SaveDatabase(h.console(), run);
  }
  EXPECT_FALSE(saved);
  EXPECT_EQ(t.Read("DODE007.DB"), before);
  EXPECT_EQ(run.DbChanged, 1);
  EXPECT_FALSE(t.Exists("DODE007.DBK"));
  EXPECT_EQ(testing_support::SaveLeftovers(t.path()), std::vector<std::string>{});
  const std::string screen = h.ScreenText();
  EXPECT_NE(screen.find("FATAL ERROR --FILE \"DODE007.DB\":"), std::string::npos) << screen;
  EXPECT_NE(screen.find("PATH NOT FOUND OR FILE CORRUPTED/INACCESSABLE"), std::string::npos)
      << screen;
  EXPECT_EQ(screen.find("TMP"), std::string::npos) << screen;
  EXPECT_NE(screen.find("UNABLE TO SAVE VEHICLE DATABASE"), std::string::npos) << screen;
  EXPECT_EQ(h.seconds, 5);
}

// A backup that cannot be replaced (a folder, a read-only file) is left as it is and the save
// goes on without it.
TEST(SaveDatabase, BackupThatCannotBeReplacedIsLeftAlone) {
  for (const bool folder : {true, false}) {
    TempFolder t;
    t.Write("DODE007.DB", Database("4.06", {VehicleRecord("OLD", Params({{1, 100}}))}));
    if (folder) {
      fs::create_directories(t.path() / "DODE007.DBK" / "inside");
    } else {
      t.Write("DODE007.DBK", "kept by the user");
      fs::permissions(t.path() / "DODE007.DBK", fs::perms::owner_read | fs::perms::group_read);
    }
    vehicle::Run run = RunWith({{1, "NEW"}}, 2);
    devices::Headless h;
    EXPECT_TRUE(vehicle::SaveDatabase(h.console(), run)) << folder;
    EXPECT_EQ(t.Read("DODE007.DB").substr(386 + 10, 3), "NEW") << folder;
    EXPECT_EQ(run.DbChanged, 0);
    if (folder) {
      EXPECT_TRUE(fs::is_directory(t.path() / "DODE007.DBK" / "inside"));
    } else {
      EXPECT_EQ(t.Read("DODE007.DBK"), "kept by the user");
    }
    EXPECT_EQ(testing_support::SaveLeftovers(t.path()), std::vector<std::string>{});
    EXPECT_EQ(h.ScreenText().find("UNABLE"), std::string::npos);
  }
}

// What lies at the fixed names of the temporary and the aside file (a planted link, a folder, a
// FIFO) never makes the save write elsewhere, and never stops the save or its backup: each
// save makes files of its own names.
TEST(SaveDatabase, NothingAtTheFixedNamesStandsInTheWay) {
  const std::string kinds[] = {"link", "folder", "fifo"};
  for (const std::string& kind : kinds) {
    for (const std::string name : {"DODE007.TMP", "DODE007.BKT"}) {
      SCOPED_TRACE(kind + " at " + name);
      TempFolder t;
      const std::string before = Database("4.06", {VehicleRecord("OLD", Params({{1, 100}}))});
      t.Write("DODE007.DB", before);
      t.Write("elsewhere", "not to be touched");
      if (kind == "link") fs::create_symlink("elsewhere", t.path() / name);
      if (kind == "folder") fs::create_directories(t.path() / name / "inside");
      if (kind == "fifo") {
        ASSERT_EQ(::mkfifo(name.c_str(), 0644), 0);
      }
      vehicle::Run run = RunWith({{1, "NEW"}}, 2);
      devices::Headless h;
      ASSERT_TRUE(vehicle::SaveDatabase(h.console(), run));
      EXPECT_EQ(t.Read("elsewhere"), "not to be touched");
      EXPECT_EQ(t.Read("DODE007.DB").substr(386 + 10, 3), "NEW");
      EXPECT_EQ(t.Read("DODE007.DBK"), before) << "the backup is made";
      EXPECT_EQ(testing_support::SaveLeftovers(t.path()), std::vector<std::string>{name});
      if (kind == "folder") {
        EXPECT_TRUE(fs::is_directory(t.path() / name / "inside"));
      }
      EXPECT_EQ(h.ScreenText().find("UNABLE"), std::string::npos);
    }
  }
}

// A database kept elsewhere through a link is saved through it: the new file replaces the
// link's target, the link stays a link, and the backup beside the link holds the old file.
// Where the target lies on another file system no hard link can be made, so the backup is a
// copy.
TEST(SaveDatabase, LinkedDatabaseIsSavedThroughItsLink) {
  TempFolder t;
  const std::string before = Database("4.06", {VehicleRecord("OLD", Params({{1, 100}}))});
  std::vector<fs::path> targets = {t.path() / "synced"};
  std::error_code ec;
  if (fs::is_directory("/dev/shm", ec)) {
    targets.push_back(fs::path("/dev/shm") / ("trapwise-" + t.path().filename().string()));
  }
  for (const fs::path& dir : targets) {
    fs::create_directories(dir);
    { std::ofstream(dir / "racing.db", std::ios::binary) << before; }
    fs::remove(t.path() / "DODE007.DB");
    fs::remove(t.path() / "DODE007.DBK");
    fs::create_symlink(dir / "racing.db", t.path() / "DODE007.DB");
    vehicle::Run run = RunWith({{1, "NEW"}}, 2);
    devices::Headless h;
    ASSERT_TRUE(vehicle::SaveDatabase(h.console(), run)) << dir;
    EXPECT_TRUE(fs::is_symlink(t.path() / "DODE007.DB")) << dir;
    EXPECT_EQ(t.Read("DODE007.DB").substr(386 + 10, 3), "NEW") << dir;
    EXPECT_EQ(t.Read("DODE007.DBK"), before) << dir;
    EXPECT_FALSE(fs::is_symlink(t.path() / "DODE007.DBK")) << dir;
    EXPECT_EQ(testing_support::SaveLeftovers(dir), std::vector<std::string>{}) << dir;
    EXPECT_EQ(testing_support::SaveLeftovers(t.path()), std::vector<std::string>{});
    fs::remove_all(dir);
  }
}

// A start-up after a save that was cut short removes its temporary files (never a folder).
TEST(RemoveSaveLeftovers, RemovesTheTemporaryAndTheAsideFile) {
  TempFolder t;
  t.Write("DODE007.DB", Header("4.06"));
  t.Write("DODE007.TMP", "half a database");
  t.Write("DODE007.BKT", "half a backup");
  t.Write("dode007.bkt", "the racer's own file");
  vehicle::RemoveSaveLeftovers();
  EXPECT_FALSE(t.Exists("DODE007.TMP"));
  EXPECT_FALSE(t.Exists("DODE007.BKT"));
  EXPECT_EQ(t.Read("dode007.bkt"), "the racer's own file");
  EXPECT_EQ(t.Read("DODE007.DB"), Header("4.06"));
  fs::create_directories(t.path() / "DODE007.TMP" / "inside");
  vehicle::RemoveSaveLeftovers();
  EXPECT_TRUE(fs::is_directory(t.path() / "DODE007.TMP" / "inside"));
}

// Each save's files carry its process number: only those of ended processes are leftovers; a
// save still running (this process, or another one) keeps its files.
TEST(RemoveSaveLeftovers, RemovesOnlyTheFilesOfEndedSaves) {
  TempFolder t;
  t.Write("DODE007.DB", Header("4.06"));
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ::waitpid(ended, nullptr, 0);
  const pid_t running = ::fork();
  if (running == 0) {
    ::pause();
    ::_exit(0);
  }
  const std::string endedPid = std::to_string(ended), runningPid = std::to_string(running);
  const std::string ownPid = std::to_string(::getpid());
  t.Write("DODE007.TMP." + endedPid + ".a1b2c3", "half a database");
  t.Write("DODE007.BKT." + endedPid + ".000001", "half a backup");
  // Only the exact names and form a save writes: a racer's files are never taken for them.
  t.Write("dode007.bkt." + endedPid + ".000001", "the racer's");
  t.Write("dode007.bkt.2023.mybackup", "the racer's backup");
  t.Write("DODE007.BKT.2023.mybackup", "the racer's backup");
  t.Write("DODE007.TMP." + endedPid + ".a1b2c3.old", "the racer's");
  t.Write("DODE007.TMP." + endedPid + ".A1B2C3", "the racer's");
  t.Write("DODE007.TMP." + runningPid + ".a1b2c3", "a save under way");
  t.Write("DODE007.BKT." + ownPid + ".a1b2c3", "this process's own save");
  t.Write("DODE007.TMP.notes", "not a save's file");
  fs::create_directories(t.path() / ("DODE007.TMP." + endedPid + ".folder"));
  vehicle::RemoveSaveLeftovers();
  ::kill(running, SIGKILL);
  ::waitpid(running, nullptr, 0);
  std::vector<std::string> kept = {"DODE007.BKT." + ownPid + ".a1b2c3",
                                   "DODE007.BKT.2023.mybackup",
                                   "DODE007.TMP." + endedPid + ".A1B2C3",
                                   "DODE007.TMP." + endedPid + ".a1b2c3.old",
                                   "DODE007.TMP." + endedPid + ".folder",
                                   "DODE007.TMP." + runningPid + ".a1b2c3",
                                   "DODE007.TMP.notes",
                                   "dode007.bkt." + endedPid + ".000001",
                                   "dode007.bkt.2023.mybackup"};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(testing_support::SaveLeftovers(t.path()), kept);
  EXPECT_EQ(t.Read("DODE007.DB"), Header("4.06"));
}

// Process 1 (a container's first process) never ends while the container runs: its leftovers go
// when this process holds the database's lock, so no other writer lives; without the lock they
// stay.
TEST(RemoveSaveLeftovers, RemovesProcessOnesFilesWhenNoOtherWriterLives) {
  TempFolder t;
  t.Write("DODE007.DB", Header("4.06"));
  t.Write("DODE007.TMP.1.a1b2c3", "half a database");
  t.Write("DODE007.BKT.1.0a0b0c", "half a backup");
  vehicle::RemoveSaveLeftovers();
  EXPECT_EQ(testing_support::SaveLeftovers(t.path()),
            (std::vector<std::string>{"DODE007.BKT.1.0a0b0c", "DODE007.TMP.1.a1b2c3"}));
  devices::WriterLock lock = vehicle::LockDatabase();
  ASSERT_EQ(lock.state(), devices::WriterLock::State::kHeld);
  const vehicle::GuardedSaves guarded(lock);
  vehicle::RemoveSaveLeftovers();
  EXPECT_EQ(testing_support::SaveLeftovers(t.path()), std::vector<std::string>{});
  EXPECT_EQ(t.Read("DODE007.DB"), Header("4.06"));
}

// Things that are not files at the database's name end the start with the inaccessible-file
// message, at once: a FIFO would hold the read for ever, a device would never end.
TEST(LoadDatabase, WhatIsNotAFileIsInaccessible) {
  for (const std::string kind : {"fifo", "device", "folder"}) {
    TempFolder t;
    if (kind == "fifo") {
      ASSERT_EQ(::mkfifo("DODE007.DB", 0644), 0);
    }
    if (kind == "device") fs::create_symlink("/dev/zero", t.path() / "DODE007.DB");
    if (kind == "folder") fs::create_directories(t.path() / "DODE007.DB");
    devices::Headless h;
    vehicle::Run run;
    EXPECT_THROW(vehicle::LoadDatabase(h.console(), run), devices::EndProgram) << kind;
    const std::string screen = h.ScreenText();
    EXPECT_NE(screen.find("FATAL ERROR --FILE \"DODE007.DB\" WRITE PROTECTED / INACCESSABLE"),
              std::string::npos)
        << kind << "\n"
        << screen;
  }
}

// The shipped database: a header of this version and the four example cars.
TEST(ShippedDatabase, IsOfThisVersionWithTheExampleCars) {
  TempFolder t;
  testing_support::CopyShippedData();
  const std::string bytes = t.Read("DODE007.DB");
  ASSERT_EQ(bytes.size(), 5 * 386u);
  EXPECT_EQ(bytes.substr(52, 30), "Trapwise Version 4.06 DataBase");
  devices::Headless h;
  vehicle::Run run;
  vehicle::LoadDatabase(h.console(), run);
  EXPECT_EQ(run.NextFree, 5);
  for (int slot = 1; slot <= 4; ++slot) EXPECT_TRUE(vehicle::IsExampleCar(run, slot)) << slot;
}

}  // namespace
