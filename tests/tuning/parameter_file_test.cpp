// The parameter limits file: written from the built-in limits, edits listed, damage rewritten.
#include "tuning/parameter_file.h"

#include <sys/stat.h>

#include "devices/program_exit.h"
#include "tuning/tuning_fixture.h"

namespace tuning {
namespace {

const std::string kFile = "DODE016.PRM";

// A line of the file: a number in the first 14-column zone, then the text.
std::string Line(const std::string& number, const std::string& text = "") {
  std::string s = number;
  s.resize(14, ' ');
  return s + text;
}

class ParameterFileTest : public TuningFileTest {
 protected:
  // The file as a first start writes it.
  std::vector<std::string> DefaultFile() {
    {
      devices::Headless first;
      auto fresh = std::make_unique<vehicle::Run>();
      vehicle::FillTables(*fresh);
      ReadParameterFile(first.console(), *fresh);
    }
    bool crlf = false;
    return CrLfLines(folder.Read(kFile), crlf);
  }
  void ExpectDefaults() {
    for (int k = 1; k <= 83; ++k)
      for (int hh = 1; hh <= 2; ++hh)
        EXPECT_EQ(run.Limits[k][hh], DefaultLimit(k, hh)) << "parameter " << k << "," << hh;
    EXPECT_EQ(run.Limits[84][1], -99);
  }
};

TEST_F(ParameterFileTest, NoFileIsWrittenByteExact) {
  ReadParameterFile(h.console(), run);
  bool crlf = false;
  std::vector<std::string> lines = CrLfLines(folder.Read(kFile), crlf);
  EXPECT_TRUE(crlf);
  ASSERT_EQ(lines.size(), 174u);
  EXPECT_EQ(lines[0], "TRAPWISE VERSION 4.06 PARAMETER FILE");
  EXPECT_EQ(lines[1],
            "To change maximum allowable input range of given parameter, change the numbers");
  EXPECT_EQ(lines[4],
            "may result from editing this file.  Do not edit parameters marked 'NOT CHANGE-");
  EXPECT_EQ(lines[5], "ABLE'.  Do not add or delete lines from this file.");
  EXPECT_EQ(lines[6], "");
  struct Case {
    int line;
    std::string text;
  } cases[] = {
      {8, " 40           MPH                    "},
      {9, " 310          "},
      {25, " 6000         "},
      {26, " 1            NOT CHANGABLE"},
      {44, " 4.5          Actual track E.T.      "},
      {102, "-8            Cam installation timing"},
      {103, " 8            "},
      {173, "-1            "},
      {174, "-99           -99                    "},
  };
  for (const Case& c : cases) EXPECT_EQ(lines[c.line - 1], c.text) << "line " << c.line;
  EXPECT_EQ(run.LimitsUnchanged, 1);
  ExpectDefaults();
  // The file scrolls past on the screen as it is written.
  EXPECT_EQ(testing_support::Trimmed(h, 23), "-99           -99");
  EXPECT_EQ(testing_support::Trimmed(h, 22), "-1");
  EXPECT_EQ(testing_support::Trimmed(h, 21), "-1            [Not Used]");
}

TEST_F(ParameterFileTest, EditedLimitIsListedAndTaken) {
  std::vector<std::string> lines = DefaultFile();
  lines[24] = Line(" 7000");
  folder.Write(kFile, Join(lines));
  ReadParameterFile(h.console(), run);
  EXPECT_EQ(testing_support::Trimmed(h, 1), "");
  EXPECT_EQ(h.Row(2).substr(0, 48), "Parameter File DODE016.PRM Modified as follows: ");
  EXPECT_EQ(testing_support::Trimmed(h, 3), "Line# 18 , 2   7000    [Original Value:  6000 ]");
  EXPECT_EQ(run.Limits[9][2], 7000);
  EXPECT_EQ(run.Limits[9][1], 350);
  EXPECT_EQ(run.LimitsUnchanged, 0);
  EXPECT_EQ(h.seconds, 1);  // the pause to read the list
  EXPECT_EQ(folder.Read(kFile), Join(lines));
}

// A lone CR ends a line as LF and CR LF do: an edited file with any of them is read, its edit
// listed and taken, and the file left as it was.
TEST_F(ParameterFileTest, EveryLineEndIsRead) {
  std::vector<std::string> lines = DefaultFile();
  lines[24] = Line(" 7000");
  for (const std::string end : {"\r", "\n", "\r\n"}) {
    SCOPED_TRACE(testing::PrintToString(end));
    std::string bytes;
    for (const std::string& line : lines) bytes += line + end;
    folder.Write(kFile, bytes);
    devices::Headless hh;
    auto fresh = std::make_unique<vehicle::Run>();
    vehicle::FillTables(*fresh);
    ReadParameterFile(hh.console(), *fresh);
    EXPECT_EQ(testing_support::Trimmed(hh, 2), "Parameter File DODE016.PRM Modified as follows:");
    EXPECT_EQ(testing_support::Trimmed(hh, 3), "Line# 18 , 2   7000    [Original Value:  6000 ]");
    EXPECT_EQ(testing_support::Trimmed(hh, 4), "");
    EXPECT_EQ(fresh->Limits[9][2], 7000);
    EXPECT_EQ(fresh->Limits[83][2], -1);
    EXPECT_EQ(fresh->LimitsUnchanged, 0);
    EXPECT_EQ(folder.Read(kFile), bytes);
  }
}

TEST_F(ParameterFileTest, BlanksAroundAndInsideNumbersAreIgnored) {
  std::vector<std::string> lines = DefaultFile();
  lines[9] = "   2 4 0      Gear";
  lines[10] = "8 4 0";
  folder.Write(kFile, Join(lines));
  ReadParameterFile(h.console(), run);
  EXPECT_EQ(run.LimitsUnchanged, 1);
  EXPECT_EQ(run.Limits[2][1], 240);
  EXPECT_EQ(run.Limits[2][2], 840);
  EXPECT_EQ(testing_support::Trimmed(h, 2), "");
  EXPECT_EQ(folder.Read(kFile), Join(lines));
}

TEST_F(ParameterFileTest, UnchangeableEditIsRewritten) {
  std::vector<std::string> original = DefaultFile();
  std::vector<std::string> lines = original;
  lines[29] = Line(" 2", "NOT CHANGABLE");  // parameter 12, lowest
  folder.Write(kFile, Join(lines));
  CaptureAtFirstWait();
  h.Keys("{Enter}");
  ReadParameterFile(h.console(), run);
  EXPECT_EQ(atWait[2], "Parameter File DODE016.PRM Modified as follows:");
  EXPECT_EQ(atWait[3], "Line# 24 , 1   2    [Original Value:  1 ]");
  EXPECT_EQ(atWait[4], "");
  EXPECT_EQ(atWait[5],
            "SEVERE ERROR IN FILE `DODE016.PRM': : Unchangeable attribute modified by user.");
  EXPECT_EQ(fgAtWait[5], 12);
  EXPECT_EQ(atWait[6], "");
  EXPECT_EQ(atWait[7], "Press any key to continue");
  EXPECT_EQ(fgAtWait[7], 14);
  EXPECT_EQ(folder.Read(kFile), Join(original));
  EXPECT_EQ(run.LimitsUnchanged, 1);
  ExpectDefaults();
}

TEST_F(ParameterFileTest, CountMismatchIsRewritten) {
  struct Case {
    const char* what;
    int colourMode;
    // Edits the default lines.
    void (*edit)(std::vector<std::string>&);
    std::map<int, std::string> rows;
  } cases[] = {
      {"a deleted line",
       1,
       [](std::vector<std::string>& l) { l.erase(l.begin() + 172); },
       {{2, "SEVERE ERROR IN FILE `DODE016.PRM': File variable count mis-match (user error)."},
        {3, ""},
        {4, "Press any key to continue"}}},
      {"a deleted line, monochrome",
       0,
       [](std::vector<std::string>& l) { l.erase(l.begin() + 172); },
       {{2, "SEVERE ERROR IN FILE `DODE016.PRM': File variable count mis-match (user error)."},
        {3, "Press any key to continue"}}},
      {"an added line",
       1,
       [](std::vector<std::string>& l) { l.insert(l.end() - 1, " 5"); },
       {{2, "SEVERE ERROR IN FILE `DODE016.PRM': File variable count mis-match (user error)."},
        {4, "Press any key to continue"}}},
      {"no end marker",
       1,
       [](std::vector<std::string>& l) { l.resize(100); },
       {{2, "SEVERE ERROR IN FILE `DODE016.PRM': File variable count mis-match (user error)."},
        {4, "Press any key to continue"}}},
      {"a comma",
       1,
       [](std::vector<std::string>& l) { l[171] = "-1 ,          [Not Used]"; },
       {{2, "Parameter File DODE016.PRM Modified as follows:"},
        {3, "Line# 166 , 2   0    [Original Value: -1 ]"},
        {5, "SEVERE ERROR IN FILE `DODE016.PRM': File variable count mis-match (user error)."},
        {7, "Press any key to continue"}}},
  };
  std::vector<std::string> original = DefaultFile();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines = original;
    c.edit(lines);
    folder.Write(kFile, Join(lines));
    devices::Headless hh;
    hh.settings.colourMode = c.colourMode;
    auto fresh = std::make_unique<vehicle::Run>();
    vehicle::FillTables(*fresh);
    std::map<int, std::string> rows;
    hh.keyboard.onWait = [&] {
      for (int r = 1; r <= devices::kRows; ++r) rows[r] = testing_support::Trimmed(hh, r);
    };
    hh.Keys("x");
    ReadParameterFile(hh.console(), *fresh);
    for (const auto& [row, text] : c.rows) EXPECT_EQ(rows[row], text) << "row " << row;
    EXPECT_EQ(folder.Read(kFile), Join(original));
    EXPECT_EQ(fresh->LimitsUnchanged, 1);
    EXPECT_EQ(fresh->Limits[83][2], -1);
    EXPECT_EQ(fresh->Limits[84][1], -99);
  }
}

TEST_F(ParameterFileTest, FileShorterThanItsHeaderIsWrittenAfresh) {
  std::vector<std::string> original = DefaultFile();
  folder.Write(kFile, Join({"TRAPWISE VERSION 4.06 PARAMETER FILE", "", ""}));
  ReadParameterFile(h.console(), run);
  EXPECT_EQ(folder.Read(kFile), Join(original));
  EXPECT_EQ(run.LimitsUnchanged, 1);
  EXPECT_EQ(h.seconds, 1);
}

TEST_F(ParameterFileTest, UnwritableDamagedFileEndsTheProgram) {
  folder.Write(kFile, Join({"TRAPWISE VERSION 4.06 PARAMETER FILE"}));
  ::chmod(kFile.c_str(), 0444);
  h.Keys("{Enter}");  // the write-protection notice of the file check
  EXPECT_THROW(ReadParameterFile(h.console(), run), devices::EndProgram);
  EXPECT_EQ(testing_support::Trimmed(h, 2), "WRITNG PARAMETERS TO: DODE016.PRM");
  EXPECT_EQ(testing_support::Trimmed(h, 9),
            "FATAL ERROR --FILE OR DISK WRITE PROTECTED / UNACCESSIBLE");
}

}  // namespace
}  // namespace tuning
