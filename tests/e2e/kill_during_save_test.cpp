// A save killed at any of its system calls never costs the database: the program (headless,
// under strace) gets SIGKILL at each system call of the save in turn, and after every kill the
// database is the old or the new one, whole, the backup is a whole earlier database, and the
// next start loads it and leaves no temporary file behind.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "support/tmux.h"

namespace {

using testing_support::ReadFile;
namespace fs = std::filesystem;
using testing_support::ShellQuote;

void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

// Runs a shell command; its exit status, or 128 + the signal that ended it.
int Shell(const std::string& command) {
  int st = std::system(command.c_str());
  if (WIFEXITED(st)) return WEXITSTATUS(st);
  return WIFSIGNALED(st) ? 128 + WTERMSIG(st) : -1;
}

// The headless program on a script in a folder; standard output (the screen) into `screen`.
std::string ScriptCommand(const fs::path& dir, const std::string& script, const fs::path& out) {
  const fs::path scriptFile = dir.parent_path() / "script.txt";
  WriteFile(scriptFile, script);
  return ShellQuote(TRAPWISE_SCRIPT_BINARY) + " " + ShellQuote(dir.string()) + " " +
         ShellQuote(scriptFile.string()) + " >" + ShellQuote(out.string()) + " 2>&1";
}

// One system call of the trace: its name and which call of that name it is (from 1).
struct Call {
  std::string name;
  int ordinal;
  std::string line;
};

// The calls of the save in a trace: from the creation of its temporary file (a name of its
// own, "DODE007.TMP.<pid>.<n>") to the flush of the folder after the temporary file took the
// database's name.
std::vector<Call> SaveCalls(const std::string& trace) {
  std::vector<Call> all;
  std::map<std::string, int> seen;
  std::istringstream in(trace);
  std::string line;
  while (std::getline(in, line)) {
    std::size_t paren = line.find('(');
    if (paren == std::string::npos || paren == 0 || line[0] == '+' || line[0] == '-') continue;
    std::string name = line.substr(0, paren);
    if (name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos)
      continue;
    all.push_back({name, ++seen[name], line});
  }
  std::size_t first = all.size(), last = all.size();
  for (std::size_t i = 0; i < all.size(); ++i) {
    const bool aboutTemp = all[i].line.find("/DODE007.TMP.") != std::string::npos ||
                           all[i].line.find("\"DODE007.TMP.") != std::string::npos;
    if (first == all.size() && all[i].name.starts_with("open") && aboutTemp) first = i;
    if (first != all.size() && all[i].name.starts_with("rename") && aboutTemp) last = i;
  }
  if (first == all.size() || last == all.size()) return {};
  // The folder is opened, flushed and closed after the last rename.
  last = std::min(last + 3, all.size() - 1);
  return std::vector<Call>(all.begin() + static_cast<std::ptrdiff_t>(first),
                           all.begin() + static_cast<std::ptrdiff_t>(last) + 1);
}

bool StraceWorks() { return Shell("strace -o /dev/null true >/dev/null 2>&1") == 0; }

class KillDuringSave : public ::testing::Test {
 protected:
  // The folder every run starts from: two vehicles saved, and the backup of the first save.
  void SetUp() override {
    if (!StraceWorks()) GTEST_SKIP() << "strace cannot trace here (not installed, or no ptrace)";
    // The leak check of the sanitizer build cannot run under a tracer; the rest of it can.
    ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    base = folder.path() / "base";
    fs::create_directories(base);
    WriteFile(base / "DODE.CFG", "   C LPT:1 \r\n");
    WriteFile(base / "DODE007.DB",
              ReadFile(fs::path(TRAPWISE_SOURCE_DIR) / "data" / "DODE007.DB").substr(0, 386));
    const std::string twoCars =
        "1 1 {Space} 411 30 7257 05 {F2} 180 3000 {Enter} 2 6500 3500 1 2 MY{Space}CAR{Enter}"
        "{F10} Y 1 1 {Space} 373 28 6800 04 {F2} 175 3400 {Enter} 1 6200 3000 2 3 "
        "SECOND{Space}CAR{Enter} {F10} Y";
    ASSERT_EQ(Shell(ScriptCommand(base, twoCars, folder.path() / "setup.out")), 0);
    old = ReadFile(base / "DODE007.DB");
    oldBackup = ReadFile(base / "DODE007.DBK");
    ASSERT_EQ(old.size(), 3 * 386u);
    ASSERT_EQ(oldBackup.size(), 2 * 386u);
  }

  // A fresh copy of the base folder as `run`; with `linked`, the database is a link to a file
  // on another file system (where the backup cannot be a hard link and is copied).
  fs::path Fresh(bool linked) {
    const fs::path run = folder.path() / "run";
    fs::remove_all(run);
    fs::copy(base, run);
    if (linked) {
      fs::remove_all(shm);
      fs::create_directories(shm);
      fs::copy_file(run / "DODE007.DB", shm / "DODE007.DB");
      fs::remove(run / "DODE007.DB");
      fs::create_symlink(shm / "DODE007.DB", run / "DODE007.DB");
    }
    return run;
  }

  // Kills the save at each of its system calls and checks what is left each time. Returns the
  // number of kill points.
  int KillAtEveryCall(const std::string& script, bool linked) {
    const fs::path out = folder.path() / "out.txt";
    // The whole run once: the new database and the trace that names the save's calls.
    fs::path run = Fresh(linked);
    const fs::path trace = folder.path() / "trace.txt";
    EXPECT_EQ(
        Shell("strace -o " + ShellQuote(trace.string()) + " " + ScriptCommand(run, script, out)),
        0);
    const std::string fresh = ReadFile(run / "DODE007.DB");
    EXPECT_NE(fresh, old) << "the script saves a changed database";
    EXPECT_EQ(ReadFile(run / "DODE007.DBK"), old);
    const std::vector<Call> calls = SaveCalls(ReadFile(trace));
    EXPECT_GE(calls.size(), 10u) << ReadFile(trace);
    for (const Call& call : calls) {
      run = Fresh(linked);
      const std::string inject =
          "inject=" + call.name + ":signal=KILL:when=" + std::to_string(call.ordinal);
      const int status = Shell("strace -o /dev/null -e " + ShellQuote(inject) + " " +
                               ScriptCommand(run, script, out));
      EXPECT_NE(status, 0) << "not killed at " << call.line;
      const std::string db = ReadFile(run / "DODE007.DB");
      const std::string backup = ReadFile(run / "DODE007.DBK");
      EXPECT_TRUE(db == old || db == fresh) << "a torn database after a kill at " << call.line;
      EXPECT_TRUE(backup == old || backup == oldBackup) << "backup after a kill at " << call.line;
      if (db == fresh) {
        EXPECT_EQ(backup, old) << "the new database's backup, at " << call.line;
      }
      if (linked) {
        EXPECT_TRUE(fs::is_symlink(run / "DODE007.DB")) << call.line;
      }
      // The next start loads what is there and removes what the kill left.
      EXPECT_EQ(Shell(ScriptCommand(run, "1", out)), 0) << call.line;
      const std::string screen = ReadFile(out);
      EXPECT_NE(screen.find("SELECT A PROGRAM ANALYSIS MODE:"), std::string::npos)
          << "the next start after a kill at " << call.line << "\n"
          << screen;
      EXPECT_EQ(ReadFile(run / "DODE007.DB"), db) << call.line;
      for (const fs::path& dir : {run, shm})
        EXPECT_EQ(testing_support::SaveLeftovers(dir), std::vector<std::string>{}) << call.line;
    }
    return static_cast<int>(calls.size());
  }

  void TearDown() override { fs::remove_all(shm); }

  testing_support::TempFolder folder;
  fs::path base;
  fs::path shm = fs::path(fs::exists("/dev/shm") ? "/dev/shm" : "/tmp") /
                 ("trapwise-kill-" + std::to_string(::getpid()));
  std::string old, oldBackup;
};

const std::string kNewVehicle =
    "1 1 {Space} 400 29 7000 03 {F2} 170 3200 {Enter} 2 6400 3300 1 2 THIRD{Space}CAR{Enter}"
    "{F10} Y";
const std::string kSwap = "1 {F4} {F6} 1{Enter} 2{Enter} {Esc} {F10} Y";

TEST_F(KillDuringSave, NewVehicle) {
  const int points = KillAtEveryCall(kNewVehicle, false);
  RecordProperty("kill_points", points);
  std::printf("kill points: %d\n", points);
}

TEST_F(KillDuringSave, Swap) {
  const int points = KillAtEveryCall(kSwap, false);
  RecordProperty("kill_points", points);
  std::printf("kill points: %d\n", points);
}

TEST_F(KillDuringSave, SwapInALinkedDatabaseOnAnotherFileSystem) {
  const int points = KillAtEveryCall(kSwap, true);
  RecordProperty("kill_points", points);
  std::printf("kill points: %d\n", points);
}

}  // namespace
