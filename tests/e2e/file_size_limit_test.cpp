// A file-size limit (ulimit -f) never ends the program part-way through a file: the printout
// that reaches the limit is a printer out of paper, the program goes on, and the terminal is
// left as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/test_support.h"
#include "support/tmux.h"

namespace {

using testing_support::ReadFile;
namespace fs = std::filesystem;
using testing_support::ShellQuote;
using testing_support::TempFolder;
using testing_support::TmuxSession;

TEST(FileSizeLimitInATerminal, APrintoutPastTheLimitIsAPrinterOutOfPaper) {
  if (!testing_support::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  TempFolder folder;
  const fs::path dir = folder.path() / "data";
  fs::create_directories(dir);
  for (const auto& e : fs::directory_iterator(fs::path(TRAPWISE_SOURCE_DIR) / "data"))
    if (e.is_regular_file()) fs::copy_file(e.path(), dir / e.path().filename());
  const std::string shipped = ReadFile(dir / "DODE007.DB");
  // 2 blocks of the shell's ulimit (512 or 1024 bytes): less than one printed screen.
  TmuxSession session(
      dir, "sh -c " + ShellQuote("ulimit -f 2; env -i PATH=/usr/bin:/bin HOME=" +
                                 ShellQuote(dir.string()) + " TERM=xterm-256color LANG=C.UTF-8 " +
                                 ShellQuote(TRAPWISE_BINARY) + "; echo ended with $?; sleep 60"));
  ASSERT_TRUE(session.WaitForText("M A I N    M E N U")) << session.Dump();
  session.SendText("1");
  ASSERT_TRUE(session.WaitForText("SELECT A PROGRAM ANALYSIS MODE:")) << session.Dump();
  session.SendKeys({"F4"});
  ASSERT_TRUE(session.WaitForText("EXAMPLE CAR 3")) << session.Dump();
  session.SendKeys({"F4"});
  session.SendText("3");
  session.SendKeys({"Enter"});
  ASSERT_TRUE(session.WaitForText("<F7=PRINT>")) << session.Dump();
  session.SendKeys({"F7"});
  ASSERT_TRUE(session.WaitForText(" MAKE SURE PRINTER IS TURNED ON.")) << session.Dump();
  session.SendKeys({"F7"});
  ASSERT_TRUE(session.WaitForText("PRINTER OUT OF PAPER")) << session.Dump();
  EXPECT_FALSE(testing_support::ScreenHas(session.Capture(), "File size limit exceeded"))
      << session.Dump();
  const std::size_t printed = ReadFile(dir / "LPT1.PRN").size();
  EXPECT_GT(printed, 0u);
  EXPECT_LE(printed, 2048u);
  session.SendText("A");
  ASSERT_TRUE(session.WaitForText("<F7=PRINT>")) << session.Dump();
  // Still running: it ends as it always does, the terminal given back to the shell.
  session.SendKeys({"F10"});
  ASSERT_TRUE(session.WaitForText("EXIT TO MAIN MENU")) << session.Dump();
  session.SendText("Y");
  ASSERT_TRUE(session.WaitForText("M A I N    M E N U")) << session.Dump();
  session.SendText("4");
  ASSERT_TRUE(session.WaitForText("ended with 0")) << session.Dump();
  EXPECT_FALSE(testing_support::ScreenHas(session.Capture(), "File size limit exceeded"))
      << session.Dump();
  EXPECT_EQ(ReadFile(dir / "DODE007.DB"), shipped);
}

}  // namespace
