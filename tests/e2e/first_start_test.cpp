// A new user's first start through ./trapwise: an up-to-date build says nothing, the shipped
// files are copied into a fresh data folder, and start-up shows no error on the way to the
// mode menu. Also the one line ./trapwise prints before a build that has work to do.
#include <gtest/gtest.h>
#include <stdio.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "support/tmux.h"

namespace {

using testing_support::ReadFile;
namespace fs = std::filesystem;
using testing_support::ScreenHas;
using testing_support::ShellQuote;
using testing_support::TempFolder;
using testing_support::TmuxSession;
using Rows = std::vector<std::string>;

const std::string kBuilding = "Building Trapwise (the first time takes a minute)...";

// What the launcher's build announcement prints for build folder `dir` and its built files,
// with the launcher's setup script of the repository at `root`.
std::string Announcement(const std::string& dir, const std::string& built,
                         const fs::path& root = TRAPWISE_SOURCE_DIR) {
  const std::string command =
      "bash -c " + ShellQuote("source " + ShellQuote((root / "tools" / "setup.sh").string()) +
                              " && trapwise_announce_build " + ShellQuote(dir) + " " + built);
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buf[256];
  while (pipe && fgets(buf, sizeof buf, pipe)) out += buf;
  if (pipe) pclose(pipe);
  return out;
}

TEST(BuildAnnouncement, OneLineBeforeABuildWithWorkToDoAndNothingWhenUpToDate) {
  TempFolder folder;
  const std::string dir = folder.path().string();
  // Not built yet.
  EXPECT_EQ(Announcement(dir, "trapwise"), kBuilding + "\n");
  // Built before the sources last changed.
  std::ofstream(folder.path() / "trapwise") << "old";
  fs::last_write_time(folder.path() / "trapwise",
                      fs::file_time_type::clock::now() - std::chrono::hours(24 * 365 * 20));
  EXPECT_EQ(Announcement(dir, "trapwise"), kBuilding + "\n");
  // Built after every source: nothing to say.
  fs::last_write_time(folder.path() / "trapwise",
                      fs::file_time_type::clock::now() + std::chrono::hours(24));
  EXPECT_EQ(Announcement(dir, "trapwise"), "");
}

// Only the sources of what the launcher builds count: a change to the headless runner, which
// the launcher never builds, leaves its build up to date and the launcher silent.
TEST(BuildAnnouncement, SourcesTheLauncherDoesNotBuildAreNoWork) {
  TempFolder folder;
  const fs::path root = folder.path();
  fs::create_directories(root / "src");
  fs::create_directories(root / "tools");
  fs::create_directories(root / "build");
  fs::copy_file(fs::path(TRAPWISE_SOURCE_DIR) / "tools" / "setup.sh", root / "tools" / "setup.sh");
  const auto now = fs::file_time_type::clock::now();
  const auto age = [&](const fs::path& p, std::chrono::hours hours) {
    fs::last_write_time(p, now - hours);
  };
  for (const char* source :
       {"src/main.cpp", "tools/trapwise_keys.cpp", "tools/trapwise_datafiles.cpp",
        "tools/trapwise_script.cpp", "CMakeLists.txt"}) {
    std::ofstream(root / source) << "source";
    age(root / source, std::chrono::hours(2));
  }
  std::ofstream(root / "build" / "trapwise") << "built";
  age(root / "build" / "trapwise", std::chrono::hours(1));
  EXPECT_EQ(Announcement("build", "trapwise", root), "");
  age(root / "tools" / "trapwise_script.cpp", std::chrono::hours(0));
  EXPECT_EQ(Announcement("build", "trapwise", root), "");
  age(root / "tools" / "trapwise_keys.cpp", std::chrono::hours(0));
  EXPECT_EQ(Announcement("build", "trapwise", root), kBuilding + "\n");
}

class FirstStart : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing_support::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    // The launcher builds the release programs: only run it where that has nothing to do.
    if (!Announcement("build-release", "trapwise trapwise-keys shipped-datafiles.stamp").empty())
      GTEST_SKIP() << "the release build is not up to date";
  }
  TempFolder folder;
};

TEST_F(FirstStart, CopiesTheShippedFilesAndStartsWithoutAnError) {
  const fs::path home = folder.path();
  const fs::path dataDir = home / "share" / "trapwise";
  TmuxSession session(home, "exec env -i PATH=/usr/bin:/bin HOME=" + ShellQuote(home.string()) +
                                " XDG_DATA_HOME=" + ShellQuote((home / "share").string()) +
                                " TERM=xterm-256color LANG=C.UTF-8 PS1='$ ' sh");
  ASSERT_TRUE(session.WaitForText("$")) << session.Dump();
  session.SendText(ShellQuote(std::string(TRAPWISE_SOURCE_DIR) + "/trapwise") +
                   "; echo FIRST-START-DONE");
  session.SendKeys({"Enter"});
  bool sawError = false;
  auto watch = [&](const Rows& s) {
    if (ScreenHas(s, "ERROR")) sawError = true;
    return false;
  };
  auto until = [&](const std::string& text) {
    return session.WaitUntil([&](const Rows& s) {
      watch(s);
      return ScreenHas(s, text);
    });
  };
  ASSERT_TRUE(until("M A I N    M E N U")) << session.Dump();
  session.SendText("1");
  ASSERT_TRUE(until("SELECT A PROGRAM ANALYSIS MODE:")) << session.Dump();
  EXPECT_FALSE(sawError);
  // The shipped files were copied and read as they are: nothing was rewritten.
  for (const char* name : {"DODE016.PRM", "DODE002.RTS", "DODE.CFG"}) {
    EXPECT_EQ(ReadFile(dataDir / name), ReadFile(fs::path(TRAPWISE_SOURCE_DIR) / "data" / name))
        << name;
  }
  session.SendKeys({"F10"});
  ASSERT_TRUE(until("EXIT TO MAIN MENU")) << session.Dump();
  session.SendText("Y");
  ASSERT_TRUE(until("M A I N    M E N U")) << session.Dump();
  session.SendText("4");
  ASSERT_TRUE(session.WaitForText("FIRST-START-DONE")) << session.Dump();
  // The build was up to date: the launcher printed nothing before the program.
  EXPECT_FALSE(ScreenHas(session.Capture(), "Building Trapwise")) << session.Dump();
  EXPECT_FALSE(sawError);
}

}  // namespace
