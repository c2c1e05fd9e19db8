// An import and the guards of the database: the lock taken again where its file was removed,
// the leftovers of killed imports cleaned, and the command line's own reasons for a folder it
// cannot write and a save that fails.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "textio_rig.h"
#include "vehicle/database_guard.h"

namespace textio_test {
namespace {

namespace fs = std::filesystem;

// The name of the vehicle record at `slot` of a database file, blanks at the end removed.
std::string NameAt(const std::string& db, int slot) {
  const std::size_t at = static_cast<std::size_t>(slot) * vehicle::kRecordSize;
  if (db.size() < at + vehicle::kRecordSize) return "";
  std::string name = db.substr(at + 10, 24);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

// The program holds the database; the racer removes its lock file ("rm DODE007.LCK") or a sync
// client replaces it. The import then gets in and reports its vehicle imported; the program's
// next save finds the database changed and puts its own beside it: both vehicles are kept.
TEST(ImportGuard, ALockFileRemovedWhileTheProgramHoldsItLosesNothing) {
  for (const bool replaced : {false, true}) {
    SCOPED_TRACE(replaced ? "replaced" : "removed");
    testing_support::TempFolder folder;
    SaveVehicles({{"MY NOVA", QuickVehicle()}});
    folder.Write("cars.csv", "name,Stall\r\nIMPORTED,3000\r\n");
    devices::WriterLock lock = vehicle::LockDatabase();
    ASSERT_EQ(lock.state(), devices::WriterLock::State::kHeld);
    const vehicle::GuardedSaves guarded(lock);
    devices::Headless h;
    vehicle::Run program;
    vehicle::LoadDatabase(h.console(), program);
    program.VehicleName[2] = "PROGRAM CAR";
    program.A[2] = QuickVehicle();
    program.NextFree = 3;
    program.AC = 2;
    program.DbChanged = 1;

    if (replaced) {
      fs::copy_file("DODE007.LCK", "x");
      fs::rename("x", "DODE007.LCK");
    } else {
      fs::remove("DODE007.LCK");
    }
    const Outcome imported = Command({"import", "cars.csv"});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_NE(imported.out.find("imported 1 vehicle into slot 2"), std::string::npos);

    h.Keys("x");
    ASSERT_TRUE(vehicle::SaveDatabase(h.console(), program));
    const std::string db = FileBytes("DODE007.DB");
    EXPECT_EQ(NameAt(db, 1), "MY NOVA");
    EXPECT_EQ(NameAt(db, 2), "IMPORTED") << "the vehicle the import reported is kept";
    std::string conflict;
    for (const auto& e : fs::directory_iterator("."))
      if (e.path().filename().string().starts_with("DODE007.DB.CONFLICT-"))
        conflict = e.path().filename().string();
    ASSERT_EQ(conflict, "DODE007.DB.CONFLICT-20261223-100000");
    EXPECT_EQ(NameAt(FileBytes(conflict), 2), "PROGRAM CAR") << "the program's vehicle is kept";
    // The program holds the lock at its name again: a further import is refused.
    EXPECT_TRUE(vehicle::HoldsDatabaseLock());
    EXPECT_EQ(Command({"import", "cars.csv"}).status, 1);
  }
}

// An import removes what killed imports left, as the start of the program does: only files of
// exactly the names and form a save writes, of processes that have ended.
TEST(ImportGuard, RemovesTheLeftoversOfKilledImports) {
  testing_support::TempFolder folder;
  SaveVehicles({{"MY NOVA", QuickVehicle()}});
  folder.Write("cars.csv", "name,Stall\r\nX,3000\r\n");
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ::waitpid(ended, nullptr, 0);
  const std::string pid = std::to_string(ended);
  folder.Write("DODE007.TMP." + pid + ".a1b2c3", "half a database");
  folder.Write("DODE007.BKT." + pid + ".00ff00", "half a backup");
  folder.Write("dode007.bkt.2023.mybackup", "the racer's own backup");
  const Outcome o = Command({"import", "cars.csv"});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(testing_support::SaveLeftovers(folder.path()),
            std::vector<std::string>{"dode007.bkt.2023.mybackup"});
  EXPECT_EQ(FileBytes("dode007.bkt.2023.mybackup"), "the racer's own backup");
}

// The outcome of an import run in a child process as another user than root (root may write
// anywhere), in `dir`.
Outcome ImportAsAnotherUser(const fs::path& dir, const std::string& file) {
  int out[2];
  if (::pipe(out) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(out[0]);
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
    if (::chdir(dir.c_str()) != 0) ::_exit(101);
    const Outcome o = Command({"import", file});
    const std::string text = std::to_string(o.status) + "\n" + o.err;
    if (::write(out[1], text.data(), text.size()) < 0) ::_exit(102);
    ::_exit(0);
  }
  ::close(out[1]);
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, n);
  ::close(out[0]);
  ::waitpid(child, nullptr, 0);
  Outcome o;
  const std::size_t nl = text.find('\n');
  if (nl == std::string::npos) return o;
  o.status = std::stoi(text.substr(0, nl));
  o.err = text.substr(nl + 1);
  return o;
}

// In a folder the import may not write it says so in its own words, never with the screen's
// "FLOPPY WRITE PROTECTED ... PRESS ANY KEY": before it reads anything when no lock file can be
// made there, at the save when one is there to lock.
TEST(ImportGuard, AFolderItCannotWriteIsSaidInTheCommandLinesWords) {
  testing_support::TempFolder folder;
  fs::create_directories("closed");
  fs::current_path("closed");
  SaveVehicles({{"MY NOVA", QuickVehicle()}});
  fs::current_path(folder.path());
  folder.Write("cars.csv", "name,Stall\r\nX,3000\r\n");
  ::chmod("cars.csv", 0644);
  ::chmod(folder.path().c_str(), 0755);
  const fs::path closed = folder.path() / "closed";
  const std::string before = FileBytes(closed / "DODE007.DB");
  ::chmod((closed / "DODE007.DB").c_str(), 0666);
  ::chmod(closed.c_str(), 0555);
  const std::string cars = (folder.path() / "cars.csv").string();
  const Outcome noLock = ImportAsAnotherUser(closed, cars);
  EXPECT_EQ(noLock.status, 1);
  EXPECT_EQ(noLock.err, "trapwise: the folder " + closed.string() +
                            " of the database cannot be written (Permission denied), so the "
                            "database cannot be saved there; nothing was imported\n");
  ::chmod(closed.c_str(), 0755);
  std::ofstream(closed / "DODE007.LCK") << "1\n";
  ::chmod((closed / "DODE007.LCK").c_str(), 0666);
  ::chmod(closed.c_str(), 0555);
  const Outcome atSave = ImportAsAnotherUser(closed, cars);
  EXPECT_EQ(atSave.status, 1);
  EXPECT_EQ(atSave.err, "trapwise: " + (closed / "DODE007.DB").string() +
                            ": UNABLE TO SAVE VEHICLE DATABASE: the folder " + closed.string() +
                            " cannot be written (Permission denied); the database is as it was, "
                            "nothing was imported\n");
  EXPECT_EQ(atSave.err.find("FLOPPY"), std::string::npos);
  ::chmod(closed.c_str(), 0755);
  EXPECT_EQ(FileBytes(closed / "DODE007.DB"), before);
}

// A file-size limit (ulimit -f) reached by the save: the write fails with EFBIG (the signal is
// ignored, as the program does at its start), the database is as it was and the reason is said.
TEST(ImportGuard, AFileSizeLimitIsTheSavesReason) {
  testing_support::TempFolder folder;
  SaveVehicles({{"MY NOVA", QuickVehicle()}, {"SECOND", QuickVehicle()}});
  folder.Write("cars.csv", "name,Stall\r\nX,3000\r\n");
  const std::string before = FileBytes("DODE007.DB");
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(out[0]);
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1000, 1000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const Outcome o = Command({"import", "cars.csv"});
    const std::string text = std::to_string(o.status) + "\n" + o.err;
    if (::write(out[1], text.data(), text.size()) < 0) ::_exit(102);
    ::_exit(0);
  }
  ::close(out[1]);
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, n);
  ::close(out[0]);
  ::waitpid(child, nullptr, 0);
  EXPECT_EQ(text, "1\ntrapwise: " + (folder.path() / "DODE007.DB").string() +
                      ": UNABLE TO SAVE VEHICLE DATABASE: File too large; the database is as it "
                      "was, nothing was imported\n");
  EXPECT_EQ(FileBytes("DODE007.DB"), before);
  EXPECT_EQ(testing_support::SaveLeftovers(folder.path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace textio_test
