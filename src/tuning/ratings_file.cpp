#include "tuning/ratings_file.h"

#include <optional>
#include <vector>

#include "devices/arithmetic.h"
#include "devices/file_checks.h"
#include "devices/files.h"
#include "devices/get_key.h"
#include "devices/number_form.h"
#include "tuning/file_text.h"

namespace tuning {

namespace {

constexpr int kFirstPart = 32;
constexpr int kLastPart = 63;
constexpr int kRange = 30;
constexpr int kValueField = 10;
constexpr int kFileLines = 39;
// Lines are counted from 25, so that the count before a data line is its parameter less one.
constexpr int kFirstCount = 25;

// The 39 lines of a file with every adjustment 0.
std::vector<std::string> DefaultLines(const NameTable& names, const std::string& version) {
  std::vector<std::string> lines = {
      "TRAPWISE VERSION " + version + " PART RATINGS FILE",
      "To change Advice screen ratings, change numbers at left below as follows:",
      "To lower a rating in the Advice screen, use a negative number; use a positive",
      "number to raise a rating. Use only numbers within the range: " +
          devices::PlainNumber(-kRange) + " to " + devices::PlainNumber(kRange) + ".",
      "WARNING: Do not add or delete lines from this file.",
      "",
  };
  for (int k = kFirstPart; k <= kLastPart; ++k) lines.push_back("0       " + names[k]);
  lines.push_back("eof");
  return lines;
}

// What follows every error in the file: the wait, then the notice of the rewrite.
void ErrorTail(devices::Console& c) {
  devices::Screen& s = c.screen;
  c.ColourOnly(14);
  s.NewLine();
  s.NewLine();
  s.PrintLine("Press any key to continue");
  c.Reset();
  devices::GetKey(c);
  s.NewLine();
  s.PrintLine(" FILE WILL BE OVERWRITTEN");
  s.NewLine();
  s.NewLine();
}

// Writes the file afresh with zeros, showing each line as it is written.
void WriteRatingsFile(devices::Console& c, const NameTable& names, const std::string& fileName,
                      int fileNumber, const std::string& version, int& unchanged) {
  devices::Screen& s = c.screen;
  c.ColourOnly(14, 0);
  s.NewLine();
  s.NewLine();
  s.PrintLine("WRITNG DEFAULT RATINGS TO: " + fileName);
  c.clock.Pause(2);
  c.Reset();
  s.NewLine();
  bool written = false;
  if (devices::LookForFile(c, fileName, fileNumber, "O") == 1) {
    std::vector<std::string> lines = DefaultLines(names, version);
    for (const std::string& line : lines) s.PrintLine(line);
    written = devices::WriteTextLines(fileName, lines);
    if (written) unchanged = 1;
  }
  if (!written) {
    s.NewLine();
    c.ColourOnly(12, 0);
    s.PrintLine("FATAL ERROR --FILE OR DISK WRITE PROTECTED / UNACCESSIBLE");
  }
}

}  // namespace

void ReadRatingsFile(devices::Console& c, RatingsTable& ratings, const NameTable& names,
                     const std::string& fileName, int fileNumber, const std::string& version,
                     int& unchanged) {
  devices::Screen& s = c.screen;
  unchanged = 1;
  bool good = devices::LookForFile(c, fileName, fileNumber, "I") == 1;
  // A file that is there but cannot be read (not a regular file, no read permission) keeps
  // the user's ratings: the run goes on with zeros and the file is never replaced.
  const devices::FileContents file = devices::ReadDataFile(fileName, devices::kTextFileLimit);
  if (file.status == devices::FileRead::kUnreadable) return;
  if (good) {
    // A file larger than any ratings file is damaged: it is read as one without lines, which
    // gives the length mismatch. A line ends at LF, CR LF or a lone CR.
    std::vector<std::string> lines =
        file.status == devices::FileRead::kRead
            ? devices::SplitTextLines(file.bytes, devices::LoneCr::kLineEnd)
            : std::vector<std::string>{};
    int count = kFirstCount;
    for (const std::string& line : lines) {
      const int before = count++;
      if (before < kFirstPart - 1 || before > kLastPart - 1) continue;
      const int k = before + 1;
      float value = 0;
      if (static_cast<int>(line.size()) > kValueField) {
        value = static_cast<float>(devices::CInt(FieldValue(std::string_view(line).substr(0, 5))));
      } else if (!line.empty() && line != " ") {
        good = false;
      }
      if (value == 0 || !good) continue;
      unchanged = 0;
      s.NewLine();
      s.PrintLine("Ratings File \"" + Upper(fileName) + "\" modified as follows: ");
      if (line.size() > 15) s.PrintLine(line.substr(10));
      s.PrintLine(" Line#" + devices::PlainNumber(k) + " =" + devices::PlainNumber(value) +
                  "    [ Original Value = 0 ]");
      const bool inRange = value >= -kRange && value <= kRange;
      const bool named = Upper(line).find(Upper(names[k].substr(0, 10))) != std::string::npos;
      if (inRange && named) {
        ratings[k] = value;
      } else {
        s.NewLine();
        c.ColourOnly(12, 0);
        s.PrintLine("SEVERE ERROR IN FILE \"" + Upper(fileName) + "\":");
        ErrorTail(c);
        good = false;
      }
    }
    if (count - kFirstCount < kFileLines) {
      s.NewLine();
      c.ColourOnly(12, 0);
      s.PrintLine("SEVERE ERROR IN FILE `" + Upper(fileName) + "':  FILE LENGTH MISMATCH");
      good = false;
      ErrorTail(c);
    }
  }
  if (unchanged == 0) c.clock.Pause(2);
  if (!good) WriteRatingsFile(c, names, fileName, fileNumber, version, unchanged);
}

void ReadRatingsFile(devices::Console& c, vehicle::Run& run) {
  ReadRatingsFile(c, run.Ratings, run.ParamName, vehicle::kRatingsFile, 3, vehicle::kVersionText,
                  run.RatingsUnchanged);
}

}  // namespace tuning
