// The command-line tools as a user runs them: the built program directly, and ./trapwise
// from another folder with relative file names, standard input and output and exit statuses.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/test_support.h"
#include "support/tmux.h"

namespace {

using testing_support::ReadFile;
namespace fs = std::filesystem;
using testing_support::ShellQuote;
using testing_support::TempFolder;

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

const std::string kCars =
    "name,MPH,Gear,Tire height,Trans. Slippage,[Not used] [#7],Driver Weight,Vehicle Weight,"
    "NOS,Exhaust system,Shift point,Stall,Tire type,Traction,Trans type\r\n"
    "MY NOVA,117.5,411,30,5,4,200,3000,2,3,5700,3000,1,2,2\r\n";

TEST(Commands, TheBuiltProgramPipesVehiclesThroughStandardInputAndOutput) {
  TempFolder t;
  const std::string bin = ShellQuote(TRAPWISE_BINARY);
  t.Write("cars.csv", kCars);
  fs::create_directory("a");
  fs::create_directory("b");
  const ShellRun in = Shell("cd a && " + bin + " import ../cars.csv");
  ASSERT_EQ(in.status, 0) << in.out;
  const ShellRun piped =
      Shell("cd a && " + bin + " export --json | " + bin + " import --json - ../b/DODE007.DB");
  ASSERT_EQ(piped.status, 0) << piped.out;
  EXPECT_EQ(ReadFile("a/DODE007.DB").substr(386), ReadFile("b/DODE007.DB").substr(386));
  EXPECT_EQ(Shell(bin + " import a/nothing.csv a").status, 1);
  EXPECT_EQ(Shell(bin + " import").status, 2);
  const ShellRun version = Shell(bin + " --version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "Trapwise 4.06\n");
}

TEST(Commands, TheRunCommandResolvesFileNamesInTheUsersFolder) {
  TempFolder t;
  t.Write("cars.csv", kCars);
  fs::create_directory("data");
  const std::string script = ShellQuote(std::string(TRAPWISE_SOURCE_DIR) + "/trapwise");
  const std::string env = "XDG_DATA_HOME=" + ShellQuote((t.path() / "data").string()) + " ";
  // The data folder gets the shipped files, and the import goes into its database.
  const ShellRun in = Shell(env + script + " import cars.csv");
  ASSERT_EQ(in.status, 0) << in.out;
  EXPECT_NE(in.out.find(" of " + (t.path() / "data" / "trapwise" / "DODE007.DB").string()),
            std::string::npos)
      << in.out;
  const ShellRun out = Shell(env + script + " export");
  ASSERT_EQ(out.status, 0) << out.out;
  EXPECT_NE(out.out.find(",MY NOVA,117.5,411,30,"), std::string::npos) << out.out;
  // A relative DBFILE is the user's, not the data folder's.
  fs::create_directory("mine");
  const ShellRun mine = Shell(env + script + " import cars.csv mine/DODE007.DB");
  ASSERT_EQ(mine.status, 0) << mine.out;
  EXPECT_TRUE(fs::exists("mine/DODE007.DB"));
  EXPECT_EQ(Shell(env + script + " export --bogus").status, 2);
}

// Endless standard input is read only up to the bound; a full disk for the output is said on
// standard error; a FIFO with no writer is refused at once. The database stays as it was.
TEST(Commands, EndlessInputAndAFullDiskAreSaidAndChangeNothing) {
  TempFolder t;
  const std::string bin = ShellQuote(TRAPWISE_BINARY);
  t.Write("cars.csv", kCars);
  ASSERT_EQ(Shell(bin + " import cars.csv").status, 0);
  const std::string before = ReadFile("DODE007.DB");
  struct Case {
    std::string command;
    std::string message;
  };
  const Case cases[] = {
      {bin + " import - < /dev/zero",
       "trapwise: standard input is larger than any file of 115 vehicles can be"},
      {bin + " compute - < /dev/zero",
       "trapwise: standard input is larger than any file of 115 vehicles can be"},
      {"mkfifo fifo; " + bin + " import fifo",
       "trapwise: fifo: is a FIFO (named pipe), not a file"},
      {bin + " import /dev/zero", "trapwise: /dev/zero: is a device, not a file"},
      {"{ " + bin + " export 2>&1 >/dev/full; }",
       "trapwise: standard output could not be written: No space left on device"},
      {"{ " + bin + " export --json 2>&1 >/dev/full; }",
       "trapwise: standard output could not be written: No space left on device"},
      {"{ " + bin + " compute cars.csv 2>&1 >/dev/full; }",
       "trapwise: standard output could not be written: No space left on device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    if (c.command.find("/dev/full") != std::string::npos && !fs::exists("/dev/full")) continue;
    const ShellRun r = Shell("timeout 60 sh -c " + ShellQuote(c.command));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    EXPECT_EQ(ReadFile("DODE007.DB"), before);
    fs::remove("fifo");
  }
}

TEST(Commands, TheRunCommandPassesVehicleNamesAsTypedAndResolvesOnlyFileNames) {
  TempFolder t;
  fs::create_directory("data");
  const std::string script = ShellQuote(std::string(TRAPWISE_SOURCE_DIR) + "/trapwise");
  const std::string env = "XDG_DATA_HOME=" + ShellQuote((t.path() / "data").string()) + " ";
  const fs::path log = t.path() / "data" / "trapwise" / "runs.sqlite";
  const std::string weather = " --temperature 80 --barometer 29.9 --humidity 50 --elevation 500";
  // A name with blanks and a slot are vehicles of the shipped database, not files.
  const ShellRun named = Shell(env + script +
                               " runs add 'EXAMPLE CAR 3: QUICK' --date 2026-06-14 --track "
                               "'Beaver Springs' --quarter-et 13.9" +
                               weather);
  ASSERT_EQ(named.status, 0) << named.out;
  EXPECT_NE(named.out.find("logged run 1 of EXAMPLE CAR 3: QUICK in " + log.string()),
            std::string::npos)
      << named.out;
  const ShellRun slot =
      Shell(env + script + " runs add '#3' --date 2026-06-15 --quarter-et 13.7" + weather);
  ASSERT_EQ(slot.status, 0) << slot.out;
  // FILE of runs import and the --out picture are the user's.
  t.Write("slips.csv",
          "vehicle,date,quarter_et,temperature,barometer,humidity,elevation\r\n"
          "#3,2026-06-16,13.8,70,29.95,40,500\r\n");
  const ShellRun imported = Shell(env + script + " runs import slips.csv");
  ASSERT_EQ(imported.status, 0) << imported.out;
  const ShellRun svg = Shell(env + script + " runs plot '#3' --out pic.svg" + weather);
  ASSERT_EQ(svg.status, 0) << svg.out;
  EXPECT_EQ(ReadFile("pic.svg").substr(0, 5), "<?xml");
  const ShellRun png = Shell(env + script + " runs plot 'EXAMPLE CAR 3: QUICK' --out=pic.png");
  ASSERT_EQ(png.status, 0) << png.out;
  EXPECT_EQ(ReadFile("pic.png").substr(1, 3), "PNG");
  const ShellRun listed = Shell(env + script + " runs list '#3' --track 'Beaver Springs'");
  ASSERT_EQ(listed.status, 0) << listed.out;
  EXPECT_NE(listed.out.find("#1  2026-06-14  EXAMPLE CAR 3: QUICK  at Beaver Springs\n"),
            std::string::npos)
      << listed.out;
  EXPECT_EQ(listed.out.find("#2 "), std::string::npos) << listed.out;
  const ShellRun predicted = Shell(env + script + " predict '#3' --json" + weather);
  ASSERT_EQ(predicted.status, 0) << predicted.out;
  EXPECT_NE(predicted.out.find("\"runs\": 3"), std::string::npos) << predicted.out;
}

}  // namespace
