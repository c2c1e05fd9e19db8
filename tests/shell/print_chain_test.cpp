// The print chain of the report screens: which screens are printed in which order with which
// form feeds, the prompt answered with Esc, printer faults with retry and abort part-way.
#include "shell/print_chain.h"

#include <string>
#include <vector>

#include "chain_rig.h"
#include "compute_fixture.h"
#include "devices/keys.h"
#include "shell/report_navigation.h"
#include "vehicle/mode_codes.h"

namespace {

using devices::kPrinterOutOfPaper;
using devices::kPrinterTimeOut;
using shell::ReportScreen;
using shell::ReportStep;

const char* Name(ReportScreen s) {
  switch (s) {
    case ReportScreen::kResults:
      return "RESULTS";
    case ReportScreen::kEngineStatistics:
      return "STATISTICS";
    case ReportScreen::kVehicleSummary:
      return "VEHICLE";
    case ReportScreen::kEngineSummary:
      return "ENGINE";
    case ReportScreen::kPartRatings:
      return "RATINGS";
  }
  return "?";
}

// The chain with screens that write their name over row 1 and leave the rest of the screen as
// it was; the printed pages are read back by the first word of their first row.
class Chain : public ::testing::Test {
 protected:
  void Analysis(bool on) {
    r.P(vehicle::kModeCode) = on ? vehicle::mode::kEngineAnalysis : vehicle::mode::kDynoFinished;
  }
  // F7 at the prompt, then `keys`.
  ReportStep Print(ReportScreen from, const std::string& keys = "") {
    r.Keys("{F7}" + keys);
    return shell::PrintChain(r.x, from, [this](ReportScreen s) {
      drawn.push_back(Name(s));
      flagWhileDrawn.push_back(r.c.settings.printFlag);
      std::string row = Name(s);
      row.resize(devices::kCols, ' ');
      r.c.screen.Locate(1, 1);
      r.c.screen.Print(row);
    });
  }
  // The pages and form feeds of the output, in order: "RESULTS", "FF", ...
  std::vector<std::string> Output() const {
    std::vector<std::string> out;
    const std::string& b = r.h.printer.sent;
    for (std::size_t i = 0; i < b.size(); ++i) {
      if (b[i] == '\x0c') out.push_back("FF");
      // A page starts with its empty line; its first row follows.
      if (b.compare(i, 2, "\r\n") == 0 && i + 2 < b.size() && b[i + 2] != '\r' &&
          b[i + 2] != '\x0c') {
        const std::size_t end = b.find(' ', i + 2);
        out.push_back(b.substr(i + 2, end - i - 2));
      }
    }
    return out;
  }
  chain_rig::Rig r;
  std::vector<std::string> drawn;
  std::vector<int> flagWhileDrawn;
};

TEST_F(Chain, TheScreensOfEachSetAndTheirFormFeeds) {
  struct Case {
    bool analysis;
    ReportScreen from;
    std::vector<std::string> output;
    ReportScreen after;
  } cases[] = {
      {false, ReportScreen::kResults, {"RESULTS", "VEHICLE", "FF"}, ReportScreen::kResults},
      {false, ReportScreen::kVehicleSummary, {"VEHICLE", "FF"}, ReportScreen::kResults},
      {true,
       ReportScreen::kResults,
       {"RESULTS", "STATISTICS", "FF", "VEHICLE", "ENGINE", "FF", "RATINGS", "FF"},
       ReportScreen::kResults},
      {true,
       ReportScreen::kVehicleSummary,
       {"VEHICLE", "ENGINE", "FF", "RATINGS", "FF"},
       ReportScreen::kResults},
      {true, ReportScreen::kPartRatings, {"RATINGS", "FF"}, ReportScreen::kPartRatings},
  };
  for (const Case& k : cases) {
    Analysis(k.analysis);
    r.h.printer.sent.clear();
    drawn.clear();
    flagWhileDrawn.clear();
    const ReportStep step = Print(k.from);
    std::vector<std::string> pages;
    for (const std::string& o : k.output)
      if (o != "FF") pages.push_back(o);
    EXPECT_EQ(Output(), k.output) << Name(k.from);
    EXPECT_EQ(drawn, pages) << Name(k.from);
    // Every screen is drawn with printing on (the engine statistics then draw on black).
    EXPECT_EQ(flagWhileDrawn, std::vector<int>(pages.size(), 1));
    EXPECT_EQ(step.kind, ReportStep::Kind::kShow);
    EXPECT_EQ(step.screen, k.after) << Name(k.from);
    EXPECT_EQ(r.c.settings.printFlag, 0);
    EXPECT_EQ(r.h.printer.jobEnds.back(), r.h.printer.sent.size());
  }
  EXPECT_EQ(r.h.printer.jobEnds.size(), 5u);
}

// After the results are printed the screen is cleared, so the next screen draws on an empty one.
TEST_F(Chain, TheResultsAreClearedAfterTheirCopy) {
  Analysis(false);
  r.c.screen.Locate(10, 1);
  r.c.screen.Print("LEFT OVER");
  Print(ReportScreen::kResults);
  const std::string& b = r.h.printer.sent;
  const std::size_t second = b.find("VEHICLE");
  ASSERT_NE(second, std::string::npos);
  EXPECT_NE(b.find("LEFT OVER"), std::string::npos);
  EXPECT_EQ(b.find("LEFT OVER", second), std::string::npos);
}

TEST_F(Chain, EscapeAtThePromptPrintsNothingAndShowsTheSameScreen) {
  for (ReportScreen from :
       {ReportScreen::kResults, ReportScreen::kVehicleSummary, ReportScreen::kPartRatings}) {
    r.Keys("{Esc}");
    const ReportStep step = shell::PrintChain(r.x, from, [](ReportScreen) {});
    EXPECT_EQ(step.screen, from);
    EXPECT_EQ(r.c.settings.printFlag, 0);
  }
  EXPECT_EQ(r.h.printer.sent, "");
  EXPECT_FALSE(r.folder.Exists("LPT1.PRN"));
}

// An abort part-way stops the set: nothing more is printed, no form feed, the results follow,
// and the job is not handed to a print command.
TEST_F(Chain, AnAbortPartWayEndsTheSetOnTheResults) {
  Analysis(true);
  r.h.printer.command = "cat > COPY.OUT";
  // The third page (the vehicle data summary) runs out of paper in its fifth row.
  const std::size_t page = 2 + 23 * 82 + 5 * 2;
  r.h.printer.FailAt(2 * page + 1 + 2 + 4 * 82, kPrinterOutOfPaper);
  const ReportStep step = Print(ReportScreen::kResults, "A");
  EXPECT_EQ(step.screen, ReportScreen::kResults);
  EXPECT_EQ(Output(), (std::vector<std::string>{"RESULTS", "STATISTICS", "FF", "VEHICLE"}));
  EXPECT_EQ(r.h.printer.sent.size(), 2 * page + 1 + 2 + 4 * 82);
  EXPECT_EQ(drawn, (std::vector<std::string>{"RESULTS", "STATISTICS", "VEHICLE"}));
  EXPECT_EQ(r.c.settings.printFlag, 0);
  EXPECT_TRUE(r.h.printer.jobEnds.empty());
  EXPECT_FALSE(r.folder.Exists("COPY.OUT"));
}

// A fault, then "R": the page is sent again whole and the chain goes on to its end.
TEST_F(Chain, RetryAfterAFaultPrintsThePageAgainAndGoesOn) {
  Analysis(false);
  const std::size_t page = 2 + 23 * 82 + 5 * 2;
  r.h.printer.FailAt(page + 2 + 100, kPrinterOutOfPaper);
  Print(ReportScreen::kResults, "R");
  EXPECT_EQ(Output(), (std::vector<std::string>{"RESULTS", "VEHICLE", "VEHICLE", "FF"}));
  const std::string& b = r.h.printer.sent;
  EXPECT_EQ(b.size(), 2 * page + 2 + 100 + 1);
  // The retried copy starts again from the first row of the summary.
  EXPECT_EQ(b.substr(page, 2 + 100), b.substr(page + 2 + 100, 2 + 100));
  EXPECT_EQ(r.h.printer.jobEnds.size(), 1u);
}

// The whole results display with a computed quick vehicle: faults on the results page.
class ResultsPrinting : public compute_test::ComputeTest {
 protected:
  void SetUp() override { QuickVehicle(5); }
  std::string shownAtWait;
  void KeepRow24() {
    h.keyboard.onWait = [this] {
      if (h.screen.RowText(24).starts_with("PRINTER")) shownAtWait = h.screen.RowText(24);
    };
  }
};

TEST_F(ResultsPrinting, TimeOutAndOutOfPaperTogetherIsATimeOut) {
  h.printer.FailAt(40, kPrinterTimeOut | kPrinterOutOfPaper);
  KeepRow24();
  EXPECT_FALSE(Compute("{F7}{F7}"));
  EXPECT_EQ(shownAtWait.substr(0, 56), "PRINTER TIME OUT ERROR: PRESS `R' TO RETRY, `A' TO ABORT");
}

TEST_F(ResultsPrinting, AbortShowsTheResultsAgainAndPrintsNothingMore) {
  h.printer.FailAt(500, kPrinterOutOfPaper);
  EXPECT_FALSE(Compute("{F7}{F7}A"));
  EXPECT_EQ(h.printer.sent.size(), 500u);
  EXPECT_EQ(Row(1), "                      COMPUTER VEHICLE ANALYSIS");
  EXPECT_EQ(Row(24),
            "<F1=HELP> <F2=NEW VEHICLE> <F4=DATABASE> <ENTER=CONTINUE> <F7=PRINT> <F10=QUIT>");
  EXPECT_EQ(h.settings.printFlag, 0);
  EXPECT_EQ(folder.Read("LPT1.PRN").size(), 500u);
}

TEST_F(ResultsPrinting, OutOfPaperThenRetrySendsTheWholeResultsAgain) {
  h.printer.FailAt(300, kPrinterOutOfPaper);
  KeepRow24();
  EXPECT_FALSE(Compute("{F7}{F7}R"));
  EXPECT_EQ(shownAtWait.substr(0, 54), "PRINTER OUT OF PAPER: PRESS `R' TO RETRY, `A' TO ABORT");
  const std::string& b = h.printer.sent;
  // The first 300 bytes, then the results again from the empty line before their first row.
  EXPECT_EQ(b.substr(0, 300), b.substr(300, 300));
  EXPECT_EQ(b.substr(302, 80), Row(1) + std::string(80 - Row(1).size(), ' '));
  EXPECT_EQ(b.back(), '\x0c');
}

// Esc at the prompt on the summary redraws the summary; F7 there prints from the summary.
TEST_F(ResultsPrinting, TheSummaryPrintsItselfAndEscapeRedrawsIt) {
  EXPECT_FALSE(Compute("{Enter}{F7}x{Esc}"));
  EXPECT_EQ(Row(1), "                         VEHICLE DATA SUMMARY");
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(h.printer.sent, "");
  EXPECT_FALSE(Compute("{Enter}{F7}{F7}"));
  EXPECT_EQ(h.printer.sent.substr(2, 45), "                         VEHICLE DATA SUMMARY");
  EXPECT_EQ(h.printer.sent.back(), '\x0c');
  EXPECT_EQ(Row(1), "                      COMPUTER VEHICLE ANALYSIS");
}

// The first row of each printed page (trimmed) and "FF" for each form feed, in order.
std::vector<std::string> Pages(const std::string& b) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < b.size(); ++i) {
    if (b[i] == '\x0c') out.push_back("FF");
    // A page starts with its empty line, then its first row; the empty lines after a page are
    // followed by another empty line, a form feed or the end.
    if (b.compare(i, 2, "\r\n") == 0 && i + 2 < b.size() && b[i + 2] != '\r' &&
        b[i + 2] != '\x0c') {
      std::string row = b.substr(i + 2, b.find("\n\r", i + 2) - i - 2);
      row.erase(0, row.find_first_not_of(' '));
      row.erase(row.find_last_not_of(' ') + 1);
      out.push_back(row);
      i += 2;
    }
  }
  return out;
}

// A detailed vehicle with engine analysis, printed with the report screens themselves.
class DetailedPrinting : public compute_test::ComputeTest {
 protected:
  // A 350 CID Chevy with a hydraulic cam, a 750 Holley and 2 inch headers in slot 5.
  void SetUp() override {
    const std::pair<int, float> values[] = {
        {1, 150},  {2, 411},  {3, 30},   {4, 7000},  {5, 5},     {7, -9},   {8, 200},
        {9, 3000}, {10, 2},   {12, 2},   {13, 6500}, {14, 3500}, {15, 1},   {16, 1},
        {26, 4},   {27, 1},   {29, 350}, {32, 5},    {33, 5},    {34, 2},   {41, 3},
        {42, 285}, {44, 265}, {46, 110}, {47, 60},   {49, 625},  {51, 150}, {53, 200},
        {54, 155}, {55, 2},   {56, 750}, {57, 3},    {60, 11},   {61, 5},   {62, 3},
        {63, 3},   {65, 5},   {72, 3},   {78, 80},   {81, 1},    {71, 3000}};
    for (auto [k, v] : values) run.A[5][k] = v;
    run.VehicleName[5] = "MY CHEVELLE";
    run.AC = 5;
  }
};

TEST_F(DetailedPrinting, TheFiveScreensInTheirOrderWithTheFormFeeds) {
  // The background of the engine statistics while they are printed.
  std::vector<int> statisticsBackground;
  h.printer.onSend = [this, &statisticsBackground] {
    if (h.screen.RowText(1).find("ENGINE STATISTICS") != std::string::npos)
      statisticsBackground.push_back(h.screen.At(3, 1).bg);
  };
  EXPECT_FALSE(Compute("{F7}{F7}"));
  const std::vector<std::string> pages = Pages(h.printer.sent);
  ASSERT_EQ(pages.size(), 8u) << h.printer.sent;
  EXPECT_NE(pages[0].find("COMPUTER ENGINE ANALYSIS"), std::string::npos) << pages[0];
  EXPECT_NE(pages[1].find("ENGINE STATISTICS"), std::string::npos) << pages[1];
  EXPECT_EQ(pages[2], "FF");
  EXPECT_EQ(pages[3], "VEHICLE DATA SUMMARY");
  EXPECT_EQ(pages[4], "ENGINE DATA SUMMARY");
  EXPECT_EQ(pages[5], "FF");
  EXPECT_NE(pages[6].find("PART RATINGS"), std::string::npos) << pages[6];
  EXPECT_EQ(pages[7], "FF");
  EXPECT_EQ(h.printer.sent.back(), '\x0c');
  EXPECT_EQ(folder.Read("LPT1.PRN"), h.printer.sent);
  // Black instead of blue while printing.
  ASSERT_FALSE(statisticsBackground.empty());
  for (int bg : statisticsBackground) EXPECT_EQ(bg, 0);
  // The results again at the end, with printing off; the statistics are blue again then.
  EXPECT_NE(Row(1).find("COMPUTER ENGINE ANALYSIS"), std::string::npos);
  EXPECT_EQ(h.settings.printFlag, 0);
  EXPECT_FALSE(Compute("{Enter}"));
  EXPECT_EQ(h.screen.At(3, 1).bg, 1);
}

// The name as the database holds it (26 characters, a NUL and a blank at the end): the
// printed screens carry its first 24 characters and never the NUL.
TEST_F(DetailedPrinting, ThePrintedNameIsItsFirst24Characters) {
  run.VehicleName[5] = std::string("MY CHEVELLE") + std::string(13, ' ') + '\0' + ' ';
  EXPECT_FALSE(Compute("{F7}{F7}"));
  const std::string paper = folder.Read("LPT1.PRN");
  EXPECT_EQ(paper.find('\0'), std::string::npos);
  // The results, the two summaries, the statistics and the part ratings each name it.
  const std::string head = "Vehicle: #5  MY CHEVELLE";
  int named = 0;
  for (std::size_t at = paper.find(head); at != std::string::npos; at = paper.find(head, at + 1)) {
    ++named;
    const std::string row = paper.substr(at, paper.find('\r', at) - at);
    EXPECT_EQ(row.substr(0, 41), head + std::string(17, ' ')) << row;
  }
  EXPECT_GE(named, 3) << paper;
  // Row 3 of the results page: the date from column 42.
  const std::size_t results = paper.find(head);
  EXPECT_EQ(paper.substr(results + 41, 5), "Date:");
}

TEST_F(DetailedPrinting, ThePartRatingsPrintThemselvesAndStay) {
  EXPECT_FALSE(Compute("{Ctrl-A}{F7}{F7}"));
  const std::vector<std::string> pages = Pages(h.printer.sent);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_NE(pages[0].find("PART RATINGS"), std::string::npos) << pages[0];
  EXPECT_EQ(pages[1], "FF");
  EXPECT_NE(Row(1).find("PART RATINGS"), std::string::npos) << Row(1);
}

TEST_F(DetailedPrinting, AnAbortOnTheEngineDataSummaryShowsTheResults) {
  // The fourth page (the engine data summary) fails in its second row.
  const std::size_t page = 2 + 23 * 82 + 5 * 2;
  const std::size_t failed = 3 * page + 1 + 2 + 82 + 10;
  h.printer.FailAt(failed, devices::kPrinterOutOfPaper);
  EXPECT_FALSE(Compute("{F7}{F7}A"));
  const std::vector<std::string> pages = Pages(h.printer.sent);
  ASSERT_EQ(pages.size(), 5u);
  EXPECT_EQ(pages[4], "ENGINE DATA SUMMARY");
  EXPECT_EQ(h.printer.sent.size(), failed);
  EXPECT_EQ(h.settings.printFlag, 0);
  EXPECT_NE(Row(1).find("COMPUTER ENGINE ANALYSIS"), std::string::npos);
}

}  // namespace
