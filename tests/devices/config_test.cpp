// The configuration file: reading its line, the missing-file message, the setup's rewrite.
#include "devices/config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "devices/headless.h"
#include "support/test_support.h"

namespace {

using testing_support::TempFolder;
using testing_support::Trimmed;

struct ReadCase {
  const char* line;  // the first line of DODE.CFG
  int colourMode;
  int printerPort;
  bool message;  // the missing/corrupted message was shown
};

TEST(ReadConfiguration, TakesModeFromTheFourthCharacterAndPortAfterLpt) {
  const ReadCase cases[] = {
      {"   C LPT:1 ", 1, 1, false},
      {"   M LPT:2 ", 0, 2, false},
      {"   m lpt:3 ", 0, 3, false},   // lower case is accepted for both
      {"   M LPT:", 0, 4, false},     // 9 characters: mode set, port never read
      {"   M LPT:9 ", 0, 4, false},   // a port outside 1-4 is ignored
      {"   C printer", 1, 4, false},  // no "LPT:": the port keeps its value
      {"   X LPT:1 ", 1, 1, true},    // neither C nor M: colour and the message
      {"ab", 1, 4, true},             // too short
      {"", 1, 4, true},
  };
  for (const auto& t : cases) {
    TempFolder folder;
    folder.Write("DODE.CFG", std::string(t.line) + "\r\nsecond line\r\n");
    devices::Headless h;
    h.settings.colourMode = 0;
    h.settings.printerPort = 4;
    if (t.message) h.Keys("{Enter}");
    devices::ReadConfiguration(h.console());
    EXPECT_EQ(h.settings.colourMode, t.colourMode) << t.line;
    EXPECT_EQ(h.settings.printerPort, t.printerPort) << t.line;
    EXPECT_EQ(Trimmed(h, 11) == "MISSING / CORRUPTED PROGRAM CONFIGURATION FILE `DODE.CFG':",
              t.message)
        << t.line;
  }
}

// A FIFO at the name never holds the start, and a file larger than any configuration line
// (a link to a device, a runaway file) is never read whole: both count as corrupted.
TEST(ReadConfiguration, FifoAndOversizedFilesAreCorrupted) {
  for (const bool fifo : {true, false}) {
    TempFolder folder;
    if (fifo) {
      ASSERT_EQ(::mkfifo("DODE.CFG", 0644), 0);
    } else {
      folder.Write("DODE.CFG", "   M LPT:2 " + std::string(1 << 20, ' ') + "\r\n");
    }
    devices::Headless h;
    h.settings.colourMode = 0;
    h.Keys("{Enter}");
    devices::ReadConfiguration(h.console());
    EXPECT_EQ(h.settings.colourMode, 1) << fifo;
    EXPECT_NE(h.ScreenText().find("MISSING / CORRUPTED PROGRAM CONFIGURATION FILE `DODE.CFG':"),
              std::string::npos)
        << fifo;
    EXPECT_EQ(h.keyboard.Remaining(), 0u) << fifo;
  }
}

TEST(ReadConfiguration, MissingFileShowsBothMessagesAndWaitsForAKey) {
  TempFolder folder;
  devices::Headless h;
  h.Keys("x");
  devices::ReadConfiguration(h.console());
  EXPECT_EQ(h.settings.colourMode, 1);
  EXPECT_EQ(Trimmed(h, 11), "MISSING / CORRUPTED PROGRAM CONFIGURATION FILE `DODE.CFG':");
  EXPECT_EQ(Trimmed(h, 12), "USE SETUP UTILITY AT MAIN MENU");
  EXPECT_EQ(Trimmed(h, 16), "Press any key to continue");
  EXPECT_EQ(h.screen.At(11, 1).fg, 12);
  EXPECT_EQ(h.screen.At(16, 1).fg, 15);
  EXPECT_EQ(h.keyboard.Remaining(), 0u);
}

struct SetupCase {
  int startMode;
  const char* keys;
  const char* fileBytes;
  std::vector<int> beeps;  // error tones heard (160 Hz)
};

TEST(RunSetup, WritesTheElevenCharacterLineWithPortOne) {
  const SetupCase cases[] = {
      {1, "{Enter}", "   C LPT:1 \r\n", {}},   // Enter is "No": kept, still rewritten
      {1, "1{Enter}", "   M LPT:1 \r\n", {}},  // Enter chooses the other mode
      {0, "Y{Enter}", "   C LPT:1 \r\n", {}},
      {1, "x2", "   C LPT:1 \r\n", {160}},  // a wrong key beeps and is ignored
      {1, "1x2", "   M LPT:1 \r\n", {160}},
      {0, "1C", "   C LPT:1 \r\n", {}},
      {1, "NM", "   C LPT:1 \r\n", {}},  // "N" leaves at once; "M" is never read
  };
  for (const auto& t : cases) {
    TempFolder folder;
    folder.Write("DODE.CFG", "   C LPT:3 \r\n");
    devices::Headless h;
    h.settings.colourMode = t.startMode;
    h.settings.printerPort = 3;
    h.Keys(t.keys);
    try {
      devices::RunSetup(h.console(), "4.06");
    } catch (const devices::ScriptEnded&) {
    }
    EXPECT_EQ(folder.Read("DODE.CFG"), t.fileBytes) << t.keys;
    EXPECT_EQ(h.settings.printerPort, 1);
    std::vector<int> beeps;
    for (auto& tone : h.speaker.tones)
      if (tone.hz == 160) beeps.push_back(160);
    EXPECT_EQ(beeps, t.beeps) << t.keys;
  }
}

TEST(RunSetup, ScreensShowTheCurrentModeAndTheEnterChoice) {
  TempFolder folder;
  devices::Headless first;
  EXPECT_THROW(devices::RunSetup(first.console(), "4.06"), devices::ScriptEnded);
  EXPECT_EQ(Trimmed(first, 12), "Currently, Trapwise is configured to display in:  Color");
  EXPECT_EQ(first.screen.At(12, 1).fg, 11);
  EXPECT_EQ(first.screen.At(12, 51).fg, 14);
  EXPECT_EQ(Trimmed(first, 15), "Do you wish to change this?");
  EXPECT_EQ(first.screen.At(15, 1).fg, 10);
  EXPECT_EQ(Trimmed(first, 17), "1) Yes");
  EXPECT_EQ(Trimmed(first, 18), "2) No");
  EXPECT_EQ(Trimmed(first, 24), "<ENTER = 'NO'>");

  devices::Headless h;
  h.Keys("1");
  EXPECT_THROW(devices::RunSetup(h.console(), "4.06"), devices::ScriptEnded);
  EXPECT_EQ(Trimmed(h, 14), "Select new Color configuration:");
  EXPECT_EQ(Trimmed(h, 16), "1)  Color");
  EXPECT_EQ(Trimmed(h, 17), "2)  Monochrome");
  EXPECT_EQ(Trimmed(h, 24), "<ENTER = 'Monochrome'>");
  EXPECT_EQ(h.screen.At(24, 1).fg, 2);

  devices::Headless mono;
  mono.settings.colourMode = 0;
  EXPECT_THROW(devices::RunSetup(mono.console(), "4.06"), devices::ScriptEnded);
  EXPECT_EQ(Trimmed(mono, 12), "Currently, Trapwise is configured to display in:  Black & White");
  mono.Keys("1");
  EXPECT_THROW(devices::RunSetup(mono.console(), "4.06"), devices::ScriptEnded);
  // The key line is written on row 24 without a line end: nothing scrolls.
  EXPECT_EQ(Trimmed(mono, 14), "Select new Color configuration:");
  EXPECT_EQ(Trimmed(mono, 16), "1)  Color");
  EXPECT_EQ(Trimmed(mono, 17), "2)  Monochrome");
  EXPECT_EQ(Trimmed(mono, 24), "<ENTER = 'Color'>;");
  EXPECT_EQ(Trimmed(mono, 23), "");
  EXPECT_EQ(Trimmed(mono, 25), "");
  EXPECT_EQ(mono.screen.At(24, 1).fg, 7);
  EXPECT_EQ(mono.screen.Row(), 24);
  EXPECT_EQ(mono.screen.Col(), 19);
  EXPECT_EQ(testing_support::CompareGolden(mono, "setup_monochrome_choice"), "");
}

TEST(RunSetup, UnwritableFileKeepsTheChoiceAndSaysSo) {
  TempFolder folder;
  std::filesystem::create_directory("DODE.CFG");
  devices::Headless h;
  h.Keys("1{Enter}");
  devices::RunSetup(h.console(), "4.06");
  EXPECT_EQ(h.settings.colourMode, 0);
  bool found = false;
  for (int r = 1; r <= 25; ++r)
    if (Trimmed(h, r) ==
        "UNABLE TO CONTINUE: FILE `DODE.CFG' OR DISK WRITE PROTECTED / UNACCESSIBLE")
      found = true;
  EXPECT_TRUE(found) << h.ScreenText();
}

}  // namespace
