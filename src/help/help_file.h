// Reading one topic out of a help file: file choice, tag search, pages and their titles.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace help {

// Characters that mark the lines of a help file.
constexpr char kTagMark = '\xF0';        // starts a topic tag: the mark, the number, ":"
constexpr char kPageBreakMark = '\xAF';  // after a blank, starts a page-break line
// A text line is shown as its last this many characters.
constexpr std::size_t kTextWidth = 80;

// One page of a topic; the first page's title is the topic's own (HelpTopicText::title).
struct HelpPage {
  std::string title;
  std::vector<std::string> lines;  // each already cut to its last 80 characters
};

// A topic as the help display shows it.
struct HelpTopicText {
  std::string title;
  std::vector<HelpPage> pages;  // at least one
};

// Why a topic could not be read.
enum class HelpError {
  kNone,
  kRefused,      // a number above 399 or from 61 to 99: nothing is opened
  kNoFile,       // a number that belongs to no help file (21 to 48, 251 to 259)
  kFileMissing,  // the topic's file is not in the folder
  kNotFound,     // the file holds no line with the topic's tag
  kReadError,    // the file could not be read
};

// A topic, or why there is none.
struct HelpLookup {
  HelpError error = HelpError::kNone;
  HelpTopicText text;
};

// True for the numbers the help refuses before any file is opened.
bool TopicRefused(int topic);
// The help file of a topic (a negative topic is looked up as its absolute value in the first
// file); "" for a number refused or belonging to no file.
std::string HelpFileName(int topic);
// The tag of a topic line: the tag mark, the absolute topic number in decimal, ":".
std::string TopicTag(int topic);

// The topic out of a help file's contents (CR LF or LF lines).
HelpLookup FindTopic(std::string_view contents, int topic);
// The topic out of the file at `path`, read line by line until its end.
HelpLookup ReadTopicFile(const std::string& path, int topic);
// The topic out of its own help file in the current folder (found in any case).
HelpLookup ReadTopic(int topic);

}  // namespace help
