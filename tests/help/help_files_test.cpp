// The shipped help files: a page for every topic the program shows, and the files' format.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "devices/files.h"
#include "help/help_file.h"
#include "vehicle/help_topics.h"

namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(TRAPWISE_SOURCE_DIR) / "data";
const char* const kFiles[] = {"Dode107.HLP", "Dode210.HLP", "Dode306.HLP", "Dode405.HLP",
                              "Dode500.HLP"};
constexpr std::size_t kPageLines = 20;
constexpr std::size_t kLastPageLines = 18;  // room for the range line

// The topic number of a topic line ("\xF0" digits ":"), or -1 when the line is none.
int TagNumber(const std::string& line) {
  if (line.empty() || line[0] != help::kTagMark) return -1;
  std::size_t i = 1;
  while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) ++i;
  if (i == 1 || i > 4 || i >= line.size() || line[i] != ':') return -1;
  return std::stoi(line.substr(1, i - 1));
}

// Every topic the program shows on F1 or Shift-F1 has a page in its file. The one number that
// belongs to no file (the vehicle name screen's) shows the missing-file message instead.
TEST(ShippedHelpFiles, EveryTopicOfTheProgramHasAPage) {
  for (const vehicle::HelpTopicUse& use : vehicle::kHelpTopics) {
    SCOPED_TRACE("topic " + std::to_string(use.topic) + " (" + use.screen + ")");
    const std::string file = help::HelpFileName(use.topic);
    if (file.empty()) {
      EXPECT_EQ(use.topic, vehicle::topic::kVehicleName) << "a topic number of no help file";
      continue;
    }
    const help::HelpLookup r = help::ReadTopicFile((kData / file).string(), use.topic);
    ASSERT_EQ(r.error, help::HelpError::kNone) << "no page in " << file;
    EXPECT_NE(r.text.title.find_first_not_of(' '), std::string::npos) << "no title";
    bool text = false;
    for (const help::HelpPage& p : r.text.pages)
      for (const std::string& l : p.lines) text = text || l.find_first_not_of(' ') != l.npos;
    EXPECT_TRUE(text) << "no text";
  }
}

// The whole text of a shipped topic, its lines joined and every run of blanks one blank, so
// that a phrase may break a line or an indented list.
std::string TopicText(int topic) {
  const help::HelpLookup r =
      help::ReadTopicFile((kData / help::HelpFileName(topic)).string(), topic);
  std::string text;
  for (const help::HelpPage& p : r.text.pages)
    for (const std::string& l : p.lines)
      for (char ch : l + " ")
        if (ch != ' ' || (!text.empty() && text.back() != ' ')) text += ch;
  return text;
}

// Pages that say what the program does: the exhaust topic names the best E.T. as the results
// topic does (every loss gone, open headers), and the calculator topic says that Enter on the
// empty RPM field computes with a slip of 0.1 % while the slip field still shows 10 %.
TEST(ShippedHelpFiles, PagesSayWhatTheProgramDoes) {
  struct Case {
    int topic;
    std::vector<std::string> says;
    std::vector<std::string> never;
  };
  const Case cases[] = {
      {vehicle::topic::kResults, {"with all its losses gone and open headers"}, {}},
      {vehicle::topic::kExhaust,
       {"\"Best possible ET, uncapped\" of the results screen is the E.T. the car could run "
        "with all its losses gone and open headers.",
        "the \"uncapped\" E.T. is the one with open headers and every other loss gone as well."},
       {"with that loss given back", "what open headers would be worth"}},
      {vehicle::topic::kCalculator,
       {"On the RPM field ENTER also leaves it blank and starts the computation at once, but "
        "with a slip of 0.1%, not the 10% the slip field still shows (the RESULT line shows the "
        ".1 %).",
        "For 10% press SPACE on the RPM field, then SPACE on the slip."},
       {}},
  };
  for (const Case& k : cases) {
    const std::string text = TopicText(k.topic);
    for (const std::string& phrase : k.says)
      EXPECT_NE(text.find(phrase), std::string::npos) << k.topic << ": " << phrase << "\n" << text;
    for (const std::string& phrase : k.never)
      EXPECT_EQ(text.find(phrase), std::string::npos) << k.topic << ": " << phrase;
  }
}

// CR LF lines of at most 80 printable characters; every topic line a well-formed tag, padded to
// five characters, of a topic of that file, each topic once; pages of at most 20 lines, the last of
// a topic at most 18 so that the range line fits below it.
TEST(ShippedHelpFiles, Format) {
  for (const char* name : kFiles) {
    SCOPED_TRACE(name);
    const auto bytes = devices::ReadFileBytes((kData / name).string());
    ASSERT_TRUE(bytes) << "missing";
    ASSERT_FALSE(bytes->empty());
    ASSERT_TRUE(bytes->ends_with("\r\n")) << "the last line has no CR LF";
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes->find("\r\n", start)) != std::string::npos; start = end + 2)
      lines.push_back(bytes->substr(start, end - start));
    std::set<int> topics;
    std::size_t pageLines = 0;
    int topic = -1;
    auto endPage = [&](bool last, std::size_t row) {
      if (topic < 0) return;
      EXPECT_LE(pageLines, last ? kLastPageLines : kPageLines)
          << "page of topic " << topic << " ending before line " << row;
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string& l = lines[i];
      const std::size_t row = i + 1;
      EXPECT_EQ(l.find_first_of("\r\n"), std::string::npos) << "a lone CR or LF in line " << row;
      EXPECT_LE(l.size(), help::kTextWidth) << "line " << row;
      for (char ch : l) {
        // A tab or other control character would show as a code page 437 symbol.
        EXPECT_GE(static_cast<unsigned char>(ch), 32) << "a control character in line " << row;
      }
      if (!l.empty() && l[0] == help::kTagMark) {
        endPage(true, row);
        topic = TagNumber(l);
        ASSERT_GE(topic, 0) << "line " << row << " begins a topic without a proper tag";
        EXPECT_EQ(help::HelpFileName(topic), name) << "topic " << topic << " in the wrong file";
        EXPECT_TRUE(topics.insert(topic).second) << "topic " << topic << " twice";
        const std::size_t tag = help::TopicTag(topic).size();
        EXPECT_EQ(l.substr(tag, 5 - tag).find_first_not_of(' '), std::string::npos)
            << "the title of topic " << topic << " starts inside the five tag characters";
        pageLines = 0;
      } else if (l.size() >= 2 && l[0] == ' ' && l[1] == help::kPageBreakMark) {
        endPage(false, row);
        pageLines = 0;
      } else if (topic >= 0) {
        ++pageLines;
      }
    }
    endPage(true, lines.size() + 1);
  }
}

}  // namespace
