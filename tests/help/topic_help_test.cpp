// The help display: pages and their keys, the range line, colours in both display modes, and
// the messages for refused, file-less, missing and unreadable topics.
#include "help/topic_help.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "devices/keys.h"
#include "support/fakes.h"
#include "support/help_fixture.h"
#include "support/test_support.h"

namespace {

using testing_support::ErrorBeeps;
using testing_support::HelpText;
using testing_support::PageBreak;
using testing_support::Text;
using testing_support::TopicLine;
using testing_support::Trimmed;

constexpr int kVehicleWeight = 9;  // a numeric field: 350 to 6000
constexpr int kNitrous = 10;       // a choice

const std::string kRange = "LOWEST ACCEPTABLE VALUE:  350        HIGHEST ACCEPTABLE VALUE:  6000";
const std::string kKeyLine = "<ESC=EXIT>              PRESS <ENTER> TO CONTINUE";

class TopicHelp : public ::testing::Test, public testing_support::ScreenRig {
 protected:
  TopicHelp() {
    h.keyboard.onWait = [this] {
      waits.push_back(h.screen);
      borders.push_back(h.screen.BorderColour());
    };
  }
  // Shows the topic with the keys; false when the keys ran out before the help ended.
  bool Show(int topic, int parameter, const std::string& keys) {
    Keys(keys);
    try {
      help::ShowTopicHelp(c, run, topic, parameter);
      return true;
    } catch (const devices::ScriptEnded&) {
      return false;
    }
  }
  static std::string Row(const devices::Screen& s, int row) { return Trimmed(s, row); }
  // The colour of a cell as foreground and background.
  static std::pair<int, int> Colour(const devices::Screen& s, int row, int col) {
    return {s.At(row, col).fg, s.At(row, col).bg};
  }
  void ExpectLeftClean() const {
    for (int r = 1; r <= devices::kRows; ++r) EXPECT_EQ(Trimmed(h, r), "") << "row " << r;
    EXPECT_EQ(h.screen.At(25, 80), (devices::Cell{' ', 7, 0}));
    EXPECT_EQ(h.screen.Foreground(), 7);
    EXPECT_EQ(h.screen.Background(), 0);
    EXPECT_EQ(h.screen.BorderColour(), 0);
  }
  std::vector<devices::Screen> waits;  // the screen at every key wait
  std::vector<int> borders;
};

const std::vector<std::string> kWeightFile = {
    TopicLine(3, "Driver weight"),
    "The driver.",
    TopicLine(4, "Vehicle weight"),
    "What the car weighs",
    "on the scales.",
    TopicLine(5, "Nitrous"),
    "Nitrous oxide.",
};

// One page: the title, the text and the range line in the help colours, then the screen is left
// cleared in 7 on 0.
TEST_F(TopicHelp, OnePageWithItsRangeLine) {
  folder.Write("Dode107.HLP", HelpText(kWeightFile));
  ASSERT_TRUE(Show(4, kVehicleWeight, "{Enter}"));
  ASSERT_EQ(waits.size(), 1u);
  const devices::Screen& s = waits[0];
  EXPECT_EQ(Row(s, 1), "     Vehicle weight");
  EXPECT_EQ(Row(s, 2), "");
  EXPECT_EQ(Row(s, 3), "What the car weighs");
  EXPECT_EQ(Row(s, 4), "on the scales.");
  EXPECT_EQ(Row(s, 5), "");
  EXPECT_EQ(Row(s, 6), "");
  EXPECT_EQ(Row(s, 7), kRange);
  EXPECT_EQ(Row(s, 24), kKeyLine);
  EXPECT_EQ(Colour(s, 1, 6), std::make_pair(4, 3));
  EXPECT_EQ(Colour(s, 1, 1), std::make_pair(4, 3));
  EXPECT_EQ(Colour(s, 3, 1), std::make_pair(1, 3));
  EXPECT_EQ(Colour(s, 7, 1), std::make_pair(0, 3));
  EXPECT_EQ(Colour(s, 24, 1), std::make_pair(15, 3));
  EXPECT_EQ(Colour(s, 24, 25), std::make_pair(5, 3));
  EXPECT_EQ(Colour(s, 12, 40), std::make_pair(4, 3));  // cleared in the title colour on 3
  EXPECT_EQ(borders[0], 3);
  EXPECT_EQ(h.screen.Foreground(), 7);
  ExpectLeftClean();
}

TEST_F(TopicHelp, MonochromeColours) {
  h.settings.colourMode = 0;
  folder.Write("Dode107.HLP",
               HelpText({TopicLine(4, "Vehicle weight"), "one", PageBreak("Two"), "two"}));
  ASSERT_TRUE(Show(4, kVehicleWeight, "{Enter}{Enter}"));
  ASSERT_EQ(waits.size(), 2u);
  EXPECT_EQ(Colour(waits[0], 1, 6), std::make_pair(7, 0));
  EXPECT_EQ(Colour(waits[0], 3, 1), std::make_pair(7, 0));
  EXPECT_EQ(Text(waits[0], 23, 70, 8), "more >>>");
  EXPECT_EQ(Colour(waits[0], 23, 70), std::make_pair(15, 0));
  EXPECT_EQ(Colour(waits[0], 24, 1), std::make_pair(15, 0));
  EXPECT_EQ(Colour(waits[0], 24, 25), std::make_pair(7, 0));
  EXPECT_EQ(Row(waits[1], 6), kRange);
  EXPECT_EQ(Colour(waits[1], 6, 1), std::make_pair(7, 0));
  EXPECT_EQ(borders[0], 0);
  ExpectLeftClean();
}

const std::vector<std::string> kTwoPages = {
    TopicLine(4, "Vehicle weight"), "page one", PageBreak("Weighing it"), "page two",
    TopicLine(5, "Nitrous"),
};

// Enter and PgDn turn the page; the second page has its own title and the range line.
TEST_F(TopicHelp, PagesAndTheirTitles) {
  folder.Write("Dode107.HLP", HelpText(kTwoPages));
  ASSERT_TRUE(Show(4, kVehicleWeight, "{PgDn}{Enter}"));
  ASSERT_EQ(waits.size(), 2u);
  EXPECT_EQ(Row(waits[0], 3), "page one");
  EXPECT_EQ(Row(waits[0], 4), "");
  EXPECT_EQ(Text(waits[0], 23, 70, 8), "more >>>");
  EXPECT_EQ(Colour(waits[0], 23, 70), std::make_pair(4, 3));
  EXPECT_EQ(Row(waits[0], 24), kKeyLine);
  EXPECT_EQ(Row(waits[1], 1), "  Weighing it");
  EXPECT_EQ(Colour(waits[1], 1, 3), std::make_pair(4, 3));
  EXPECT_EQ(Row(waits[1], 2), "");
  EXPECT_EQ(Row(waits[1], 3), "page two");
  EXPECT_EQ(Row(waits[1], 6), kRange);
  EXPECT_EQ(Row(waits[1], 23), "");
  ExpectLeftClean();
}

// PgUp on a second page, and at the end, starts the topic again at its first page.
TEST_F(TopicHelp, PgUpReturnsToTheFirstPage) {
  folder.Write("Dode107.HLP", HelpText(kTwoPages));
  ASSERT_TRUE(Show(4, 0, "{Enter}{PgUp}{Enter}{PgUp}{Esc}"));
  ASSERT_EQ(waits.size(), 5u);
  const std::string firstPage[] = {"     Vehicle weight", "", "page one"};
  for (int w : {0, 2, 4}) {
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(Row(waits[w], r), firstPage[r - 1]) << w;
  }
  EXPECT_EQ(Row(waits[1], 1), "  Weighing it");
  EXPECT_EQ(Row(waits[3], 1), "  Weighing it");
  ExpectLeftClean();
}

// Esc and F8 leave the help from any page; other keys sound the error tone and are ignored.
TEST_F(TopicHelp, EscAndF8EndTheHelpOtherKeysBeep) {
  folder.Write("Dode107.HLP", HelpText(kTwoPages));
  for (const std::string key : {"{Esc}", "{F8}"}) {
    waits.clear();
    ASSERT_TRUE(Show(4, kVehicleWeight, "x{F1}{Up}" + key));
    ASSERT_EQ(waits.size(), 4u) << key;
    EXPECT_EQ(Row(waits[3], 3), "page one");
    ExpectLeftClean();
  }
  EXPECT_EQ(ErrorBeeps(h), 6);
}

// The range line: numeric fields; a choice only when the topic is negative; never without a
// parameter.
TEST_F(TopicHelp, WhenTheRangeLineIsShown) {
  run.Limits[kNitrous][1] = 0;
  run.Limits[kNitrous][2] = 9;
  folder.Write("Dode107.HLP", HelpText(kWeightFile));
  struct Case {
    int topic;
    int parameter;
    std::string range;  // row 6 for topic 5's one line, row 7 for topic 4's two
  } cases[] = {
      {4, kVehicleWeight, kRange},
      {-4, kVehicleWeight, kRange},
      {4, 0, ""},
      {5, kNitrous, ""},
      {-5, kNitrous, "LOWEST ACCEPTABLE VALUE:  0        HIGHEST ACCEPTABLE VALUE:  9"},
      {-5, 0, ""},
      {4, 85, ""},
      {4, -9, ""},
  };
  for (const Case& k : cases) {
    waits.clear();
    ASSERT_TRUE(Show(k.topic, k.parameter, "{Enter}"));
    ASSERT_EQ(waits.size(), 1u);
    const int row = std::abs(k.topic) == 4 ? 7 : 6;
    EXPECT_EQ(Row(waits[0], row), k.range) << k.topic << " " << k.parameter;
    EXPECT_EQ(Row(waits[0], 1), std::abs(k.topic) == 4 ? "     Vehicle weight" : "     Nitrous");
  }
}

// A text line of 80 characters ends its row without an empty row after it; a page longer than
// the screen scrolls.
TEST_F(TopicHelp, EightyColumnLinesAndLongPages) {
  std::vector<std::string> file = {TopicLine(4, "Vehicle weight"), std::string(81, 'x'), "next"};
  for (int i = 1; i <= 30; ++i) file.push_back("line " + std::to_string(i));
  folder.Write("Dode107.HLP", HelpText(file));
  waits.clear();
  ASSERT_TRUE(Show(4, 0, "{Enter}"));
  const devices::Screen& s = waits[0];
  // 1 title + 1 empty + 32 text lines = 34 rows: the first 11 scrolled away, "line 30" on 23.
  EXPECT_EQ(Row(s, 23), "line 30");
  EXPECT_EQ(Row(s, 1), "line 8");
  EXPECT_EQ(Row(s, 24), kKeyLine);

  folder.Write("Dode107.HLP", HelpText({TopicLine(4, "W"), std::string(80, 'y'), "next"}));
  waits.clear();
  ASSERT_TRUE(Show(4, 0, "{Enter}"));
  EXPECT_EQ(Row(waits[0], 3), std::string(80, 'y'));
  EXPECT_EQ(Row(waits[0], 4), "next");
}

// Topics 75 and 400 are refused before any file is looked at.
TEST_F(TopicHelp, RefusedTopicsOpenNoFile) {
  folder.Write("Dode500.HLP", HelpText({TopicLine(75, "never"), "never"}));
  folder.Write("Dode405.HLP", HelpText({TopicLine(400, "never"), "never"}));
  for (int topic : {75, 400}) {
    h.clock.atPause.clear();
    ASSERT_TRUE(Show(topic, 0, ""));
    EXPECT_TRUE(waits.empty());
    ASSERT_EQ(h.clock.atPause.size(), 1u);
    EXPECT_EQ(h.clock.pauses.back(), 2);
    const devices::Screen& s = h.clock.atPause[0];
    EXPECT_EQ(Row(s, 8), "SORRY --HELP NOT NOT AVAILABLE ON THIS TOPIC YET");
    EXPECT_EQ(Colour(s, 8, 1), std::make_pair(1, 3));
    EXPECT_EQ(Colour(s, 1, 1), std::make_pair(1, 3));
    for (int r = 1; r <= 25; ++r) {
      if (r == 8) continue;
      EXPECT_EQ(Row(s, r), "") << r;
    }
    ExpectLeftClean();
  }
}

// A number that belongs to no file gives the missing-file message from behind "Wait...   ",
// without a file check.
TEST_F(TopicHelp, TopicOfNoFileGivesTheMissingFileMessage) {
  h.screen.Locate(2, 1);
  h.screen.Print("the caller's row 2");
  ASSERT_TRUE(Show(30, 0, "x"));
  ASSERT_EQ(waits.size(), 1u);
  const devices::Screen& s = waits[0];
  EXPECT_EQ(Row(s, 2), "Wait...   :");
  EXPECT_EQ(Colour(s, 2, 1), std::make_pair(29, 0));
  EXPECT_EQ(Colour(s, 2, 11), std::make_pair(12, 0));
  EXPECT_EQ(Row(s, 3), "HELP FILE MISSING, RENAMED, OR INACCESSABLE");
  EXPECT_EQ(Colour(s, 3, 1), std::make_pair(12, 0));
  EXPECT_EQ(Row(s, 4), "");
  EXPECT_EQ(Row(s, 5), "PRESS ANY KEY TO CONTINUE");
  EXPECT_EQ(Colour(s, 5, 1), std::make_pair(14, 0));
  EXPECT_TRUE(h.clock.pauses.empty());  // the file check's pause never came
  ExpectLeftClean();
}

// A missing file: the file check's own message, then the help's.
TEST_F(TopicHelp, MissingFile) {
  ASSERT_TRUE(Show(3, 8, "x"));
  ASSERT_EQ(waits.size(), 1u);
  const devices::Screen& s = waits[0];
  EXPECT_EQ(Row(s, 9), "ERROR:  PROGRMAM FILE \"DODE107.HLP\" NOT FOUND IN CURRENT DIRECTORY");
  EXPECT_EQ(Row(s, 10), ":");
  EXPECT_EQ(Row(s, 11), "HELP FILE MISSING, RENAMED, OR INACCESSABLE");
  EXPECT_EQ(Row(s, 13), "PRESS ANY KEY TO CONTINUE");
  ExpectLeftClean();
}

// A topic that is not in its file.
TEST_F(TopicHelp, TopicNotFound) {
  folder.Write("Dode107.HLP", HelpText(kWeightFile));
  ASSERT_TRUE(Show(10, 0, "x"));
  ASSERT_EQ(waits.size(), 1u);
  const devices::Screen& s = waits[0];
  EXPECT_EQ(Row(s, 2), "Wait...");
  EXPECT_EQ(Row(s, 3), "");
  EXPECT_EQ(Row(s, 4), "ERROR IN HELP FILE `DODE107.HLP'-- TOPIC: 10 NOT FOUND");
  EXPECT_EQ(Colour(s, 4, 1), std::make_pair(12, 0));
  EXPECT_EQ(Row(s, 5), "Press any key to continue");
  ExpectLeftClean();

  h.settings.colourMode = 0;
  waits.clear();
  ASSERT_TRUE(Show(-10, 0, "x"));
  EXPECT_EQ(Row(waits[0], 4), "ERROR IN HELP FILE `DODE107.HLP'-- TOPIC:-10 NOT FOUND");
  EXPECT_EQ(Colour(waits[0], 2, 1), std::make_pair(31, 0));
  EXPECT_EQ(Colour(waits[0], 4, 1), std::make_pair(31, 0));  // no colour change in monochrome
}

// A file that cannot be read: the abort message for 3 seconds.
TEST_F(TopicHelp, ReadError) {
  std::filesystem::create_symlink("/proc/self/mem", "Dode107.HLP");
  ASSERT_TRUE(Show(4, kVehicleWeight, ""));
  EXPECT_TRUE(waits.empty());
  ASSERT_EQ(h.clock.atPause.size(), 1u);
  EXPECT_EQ(h.clock.pauses.back(), 3);
  const devices::Screen& s = h.clock.atPause[0];
  EXPECT_EQ(Row(s, 8), std::string(20, ' ') + "FILE ACCESS ERROR -ABORTING HELP");
  EXPECT_EQ(Colour(s, 8, 21), std::make_pair(4, 3));
  ExpectLeftClean();
}

// The key line on its own, in the colours given.
TEST_F(TopicHelp, WaitPageKeyReturnsItsKeys) {
  for (const std::string& key : {devices::keys::kEnter, devices::keys::kEsc, devices::keys::kPgDn,
                                 devices::keys::kPgUp, devices::keys::kF8}) {
    h.keyboard.Add("{F10}");
    h.keyboard.Add(devices::keys::ScriptName(key));
    EXPECT_EQ(help::WaitPageKey(c, 14, 2, 9), key);
  }
  EXPECT_EQ(ErrorBeeps(h), 5);
  EXPECT_EQ(Trimmed(h, 24), kKeyLine);
  EXPECT_EQ(Colour(h.screen, 24, 1), std::make_pair(14, 0));
  EXPECT_EQ(Colour(h.screen, 24, 25), std::make_pair(2, 0));
  EXPECT_EQ(h.screen.Foreground(), 9);
}

}  // namespace
