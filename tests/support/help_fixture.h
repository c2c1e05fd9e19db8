// Small help files for the tests: lines joined with CR LF, and a set of five files holding a
// one-line topic for every topic the program uses. Only test programs that link the help
// library may include this.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "devices/files.h"
#include "help/help_file.h"
#include "vehicle/help_topics.h"

namespace testing_support {

// The tag of a topic line padded to the five characters that are never shown.
inline std::string TopicLine(int topic, const std::string& title) {
  std::string tag = help::TopicTag(topic);
  tag.resize(5, ' ');
  return tag + title;
}

// A page-break line with the next page's title.
inline std::string PageBreak(const std::string& title) {
  return std::string(" ") + help::kPageBreakMark + title;
}

// The lines as a help file holds them, each ended with CR LF.
inline std::string HelpText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

// Writes the five help files into the current folder: every topic of the program's table as
// "TOPIC n" with the one text line "Text of topic n".
inline void WriteTopicTitleFiles() {
  std::map<std::string, std::vector<std::string>> files;
  for (const vehicle::HelpTopicUse& use : vehicle::kHelpTopics) {
    const std::string name = help::HelpFileName(use.topic);
    if (name.empty()) continue;
    const std::string n = std::to_string(use.topic);
    files[name].push_back(TopicLine(use.topic, "TOPIC " + n));
    files[name].push_back("Text of topic " + n);
  }
  for (const auto& [name, lines] : files) devices::WriteFileBytes(name, HelpText(lines));
}

}  // namespace testing_support
