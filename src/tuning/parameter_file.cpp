#include "tuning/parameter_file.h"

#include <optional>
#include <string_view>
#include <vector>

#include "devices/file_checks.h"
#include "devices/files.h"
#include "devices/get_key.h"
#include "devices/number_form.h"
#include "devices/program_exit.h"
#include "tuning/file_text.h"

namespace tuning {

namespace {

// The built-in limits of parameters 1-83: lowest, highest.
constexpr float kDefaults[83][2] = {
    {40, 310},      // 1 MPH
    {240, 840},     // 2 Gear
    {20, 44},       // 3 Tire height
    {2500, 9999},   // 4 RPM
    {0, 25},        // 5 Trans. Slippage
    {-1, -1},       // 6 [Not used]
    {-1, -1},       // 7 [Not used]
    {80, 500},      // 8 Driver Weight
    {350, 6000},    // 9 Vehicle Weight
    {1, 2},         // 10 NOS
    {0, 9},         // 11 Nitrous HP
    {1, 5},         // 12 Exhaust system
    {3000, 14000},  // 13 Shift point
    {700, 9999},    // 14 Stall
    {1, 4},         // 15 Tire type
    {1, 5},         // 16 Traction
    {-1, -1},       // 17 [Not used]
    {-1, -1},       // 18 [Not Used]
    {4.5f, 25},     // 19 Actual track E.T.
    {40, 5000},     // 20 [Not Used]
    {50, 6000},     // 21 [Not Used]
    {-1, -1},       // 22 Misc2 [#22]
    {-1, -1},       // 23 Misc3 [#23]
    {-1, -1},       // 24 Misc4 [#24]
    {-1, -1},       // 25 Misc5 [#25]
    {1, 9},         // 26 Manufacturer
    {1, 2},         // 27 Engine Type
    {1, 8},         // 28 [Not Used]
    {100, 800},     // 29 [Not Used]
    {2, 6},         // 30 Piston Bore
    {2, 8},         // 31 Piston Stroke
    {1, 9},         // 32 Header size
    {1, 9},         // 33 Exhaust pipe size
    {1, 5},         // 34 Trans type
    {100, 360},     // 35 1st gear ratio
    {80, 300},      // 36 2nd gear ratio
    {60, 240},      // 37 Third gear ratio
    {50, 175},      // 38 Fourth gear ratio
    {40, 140},      // 39 Fifth gear ratio
    {1, 5},         // 40 [Not used]
    {1, 4},         // 41 Cam type
    {180, 390},     // 42 Total Duration
    {180, 390},     // 43 Exh. Total Duration
    {180, 350},     // 44 Duration @.050''
    {180, 350},     // 45 Ex. duration @.050''
    {100, 120},     // 46 CAM lobe centers
    {0, 200},       // 47 Cam Overlap
    {-8, 8},        // 48 Cam installation timing
    {350, 900},     // 49 Valve lift
    {350, 900},     // 50 Exhaust Valve lift
    {130, 180},     // 51 Rocker arm ratio
    {1, 2},         // 52 Valves per Cylinder
    {110, 290},     // 53 Intake valve size
    {90, 220},      // 54 Exhaust valve size
    {1, 4},         // 55 Carb type
    {100, 3300},    // 56 Carburetor CFM
    {1, 6},         // 57 Intake Manifold
    {1, 4},         // 58 Ignition
    {1, 4},         // 59 Piston type
    {5, 17},        // 60 Compression
    {1, 6},         // 61 Head type
    {1, 5},         // 62 Port job
    {1, 8},         // 63 Fuel octane
    {1, 4},         // 64 Fuel pump
    {1, 5},         // 65 Hood scoop
    {1, 35},        // 66 Boost
    {1, 4},         // 67 InterCooler
    {1, 4},         // 68 Driver experience
    {-1, -1},       // 69 Misc6 [#69]
    {-1, -1},       // 70 Misc7 [#70]
    {2900, 3080},   // 71 Misc8 [#71]
    {1, 7},         // 72 Build Quality
    {-1, -1},       // 73 Misc10 [#73]
    {-1, -1},       // 74 Misc11 [#74]
    {1, 7},         // 75 Body Style
    {-1, -1},       // 76 WheelBase length
    {10, 35},       // 77 Body Frontal Area
    {1, 120},       // 78 Air Temperature
    {0, 100},       // 79 Humidity
    {0, 9999},      // 80 Elevation
    {1, 4},         // 81 Engine Temperature
    {-1, -1},       // 82 [Not Used]
    {-1, -1},       // 83 [Not Used]
};

constexpr int kLastParameter = 83;
constexpr float kEndMark = -99;

// Walks the built-in limits in file order and then stays on the end marker.
class DefaultCursor {
 public:
  float Next() {
    const int k = index_ / 2 + 1;
    const int h = index_ % 2 + 1;
    if (k > kLastParameter) return kEndMark;
    ++index_;
    return DefaultLimit(k, h);
  }

 private:
  int index_ = 0;
};

// Reads the file as its fields: a field ends at a comma or at the line end.
class FieldReader {
 public:
  explicit FieldReader(std::string bytes) : bytes_(std::move(bytes)) {
    // A DOS end-of-file mark ends the text.
    std::size_t eof = bytes_.find('\x1a');
    if (eof != std::string::npos) bytes_.resize(eof);
  }
  // Skips one whole line; false when the file ends before the line. A line ends at LF, CR LF
  // or a lone CR, as a field does.
  bool SkipLine() {
    if (pos_ >= bytes_.size()) return false;
    const std::size_t end = bytes_.find_first_of("\r\n", pos_);
    if (end == std::string::npos) {
      pos_ = bytes_.size();
    } else {
      pos_ = end + 1;
      if (bytes_[end] == '\r' && pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
    }
    return true;
  }
  // The next field with its leading blanks skipped; nothing at the end of the file.
  std::optional<std::string> NextField() {
    while (pos_ < bytes_.size() && bytes_[pos_] == ' ') ++pos_;
    if (pos_ >= bytes_.size()) return std::nullopt;
    std::string field;
    while (pos_ < bytes_.size()) {
      char ch = bytes_[pos_++];
      if (ch == ',') break;
      if (ch == '\n') break;
      if (ch == '\r') {
        if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
        break;
      }
      field += ch;
    }
    return field;
  }

 private:
  std::string bytes_;
  std::size_t pos_ = 0;
};

// The value of a field: a text longer than 3 characters keeps only its first 7 (the number
// without the name beside it).
float ValueOf(const std::string& field) {
  std::string_view text = field;
  if (text.size() > 3) text = text.substr(0, 7);
  return ToSingle(FieldValue(text));
}

// The seven header lines of the file.
std::vector<std::string> HeaderLines(const std::string& version) {
  return {
      "TRAPWISE VERSION " + version + " PARAMETER FILE",
      "To change maximum allowable input range of given parameter, change the numbers",
      "below.  The first number of each pair is the lowest allowable limit, while the",
      "second is the highest allowable limit. WARNING: Drastic (unwanted) E.T changes",
      "may result from editing this file.  Do not edit parameters marked 'NOT CHANGE-",
      "ABLE'.  Do not add or delete lines from this file.",
      "",
  };
}

struct Tables {
  LimitsTable& limits;
  const WidthTable& widths;
  const NameTable& names;
  const std::string& version;
  const std::string& fileName;
  int fileNumber;
  int& unchanged;
};

// Writes the file afresh from the built-in limits, showing each line as it is written.
void WriteLimitsFile(devices::Console& c, Tables& t) {
  devices::Screen& s = c.screen;
  if (devices::LookForFile(c, t.fileName, t.fileNumber, "O") != 1) {
    s.NewLine();
    c.ColourOnly(12, 0);
    s.PrintLine("FATAL ERROR --FILE OR DISK WRITE PROTECTED / UNACCESSIBLE");
    throw devices::EndProgram{1};
  }
  std::vector<std::string> lines = HeaderLines(t.version);
  for (const std::string& line : lines) s.PrintLine(line);
  DefaultCursor defaults;
  for (int k = 1; k <= 84; ++k) {
    for (int h = 1; h <= 2; ++h) {
      const float value = defaults.Next();
      t.limits[k][h] = value;
      const std::string number = devices::PlainNumber(value);
      s.Print(number);
      s.NextZone();
      std::string line = devices::PadToZone(number);
      if (h == 1) {
        const std::string label = t.widths[k] == 0 ? "NOT CHANGABLE" : t.names[k];
        s.Print(label);
        line += label;
      }
      s.NewLine();
      lines.push_back(line);
      if (h == 1 && value == kEndMark) break;
    }
    if (t.limits[k][1] == kEndMark) break;
  }
  // A file that cannot be written whole would be read as damaged at every start.
  if (!devices::WriteTextLines(t.fileName, lines)) {
    s.NewLine();
    c.ColourOnly(12, 0);
    s.PrintLine("FATAL ERROR --FILE OR DISK WRITE PROTECTED / UNACCESSIBLE");
    throw devices::EndProgram{1};
  }
  t.unchanged = 1;
}

// The end of both reports that lead to a rewrite: the wait, then the file from the defaults.
void ReportAndRewrite(devices::Console& c, Tables& t) {
  devices::Screen& s = c.screen;
  s.PrintLine("Press any key to continue");
  c.Reset();
  devices::GetKey(c);
  s.Clear();
  t.unchanged = 1;
  WriteLimitsFile(c, t);
}

void CountMismatch(devices::Console& c, Tables& t) {
  devices::Screen& s = c.screen;
  s.NewLine();
  c.ColourOnly(12, 0);
  s.PrintLine("SEVERE ERROR IN FILE `" + Upper(t.fileName) +
              "': File variable count mis-match (user error).");
  if (c.Colour()) {
    s.Color(14);
    s.NewLine();
  }
  ReportAndRewrite(c, t);
}

void UnchangeableChange(devices::Console& c, Tables& t) {
  devices::Screen& s = c.screen;
  s.NewLine();
  c.ColourOnly(12, 0);
  s.PrintLine("SEVERE ERROR IN FILE `" + Upper(t.fileName) +
              "': : Unchangeable attribute modified by user.");
  c.ColourOnly(14);
  s.NewLine();
  ReportAndRewrite(c, t);
}

// Lists one value that differs from its built-in limit.
void ListChange(devices::Console& c, const Tables& t, int k, int h, float value, float original) {
  devices::Screen& s = c.screen;
  s.NewLine();
  s.PrintLine("Parameter File " + Upper(t.fileName) + " Modified as follows: ");
  s.PrintLine("Line#" + devices::PlainNumber(2 * k) + "," + devices::PlainNumber(h) + " " +
              devices::PlainNumber(value) +
              "   [Original Value: " + devices::PlainNumber(original) + "]");
}

// Reads the pairs after the header, checking each value against its built-in limit.
void ReadPairs(devices::Console& c, Tables& t, FieldReader& reader) {
  DefaultCursor defaults;
  float original = 0;
  for (int k = 1; k <= 84; ++k) {
    for (int h = 1; h <= 2; ++h) {
      std::optional<std::string> field = reader.NextField();
      // A file that ends before its end marker has fewer values than the defaults.
      if (!field) return CountMismatch(c, t);
      const float value = ValueOf(*field);
      t.limits[k][h] = value;
      if (original != kEndMark) original = defaults.Next();
      if ((value == kEndMark) != (original == kEndMark)) return CountMismatch(c, t);
      if (value != original) {
        t.unchanged = 0;
        ListChange(c, t, k, h, value, original);
        if (t.widths[k] == 0) return UnchangeableChange(c, t);
      }
      if (h == 1 && value == kEndMark) {
        if (t.unchanged == 0) c.clock.Pause(1);
        return;
      }
    }
  }
}

}  // namespace

float DefaultLimit(int k, int h) {
  if (k < 1 || k > kLastParameter || h < 1 || h > 2) return kEndMark;
  return kDefaults[k - 1][h - 1];
}

void ReadParameterFile(devices::Console& c, LimitsTable& limits, const WidthTable& widths,
                       const NameTable& names, const std::string& version,
                       const std::string& fileName, int fileNumber, int& unchanged) {
  Tables t{limits, widths, names, version, fileName, fileNumber, unchanged};
  devices::Screen& s = c.screen;
  unchanged = 1;
  if (devices::LookForFile(c, fileName, fileNumber, "I") == 1) {
    devices::FileContents file = devices::ReadDataFile(fileName, devices::kTextFileLimit);
    // Larger than any limits file: damaged, as one with values added.
    if (file.status == devices::FileRead::kTooLarge) return CountMismatch(c, t);
    if (file.status == devices::FileRead::kRead) {
      FieldReader reader(std::move(file.bytes));
      bool header = true;
      for (int i = 0; i < 7 && header; ++i) header = reader.SkipLine();
      if (header) return ReadPairs(c, t, reader);
    }
  }
  // A file that is there but cannot be read keeps the user's limits: it is never replaced by
  // the defaults, and the program cannot go on without it.
  if (devices::FileExists(fileName) &&
      devices::ReadDataFile(fileName, devices::kTextFileLimit).status != devices::FileRead::kRead) {
    s.NewLine();
    c.ColourOnly(12, 0);
    s.PrintLine("FATAL ERROR --FILE OR DISK WRITE PROTECTED / UNACCESSIBLE");
    c.Reset();
    throw devices::EndProgram{1};
  }
  // Missing, or shorter than its header: written from the defaults.
  c.ColourOnly(12);
  c.ColourOnly(14, 0);
  c.clock.Pause(1);
  s.NewLine();
  s.PrintLine("WRITNG PARAMETERS TO: " + fileName);
  c.Reset();
  s.NewLine();
  WriteLimitsFile(c, t);
}

void ReadParameterFile(devices::Console& c, vehicle::Run& run) {
  ReadParameterFile(c, run.Limits, run.Width, run.ParamName, vehicle::kVersionText,
                    vehicle::kLimitsFile, 1, run.LimitsUnchanged);
}

}  // namespace tuning
