// Two Trapwise programs on one data folder: one writer at a time. Two imports started together
// never lose a vehicle reported imported, a refused one changes nothing, and a reader never
// sees the database empty or short; the interactive program keeps the database to itself until
// it ends, refusing a second program and an import, and still saves.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/test_support.h"
#include "support/tmux.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::ShellQuote;
using testing_support::TempFolder;
using testing_support::TmuxSession;

constexpr std::size_t kRecord = 386;
const std::string kBusy = "another Trapwise is using the database ";

void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

// The names of the vehicle records of a database, blanks at the end removed.
std::vector<std::string> Names(const std::string& db) {
  std::vector<std::string> names;
  for (std::size_t at = kRecord; at + kRecord <= db.size(); at += kRecord) {
    std::string name = db.substr(at + 10, 24);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    names.push_back(name);
  }
  return names;
}

// The vehicle records of a database (the header, which holds the time of the save, left out).
std::string Vehicles(const std::string& db) {
  return db.size() < kRecord ? "" : db.substr(kRecord);
}

// `trapwise import FILE` started in `dir`, its output in files beside; the process number.
// Everything is made before the fork: the reader thread may hold the allocator's lock then.
pid_t StartImport(const fs::path& dir, const std::string& file, const fs::path& out,
                  const fs::path& err, int delayMs) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e)
    if (!std::string(*e).starts_with("TRAPWISE_SAVE_DELAY_MS=")) env.emplace_back(*e);
  if (delayMs > 0) env.push_back("TRAPWISE_SAVE_DELAY_MS=" + std::to_string(delayMs));
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string binary = TRAPWISE_BINARY, command = "import", input = file;
  char* argv[] = {binary.data(), command.data(), input.data(), nullptr};
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  if (::chdir(dir.c_str()) != 0) ::_exit(126);
  const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ::dup2(o, 1);
  ::dup2(e, 2);
  ::execve(argv[0], argv, envp.data());
  ::_exit(127);
}

int Wait(pid_t pid) {
  int st = 0;
  ::waitpid(pid, &st, 0);
  return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
}

// Reads the database of a folder over and over while a run is under way, and keeps the first
// sight of one that is not whole: shorter than the database the run started from, not whole
// records, or not starting with the vehicles it held.
class Reader {
 public:
  explicit Reader(fs::path db) : db_(std::move(db)), thread_([this] { Loop(); }) {}
  ~Reader() {
    stop_ = true;
    thread_.join();
  }
  // From now on every read must find `base`'s vehicles at least.
  void Watch(const std::string& base) {
    std::lock_guard<std::mutex> g(m_);
    base_ = base;
    watching_ = true;
  }
  // No read is under way when this returns, until the next Watch.
  void Pause() {
    std::lock_guard<std::mutex> g(m_);
    watching_ = false;
  }
  long reads() const { return reads_; }
  std::string fault() {
    std::lock_guard<std::mutex> g(m_);
    return fault_;
  }

 private:
  void Loop() {
    while (!stop_) {
      {
        std::lock_guard<std::mutex> g(m_);
        if (watching_ && fault_.empty()) {
          const std::string now = ReadFile(db_);
          ++reads_;
          if (now.size() < base_.size() || now.size() % kRecord != 0 ||
              Vehicles(now).compare(0, Vehicles(base_).size(), Vehicles(base_)) != 0)
            fault_ = "a read of " + std::to_string(now.size()) + " bytes, from a database of " +
                     std::to_string(base_.size());
        }
      }
      std::this_thread::yield();
    }
  }

  fs::path db_;
  std::mutex m_;
  std::string base_, fault_;
  bool watching_ = false;
  std::atomic<bool> stop_{false};
  std::atomic<long> reads_{0};
  std::thread thread_;
};

// Waits (at most 20 s) until a save is under way in `dir`: its temporary file is there.
bool InItsSave(const fs::path& dir) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < until) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
      if (e.path().filename().string().starts_with("DODE007.TMP.")) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

struct Figures {
  int bothImported = 0;
  int oneRefused = 0;
};

// Runs two imports into the shipped database at once, `runs` times; with `delayMs`, the first
// one's save waits that long between its temporary file and its rename, and the second starts
// once that wait has begun, so they overlap.
void TwoImportsAtOnce(int runs, int delayMs, Figures& figures) {
  TempFolder folder;
  const fs::path dir = folder.path() / "data";
  const std::string base = ReadFile(fs::path(TRAPWISE_SOURCE_DIR) / "data" / "DODE007.DB");
  Reader reader(dir / "DODE007.DB");
  for (int run = 0; run < runs; ++run) {
    SCOPED_TRACE("run " + std::to_string(run) + (delayMs ? ", delayed" : ""));
    fs::remove_all(dir);
    fs::create_directories(dir);
    WriteFile(dir / "DODE007.DB", base);
    const std::string names[2] = {"FIRST " + std::to_string(run), "SECOND " + std::to_string(run)};
    for (int i = 0; i < 2; ++i)
      WriteFile(folder.path() / ("car" + std::to_string(i) + ".csv"),
                "name,Stall\r\n" + names[i] + ",3000\r\n");
    reader.Watch(base);
    pid_t pids[2];
    for (int i = 0; i < 2; ++i) {
      // With a delay, the second starts once the first is in its held-open save: they overlap
      // however slowly the machine starts a program.
      if (i == 1 && delayMs > 0) {
        ASSERT_TRUE(InItsSave(dir)) << "the first import never saved";
      }
      const std::string n = std::to_string(i);
      pids[i] = StartImport(dir, (folder.path() / ("car" + n + ".csv")).string(),
                            folder.path() / ("out" + n), folder.path() / ("err" + n),
                            i == 0 ? delayMs : 0);
    }
    int status[2];
    for (int i = 0; i < 2; ++i) status[i] = Wait(pids[i]);
    reader.Pause();

    const std::string db = ReadFile(dir / "DODE007.DB");
    const std::string backup = ReadFile(dir / "DODE007.DBK");
    const std::vector<std::string> held = Names(db);
    const std::multiset<std::string> heldSet(held.begin(), held.end());
    int imported = 0;
    for (int i = 0; i < 2; ++i) {
      const std::string n = std::to_string(i);
      const std::string out = ReadFile(folder.path() / ("out" + n));
      const std::string err = ReadFile(folder.path() / ("err" + n));
      if (status[i] == 0) {
        ++imported;
        EXPECT_NE(out.find("imported 1 vehicle into slot"), std::string::npos) << out << err;
        EXPECT_EQ(heldSet.count(names[i]), 1u) << "a vehicle reported imported is lost";
      } else {
        EXPECT_EQ(status[i], 1) << err;
        EXPECT_EQ(out, "");
        EXPECT_NE(err.find(kBusy + (dir / "DODE007.DB").string()), std::string::npos) << err;
        EXPECT_NE(err.find("nothing was imported"), std::string::npos) << err;
        EXPECT_EQ(heldSet.count(names[i]), 0u) << "a refused import wrote its vehicle";
      }
    }
    ASSERT_GE(imported, 1) << "one of the two always gets the database";
    // The database: the shipped vehicles, then the imported ones, nothing else.
    ASSERT_EQ(db.size(), base.size() + kRecord * static_cast<std::size_t>(imported));
    EXPECT_EQ(Vehicles(db).substr(0, Vehicles(base).size()), Vehicles(base));
    // The backup is a whole earlier database: the shipped one when one import ran; the first
    // import's database when both did, one after the other.
    if (imported == 1) {
      ++figures.oneRefused;
      EXPECT_TRUE(backup == base) << "a refused import left the files as the other one saved "
                                     "them; the backup has "
                                  << backup.size() << " bytes";
    } else {
      ++figures.bothImported;
      ASSERT_EQ(backup.size(), base.size() + kRecord);
      EXPECT_EQ(Vehicles(backup), Vehicles(db).substr(0, Vehicles(backup).size()));
    }
    EXPECT_EQ(testing_support::SaveLeftovers(dir), std::vector<std::string>{});
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_EQ(reader.fault(), "") << "the database seen while the imports ran";
  EXPECT_GT(reader.reads(), 0);
  std::printf(
      "%d runs: %d with both imported one after the other, %d with one refused; %ld "
      "reads of the database while they ran\n",
      runs, figures.bothImported, figures.oneRefused, reader.reads());
}

TEST(TwoImportsAtOnce, NeverLoseAVehicleOrShowAShortDatabase) {
  Figures f;
  TwoImportsAtOnce(100, 0, f);
  RecordProperty("one_refused", f.oneRefused);
}

TEST(TwoImportsAtOnce, OneSaveHeldOpenRefusesTheOther) {
  Figures f;
  TwoImportsAtOnce(100, 150, f);
  RecordProperty("one_refused", f.oneRefused);
  // The delay holds the first import's save open while the second one starts: they overlap.
  EXPECT_GT(f.oneRefused, 50);
}

// What is done to the lock file while the first import holds it.
enum class LockFileFate { kRemoved, kReplaced };

struct LockFigures {
  int bothImported = 0;
  int firstRefused = 0;
  int secondRefused = 0;
};

// Two imports on one folder while the lock file is taken from under the first one: the first
// one's save is held open (`delayMs`) once its temporary file is written; then the lock file is
// removed ("rm DODE007.LCK") or replaced (a copy renamed over it, as sync clients write) and the
// second import starts. Every vehicle reported imported must be in the database, a refused
// import must have written nothing, and the database is never torn.
void ImportsWhileTheLockFileGoes(int runs, int delayMs, LockFileFate fate, LockFigures& figures) {
  TempFolder folder;
  const fs::path dir = folder.path() / "data";
  const std::string base = ReadFile(fs::path(TRAPWISE_SOURCE_DIR) / "data" / "DODE007.DB");
  for (int run = 0; run < runs; ++run) {
    SCOPED_TRACE("run " + std::to_string(run) +
                 (fate == LockFileFate::kRemoved ? ", removed" : ", replaced"));
    fs::remove_all(dir);
    fs::create_directories(dir);
    WriteFile(dir / "DODE007.DB", base);
    const std::string names[2] = {"FIRST " + std::to_string(run), "SECOND " + std::to_string(run)};
    for (int i = 0; i < 2; ++i)
      WriteFile(folder.path() / ("car" + std::to_string(i) + ".csv"),
                "name,Stall\r\n" + names[i] + ",3000\r\n");
    pid_t pids[2];
    pids[0] = StartImport(dir, (folder.path() / "car0.csv").string(), folder.path() / "out0",
                          folder.path() / "err0", delayMs);
    // The first one is in its save (its temporary file is there) and holds the lock.
    ASSERT_TRUE(InItsSave(dir)) << ReadFile(folder.path() / "err0");
    if (fate == LockFileFate::kRemoved) {
      fs::remove(dir / "DODE007.LCK");
    } else {
      fs::copy_file(dir / "DODE007.LCK", dir / "LCK.COPY");
      fs::rename(dir / "LCK.COPY", dir / "DODE007.LCK");
    }
    pids[1] = StartImport(dir, (folder.path() / "car1.csv").string(), folder.path() / "out1",
                          folder.path() / "err1", 0);
    int status[2];
    for (int i = 0; i < 2; ++i) status[i] = Wait(pids[i]);

    const std::string db = ReadFile(dir / "DODE007.DB");
    const std::vector<std::string> held = Names(db);
    const std::multiset<std::string> heldSet(held.begin(), held.end());
    int imported = 0;
    for (int i = 0; i < 2; ++i) {
      const std::string n = std::to_string(i);
      const std::string out = ReadFile(folder.path() / ("out" + n));
      const std::string err = ReadFile(folder.path() / ("err" + n));
      if (status[i] == 0) {
        ++imported;
        EXPECT_NE(out.find("imported 1 vehicle into slot"), std::string::npos) << out << err;
        EXPECT_EQ(heldSet.count(names[i]), 1u) << "a vehicle reported imported is lost";
      } else {
        EXPECT_EQ(status[i], 1) << err;
        EXPECT_EQ(out, "");
        EXPECT_NE(err.find("nothing was imported"), std::string::npos) << err;
        EXPECT_EQ(heldSet.count(names[i]), 0u) << "a refused import wrote its vehicle";
      }
    }
    ASSERT_GE(imported, 1) << ReadFile(folder.path() / "err0") << ReadFile(folder.path() / "err1");
    ASSERT_EQ(db.size(), base.size() + kRecord * static_cast<std::size_t>(imported));
    EXPECT_EQ(Vehicles(db).substr(0, Vehicles(base).size()), Vehicles(base));
    if (imported == 2) ++figures.bothImported;
    if (status[0] != 0) ++figures.firstRefused;
    if (status[1] != 0) ++figures.secondRefused;
    EXPECT_EQ(testing_support::SaveLeftovers(dir), std::vector<std::string>{});
    if (::testing::Test::HasFailure()) break;
  }
  std::printf(
      "%d runs, lock file %s: %d with both imported one after the other, %d with the first "
      "refused, %d with the second refused; no vehicle reported imported was lost\n",
      runs, fate == LockFileFate::kRemoved ? "removed" : "replaced", figures.bothImported,
      figures.firstRefused, figures.secondRefused);
}

TEST(TwoImportsAtOnce, ALockFileRemovedWhileHeldLosesNothing) {
  LockFigures f;
  ImportsWhileTheLockFileGoes(50, 150, LockFileFate::kRemoved, f);
  RecordProperty("first_refused", f.firstRefused);
}

TEST(TwoImportsAtOnce, ALockFileReplacedWhileHeldLosesNothing) {
  LockFigures f;
  ImportsWhileTheLockFileGoes(50, 150, LockFileFate::kReplaced, f);
  RecordProperty("first_refused", f.firstRefused);
}

// A database that holds its header record alone (without the version's number, so the
// program's first exit saves it).
std::string HeaderOnlyDatabase() {
  std::string r(386, ' ');
  const std::string text = "Trapwise Version 4.06 DataBase";
  r.replace(52, text.size(), text);
  r.replace(151, 386 - 151, std::string(386 - 151, '\0'));
  return r;
}

// Runs a shell command; its exit status.
int Shell(const std::string& command) {
  const int st = std::system(command.c_str());
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

TEST(InteractiveProgram, KeepsTheDatabaseToItselfUntilItEnds) {
  if (!testing_support::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  TempFolder folder;
  const fs::path dir = folder.path() / "data";
  fs::create_directories(dir);
  WriteFile(dir / "DODE.CFG", "   C LPT:1 \r\n");
  const std::string database = HeaderOnlyDatabase();
  WriteFile(dir / "DODE007.DB", database);
  WriteFile(folder.path() / "car.csv", "name,Stall\r\nIMPORTED,3000\r\n");
  const std::string program = "env -i PATH=/usr/bin:/bin HOME=" + ShellQuote(dir.string()) +
                              " TERM=xterm-256color LANG=C.UTF-8 " + ShellQuote(TRAPWISE_BINARY);
  TmuxSession first(dir, "exec " + program);
  ASSERT_TRUE(first.WaitForText("M A I N    M E N U")) << first.Dump();
  first.SendText("1");
  ASSERT_TRUE(first.WaitForText("SELECT A PROGRAM ANALYSIS MODE:")) << first.Dump();

  // A second program on the folder: refused before it takes the terminal.
  const fs::path err = folder.path() / "second.err";
  TmuxSession second(dir, "sh -c " + ShellQuote(program + " 2>" + ShellQuote(err.string()) +
                                                "; echo ended with $?; sleep 60"));
  ASSERT_TRUE(second.WaitForText("ended with 1")) << second.Dump();
  const std::string said = ReadFile(err);
  EXPECT_NE(said.find("trapwise: " + kBusy + (dir / "DODE007.DB").string() + " (process "),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("); end it before you start another\n"), std::string::npos) << said;
  EXPECT_FALSE(testing_support::ScreenHas(second.Capture(), "M A I N")) << second.Dump();

  // An import: refused, with the same words.
  const fs::path importErr = folder.path() / "import.err";
  const std::string import = "cd " + ShellQuote(dir.string()) + " && timeout 20 " +
                             ShellQuote(TRAPWISE_BINARY) + " import " +
                             ShellQuote((folder.path() / "car.csv").string()) + " >/dev/null 2>" +
                             ShellQuote(importErr.string());
  EXPECT_EQ(Shell(import), 1);
  const std::string importSaid = ReadFile(importErr);
  EXPECT_NE(importSaid.find(kBusy + (dir / "DODE007.DB").string()), std::string::npos)
      << importSaid;
  EXPECT_NE(importSaid.find("nothing was imported"), std::string::npos) << importSaid;
  EXPECT_EQ(ReadFile(dir / "DODE007.DB"), database) << "the refused ones changed nothing";
  EXPECT_FALSE(fs::exists(dir / "DODE007.DBK"));

  // The first one still saves: F10 and "Y" write the database, the old one kept as backup.
  first.SendKeys({"F10"});
  ASSERT_TRUE(first.WaitForText("EXIT TO MAIN MENU")) << first.Dump();
  first.SendText("Y");
  ASSERT_TRUE(first.WaitForText("M A I N    M E N U")) << first.Dump();
  const std::string saved = ReadFile(dir / "DODE007.DB");
  ASSERT_EQ(saved.size(), kRecord);
  EXPECT_NE(saved, database);
  EXPECT_EQ(ReadFile(dir / "DODE007.DBK"), database);
  // Still running after its restart, it still holds the database.
  EXPECT_EQ(Shell(import), 1);
  EXPECT_EQ(ReadFile(dir / "DODE007.DB"), saved);

  // Once it has ended, the import goes through.
  first.SendText("4");
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int status = 1;
  while ((status = Shell(import)) != 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(status, 0) << ReadFile(importErr);
  EXPECT_EQ(Names(ReadFile(dir / "DODE007.DB")), std::vector<std::string>{"IMPORTED"});
  EXPECT_EQ(ReadFile(dir / "DODE007.DBK"), saved);
}

// The lock file removed or replaced while the interactive program runs: an import then gets in
// and reports its vehicle imported; the program's next save finds the database changed on disk
// and does not save over it: its own database goes beside it, the screen says where, and so
// does standard error once the program has ended. Nothing is lost.
TEST(InteractiveProgram, ALockFileRemovedOrReplacedWhileItRunsLosesNothing) {
  if (!testing_support::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  for (const LockFileFate fate : {LockFileFate::kRemoved, LockFileFate::kReplaced}) {
    SCOPED_TRACE(fate == LockFileFate::kRemoved ? "removed" : "replaced");
    TempFolder folder;
    const fs::path dir = folder.path() / "data";
    fs::create_directories(dir);
    WriteFile(dir / "DODE.CFG", "   C LPT:1 \r\n");
    const std::string database = HeaderOnlyDatabase();
    WriteFile(dir / "DODE007.DB", database);
    WriteFile(folder.path() / "car.csv", "name,Stall\r\nIMPORTED,3000\r\n");
    const fs::path err = folder.path() / "program.err";
    const std::string program = "env -i PATH=/usr/bin:/bin HOME=" + ShellQuote(dir.string()) +
                                " TERM=xterm-256color LANG=C.UTF-8 " + ShellQuote(TRAPWISE_BINARY) +
                                " 2>" + ShellQuote(err.string());
    TmuxSession first(dir, "sh -c " + ShellQuote(program + "; echo ended with $?; sleep 60"));
    ASSERT_TRUE(first.WaitForText("M A I N    M E N U")) << first.Dump();
    first.SendText("1");
    ASSERT_TRUE(first.WaitForText("SELECT A PROGRAM ANALYSIS MODE:")) << first.Dump();

    if (fate == LockFileFate::kRemoved) {
      fs::remove(dir / "DODE007.LCK");
    } else {
      fs::copy_file(dir / "DODE007.LCK", dir / "x");
      fs::rename(dir / "x", dir / "DODE007.LCK");
    }
    const std::string import = "cd " + ShellQuote(dir.string()) + " && timeout 20 " +
                               ShellQuote(TRAPWISE_BINARY) + " import " +
                               ShellQuote((folder.path() / "car.csv").string()) + " 2>&1";
    EXPECT_EQ(Shell(import + " >/dev/null"), 0);
    const std::string imported = ReadFile(dir / "DODE007.DB");
    ASSERT_EQ(Names(imported), std::vector<std::string>{"IMPORTED"});

    // The program's save (F10 saves the header it brought up to date) does not replace it.
    first.SendKeys({"F10"});
    ASSERT_TRUE(first.WaitForText("DATABASE CHANGED BY ANOTHER PROGRAM --NOT SAVED OVER"))
        << first.Dump();
    std::string conflict;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().starts_with("DODE007.DB.CONFLICT-"))
        conflict = e.path().filename().string();
    ASSERT_EQ(conflict.size(), std::string("DODE007.DB.CONFLICT-20270104-095500").size())
        << conflict;
    EXPECT_TRUE(first.WaitForText("YOUR VEHICLES ARE SAVED IN \"" + conflict + "\""))
        << first.Dump();
    EXPECT_EQ(ReadFile(dir / "DODE007.DB"), imported) << "the imported vehicle is kept";
    const std::string mine = ReadFile(dir / conflict);
    EXPECT_EQ(mine.size(), kRecord);
    EXPECT_NE(mine, database) << "the program's own save, brought up to date";
    first.SendText("x");
    ASSERT_TRUE(first.WaitForText("EXIT TO MAIN MENU")) << first.Dump();
    // The program holds the lock at its name again: a further import is refused.
    EXPECT_EQ(Shell(import + " | grep -q " + ShellQuote(kBusy)), 0);
    first.SendText("Y");
    ASSERT_TRUE(first.WaitForText("M A I N    M E N U")) << first.Dump();
    first.SendText("4");
    ASSERT_TRUE(first.WaitForText("ended with 0")) << first.Dump();
    const std::string said = ReadFile(err);
    EXPECT_NE(said.find("trapwise: " + (dir / "DODE007.DB").string() +
                        " changed on disk after this Trapwise read it (another program saved "
                        "it); so it was not saved over: the vehicles of this Trapwise are in " +
                        (dir / conflict).string()),
              std::string::npos)
        << said;
    EXPECT_EQ(ReadFile(dir / "DODE007.DB"), imported);
  }
}

}  // namespace
