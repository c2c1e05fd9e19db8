// The built program in a real terminal: start-up, title screen, setup, exit, and the terminal
// handed back in the state it was found, also after a signal.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/test_support.h"
#include "support/tmux.h"

namespace {

using testing_support::ReadFile;
using testing_support::ScreenHas;
using testing_support::ScreenText;
using testing_support::ShellQuote;
using testing_support::TempFolder;
using testing_support::TmuxSession;
using Rows = std::vector<std::string>;

const std::string kConfigMessage = "MISSING / CORRUPTED PROGRAM CONFIGURATION FILE `DODE.CFG':";

// An interactive shell in a tmux window, in a fresh folder; the program is started from it.
class Terminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing_support::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  }

  void StartShell(int width = 80, int height = 25) {
    session = std::make_unique<TmuxSession>(
        folder.path(),
        "exec env -i PATH=/usr/bin:/bin HOME=" + ShellQuote(folder.path().string()) +
            " TERM=xterm-256color LANG=C.UTF-8 PS1='$ ' sh",
        width, height);
    ASSERT_TRUE(session->WaitForText("$")) << session->Dump();
    // No core files from the crash tests; the terminal settings as the shell keeps them.
    Type("ulimit -c 0; stty -g > stty-before.txt; echo READY");
    ASSERT_TRUE(session->WaitUntil([](const Rows& s) { return RowIs(s, "READY"); }))
        << session->Dump();
  }

  // Types a command line and Enter.
  void Type(const std::string& line) {
    session->SendText(line);
    session->SendKeys({"Enter"});
  }

  // Starts the program; when it ends, the shell prints its exit status.
  void StartProgram() {
    Type("sh -c 'echo $$ > trapwise.pid; exec " + std::string(TRAPWISE_BINARY) +
         "'; echo \"TRAPWISE-DONE $?\"");
  }

  static bool RowIs(const Rows& s, const std::string& text) {
    for (const auto& line : s)
      if (line == text) return true;
    return false;
  }

  // After the program: typed text echoes, commands run and the settings are those from before.
  void ExpectTerminalBackToNormal() {
    Type("stty -g > stty-after.txt; echo \"ECHO\"\"-OK\"");
    ASSERT_TRUE(session->WaitUntil([](const Rows& s) {
      return ScreenHas(s, "$ stty -g > stty-after.txt; echo \"ECHO\"\"-OK\"") &&
             RowIs(s, "ECHO-OK");
    })) << session->Dump();
    std::string before = ReadFile(folder.path() / "stty-before.txt");
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(ReadFile(folder.path() / "stty-after.txt"), before);
    // The shell's own lines from before the program are back (the program's screen is gone).
    EXPECT_TRUE(ScreenHas(session->Capture(), "READY")) << session->Dump();
  }

  pid_t ProgramPid() {
    return static_cast<pid_t>(std::stol(ReadFile(folder.path() / "trapwise.pid")));
  }

  TempFolder folder;
  std::unique_ptr<TmuxSession> session;
};

TEST_F(Terminal, StartUpTitleSetupAndExit) {
  StartShell();
  StartProgram();
  ASSERT_TRUE(session->WaitForText(kConfigMessage)) << session->Dump();
  Rows s = session->Capture();
  EXPECT_EQ(ScreenText(s, 11, 1, 80), kConfigMessage);
  EXPECT_EQ(ScreenText(s, 12, 1, 80), "USE SETUP UTILITY AT MAIN MENU");
  EXPECT_EQ(ScreenText(s, 16, 1, 80), "Press any key to continue");

  session->SendKeys({"Space"});
  ASSERT_TRUE(session->WaitForText("M A I N    M E N U")) << session->Dump();
  s = session->Capture();
  EXPECT_EQ(ScreenText(s, 2, 20, 25), " T R A P W I S E    Ver  ");
  EXPECT_EQ(ScreenText(s, 7, 24, 33), "╔═══════════════════════════════╗");
  EXPECT_EQ(ScreenText(s, 8, 31, 18), "M A I N    M E N U");
  EXPECT_EQ(ScreenText(s, 11, 29, 17), "1.  Start Program");
  EXPECT_EQ(ScreenText(s, 13, 29, 15), "2.  Information");
  EXPECT_EQ(ScreenText(s, 15, 29, 9), "3.  Setup");
  EXPECT_EQ(ScreenText(s, 17, 29, 8), "4.  Exit");

  session->SendText("3");
  ASSERT_TRUE(session->WaitForText("Do you wish to change this?")) << session->Dump();
  EXPECT_EQ(ScreenText(session->Capture(), 12, 1, 55),
            "Currently, Trapwise is configured to display in:  Color");
  session->SendText("1");
  ASSERT_TRUE(session->WaitForText("Select new Color configuration:")) << session->Dump();
  session->SendText("2");
  ASSERT_TRUE(session->WaitUntil([](const Rows& r) {
    return ScreenHas(r, "M A I N    M E N U") && !ScreenHas(r, "Select new Color");
  })) << session->Dump();
  EXPECT_EQ(ReadFile(folder.path() / "DODE.CFG"), "   M LPT:1 \r\n");

  session->SendText("4");
  ASSERT_TRUE(session->WaitForText("TRAPWISE-DONE 0")) << session->Dump();
  ExpectTerminalBackToNormal();
}

TEST_F(Terminal, ShowsColoursAndTheBorderAroundTheScreenInALargerTerminal) {
  std::ofstream(folder.path() / "DODE.CFG", std::ios::binary) << "   C LPT:1 \r\n";
  StartShell(90, 29);
  StartProgram();
  ASSERT_TRUE(session->WaitForText("M A I N    M E N U")) << session->Dump();
  // The 80 x 25 screen is centred: two rows above it, five columns to its left.
  Rows s = session->Capture();
  EXPECT_EQ(ScreenText(s, 2 + 2, 20 + 5, 25), " T R A P W I S E    Ver  ") << session->Dump();
  EXPECT_EQ(ScreenText(s, 8 + 2, 31 + 5, 18), "M A I N    M E N U");
  // Light green on blue for the title; the five columns left of the screen are painted in
  // the blue border colour (the row's first attribute, before any text).
  std::vector<std::string> attrs = session->CaptureWithAttributes();
  ASSERT_GE(attrs.size(), 4u);
  EXPECT_NE(attrs[3].find("\x1b[92m T R A P W I S E"), std::string::npos) << attrs[3];
  EXPECT_EQ(attrs[3].rfind("\x1b[44m     ", 0), 0u) << attrs[3];
  session->SendText("4");
  ASSERT_TRUE(session->WaitForText("TRAPWISE-DONE 0")) << session->Dump();
  ExpectTerminalBackToNormal();
}

TEST_F(Terminal, AsksForALargerTerminalUntilItIsLargeEnough) {
  StartShell(70, 20);
  StartProgram();
  ASSERT_TRUE(session->WaitForText("Trapwise needs a terminal of at least 80 x 25."))
      << session->Dump();
  EXPECT_TRUE(ScreenHas(session->Capture(), "This one is 70 x 20: please make it larger."));
  session->Resize(80, 25);
  ASSERT_TRUE(session->WaitForText(kConfigMessage)) << session->Dump();
  EXPECT_EQ(ScreenText(session->Capture(), 11, 1, 80), kConfigMessage);
  EXPECT_FALSE(ScreenHas(session->Capture(), "needs a terminal"));
  session->SendText("x");
  ASSERT_TRUE(session->WaitForText("M A I N    M E N U")) << session->Dump();
  session->SendText("4");
  ASSERT_TRUE(session->WaitForText("TRAPWISE-DONE 0")) << session->Dump();
}

struct SignalCase {
  const char* name;
  int signal;
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << "SIG" << c.name; }

class TerminalSignal : public Terminal, public ::testing::WithParamInterface<SignalCase> {};

// "TRAPWISE-DONE " followed by the digits of an exit status, and nothing else.
bool IsStatusLine(const std::string& line) {
  const std::string marker = "TRAPWISE-DONE ";
  if (line.size() <= marker.size() || line.compare(0, marker.size(), marker) != 0) return false;
  return line.find_first_not_of("0123456789", marker.size()) == std::string::npos;
}

// Ended or crashed by a signal, the program still leaves the terminal as it found it.
TEST_P(TerminalSignal, RestoresTheTerminal) {
  StartShell();
  StartProgram();
  ASSERT_TRUE(session->WaitForText(kConfigMessage)) << session->Dump();
  ASSERT_EQ(::kill(ProgramPid(), GetParam().signal), 0);
  // The shell is back when its prompt is the last line again.
  ASSERT_TRUE(session->WaitUntil([](const Rows& s) {
    std::string last;
    for (const auto& line : s)
      if (!line.empty()) last = line;
    return !ScreenHas(s, kConfigMessage) && last == "$";
  })) << session->Dump();
  // A shell drops the rest of a command line whose program ended by SIGINT: ask again.
  bool reported = false;
  // Only a printed status counts: the typed command line itself may wrap so that one of its
  // rows also starts with the marker.
  for (const auto& line : session->Capture())
    if (IsStatusLine(line)) reported = true;
  if (!reported) Type("echo \"TRAPWISE-DONE $?\"");
  ASSERT_TRUE(session->WaitForText("TRAPWISE-DONE " + std::to_string(128 + GetParam().signal)))
      << session->Dump();
  ExpectTerminalBackToNormal();
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminalSignal,
                         ::testing::Values(SignalCase{"TERM", SIGTERM}, SignalCase{"HUP", SIGHUP},
                                           SignalCase{"INT", SIGINT}, SignalCase{"SEGV", SIGSEGV},
                                           SignalCase{"ABRT", SIGABRT}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Terminal, CtrlCEndsTheProgramAndRestoresTheTerminal) {
  StartShell();
  StartProgram();
  ASSERT_TRUE(session->WaitForText(kConfigMessage)) << session->Dump();
  session->SendKeys({"C-c"});
  ASSERT_TRUE(session->WaitUntil([](const Rows& s) { return !ScreenHas(s, kConfigMessage); }))
      << session->Dump();
  ExpectTerminalBackToNormal();
}

}  // namespace
