// The command-line tools as a user runs them: the built program directly, and ./trapwise
// from another folder with relative file names, standard input and output and exit statuses.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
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
      // A file-size limit never ends the program by its signal: the save fails, and says why.
      {"ulimit -f 1; " + bin + " import cars.csv",
       "/DODE007.DB: UNABLE TO SAVE VEHICLE DATABASE: File too large; the database is as it was, "
       "nothing was imported"},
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
  const ShellRun listed = Shell(env + script + " runs list '#3' --track 'Beaver Springs' --long");
  ASSERT_EQ(listed.status, 0) << listed.out;
  EXPECT_NE(listed.out.find("run 1  2026-06-14  EXAMPLE CAR 3: QUICK  at Beaver Springs\n"),
            std::string::npos)
      << listed.out;
  EXPECT_EQ(listed.out.find("#2 "), std::string::npos) << listed.out;
  const ShellRun predicted = Shell(env + script + " predict '#3' --json" + weather);
  ASSERT_EQ(predicted.status, 0) << predicted.out;
  EXPECT_NE(predicted.out.find("\"runs\": 3"), std::string::npos) << predicted.out;
}

// The README's sweep of rear gear ratios, run as it stands on the shipped database, prints what
// the README shows under it.
TEST(Commands, TheReadmeSweepPrintsWhatTheReadmeShows) {
  TempFolder t;
  testing_support::CopyShippedData();
  const std::string readme = ReadFile(fs::path(TRAPWISE_SOURCE_DIR) / "README.md");
  const std::size_t script = readme.find("```sh\n./trapwise export > cars.csv\nawk");
  ASSERT_NE(script, std::string::npos);
  const std::size_t scriptEnd = readme.find("```\n", script + 6);
  const std::size_t shown = readme.find("```\n", scriptEnd + 4);
  ASSERT_NE(shown, std::string::npos);
  const std::size_t shownEnd = readme.find("```\n", shown + 4);
  ASSERT_NE(shownEnd, std::string::npos);
  std::string commands = readme.substr(script + 6, scriptEnd - script - 6);
  const std::string expected = readme.substr(shown + 4, shownEnd - shown - 4);
  // The built program on the current folder's database, as the launcher runs it on the data
  // folder's.
  for (std::size_t at; (at = commands.find("./trapwise")) != std::string::npos;)
    commands.replace(at, 10, ShellQuote(TRAPWISE_BINARY));
  const ShellRun run = Shell("{ " + commands + "} 2>/dev/null");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, expected);
  EXPECT_EQ(std::count(expected.begin(), expected.end(), '\n'), 11);
}

// export and compute through ./trapwise on a data folder made by that very run (here under
// another XDG_DATA_HOME, as under another HOME) say on standard error that they work with the
// shipped example vehicles; standard output holds the vehicles alone. Later runs say nothing.
TEST(Commands, TheRunCommandTellsOfADataFolderItHasJustMade) {
  TempFolder t;
  const std::string script = ShellQuote(std::string(TRAPWISE_SOURCE_DIR) + "/trapwise");
  const fs::path data = t.path() / "elsewhere";
  const std::string env = "XDG_DATA_HOME=" + ShellQuote(data.string()) + " ";
  const std::string note = "trapwise: note: the data folder " + (data / "trapwise").string() +
                           " was just made; it now holds the shipped database of the example "
                           "vehicles and the shipped settings, and export works with those\n";
  const ShellRun first = Shell("{ " + env + script + " export > cars.csv 2> err.txt; }");
  ASSERT_EQ(first.status, 0) << first.out << ReadFile("err.txt");
  EXPECT_EQ(ReadFile("err.txt"), note);
  EXPECT_TRUE(ReadFile("cars.csv").starts_with("slot,name,")) << ReadFile("cars.csv");
  EXPECT_NE(ReadFile("cars.csv").find("\r\n4,EXAMPLE CAR 4: 454 N2O,"), std::string::npos);

  const ShellRun again = Shell("{ " + env + script + " export > again.csv 2> err.txt; }");
  ASSERT_EQ(again.status, 0) << again.out;
  EXPECT_EQ(ReadFile("err.txt"), "");
  const ShellRun compute = Shell("{ " + env + script + " compute cars.csv > out.csv 2> err.txt; }");
  ASSERT_EQ(compute.status, 0) << compute.out << ReadFile("err.txt");
  EXPECT_EQ(ReadFile("err.txt"), "");

  // compute on another new folder says it too; an export of a database named on the command
  // line does not read the data folder and says nothing.
  const std::string other = "XDG_DATA_HOME=" + ShellQuote((t.path() / "other").string()) + " ";
  const ShellRun fresh = Shell("{ " + other + script + " compute cars.csv > out.csv 2> err.txt; }");
  ASSERT_EQ(fresh.status, 0) << fresh.out << ReadFile("err.txt");
  EXPECT_NE(
      ReadFile("err.txt").find("was just made; it now holds the shipped database of the "
                               "example vehicles and the shipped settings, and compute works"),
      std::string::npos)
      << ReadFile("err.txt");
  EXPECT_NE(ReadFile("out.csv").find("EXAMPLE CAR 1: 350 NOVA"), std::string::npos);
  const std::string third = "XDG_DATA_HOME=" + ShellQuote((t.path() / "third").string()) + " ";
  fs::create_directory("mine");
  fs::copy_file(data / "trapwise" / "DODE007.DB", "mine/DODE007.DB");
  const ShellRun named =
      Shell("{ " + third + script + " export --json mine > mine.json 2> err.txt; }");
  ASSERT_EQ(named.status, 0) << named.out << ReadFile("err.txt");
  EXPECT_EQ(ReadFile("err.txt"), "");
}

}  // namespace
