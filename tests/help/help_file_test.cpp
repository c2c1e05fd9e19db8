// Reading a topic out of a help file: the file of each topic number, the tag search, titles,
// pages and text lines, and the failures.
#include "help/help_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/help_fixture.h"
#include "support/test_support.h"

namespace {

using help::FindTopic;
using help::HelpError;
using testing_support::HelpText;
using testing_support::PageBreak;
using testing_support::TempFolder;
using testing_support::TopicLine;

const std::string kMark(1, help::kTagMark);

TEST(HelpFileName, FileOfEveryRangeOfTopics) {
  struct Case {
    int topic;
    std::string file;
  } cases[] = {
      {0, "Dode107.HLP"},
      {10, "Dode107.HLP"},
      {20, "Dode107.HLP"},
      {-5, "Dode107.HLP"},
      {-400, "Dode107.HLP"},
      {21, ""},
      {30, ""},
      {48, ""},
      {49, "Dode500.HLP"},
      {60, "Dode500.HLP"},
      {61, ""},
      {75, ""},
      {99, ""},
      {100, "Dode210.HLP"},
      {250, "Dode210.HLP"},
      {251, ""},
      {259, ""},
      {260, "Dode306.HLP"},
      {299, "Dode306.HLP"},
      {300, "Dode405.HLP"},
      {399, "Dode405.HLP"},
      {400, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(help::HelpFileName(c.topic), c.file) << c.topic;
  EXPECT_TRUE(help::TopicRefused(75));
  EXPECT_TRUE(help::TopicRefused(400));
  EXPECT_FALSE(help::TopicRefused(30));
  EXPECT_FALSE(help::TopicRefused(-75));
  EXPECT_EQ(help::TopicTag(10), kMark + "10:");
  EXPECT_EQ(help::TopicTag(-5), kMark + "5:");
}

// The tag counts only within the first five characters, and only as a whole number.
TEST(FindTopic, TagWithinTheFirstFiveCharacters) {
  struct Case {
    std::string line;
    int topic;
    bool found;
    std::string title;
  } cases[] = {
      {kMark + "10: Shift point", 10, true, "Shift point"},
      {" " + kMark + "10:Shift", 10, true, "Shift"},      // tag in characters 2-5
      {"  " + kMark + "10:Shift", 10, false, ""},         // tag reaches character 6
      {kMark + "100:Headers", 10, false, ""},             // another number
      {kMark + "100:Headers", 100, true, "Headers"},      // a five-character tag
      {kMark + "50:  Topic fifty", 5, false, ""},         // "5" is not "50"
      {kMark + "5:  Topic five", 5, true, "Topic five"},  // the title after the fifth character
      {kMark + "5:", 5, true, ""},                        // a topic line without a title
      {kMark + "5:", -5, true, ""},                       // a negative topic: its absolute value
  };
  for (const Case& c : cases) {
    const help::HelpLookup r = FindTopic(HelpText({"intro", c.line, "text"}), c.topic);
    EXPECT_EQ(r.error, c.found ? HelpError::kNone : HelpError::kNotFound) << c.line;
    if (!c.found || r.error != HelpError::kNone) continue;
    EXPECT_EQ(r.text.title, c.title) << c.line;
    ASSERT_EQ(r.text.pages.size(), 1u);
    EXPECT_EQ(r.text.pages[0].lines, std::vector<std::string>{"text"});
  }
}

// Pages with their titles; the topic ends at the next line that begins with the tag mark.
TEST(FindTopic, PagesTitlesAndTheEndOfTheTopic) {
  const std::string file = HelpText({
      TopicLine(3, "Driver weight"),
      "wrong topic",
      TopicLine(4, "Vehicle weight"),
      "first page",
      "",
      "mid-line " + kMark + "3: is text",
      PageBreak("Second page"),
      "second page",
      PageBreak(""),
      kMark + " anything: the next topic begins",
      "not shown",
  });
  const help::HelpLookup r = FindTopic(file, 4);
  ASSERT_EQ(r.error, HelpError::kNone);
  EXPECT_EQ(r.text.title, "Vehicle weight");
  ASSERT_EQ(r.text.pages.size(), 3u);
  EXPECT_EQ(r.text.pages[0].lines,
            (std::vector<std::string>{"first page", "", "mid-line " + kMark + "3: is text"}));
  EXPECT_EQ(r.text.pages[1].title, "Second page");
  EXPECT_EQ(r.text.pages[1].lines, std::vector<std::string>{"second page"});
  EXPECT_EQ(r.text.pages[2].title, "");
  EXPECT_TRUE(r.text.pages[2].lines.empty());
  // A blank without the page mark, or the mark without the blank, is a text line.
  const help::HelpLookup t =
      FindTopic(HelpText({TopicLine(1, "T"), " x", std::string(1, help::kPageBreakMark)}), 1);
  ASSERT_EQ(t.text.pages.size(), 1u);
  EXPECT_EQ(t.text.pages[0].lines.size(), 2u);
}

// The last topic runs to the end of the file, with or without a last line end, with LF alone
// and with a DOS end-of-file mark.
TEST(FindTopic, TopicThatRunsToTheEndOfTheFile) {
  const std::string cases[] = {
      HelpText({TopicLine(1, "A"), "a", TopicLine(2, "Last"), "one", "two"}),
      HelpText({TopicLine(2, "Last"), "one"}) + "two",
      TopicLine(2, "Last") + "\none\ntwo\n",
      HelpText({TopicLine(2, "Last"), "one", "two"}) + "\x1a",
  };
  for (const std::string& file : cases) {
    const help::HelpLookup r = FindTopic(file, 2);
    ASSERT_EQ(r.error, HelpError::kNone);
    EXPECT_EQ(r.text.title, "Last");
    ASSERT_EQ(r.text.pages.size(), 1u);
    EXPECT_EQ(r.text.pages[0].lines, (std::vector<std::string>{"one", "two"}));
  }
}

// A text line longer than 80 characters loses its beginning, not its end.
TEST(FindTopic, LongTextLineKeepsItsLast80Characters) {
  const std::string eighty(80, 'x');
  const std::string lines[] = {"abc" + eighty, eighty, std::string(200, 'y') + eighty};
  for (const std::string& line : lines) {
    const help::HelpLookup r = FindTopic(HelpText({TopicLine(7, "Exhaust"), line}), 7);
    ASSERT_EQ(r.error, HelpError::kNone);
    EXPECT_EQ(r.text.pages[0].lines, std::vector<std::string>{eighty});
  }
}

TEST(FindTopic, MissingTopicAndRefusedNumbers) {
  EXPECT_EQ(FindTopic(HelpText({TopicLine(3, "x"), "y"}), 10).error, HelpError::kNotFound);
  EXPECT_EQ(FindTopic("", 3).error, HelpError::kNotFound);
  // A refused number is not looked for even where the file holds its tag.
  EXPECT_EQ(FindTopic(HelpText({TopicLine(75, "x")}), 75).error, HelpError::kRefused);
}

// Reading a topic from the folder: refused and file-less numbers never reach a file.
TEST(ReadTopic, ChoosesTheFileAndReportsWhatIsMissing) {
  TempFolder folder;
  folder.Write("dode107.hlp", HelpText({TopicLine(4, "Vehicle weight"), "lbs"}));
  folder.Write("Dode500.HLP", HelpText({TopicLine(75, "never"), TopicLine(30, "never")}));
  folder.Write("Dode405.HLP", HelpText({TopicLine(400, "never")}));
  const help::HelpLookup found = help::ReadTopic(4);  // the file is found in any case
  ASSERT_EQ(found.error, HelpError::kNone);
  EXPECT_EQ(found.text.pages[0].lines, std::vector<std::string>{"lbs"});
  EXPECT_EQ(help::ReadTopic(75).error, HelpError::kRefused);
  EXPECT_EQ(help::ReadTopic(400).error, HelpError::kRefused);
  EXPECT_EQ(help::ReadTopic(30).error, HelpError::kNoFile);
  EXPECT_EQ(help::ReadTopic(5).error, HelpError::kNotFound);
  EXPECT_EQ(help::ReadTopic(100).error, HelpError::kFileMissing);
}

// A file that opens but cannot be read is a read error, not a missing topic.
TEST(ReadTopic, ReadErrors) {
  TempFolder folder;
  std::filesystem::create_directory("Dode107.HLP");
  EXPECT_EQ(help::ReadTopic(4).error, HelpError::kReadError);
  // Memory at address 0 is never mapped: reading the process's memory from there fails.
  std::filesystem::create_symlink("/proc/self/mem", "Dode210.HLP");
  EXPECT_EQ(help::ReadTopic(100).error, HelpError::kReadError);
  EXPECT_EQ(help::ReadTopicFile("no such file", 4).error, HelpError::kFileMissing);
}

}  // namespace
