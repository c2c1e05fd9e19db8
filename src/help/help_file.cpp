#include "help/help_file.h"

#include <cstdlib>

#include "devices/files.h"

namespace help {

namespace {

constexpr std::size_t kTagField = 5;  // the tag lies within the first five characters
// The shipped help files hold at most about 23 KB; a file far larger is no help file.
constexpr std::size_t kLargestHelpFile = 512 * 1024;

bool BeginsWithTagMark(std::string_view line) { return !line.empty() && line[0] == kTagMark; }

bool IsPageBreak(std::string_view line) {
  return line.size() >= 2 && line[0] == ' ' && line[1] == kPageBreakMark;
}

std::string LastColumns(std::string_view line) {
  if (line.size() > kTextWidth) line.remove_prefix(line.size() - kTextWidth);
  return std::string(line);
}

// Looks at the lines of a help file one after the other: first for the topic's line, then
// collects the topic's pages until the next topic line.
class TopicScanner {
 public:
  explicit TopicScanner(int topic) : tag_(TopicTag(topic)) {}

  // Takes the next line; false once the topic has ended and no more lines are needed.
  bool Take(std::string_view line) {
    if (!found_) {
      if (line.substr(0, kTagField).find(tag_) == std::string_view::npos) return true;
      found_ = true;
      text_.title = line.size() > kTagField ? std::string(line.substr(kTagField)) : "";
      text_.pages.emplace_back();
      return true;
    }
    if (BeginsWithTagMark(line)) return false;
    if (IsPageBreak(line)) {
      text_.pages.push_back(HelpPage{std::string(line.substr(2)), {}});
    } else {
      text_.pages.back().lines.push_back(LastColumns(line));
    }
    return true;
  }

  HelpLookup Result() && {
    if (!found_) return {HelpError::kNotFound, {}};
    return {HelpError::kNone, std::move(text_)};
  }

 private:
  std::string tag_;
  bool found_ = false;
  HelpTopicText text_;
};

// Cuts bytes into lines as the text files are read everywhere: a line ends at LF, a CR before
// it is dropped, and a DOS end-of-file mark as the very last byte ends the text.
class LineSplitter {
 public:
  explicit LineSplitter(TopicScanner& scanner) : scanner_(scanner) {}

  // Feeds the complete lines of the chunk; false once the scanner needs no more.
  bool Add(std::string_view chunk) {
    for (char ch : chunk) {
      if (ch != '\n') {
        line_ += ch;
        continue;
      }
      if (!line_.empty() && line_.back() == '\r') line_.pop_back();
      const bool more = scanner_.Take(line_);
      line_.clear();
      if (!more) return false;
    }
    return true;
  }

  // The end of the file: the last line, when it has no line end.
  void Finish() {
    if (!line_.empty() && line_.back() == '\x1a') line_.pop_back();
    if (line_.empty()) return;
    if (line_.back() == '\r') line_.pop_back();
    scanner_.Take(line_);
    line_.clear();
  }

 private:
  TopicScanner& scanner_;
  std::string line_;
};

}  // namespace

bool TopicRefused(int topic) { return topic > 399 || (topic > 60 && topic < 100); }

std::string HelpFileName(int topic) {
  if (TopicRefused(topic)) return "";
  if (topic < 21) return "Dode107.HLP";
  if (topic >= 49 && topic <= 60) return "Dode500.HLP";
  if (topic >= 100 && topic <= 250) return "Dode210.HLP";
  if (topic >= 260 && topic <= 299) return "Dode306.HLP";
  if (topic >= 300 && topic <= 399) return "Dode405.HLP";
  return "";
}

std::string TopicTag(int topic) {
  const long long magnitude = std::llabs(static_cast<long long>(topic));
  return std::string(1, kTagMark) + std::to_string(magnitude) + ":";
}

HelpLookup FindTopic(std::string_view contents, int topic) {
  if (TopicRefused(topic)) return {HelpError::kRefused, {}};
  TopicScanner scanner(topic);
  LineSplitter lines(scanner);
  if (lines.Add(contents)) lines.Finish();
  return std::move(scanner).Result();
}

HelpLookup ReadTopicFile(const std::string& path, int topic) {
  if (TopicRefused(topic)) return {HelpError::kRefused, {}};
  // Only a regular file is read, and never more than any help file holds: a FIFO or a device
  // at the name, or a runaway file, is a read error, never a wait or a flood of memory.
  devices::FileContents file = devices::ReadDataFile(path, kLargestHelpFile);
  if (file.status == devices::FileRead::kMissing) return {HelpError::kFileMissing, {}};
  if (file.status != devices::FileRead::kRead) return {HelpError::kReadError, {}};
  return FindTopic(file.bytes, topic);
}

HelpLookup ReadTopic(int topic) {
  if (TopicRefused(topic)) return {HelpError::kRefused, {}};
  const std::string name = HelpFileName(topic);
  if (name.empty()) return {HelpError::kNoFile, {}};
  if (!devices::FileExists(name)) return {HelpError::kFileMissing, {}};
  return ReadTopicFile(devices::ResolveName(name), topic);
}

}  // namespace help
