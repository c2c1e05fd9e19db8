// Terminals that cannot show the whole screen: one too small (the request to enlarge it holds
// the program, keys typed meanwhile change nothing), one that cannot place the cursor (refused
// at start), and a locale without UTF-8 (frames in the terminal's line-drawing characters).
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/test_support.h"
#include "support/tmux.h"

namespace {

using testing_support::ScreenHas;
using testing_support::ScreenText;
using testing_support::ShellQuote;
using testing_support::TempFolder;
using testing_support::TmuxSession;
using Rows = std::vector<std::string>;

class TerminalKinds : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing_support::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    std::ofstream(folder.path() / "DODE.CFG", std::ios::binary) << "   C LPT:1 \r\n";
  }

  // A shell in a tmux window of the size, with TERM and LANG as given; then the program is
  // started from it, and the shell prints its exit status when it ends.
  void Start(int width, int height, const std::string& term, const std::string& lang) {
    session = std::make_unique<TmuxSession>(
        folder.path(),
        "exec env -i PATH=/usr/bin:/bin HOME=" + ShellQuote(folder.path().string()) +
            " LANG=" + lang + " PS1='$ ' sh",
        width, height);
    ASSERT_TRUE(session->WaitForText("$")) << session->Dump();
    session->SendText("TERM=" + term + " " + std::string(TRAPWISE_BINARY) +
                      "; echo \"TRAPWISE-DONE $?\"");
    session->SendKeys({"Enter"});
  }

  TempFolder folder;
  std::unique_ptr<TmuxSession> session;
};

const std::string kNotice[3] = {
    "Trapwise needs a terminal of at least 80 x 25.",
    "This one is 80 x 24: please make it larger.",
    "Enlarge the window (drag a corner, or maximise it); Ctrl-C ends Trapwise.",
};

TEST_F(TerminalKinds, KeysTypedAtTheEnlargeRequestChangeNothing) {
  Start(80, 24, "xterm-256color", "C.UTF-8");
  ASSERT_TRUE(session->WaitForText(kNotice[0])) << session->Dump();
  Rows s = session->Capture();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ScreenText(s, i + 1, 1, 80), kNotice[i]);
  // "4" would end the program at the main menu, "2" show the credits.
  session->SendText("42");
  session->SendKeys({"Enter"});
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(ScreenText(session->Capture(), 1, 1, 80), kNotice[0]) << session->Dump();

  session->Resize(80, 25);
  ASSERT_TRUE(session->WaitForText("M A I N    M E N U")) << session->Dump();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const Rows menu = session->Capture();
  EXPECT_FALSE(ScreenHas(menu, "TRAPWISE-DONE")) << session->Dump();
  EXPECT_FALSE(ScreenHas(menu, "HISTORY AND CREDITS")) << session->Dump();

  // Made too small again while the menu shows: a digit typed there does not reach it, and the
  // menu is back as it was.
  session->Resize(80, 24);
  ASSERT_TRUE(session->WaitForText(kNotice[0])) << session->Dump();
  session->SendText("2");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  session->Resize(80, 25);
  ASSERT_TRUE(session->WaitForText("M A I N    M E N U")) << session->Dump();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(session->Capture(), menu) << session->Dump();

  session->SendText("4");
  ASSERT_TRUE(session->WaitForText("TRAPWISE-DONE 0")) << session->Dump();
}

TEST_F(TerminalKinds, ATerminalThatCannotPlaceTheCursorIsRefused) {
  Start(80, 25, "dumb", "C.UTF-8");
  ASSERT_TRUE(session->WaitForText("TRAPWISE-DONE 1")) << session->Dump();
  EXPECT_TRUE(ScreenHas(session->Capture(),
                        "trapwise: TERM=dumb cannot place the cursor; use a full-screen terminal"))
      << session->Dump();
}

// tmux keeps a character drawn in the line-drawing set between SO and SI in its captures.
TEST_F(TerminalKinds, WithoutUtf8FramesUseTheLineDrawingCharacters) {
  Start(80, 25, "xterm-256color", "C");
  ASSERT_TRUE(session->WaitForText("M A I N    M E N U")) << session->Dump();
  const Rows attrs = session->CaptureWithAttributes();
  ASSERT_GE(attrs.size(), 9u);
  EXPECT_NE(attrs[6].find("\x0elqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqk\x0f"), std::string::npos)
      << attrs[6];
  EXPECT_NE(attrs[8].find("\x0etqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqu\x0f"), std::string::npos)
      << attrs[8];
  // Nothing on the screen came as UTF-8.
  for (const std::string& row : session->Capture())
    for (unsigned char ch : row) EXPECT_LT(ch, 0x80) << row;
  session->SendText("4");
  ASSERT_TRUE(session->WaitForText("TRAPWISE-DONE 0")) << session->Dump();
}

}  // namespace
