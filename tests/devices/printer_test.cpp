// The printer: the prompt, the screen copy with its bytes and faults, the standard printer's
// error dialog, the port files and the print command that finished jobs are piped to.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "devices/headless.h"
#include "devices/keys.h"
#include "devices/printer_output.h"
#include "support/test_support.h"

namespace {

using devices::kPrinterIoError;
using devices::kPrinterOutOfPaper;
using devices::kPrinterTimeOut;
using testing_support::ErrorBeeps;
using testing_support::TempFolder;
using testing_support::Text;
using testing_support::Trimmed;

const std::string kLine = "\r\n";

// A row kept from the screen, trailing blanks removed.
std::string Trim(std::string row) {
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

class Printer : public ::testing::Test {
 protected:
  // Every row 1-24 holds its own text, so a copied row can be told from another.
  void SetUp() override {
    for (int r = 1; r <= 24; ++r) {
      h.screen.Locate(r, 1);
      h.screen.Print("ROW " + std::to_string(r) + " " + std::string(r, '*'));
    }
    h.screen.Locate(1, 80);
    h.screen.Print("!");
  }
  // The bytes a copy of rows first-last, columns 1-80, sends as the screen holds them now.
  std::string Rows(int first, int last) const {
    std::string bytes;
    for (int r = first; r <= last; ++r) bytes += h.screen.RowText(r) + "\n\r";
    return bytes;
  }
  std::string Copy(int first, int last) const {
    std::string five;
    for (int k = 0; k < 5; ++k) five += kLine;
    return kLine + Rows(first, last) + five;
  }
  void PrintPage() { devices::PrintScreenRows(c, 1, 1, 23, 80, c.settings.printerPort); }
  // The attribute of one cell as the screen dump shows it.
  std::string Attr(int row, int col) const { return h.screen.RowAttrs(row).substr(2 * col - 2, 2); }

  TempFolder folder;
  devices::Headless h;
  devices::Console& c = h.console();
};

TEST_F(Printer, ThePromptAsksForF7OrEscape) {
  h.Keys("x{Enter}{F7}");
  EXPECT_EQ(devices::AskPrinterReady(c), 1);
  EXPECT_EQ(c.settings.printFlag, 1);
  EXPECT_EQ(Trimmed(h, 22), "");
  EXPECT_EQ(Trimmed(h, 23), " MAKE SURE PRINTER IS TURNED ON.");
  EXPECT_EQ(Trimmed(h, 24), " PRESS <ESCAPE> TO ABORT,  <F7> TO CONTINUE");
  EXPECT_EQ(Attr(23, 2), "0e");
  EXPECT_EQ(Attr(24, 2), "0b");
  EXPECT_EQ(Attr(24, 29), "0a");
  EXPECT_EQ(ErrorBeeps(h), 2);
  EXPECT_EQ(c.screen.Foreground(), 7);

  h.Keys("{Esc}");
  EXPECT_EQ(devices::AskPrinterReady(c), 0);
  EXPECT_EQ(c.settings.printFlag, 0);
  EXPECT_EQ(h.printer.sent, "");
  EXPECT_FALSE(folder.Exists("LPT1.PRN"));
}

TEST_F(Printer, TheScreenCopySendsEachRowWithLineFeedThenCarriageReturn) {
  const std::string expected = Copy(1, 23);
  PrintPage();
  EXPECT_EQ(c.settings.printFlag, 1);
  EXPECT_EQ(h.printer.sent, expected);
  EXPECT_EQ(folder.Read("LPT1.PRN"), expected);
  // Row 24 is outside the copy: "Printing..." is written there before the copy, not copied.
  EXPECT_EQ(Trimmed(h, 24), "Printing...");
  EXPECT_EQ(Attr(24, 1), "8d");
  EXPECT_EQ(expected.find("Printing"), std::string::npos);
  // The cursor is left on the last cell read.
  EXPECT_EQ(h.screen.Row(), 23);
  EXPECT_EQ(h.screen.Col(), 80);
}

TEST_F(Printer, APartOfTheScreenGoesToTheConfiguredPortAndIsAppended) {
  c.settings.printerPort = 3;
  folder.Write("LPT3.PRN", "EARLIER");
  devices::PrintScreenRows(c, 2, 5, 3, 9, 3);
  EXPECT_EQ(folder.Read("LPT3.PRN"), "EARLIER" + kLine + Text(h, 2, 5, 5) + "\n\r" +
                                         Text(h, 3, 5, 5) + "\n\r" + kLine + kLine + kLine + kLine +
                                         kLine);
  EXPECT_FALSE(folder.Exists("LPT1.PRN"));
}

TEST_F(Printer, ACopyOfTheWholeScreenLeavesRow24AsItIs) {
  const std::string row24 = Trimmed(h, 24);
  devices::PrintScreenRows(c, 1, 1, 24, 80, 1);
  EXPECT_EQ(Trimmed(h, 24), row24);
  EXPECT_EQ(h.printer.sent, Copy(1, 24));
}

// The message of a printer fault during the copy, by the status bits the printer reports;
// time-out is tested first, then I/O error, then out of paper.
TEST_F(Printer, TheFaultMessagesInTheirOrder) {
  struct Case {
    int status;
    const char* message;
  } cases[] = {
      {kPrinterTimeOut, "PRINTER TIME OUT ERROR: "},
      {kPrinterTimeOut | kPrinterOutOfPaper, "PRINTER TIME OUT ERROR: "},
      {kPrinterIoError, "PRINTER NOT READY: "},
      {kPrinterIoError | kPrinterOutOfPaper, "PRINTER NOT READY: "},
      {kPrinterOutOfPaper, "PRINTER OUT OF PAPER: "},
  };
  std::string shown;
  h.keyboard.onWait = [&] { shown = h.screen.RowText(24); };
  for (const Case& k : cases) {
    h.printer.FailAt(h.printer.sent.size() + 10, k.status);
    h.Keys("A");
    PrintPage();
    EXPECT_EQ(Trim(shown), k.message + std::string("PRESS `R' TO RETRY, `A' TO ABORT")) << k.status;
    EXPECT_EQ(c.settings.printFlag, 0);
  }
}

TEST_F(Printer, OutOfPaperThenRetrySendsTheWholeRectangleAgain) {
  const std::string rows = Rows(1, 23);
  h.printer.FailAt(2 + 200, kPrinterOutOfPaper);
  h.Keys("xR");
  std::string shown;
  h.keyboard.onWait = [&] {
    if (shown.empty()) shown = h.screen.RowText(24);
  };
  PrintPage();
  EXPECT_EQ(Trimmed(h, 24), "Printing...");
  EXPECT_EQ(Trim(shown), "PRINTER OUT OF PAPER: PRESS `R' TO RETRY, `A' TO ABORT");
  EXPECT_EQ(ErrorBeeps(h), 2);  // the fault, then the wrong key
  EXPECT_EQ(c.settings.printFlag, 1);
  EXPECT_EQ(h.printer.sent, kLine + rows.substr(0, 200) + Copy(1, 23));
}

TEST_F(Printer, TheFaultMessageColours) {
  h.printer.FailAt(2, kPrinterOutOfPaper);
  std::string attrs;
  h.keyboard.onWait = [&] { attrs = h.screen.RowAttrs(24); };
  h.Keys("A");
  PrintPage();
  EXPECT_EQ(attrs.substr(0, 2), "0c");
  EXPECT_EQ(attrs.substr(2 * 29, 2), "0f");  // R
  EXPECT_EQ(attrs.substr(2 * 30, 2), "0c");
  EXPECT_EQ(attrs.substr(2 * 43, 2), "0f");  // A

  // Monochrome: the message in 7, the two letters too.
  c.settings.colourMode = 0;
  h.printer.FailAt(h.printer.sent.size() + 2, kPrinterOutOfPaper);
  h.Keys("A");
  PrintPage();
  EXPECT_EQ(attrs.substr(0, 2), "07");
  EXPECT_EQ(attrs.substr(2 * 29, 2), "07");
}

TEST_F(Printer, AbortPrintsNothingMoreAndClearsTheFlag) {
  h.printer.FailAt(2 + 82, kPrinterIoError);
  h.Keys("A");
  PrintPage();
  EXPECT_EQ(c.settings.printFlag, 0);
  EXPECT_EQ(h.printer.sent, kLine + Rows(1, 1));
  EXPECT_EQ(Trimmed(h, 24), "Operation aborted...");
  EXPECT_EQ(Attr(24, 1), "0d");

  // Esc aborts as A does.
  h.printer.FailAt(h.printer.sent.size(), kPrinterTimeOut);
  h.Keys("{Esc}");
  PrintPage();
  EXPECT_EQ(c.settings.printFlag, 0);
}

// An empty line that the standard printer refuses brings the printer-error dialog; "R" sends it
// again, "A" skips it and, with the flag cleared, the copy with it.
TEST_F(Printer, TheStandardPrinterErrorDialog) {
  h.printer.FailAt(0, kPrinterIoError);
  std::string shown, attrs;
  h.keyboard.onWait = [&] {
    shown = h.screen.RowText(24);
    attrs = h.screen.RowAttrs(24);
  };
  h.Keys("R");
  PrintPage();
  EXPECT_EQ(Trim(shown), "PRINTER NOT READY:  PRESS `R' TO RETRY, `A' TO ABORT");
  EXPECT_EQ(attrs.substr(2 * 27, 2), "0f");
  EXPECT_EQ(attrs.substr(2 * 28, 2), "0c");
  EXPECT_EQ(c.settings.printFlag, 1);
  EXPECT_EQ(h.printer.sent, Copy(1, 23));

  // Monochrome keeps the dialog's colours 12 and 15.
  c.settings.colourMode = 0;
  h.printer.sent.clear();
  h.printer.FailAt(0, kPrinterIoError);
  h.Keys("A");
  PrintPage();
  EXPECT_EQ(attrs.substr(0, 2), "0c");
  EXPECT_EQ(attrs.substr(2 * 27, 2), "0f");
  EXPECT_EQ(c.settings.printFlag, 0);
  EXPECT_EQ(h.printer.sent, "");
  EXPECT_EQ(Trimmed(h, 24), "Operation aborted...");
  EXPECT_EQ(Attr(24, 1), "07");
}

TEST_F(Printer, TheFormFeedAndTextLinesGoToThePortInUse) {
  c.settings.printerPort = 2;
  c.settings.printFlag = 1;
  devices::PrintText(c, "A LINE");
  devices::FormFeed(c);
  c.settings.printFlag = 0;
  devices::PrintText(c, "NOT SENT");
  EXPECT_EQ(folder.Read("LPT2.PRN"), "A LINE\r\n\x0c");
}

// The port files: a full disk is the printer out of paper, a file that cannot be written an
// I/O error ("not ready").
TEST_F(Printer, FileSystemFailuresMapToTheStatusBits) {
  if (std::filesystem::exists("/dev/full")) {
    std::filesystem::create_symlink("/dev/full", "LPT1.PRN");
    h.Keys("A");
    PrintPage();
    EXPECT_EQ(Trimmed(h, 24), "Operation aborted...");
    EXPECT_EQ(h.printer.sent, "");
    EXPECT_EQ(devices::FilePrinter().Send(1, "x"), kPrinterOutOfPaper);
  }
  std::filesystem::create_directory("LPT2.PRN");
  devices::FilePrinter printer;
  EXPECT_EQ(printer.Send(2, "x"), kPrinterIoError);
  EXPECT_EQ(printer.Status(2), kPrinterIoError);
  EXPECT_EQ(printer.Send(3, "x"), devices::kPrinterSelected);
  EXPECT_EQ(folder.Read("LPT3.PRN"), "x");
}

// A port file that is a FIFO: nobody reading it is a printer that is not ready, and the open
// never waits for a reader; with a reader the bytes reach it.
TEST_F(Printer, AFifoWithoutAReaderIsAPrinterThatIsNotReady) {
  ASSERT_EQ(mkfifo("LPT1.PRN", 0600), 0);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(devices::FilePrinter().Send(1, "x"), kPrinterIoError);
  EXPECT_EQ(devices::FilePrinter().Status(1), kPrinterIoError);
  std::string shown;
  h.keyboard.onWait = [&] { shown = h.screen.RowText(24); };
  h.Keys("A");
  PrintPage();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(Trim(shown), "PRINTER NOT READY:  PRESS `R' TO RETRY, `A' TO ABORT");
  EXPECT_EQ(Trimmed(h, 24), "Operation aborted...");
  EXPECT_EQ(c.settings.printFlag, 0);

  const int reader = open("LPT1.PRN", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(devices::FilePrinter().Send(1, "AB"), devices::kPrinterSelected);
  char got[8] = {};
  EXPECT_EQ(read(reader, got, sizeof got), 2);
  EXPECT_EQ(std::string(got, 2), "AB");
  close(reader);
}

// The print command: a finished job is piped to it once, when the job ends.
class PrintCommand : public Printer {
 protected:
  // A script in place of lp: copies its input to COPY.OUT, or fails while FAIL exists.
  void SetUp() override {
    Printer::SetUp();
    folder.Write("lp.sh",
                 "#!/bin/sh\n"
                 "if [ -e FAIL ]; then rm FAIL; exit 3; fi\n"
                 "cat >> COPY.OUT\n");
    h.printer.command = "sh " + (folder.path() / "lp.sh").string() + " -d shop_printer";
  }
  void Job() {
    c.settings.printFlag = 1;
    PrintPage();
    devices::FormFeed(c);
    devices::EndPrintJob(c);
  }
};

TEST_F(PrintCommand, AFinishedJobIsPipedToTheCommand) {
  const std::string job = Copy(1, 23) + "\x0c";
  Job();
  EXPECT_EQ(folder.Read("COPY.OUT"), job);
  EXPECT_EQ(folder.Read("LPT1.PRN"), job);
  EXPECT_EQ(c.settings.printFlag, 0);
  // The next job is piped on its own.
  Job();
  EXPECT_EQ(folder.Read("COPY.OUT"), job + job);
  EXPECT_EQ(ErrorBeeps(h), 0);
}

TEST_F(PrintCommand, ACommandThatFailsOffersRetryAndAbort) {
  const std::string job = Copy(1, 23) + "\x0c";
  folder.Write("FAIL", "");
  std::string shown;
  h.keyboard.onWait = [&] { shown = h.screen.RowText(24); };
  h.Keys("R");
  Job();
  EXPECT_EQ(Trim(shown), "PRINTER NOT READY:  PRESS `R' TO RETRY, `A' TO ABORT");
  EXPECT_EQ(folder.Read("COPY.OUT"), job);

  // "A": the job is dropped; the next one is piped without it.
  folder.Write("FAIL", "");
  h.Keys("A");
  Job();
  EXPECT_EQ(Trimmed(h, 24), "Operation aborted...");
  EXPECT_EQ(c.settings.printFlag, 0);
  EXPECT_EQ(folder.Read("COPY.OUT"), job);
  Job();
  EXPECT_EQ(folder.Read("COPY.OUT"), job + job);
}

TEST_F(PrintCommand, AnAbortedJobIsNotPipedAndAMissingCommandIsAnError) {
  h.printer.FailAt(100, kPrinterOutOfPaper);
  h.Keys("A");
  Job();
  EXPECT_FALSE(folder.Exists("COPY.OUT"));

  h.printer.command = "no-such-print-command-here";
  h.Keys("A");
  Job();
  EXPECT_EQ(Trimmed(h, 24), "Operation aborted...");
  EXPECT_EQ(ErrorBeeps(h), 2);
}

// A keyboard that presses Esc once, as soon as `ready` says so, and no other key.
class EscWhenReady : public devices::Keyboard {
 public:
  std::string WaitKey() override {
    pressed = std::chrono::steady_clock::now();
    done_ = true;
    return devices::keys::kEsc;
  }
  bool KeyWaiting() override { return !done_ && ready(); }
  void Discard() override {}
  std::function<bool()> ready;
  std::chrono::steady_clock::time_point pressed;

 private:
  bool done_ = false;
};

// True once the process is gone (or a zombie, which runs no more).
bool Ended(pid_t pid) {
  if (kill(pid, 0) != 0) return true;
  const std::string stat = testing_support::ReadFile("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t paren = stat.rfind(')');
  return paren != std::string::npos && paren + 2 < stat.size() && stat[paren + 2] == 'Z';
}

// Waits up to two seconds for the process to end.
bool EndsSoon(pid_t pid) {
  for (int k = 0; k < 200 && !Ended(pid); ++k)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return Ended(pid);
}

// A command that never ends: a shell that starts a child of its own and waits, writing both
// process ids first. Esc, or the time-out, ends both, and the job is a failed command.
class HangingCommand : public Printer {
 protected:
  void SetUp() override {
    Printer::SetUp();
    folder.Write("hang.sh",
                 "#!/bin/sh\n"
                 "sleep 1000 &\n"
                 "echo $! > CHILD.PID.NEW; mv CHILD.PID.NEW CHILD.PID\n"
                 "echo $$ > SHELL.PID.NEW; mv SHELL.PID.NEW SHELL.PID\n"
                 "sleep 1000\n");
    h.printer.command = "sh hang.sh";
    // The dialog's first key wait: when it came and what row 24 showed.
    h.keyboard.onWait = [this] {
      if (!dialogAt) {
        dialogAt = std::chrono::steady_clock::now();
        dialog = Trim(h.screen.RowText(24));
      }
    };
  }
  void TearDown() override {
    // Whatever a failing test left running is ended here.
    for (const char* name : {"CHILD.PID", "SHELL.PID"}) {
      const std::string pid = folder.Read(name);
      if (!pid.empty()) kill(std::atoi(pid.c_str()), SIGKILL);
    }
  }
  void Job() {
    c.settings.printFlag = 1;
    PrintPage();
    devices::FormFeed(c);
    finished = devices::EndPrintJob(c);
  }
  // Both processes of the command have ended.
  void ExpectNothingLeftRunning() {
    for (const char* name : {"CHILD.PID", "SHELL.PID"}) {
      SCOPED_TRACE(name);
      const std::string pid = folder.Read(name);
      ASSERT_FALSE(pid.empty());
      EXPECT_TRUE(EndsSoon(std::atoi(pid.c_str())));
    }
  }
  bool Started() const { return folder.Exists("CHILD.PID") && folder.Exists("SHELL.PID"); }

  std::optional<std::chrono::steady_clock::time_point> dialogAt;
  std::string dialog;
  bool finished = true;
};

TEST_F(HangingCommand, EscEndsItAndOffersRetryAndAbort) {
  EscWhenReady esc;
  esc.ready = [this] { return Started(); };
  h.printer.keyboard = &esc;
  h.Keys("A");
  Job();
  ASSERT_TRUE(dialogAt.has_value());
  EXPECT_LT(*dialogAt - esc.pressed, std::chrono::seconds(1));
  EXPECT_EQ(dialog, "PRINTER NOT READY:  PRESS `R' TO RETRY, `A' TO ABORT");
  EXPECT_EQ(Trimmed(h, 24), "Operation aborted...");
  EXPECT_FALSE(finished);
  EXPECT_EQ(c.settings.printFlag, 0);
  EXPECT_EQ(h.printer.jobEnds.size(), 0u);
  ExpectNothingLeftRunning();
}

TEST_F(HangingCommand, TheTimeOutEndsItTheSameWay) {
  h.printer.keyboard = nullptr;
  h.printer.timeout = 0.5;
  const auto start = std::chrono::steady_clock::now();
  h.Keys("A");
  Job();
  ASSERT_TRUE(dialogAt.has_value());
  EXPECT_GE(*dialogAt - start, std::chrono::milliseconds(500));
  EXPECT_LT(*dialogAt - start, std::chrono::milliseconds(1500));
  EXPECT_EQ(dialog, "PRINTER NOT READY:  PRESS `R' TO RETRY, `A' TO ABORT");
  EXPECT_FALSE(finished);
  ExpectNothingLeftRunning();
}

// Retry after Esc runs the command again; a command that then finishes prints the job.
TEST_F(HangingCommand, RetryAfterEscRunsTheCommandAgain) {
  EscWhenReady esc;
  esc.ready = [this] { return Started(); };
  h.printer.keyboard = &esc;
  h.Keys("R");
  h.keyboard.onWait = [this] { h.printer.command = "cat > COPY.OUT"; };
  Job();
  EXPECT_TRUE(finished);
  EXPECT_EQ(folder.Read("COPY.OUT"), Copy(1, 23) + "\x0c");
  ExpectNothingLeftRunning();
}

// A keyboard whose terminal went away while the command runs.
class GoneWhenReady : public devices::Keyboard {
 public:
  std::string WaitKey() override { return ""; }
  bool KeyWaiting() override {
    if (ready()) throw std::runtime_error("the terminal was closed");
    return false;
  }
  void Discard() override {}
  std::function<bool()> ready;
};

// The program ending while the command runs (the terminal went) ends the command as well.
TEST_F(HangingCommand, AWaitThatEndsAnotherWayEndsTheCommand) {
  GoneWhenReady gone;
  gone.ready = [this] { return Started(); };
  h.printer.keyboard = &gone;
  c.settings.printFlag = 1;
  PrintPage();
  EXPECT_THROW(devices::EndPrintJob(c), std::runtime_error);
  ExpectNothingLeftRunning();
}

// Other keys typed while a command runs do not end it.
TEST_F(PrintCommand, OnlyEscEndsTheCommand) {
  h.keyboard.typeAhead = true;
  h.Keys("xy{Enter}");
  h.printer.command = "sleep 0.3; " + h.printer.command;
  Job();
  EXPECT_EQ(folder.Read("COPY.OUT"), Copy(1, 23) + "\x0c");
  EXPECT_EQ(h.keyboard.Remaining(), 0u);
}

TEST(PrintTimeout, ComesFromTheEnvironment) {
  struct Case {
    const char* value;
    double seconds;
  };
  const Case cases[] = {{nullptr, 60}, {"5", 5},  {" 2.5 ", 2.5}, {"0", 60},
                        {"-3", 60},    {"x", 60}, {"", 60},       {"10s", 60}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.value ? k.value : "(unset)");
    if (k.value) {
      setenv(devices::kPrintTimeoutVariable, k.value, 1);
    } else {
      unsetenv(devices::kPrintTimeoutVariable);
    }
    EXPECT_EQ(devices::PrintTimeoutFromEnvironment(), k.seconds);
  }
  unsetenv(devices::kPrintTimeoutVariable);
}

// The printed bytes are never part of a command line: a job full of shell syntax reaches the
// command as data.
TEST_F(PrintCommand, PrintedDataIsNeverRunAsACommand) {
  h.screen.Locate(1, 1);
  h.screen.Print("$(touch HACKED) `touch HACKED`; touch HACKED");
  Job();
  EXPECT_FALSE(folder.Exists("HACKED"));
  EXPECT_NE(folder.Read("COPY.OUT").find("$(touch HACKED)"), std::string::npos);
}

}  // namespace
