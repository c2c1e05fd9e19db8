#include "shell/print_chain.h"

#include <optional>

#include "devices/printer_output.h"

namespace shell {

namespace {

constexpr int kLastPrintedRow = 23;

// What follows a printed screen: the next screen of the set, or the end of the set.
struct After {
  bool formFeed = false;
  std::optional<ReportScreen> next;
};

After Following(ReportScreen printed, bool analysis) {
  switch (printed) {
    case ReportScreen::kResults:
      return {false, analysis ? ReportScreen::kEngineStatistics : ReportScreen::kVehicleSummary};
    case ReportScreen::kEngineStatistics:
      return {true, ReportScreen::kVehicleSummary};
    case ReportScreen::kVehicleSummary:
      // A vehicle without engine analysis ends its set here, with a form feed like every set.
      if (analysis) return {false, ReportScreen::kEngineSummary};
      return {true, std::nullopt};
    case ReportScreen::kEngineSummary:
      // The part ratings always close the set of a vehicle with engine analysis.
      return {true, ReportScreen::kPartRatings};
    case ReportScreen::kPartRatings:
      return {true, std::nullopt};
  }
  return {true, std::nullopt};
}

bool Printing(const devices::Console& c) { return c.settings.printFlag == 1; }

}  // namespace

ReportStep PrintChain(Context& x, ReportScreen from, const DrawReport& draw) {
  devices::Console& c = x.c;
  if (devices::AskPrinterReady(c) == 0) return ReportStep::Show(from);
  const bool analysis = HasEngineAnalysis(x);
  std::optional<ReportScreen> screen = from;
  while (screen && Printing(c)) {
    draw(*screen);
    // The port read from the configuration serves every printout.
    devices::PrintScreenRows(c, 1, 1, kLastPrintedRow, devices::kCols, c.settings.printerPort);
    if (!Printing(c)) break;
    if (*screen == ReportScreen::kResults) c.screen.Clear();
    const After after = Following(*screen, analysis);
    if (after.formFeed) devices::FormFeed(c);
    screen = after.next;
  }
  if (devices::EndPrintJob(c) && from == ReportScreen::kPartRatings) {
    return ReportStep::Show(ReportScreen::kPartRatings);
  }
  c.screen.Clear();
  return ReportStep::Show(ReportScreen::kResults);
}

}  // namespace shell
