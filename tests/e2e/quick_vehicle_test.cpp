// The built program in a real terminal: a quick-compute vehicle typed in from the title screen
// to its results screen, then F10 and "Y" leave it saved in the database file under its name.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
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

constexpr std::size_t kRecord = 386;

// A database that holds its header record alone.
std::string HeaderOnlyDatabase() {
  std::string r(kRecord, ' ');
  const std::string text = "Trapwise Version 4.06 DataBase";
  r.replace(52, text.size(), text);
  r.replace(151, kRecord - 151, std::string(kRecord - 151, '\0'));
  return r;
}

// The single stored at `offset` of a record (little-endian IEEE).
float SingleAt(const std::string& r, std::size_t offset) {
  unsigned bits = 0;
  for (int i = 3; i >= 0; --i) bits = bits << 8 | static_cast<unsigned char>(r[offset + i]);
  float f;
  static_assert(sizeof f == sizeof bits);
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// Types the quick-compute vehicle from the main menu up to its name; its results follow.
void TypeQuickVehicle(TmuxSession& session) {
  ASSERT_TRUE(session.WaitForText("M A I N    M E N U")) << session.Dump();
  session.SendText("1");
  ASSERT_TRUE(session.WaitForText("SELECT A PROGRAM ANALYSIS MODE:")) << session.Dump();
  session.SendText("1");
  ASSERT_TRUE(session.WaitForText("TRAPWISE MPH/RPM CALCULATOR")) << session.Dump();

  // The calculator: MPH left blank, gear 4.11, tire 30, RPM 7257, slip 05; F2 takes the result.
  session.SendKeys({"Space"});
  session.SendText("411307257");
  session.SendText("05");
  ASSERT_TRUE(session.WaitForText("RESULT:")) << session.Dump();
  session.SendKeys({"F2"});

  struct Step {
    const char* prompt;
    const char* text;  // typed after the prompt shows; empty: Enter
  } steps[] = {
      {"Enter driver's weight:", "180"},
      {"Enter vehicle's weight:", "3000"},
      {"Was this pass made with Nitrous Oxide?", ""},
      {"Select vehicle exhaust system:", "2"},
      {"Enter vehicle's optimum shift point:", "6500"},
      {"Enter vehicle's stall RPM:", "3500"},
      {"Enter tires:", "1"},
      {"Enter traction:", "2"},
      {"WARNING: IF YOU DO NOT NAME THIS NEW VEHICLE", "MY CAR"},
  };
  for (const Step& step : steps) {
    ASSERT_TRUE(session.WaitForText(step.prompt)) << step.prompt << "\n" << session.Dump();
    if (*step.text) session.SendText(step.text);
    if (!*step.text || std::string(step.text) == "MY CAR") session.SendKeys({"Enter"});
  }
}

TEST(QuickVehicleInATerminal, TypedInComputedAndSaved) {
  if (!testing_support::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  TempFolder folder;
  const std::filesystem::path dir = folder.path();
  std::ofstream(dir / "DODE.CFG", std::ios::binary) << "   C LPT:1 \r\n";
  std::ofstream(dir / "DODE007.DB", std::ios::binary) << HeaderOnlyDatabase();

  TmuxSession session(dir, "exec env -i PATH=/usr/bin:/bin HOME=" + ShellQuote(dir.string()) +
                               " TERM=xterm-256color LANG=C.UTF-8 " + ShellQuote(TRAPWISE_BINARY));
  ASSERT_NO_FATAL_FAILURE(TypeQuickVehicle(session));

  ASSERT_TRUE(session.WaitForText("COMPUTER VEHICLE ANALYSIS")) << session.Dump();
  ASSERT_TRUE(session.WaitForText("<F1=HELP> <F2=NEW VEHICLE>")) << session.Dump();
  const std::vector<std::string> s = session.Capture();
  EXPECT_EQ(ScreenText(s, 3, 1, 19), "Vehicle: #1  MY CAR");
  EXPECT_EQ(ScreenText(s, 6, 1, 32), "150.9   4.11   30.0   7257   5.0");
  EXPECT_EQ(ScreenText(s, 12, 1, 35), "Est 1/4 mile ET: (150.9 mph)   9.74");
  EXPECT_EQ(ScreenText(s, 16, 1, 19), "Stall        - 0.28");
  EXPECT_EQ(ScreenText(s, 18, 1, 32), "Gear         - 0.25   (too much)");
  EXPECT_EQ(ScreenText(s, 20, 42, 31), "Net Horsepower (exact):  844.74");
  EXPECT_EQ(ScreenText(s, 24, 1, 79),
            "<F1=HELP> <F2=NEW VEHICLE> <F4=DATABASE> <ENTER=CONTINUE> <F7=PRINT> <F10=QUIT>");

  session.SendKeys({"F10"});
  ASSERT_TRUE(session.WaitForText("EXIT TO MAIN MENU")) << session.Dump();
  session.SendText("Y");
  ASSERT_TRUE(session.WaitForText("M A I N    M E N U")) << session.Dump();

  // The database: the header and the vehicle in slot 1 under its name, with its MPH and E.T.
  const std::string saved = ReadFile(dir / "DODE007.DB");
  ASSERT_EQ(saved.size(), 2 * kRecord);
  const std::string record = saved.substr(kRecord);
  EXPECT_EQ(record.substr(10, 24), "MY CAR                  ");
  EXPECT_FLOAT_EQ(SingleAt(record, 160), 150.9f);
  EXPECT_NEAR(SingleAt(record, 202), 9.7367, 1e-4);
  EXPECT_TRUE(std::filesystem::exists(dir / "DODE007.DBK"));

  session.SendText("4");
}

// F7 and F7 on the results print the results and the vehicle data summary to LPT1.PRN, and the
// finished job goes to the print command as well (a script that copies its input to a file).
TEST(QuickVehicleInATerminal, PrintedFromTheResults) {
  if (!testing_support::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  TempFolder folder;
  const std::filesystem::path dir = folder.path();
  std::ofstream(dir / "DODE.CFG", std::ios::binary) << "   C LPT:1 \r\n";
  std::ofstream(dir / "DODE007.DB", std::ios::binary) << HeaderOnlyDatabase();
  std::ofstream(dir / "lp.sh", std::ios::binary) << "#!/bin/sh\ncat > COPY.OUT\n";

  TmuxSession session(dir, "exec env -i PATH=/usr/bin:/bin HOME=" + ShellQuote(dir.string()) +
                               " TERM=xterm-256color LANG=C.UTF-8 TRAPWISE_PRINT_COMMAND=" +
                               ShellQuote("sh lp.sh -d shop_printer") + " " +
                               ShellQuote(TRAPWISE_BINARY));
  ASSERT_NO_FATAL_FAILURE(TypeQuickVehicle(session));
  ASSERT_TRUE(session.WaitForText("<F1=HELP> <F2=NEW VEHICLE>")) << session.Dump();
  const std::vector<std::string> results = session.Capture();

  session.SendKeys({"F7"});
  ASSERT_TRUE(session.WaitForText(" MAKE SURE PRINTER IS TURNED ON.")) << session.Dump();
  EXPECT_TRUE(session.WaitForText(" PRESS <ESCAPE> TO ABORT,  <F7> TO CONTINUE"));
  session.SendKeys({"F7"});
  // The job is finished once the command has its copy; the results are shown again.
  ASSERT_TRUE(session.WaitUntil([&](const std::vector<std::string>&) {
    return ReadFile(dir / "COPY.OUT").ends_with("\x0c");
  })) << session.Dump();
  ASSERT_TRUE(session.WaitForText("<F1=HELP> <F2=NEW VEHICLE>")) << session.Dump();
  // Row 3 ends in the time of the clock, which moves on between the drawings of the screen.
  const std::vector<std::string> after = session.Capture();
  auto same = [](const std::string& a, const std::string& b, int row) {
    return row == 3 ? a.substr(0, 58) == b.substr(0, 58) && a.size() == b.size() : a == b;
  };
  for (int r = 1; r <= 25; ++r) {
    EXPECT_TRUE(same(ScreenText(after, r, 1, 80), ScreenText(results, r, 1, 80), r)) << r;
  }

  const std::string printed = ReadFile(dir / "LPT1.PRN");
  EXPECT_EQ(ReadFile(dir / "COPY.OUT"), printed);
  // The first page: an empty line, then rows 1-23 of the screen, 80 characters each, LF CR.
  ASSERT_GT(printed.size(), 2 + 23 * 82u);
  EXPECT_EQ(printed.substr(0, 2), "\r\n");
  for (int r = 0; r < 23; ++r) {
    const std::string row = printed.substr(2 + 82 * r, 82);
    EXPECT_EQ(row.substr(80), "\n\r") << "row " << r + 1;
    std::string text = row.substr(0, 80);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    EXPECT_TRUE(same(text, ScreenText(results, r + 1, 1, 80), r + 1)) << text;
  }
  // The second page is the vehicle data summary; the set ends with one form feed.
  const std::size_t page = 2 + 23 * 82 + 5 * 2;
  EXPECT_EQ(printed.substr(page + 2, 45), "                         VEHICLE DATA SUMMARY");
  EXPECT_EQ(printed.size(), 2 * page + 1);
  EXPECT_EQ(printed.back(), '\x0c');
}

// True once the process of the id in the file is gone (or a zombie, which runs no more).
bool ProcessEnded(const std::filesystem::path& pidFile) {
  const std::string pid = ReadFile(pidFile);
  if (pid.empty()) return false;
  const std::string stat = ReadFile("/proc/" + std::to_string(std::atoi(pid.c_str())) + "/stat");
  const std::size_t paren = stat.rfind(')');
  return stat.empty() ||
         (paren != std::string::npos && paren + 2 < stat.size() && stat[paren + 2] == 'Z');
}

// A print command that never ends (a shell waiting on a child of its own): Esc while it runs,
// or the time-out, brings the printer dialog back; neither the shell nor its child is left
// running, and "A" gives the printout up and shows the results again.
TEST(QuickVehicleInATerminal, APrintCommandThatNeverEndsIsEndedByEscOrItsTimeOut) {
  if (!testing_support::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  for (const bool esc : {true, false}) {
    SCOPED_TRACE(esc ? "Esc" : "time-out");
    TempFolder folder;
    const std::filesystem::path dir = folder.path();
    std::ofstream(dir / "DODE.CFG", std::ios::binary) << "   C LPT:1 \r\n";
    std::ofstream(dir / "DODE007.DB", std::ios::binary) << HeaderOnlyDatabase();
    std::ofstream(dir / "hang.sh", std::ios::binary)
        << "#!/bin/sh\nsleep 1000 &\necho $! > CHILD.NEW; mv CHILD.NEW CHILD.PID\n"
           "echo $$ > SHELL.NEW; mv SHELL.NEW SHELL.PID\nsleep 1000\n";
    TmuxSession session(
        dir,
        "exec env -i PATH=/usr/bin:/bin HOME=" + ShellQuote(dir.string()) +
            " TERM=xterm-256color LANG=C.UTF-8 TRAPWISE_PRINT_COMMAND=" + ShellQuote("sh hang.sh") +
            " TRAPWISE_PRINT_TIMEOUT=" + (esc ? "60" : "2") + " " + ShellQuote(TRAPWISE_BINARY));
    ASSERT_NO_FATAL_FAILURE(TypeQuickVehicle(session));
    ASSERT_TRUE(session.WaitForText("<F1=HELP> <F2=NEW VEHICLE>")) << session.Dump();
    session.SendKeys({"F7"});
    ASSERT_TRUE(session.WaitForText(" MAKE SURE PRINTER IS TURNED ON.")) << session.Dump();
    session.SendKeys({"F7"});
    ASSERT_TRUE(session.WaitUntil([&](const std::vector<std::string>&) {
      return std::filesystem::exists(dir / "CHILD.PID") &&
             std::filesystem::exists(dir / "SHELL.PID");
    })) << session.Dump();
    const auto start = std::chrono::steady_clock::now();
    if (esc) session.SendKeys({"Escape"});
    ASSERT_TRUE(session.WaitForText("PRINTER NOT READY:  PRESS `R' TO RETRY, `A' TO ABORT",
                                    std::chrono::seconds(5)))
        << session.Dump();
    const auto waited = std::chrono::steady_clock::now() - start;
    if (esc) {
      EXPECT_LT(waited, std::chrono::seconds(1));
    } else {
      EXPECT_GE(waited, std::chrono::milliseconds(1500));
      EXPECT_LT(waited, std::chrono::milliseconds(3500));
    }
    EXPECT_TRUE(session.WaitUntil(
        [&](const std::vector<std::string>&) {
          return ProcessEnded(dir / "CHILD.PID") && ProcessEnded(dir / "SHELL.PID");
        },
        std::chrono::seconds(2)));
    session.SendText("A");
    ASSERT_TRUE(session.WaitForText("<F1=HELP> <F2=NEW VEHICLE>")) << session.Dump();
    for (const char* name : {"CHILD.PID", "SHELL.PID"}) {
      const std::string pid = ReadFile(dir / name);
      if (!pid.empty() && !ProcessEnded(dir / name)) kill(std::atoi(pid.c_str()), SIGKILL);
    }
  }
}

}  // namespace
