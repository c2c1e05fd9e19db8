// Ends that are not normal stay readable: the last screen's text reaches standard error after
// the terminal is restored. The launcher never puts the shipped database in front of a backup.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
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
using testing_support::TmuxSession;

// A start in a folder without the database ends at once with the not-found message; after the
// end the shell's screen (the terminal restored) still shows why, and the status is 1.
TEST(FatalEndInATerminal, LastScreenIsWrittenToStandardError) {
  if (!testing_support::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  TempFolder folder;
  const fs::path dir = folder.path();
  std::ofstream(dir / "DODE.CFG", std::ios::binary) << "   C LPT:1 \r\n";
  const std::string program = "env -i PATH=/usr/bin:/bin HOME=" + ShellQuote(dir.string()) +
                              " TERM=xterm-256color LANG=C.UTF-8 " + ShellQuote(TRAPWISE_BINARY) +
                              " 2>" + ShellQuote((dir / "stderr.txt").string());
  TmuxSession session(
      dir, "sh -c " + ShellQuote(program + "; echo ended with $?; cat " +
                                 ShellQuote((dir / "stderr.txt").string()) + "; sleep 60"));
  ASSERT_TRUE(session.WaitForText("M A I N    M E N U")) << session.Dump();
  session.SendText("1");
  ASSERT_TRUE(session.WaitForText("ended with 1", std::chrono::seconds(30))) << session.Dump();
  const std::string err = ReadFile(dir / "stderr.txt");
  EXPECT_NE(err.find("ERROR:  PROGRMAM FILE \"DODE007.DB\" NOT FOUND IN CURRENT DIRECTORY\n"),
            std::string::npos)
      << err;
  // Only rows with text, no escape sequences of the screen mode.
  EXPECT_EQ(err.find('\x1b'), std::string::npos) << err;
  EXPECT_EQ(err.find("\n\n"), std::string::npos) << err;
  // On the restored terminal, below the shell's line, the message is there to read.
  ASSERT_TRUE(session.WaitForText("NOT FOUND IN CURRENT DIRECTORY")) << session.Dump();
}

// Run without the launcher, the program itself never makes a database beside the backup of a
// missing one: it ends with the not-found message, leaves the backup as it was, and says on
// standard error how to restore it.
TEST(FatalEndInATerminal, MissingDatabaseBesideItsBackupSaysHowToRestoreIt) {
  if (!testing_support::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  TempFolder folder;
  const fs::path dir = folder.path();
  std::ofstream(dir / "DODE.CFG", std::ios::binary) << "   C LPT:1 \r\n";
  const std::string backup = ReadFile(fs::path(TRAPWISE_SOURCE_DIR) / "data" / "DODE007.DB");
  std::ofstream(dir / "DODE007.DBK", std::ios::binary) << backup;
  const std::string program = "env -i PATH=/usr/bin:/bin HOME=" + ShellQuote(dir.string()) +
                              " TERM=xterm-256color LANG=C.UTF-8 " + ShellQuote(TRAPWISE_BINARY) +
                              " 2>" + ShellQuote((dir / "stderr.txt").string());
  TmuxSession session(dir, "sh -c " + ShellQuote(program + "; echo ended with $?; sleep 60"));
  ASSERT_TRUE(session.WaitForText("M A I N    M E N U")) << session.Dump();
  session.SendText("1");
  ASSERT_TRUE(session.WaitForText("ended with 1", std::chrono::seconds(30))) << session.Dump();
  const std::string err = ReadFile(dir / "stderr.txt");
  EXPECT_NE(err.find("NOT FOUND IN CURRENT DIRECTORY\n"), std::string::npos) << err;
  const std::string restore = "trapwise: the vehicle database " + (dir / "DODE007.DB").string() +
                              " is missing, but its backup holds your vehicles; restore it "
                              "with: cp \"" +
                              (dir / "DODE007.DBK").string() + "\" \"" +
                              (dir / "DODE007.DB").string() + "\"\n";
  EXPECT_TRUE(err.ends_with(restore)) << err;
  EXPECT_FALSE(fs::exists(dir / "DODE007.DB"));
  EXPECT_EQ(ReadFile(dir / "DODE007.DBK"), backup);
}

// The launcher, with its build steps stubbed out: a missing database beside a backup makes it
// stop with one line saying how to restore, copying nothing; otherwise the shipped files are
// copied and the program starts.
class LauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = folder.path() / "repo";
    home = folder.path() / "home";
    data = home / "trapwise";
    fs::create_directories(root / "tools");
    fs::create_directories(root / "data");
    fs::create_directories(root / "build-release");
    fs::create_directories(data);
    fs::copy_file(fs::path(TRAPWISE_SOURCE_DIR) / "trapwise", root / "trapwise");
    fs::copy_file(fs::path(TRAPWISE_SOURCE_DIR) / "tools" / "launch.sh",
                  root / "tools" / "launch.sh");
    // Every build step succeeds at once; the program records where it was started.
    std::ofstream(root / "tools" / "setup.sh")
        << "TRAPWISE_ROOT=\"$(cd \"$(dirname \"${BASH_SOURCE[0]}\")/..\" && pwd)\"\n"
           "trapwise_require_packages() { :; }\ntrapwise_configure() { :; }\n"
           "trapwise_build() { :; }\ntrapwise_announce_build() { :; }\n";
    std::ofstream(root / "build-release" / "trapwise") << "#!/bin/sh\npwd > started\n";
    fs::permissions(root / "build-release" / "trapwise", fs::perms::owner_all);
    std::ofstream(root / "data" / "DODE007.DB") << "shipped database";
    std::ofstream(root / "data" / "DODE.CFG") << "shipped configuration";
  }

  // Runs the launcher; returns its status, standard error in `err`.
  int Launch(std::string& err) {
    const fs::path errFile = folder.path() / "launcher.err";
    const std::string cmd = "cd / && XDG_DATA_HOME=" + ShellQuote(home.string()) + " bash " +
                            ShellQuote((root / "trapwise").string()) + " >/dev/null 2>" +
                            ShellQuote(errFile.string());
    int st = std::system(cmd.c_str());
    err = ReadFile(errFile);
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }

  TempFolder folder;
  fs::path root, home, data;
};

TEST_F(LauncherTest, MissingDatabaseBesideItsBackupIsNeverReplaced) {
  std::ofstream(data / "dode007.dbk") << "the user's vehicles";
  std::string err;
  EXPECT_EQ(Launch(err), 1);
  EXPECT_FALSE(fs::exists(data / "DODE007.DB"));
  EXPECT_FALSE(fs::exists(data / "DODE.CFG")) << "nothing is copied";
  EXPECT_FALSE(fs::exists(data / "started"));
  EXPECT_EQ(ReadFile(data / "dode007.dbk"), "the user's vehicles");
  ASSERT_FALSE(err.empty());
  EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
  EXPECT_NE(err.find("DODE007.DB is missing"), std::string::npos) << err;
  EXPECT_NE(err.find("backup"), std::string::npos) << err;
  const std::string restore =
      "cp \"" + (data / "dode007.dbk").string() + "\" \"" + (data / "DODE007.DB").string() + "\"";
  EXPECT_NE(err.find(restore), std::string::npos) << err;
}

TEST_F(LauncherTest, FreshFolderGetsTheShippedFilesAndStarts) {
  std::string err;
  EXPECT_EQ(Launch(err), 0) << err;
  EXPECT_EQ(ReadFile(data / "DODE007.DB"), "shipped database");
  EXPECT_EQ(ReadFile(data / "DODE.CFG"), "shipped configuration");
  EXPECT_EQ(ReadFile(data / "started"), data.string() + "\n");
}

}  // namespace
