// The built program in a real terminal: from the mode menu, F10 and "Y" restart it at the
// title screen, with the tuning files written by the start-up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "support/tmux.h"

namespace {

using testing_support::ReadFile;
using testing_support::ScreenText;
using testing_support::ShellQuote;
using testing_support::TempFolder;
using testing_support::TmuxSession;

std::size_t LineCount(const std::string& text) {
  std::size_t n = 0;
  for (std::size_t i = 0; (i = text.find("\r\n", i)) != std::string::npos; i += 2) ++n;
  return n;
}

// A database that holds its header record alone.
std::string HeaderOnlyDatabase() {
  std::string r(386, ' ');
  const std::string text = "Trapwise Version 4.06 DataBase";
  r.replace(52, text.size(), text);
  r.replace(151, 386 - 151, std::string(386 - 151, '\0'));
  return r;
}

TEST(ShellRestart, F10AndYesShowTheTitleScreenAgainWithTheTuningFilesOnDisk) {
  if (!testing_support::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  TempFolder folder;
  const std::filesystem::path dir = folder.path();
  std::ofstream(dir / "DODE.CFG", std::ios::binary) << "   C LPT:1 \r\n";
  const std::string database = HeaderOnlyDatabase();
  std::ofstream(dir / "DODE007.DB", std::ios::binary) << database;

  TmuxSession session(dir, "exec env -i PATH=/usr/bin:/bin HOME=" + ShellQuote(dir.string()) +
                               " TERM=xterm-256color LANG=C.UTF-8 " + ShellQuote(TRAPWISE_BINARY));
  ASSERT_TRUE(session.WaitForText("M A I N    M E N U")) << session.Dump();
  EXPECT_FALSE(std::filesystem::exists(dir / "DODE016.PRM"));

  session.SendText("1");
  ASSERT_TRUE(session.WaitForText("SELECT A PROGRAM ANALYSIS MODE:")) << session.Dump();
  std::vector<std::string> s = session.Capture();
  EXPECT_EQ(ScreenText(s, 4, 1, 32), " SELECT A PROGRAM ANALYSIS MODE:");
  EXPECT_EQ(ScreenText(s, 24, 1, 76),
            "F1=HELP      F3=SOUND<ON>       F4=DATABASE       F8=ET SCREEN       F10=END");

  session.SendKeys({"F10"});
  ASSERT_TRUE(session.WaitForText("EXIT TO MAIN MENU")) << session.Dump();
  EXPECT_EQ(ScreenText(session.Capture(), 9, 1, 31), "EXIT TO MAIN MENU (Yes or No) ?");

  session.SendText("Y");
  ASSERT_TRUE(session.WaitForText("M A I N    M E N U")) << session.Dump();
  s = session.Capture();
  EXPECT_EQ(ScreenText(s, 2, 20, 25), " T R A P W I S E    Ver  ");
  EXPECT_EQ(ScreenText(s, 8, 31, 18), "M A I N    M E N U");
  EXPECT_EQ(LineCount(ReadFile(dir / "DODE016.PRM")), 174u);
  EXPECT_EQ(LineCount(ReadFile(dir / "DODE002.RTS")), 39u);
  // A database without a version number is brought up to date, so the exit saved it: the
  // header rewritten, the old file kept as the backup.
  const std::string saved = ReadFile(dir / "DODE007.DB");
  ASSERT_EQ(saved.size(), 386u);
  EXPECT_EQ(saved.substr(52, 30), "Trapwise Version 4.06 DataBase");
  EXPECT_EQ(ReadFile(dir / "DODE007.DBK"), database);

  session.SendText("4");
}

}  // namespace
