// The database listing on the printer: its header line, columns and ending, and its abort by
// Esc or a printer error.
#include <gtest/gtest.h>

#include <string>

#include "devices/headless.h"
#include "support/fakes.h"
#include "support/test_support.h"
#include "vehicle/database_screen.h"

namespace {

using testing_support::AtPause;
using testing_support::Trimmed;

const std::string kEnd = "\r\n";

class DatabasePrint : public ::testing::Test {
 protected:
  // Three vehicles in slots 1, 2 and 4; slot 3 is free and not listed.
  void SetUp() override {
    const struct {
      int slot;
      const char* name;
      float et, mph, shift;
    } cars[] = {
        {1, "EXAMPLE CAR 1", 10.5f, 128.25f, 6500},
        {2, "A NAME LONGER THAN TWENTY-TWO", 9.875f, 141.5f, 7200},
        {4, "STREET CAR", 13.02f, 104.4f, 5500},
    };
    for (const auto& car : cars) {
      run.VehicleName[car.slot] = car.name;
      run.A[car.slot][18] = car.et;
      run.A[car.slot][1] = car.mph;
      run.A[car.slot][13] = car.shift;
    }
    run.VehicleName[3] = std::string(23, ' ');
    run.NextFree = 5;
    run.AC = 5;
  }
  void Run(const std::string& keys) {
    h.Keys(keys);
    try {
      vehicle::DatabaseScreen(h.console(), run, services);
    } catch (const devices::ScriptEnded&) {
    }
  }

  testing_support::TempFolder folder;
  devices::Headless h;
  vehicle::Run run;
  testing_support::RecordingServices services;
};

const std::string kHeader =
    "TRAPWISE DATABASE  Ver. 4.06   10:00:00 12-23-2026" + kEnd + kEnd +
    "File #     Vehicle Name              Elapsed Time      MPH        Shift Pt" + kEnd +
    std::string(74, '-') + kEnd;
const std::string kLines[] = {
    "  1        EXAMPLE CAR 1               10.50           128.3      6500" + kEnd,
    "  2        A NAME LONGER THAN TWE       9.88           141.5      7200" + kEnd,
    "  4        STREET CAR                  13.02           104.4      5500" + kEnd,
};

TEST_F(DatabasePrint, TheListingWithItsHeaderColumnsAndFormFeed) {
  h.settings.printerPort = 2;
  Run("{F7}{F7}");
  std::string six;
  for (int k = 0; k < 6; ++k) six += kEnd;
  EXPECT_EQ(folder.Read("LPT2.PRN"), kHeader + kLines[0] + kLines[1] + kLines[2] + six + "\x0c");
  EXPECT_EQ(h.settings.printFlag, 0);
  EXPECT_EQ(h.printer.jobEnds.size(), 1u);
  // The screen again afterwards.
  EXPECT_EQ(Trimmed(h, 1),
            "File #     Vehicle Name              Elapsed Time      MPH     [Current: #5]");
  EXPECT_EQ(Trimmed(h, 5), "  4        STREET CAR                  13.02           104.4");
}

TEST_F(DatabasePrint, EscapeAtThePromptPrintsNothing) {
  Run("{F7}{Esc}");
  EXPECT_FALSE(folder.Exists("LPT1.PRN"));
  EXPECT_EQ(Trimmed(h, 3), "  1        EXAMPLE CAR 1               10.50           128.3");
}

// Esc pressed while the second line is printed stops the listing before the third one.
TEST_F(DatabasePrint, EscapePartWayAbortsTheListing) {
  h.printer.command = "cat > COPY.OUT";
  h.printer.onSend = [this] {
    if (h.printer.sent.size() == kHeader.size() + kLines[0].size()) {
      h.keyboard.typeAhead = true;
      h.Keys("x{Esc}");
    }
  };
  Run("{F7}{F7}");
  EXPECT_EQ(folder.Read("LPT1.PRN"), kHeader + kLines[0] + kLines[1]);
  const devices::Screen& shown = AtPause(h, 2);
  EXPECT_EQ(Trimmed(shown, 12), "PRINT OPERATION ABORTED");
  EXPECT_EQ(shown.RowAttrs(12).substr(0, 2), "0e");
  EXPECT_EQ(h.settings.printFlag, 0);
  EXPECT_FALSE(folder.Exists("COPY.OUT"));
}

// A printer error answered with "A" switches printing off: the next line is not printed.
TEST_F(DatabasePrint, APrinterErrorAbortsTheListing) {
  h.printer.FailAt(kHeader.size() + kLines[0].size(), devices::kPrinterIoError);
  std::string dialog;
  h.keyboard.onWait = [this, &dialog] {
    if (h.screen.RowText(24).starts_with("PRINTER")) dialog = Trimmed(h.screen, 24);
  };
  Run("{F7}{F7}A");
  EXPECT_EQ(dialog, "PRINTER NOT READY:  PRESS `R' TO RETRY, `A' TO ABORT");
  EXPECT_EQ(folder.Read("LPT1.PRN"), kHeader + kLines[0]);
  EXPECT_EQ(Trimmed(AtPause(h, 2), 12), "PRINT OPERATION ABORTED");
}

// While the listing prints, the screen shows its lines under the heading.
TEST_F(DatabasePrint, TheScreenListsTheLinesAsTheyArePrinted) {
  std::string row4;
  h.printer.onSend = [this, &row4] {
    if (h.printer.sent.size() == kHeader.size() + kLines[0].size()) row4 = Trimmed(h.screen, 4);
  };
  Run("{F7}{F7}");
  EXPECT_EQ(row4, "  2        A NAME LONGER THAN TWENT     9.88           141.5");
}

}  // namespace
