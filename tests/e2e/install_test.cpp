// Trapwise installed like a program: cmake --install puts trapwise on the PATH with its shipped
// files, and the installed launcher keeps the data-folder rule of ./trapwise. The README's first
// run-log example works on a data folder made just now.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/test_support.h"
#include "support/tmux.h"

namespace {

using testing_support::ReadFile;
using testing_support::ShellQuote;
using testing_support::TempFolder;
namespace fs = std::filesystem;

struct ShellRun {
  int status = -1;
  std::string out;
};

// Runs a shell command line; its standard output (standard error joined to it) and status.
ShellRun Shell(const std::string& command) {
  ShellRun r;
  FILE* p = ::popen((command + " 2>&1").c_str(), "r");
  if (p == nullptr) return r;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) r.out.append(buffer, n);
  const int status = ::pclose(p);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(Installed, TheInstalledProgramFindsItsFilesAndKeepsTheDataFolderRule) {
  TempFolder t;
  const fs::path build = fs::path(TRAPWISE_BINARY).parent_path();
  const fs::path prefix = t.path() / "prefix";
  const ShellRun install = Shell("cmake --install " + ShellQuote(build.string()) + " --prefix " +
                                 ShellQuote(prefix.string()));
  ASSERT_EQ(install.status, 0) << install.out;
  for (const char* file : {"bin/trapwise", "libexec/trapwise/trapwise", "share/trapwise/launch.sh",
                           "share/trapwise/data/DODE007.DB", "share/trapwise/data/Dode107.HLP",
                           "share/trapwise/data/DODE016.PRM"})
    EXPECT_TRUE(fs::exists(prefix / file)) << file;
  // Started through a link on the PATH, from a folder of the user's, under another HOME.
  fs::create_directories("home/bin");
  fs::create_symlink(prefix / "bin" / "trapwise", "home/bin/trapwise");
  fs::create_directory("work");
  const std::string env = "cd work && export HOME=" + ShellQuote((t.path() / "home").string()) +
                          " XDG_DATA_HOME= PATH=" + ShellQuote((t.path() / "home/bin").string()) +
                          ":$PATH && ";
  const ShellRun vehicles = Shell(env + "trapwise vehicles");
  ASSERT_EQ(vehicles.status, 0) << vehicles.out;
  EXPECT_NE(vehicles.out.find("   3  EXAMPLE CAR 3: QUICK"), std::string::npos) << vehicles.out;
  const fs::path data = t.path() / "home/.local/share/trapwise";
  EXPECT_TRUE(fs::exists(data / "DODE007.DB"));
  EXPECT_TRUE(fs::exists(data / "Dode500.HLP"));
  // A relative --out is the user's folder's; the log is the data folder's.
  const ShellRun add = Shell(env +
                             "trapwise runs add '#3' --date 2026-09-12 --quarter-et 13.62 "
                             "--temperature 82 --barometer 29.95 --humidity 55 --elevation 600 "
                             "&& trapwise runs plot '#3' --out season.svg");
  ASSERT_EQ(add.status, 0) << add.out;
  EXPECT_TRUE(fs::exists("work/season.svg"));
  EXPECT_TRUE(fs::exists(data / "runs.sqlite"));
  // The user's own database is never replaced by the shipped one.
  const std::string mine = ReadFile(data / "DODE007.DB");
  EXPECT_EQ(Shell(env + "trapwise export > /dev/null").status, 0);
  EXPECT_EQ(ReadFile(data / "DODE007.DB"), mine);
}

// The README's first run-log commands, as they stand, on the shipped files of a data folder made
// just now: every command succeeds.
TEST(Installed, TheReadmesFirstRunLogExampleWorksOnAFreshDataFolder) {
  TempFolder t;
  testing_support::CopyShippedData();
  const std::string readme = ReadFile(fs::path(TRAPWISE_SOURCE_DIR) / "README.md");
  const std::size_t chapter = readme.find("## The run log");
  ASSERT_NE(chapter, std::string::npos);
  const std::size_t start = readme.find("```sh\n", chapter);
  const std::size_t end = readme.find("```\n", start + 6);
  ASSERT_NE(end, std::string::npos);
  std::string commands = readme.substr(start + 6, end - start - 6);
  for (std::size_t at; (at = commands.find("./trapwise")) != std::string::npos;)
    commands.replace(at, 10, ShellQuote(TRAPWISE_BINARY));
  const ShellRun run = Shell("set -e\n" + commands);
  EXPECT_EQ(run.status, 0) << commands << run.out;
  EXPECT_NE(run.out.find("logged run 1 of EXAMPLE CAR 3: QUICK"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("dial-in "), std::string::npos) << run.out;
  EXPECT_TRUE(fs::exists("season.png"));
}

}  // namespace
