// The built program in a real terminal on a first start with a new data folder: an example
// car loaded from the database screen, its report screens one after the other with Enter, and
// its fields protected from changes; nothing is saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/test_support.h"
#include "support/tmux.h"

namespace {

using testing_support::ReadFile;
namespace fs = std::filesystem;
using testing_support::ScreenText;
using testing_support::ShellQuote;
using testing_support::TempFolder;
using testing_support::TmuxSession;

TEST(ExampleCarInATerminal, LoadedShownAndProtected) {
  if (!testing_support::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  TempFolder folder;
  const fs::path dir = folder.path();
  // The shipped files, as the run command copies them into a new data folder.
  for (const auto& e : fs::directory_iterator(fs::path(TRAPWISE_SOURCE_DIR) / "data")) {
    if (e.is_regular_file()) fs::copy_file(e.path(), dir / e.path().filename());
  }
  const std::string shipped = ReadFile(dir / "DODE007.DB");

  TmuxSession session(dir, "exec env -i PATH=/usr/bin:/bin HOME=" + ShellQuote(dir.string()) +
                               " TERM=xterm-256color LANG=C.UTF-8 " + ShellQuote(TRAPWISE_BINARY));
  ASSERT_TRUE(session.WaitForText("M A I N    M E N U")) << session.Dump();
  session.SendText("1");
  ASSERT_TRUE(session.WaitForText("SELECT A PROGRAM ANALYSIS MODE:")) << session.Dump();
  session.SendKeys({"F4"});
  ASSERT_TRUE(session.WaitForText("EXAMPLE CAR 4: 454 N2O")) << session.Dump();
  EXPECT_TRUE(session.WaitForText("EXAMPLE CAR 1: 350 NOVA")) << session.Dump();

  // F4 loads: slot 1, computed, its results.
  session.SendKeys({"F4"});
  session.SendText("1");
  session.SendKeys({"Enter"});
  ASSERT_TRUE(session.WaitForText("COMPUTER ENGINE ANALYSIS RESULTS")) << session.Dump();
  EXPECT_EQ(ScreenText(session.Capture(), 3, 1, 35), "Vehicle: #1  EXAMPLE CAR 1: 350 NOV");

  const char* titles[] = {"ENGINE STATISTICS SCREEN", "VEHICLE DATA SUMMARY", "ENGINE DATA SUMMARY",
                          "COMPUTER ENGINE ANALYSIS RESULTS"};
  for (const char* title : titles) {
    session.SendKeys({"Enter"});
    ASSERT_TRUE(session.WaitForText(title)) << title << "\n" << session.Dump();
  }
  session.SendKeys({"C-a"});
  ASSERT_TRUE(session.WaitForText("COMBINATION PART RATINGS")) << session.Dump();
  ASSERT_TRUE(session.WaitForText("Computer Suggestion(s):")) << session.Dump();
  session.SendKeys({"Enter"});
  ASSERT_TRUE(session.WaitForText("ENGINE DATA SUMMARY")) << session.Dump();
  // An example car has no hint to change its data.
  EXPECT_FALSE(testing_support::ScreenHas(session.Capture(), "PRESS HIGHLIGHTED KEYS"));

  // A field key: the example-protection message, then the summary again.
  session.SendText("7");
  ASSERT_TRUE(session.WaitForText("ERROR: PLEASE CONSULT CHAPTER II")) << session.Dump();
  session.SendKeys({"Enter"});
  ASSERT_TRUE(session.WaitForText("ENGINE DATA SUMMARY")) << session.Dump();

  session.SendKeys({"F10"});
  ASSERT_TRUE(session.WaitForText("EXIT TO MAIN MENU")) << session.Dump();
  session.SendText("Y");
  ASSERT_TRUE(session.WaitForText("M A I N    M E N U")) << session.Dump();
  EXPECT_TRUE(ReadFile(dir / "DODE007.DB") == shipped);
  EXPECT_FALSE(fs::exists(dir / "DODE007.DBK"));
  session.SendText("4");
}

}  // namespace
