// The part-ratings file: written with zeros, adjustments reported and taken, damage rewritten.
#include "tuning/ratings_file.h"

#include "tuning/tuning_fixture.h"

namespace tuning {
namespace {

// ReadRatingsFile takes no file name, so a test reaches it only by putting its text under this
// exact name in the temporary folder.
const std::string kFile = "DODE002.RTS";

// The tests share one pattern: take the default lines, change one or a few, write them back, read
// them again, then check the screen, the Ratings entry, RatingsUnchanged and the bytes left on
// disk. The folder, the console h and run come from the base fixture.
class RatingsFileTest : public TuningFileTest {
 protected:
  // The file as a first start writes it.
  std::vector<std::string> DefaultFile() {
    {
      // This first reading has its own console and run, so its screen text, pauses and table
      // changes do not show up in h and run. What it leaves behind is the file in the shared
      // folder.
      devices::Headless first;
      auto fresh = std::make_unique<vehicle::Run>();
      vehicle::FillTables(*fresh);
      ReadRatingsFile(first.console(), *fresh);
    }
    bool crlf = false;
    return CrLfLines(folder.Read(kFile), crlf);
  }
  // Reads the file with the lines given, answering every key wait with Enter.
  void ReadWith(const std::vector<std::string>& lines) {
    folder.Write(kFile, Join(lines));
    // The capture has to be set before the reading, because a rewrite after the key wait may
    // change the screen. atWait stays empty when the reading never waits.
    CaptureAtFirstWait();
    h.Keys("{Enter}{Enter}");
    ReadRatingsFile(h.console(), run);
  }
};

TEST_F(RatingsFileTest, NoFileIsWrittenWithZeros) {
  ReadRatingsFile(h.console(), run);
  bool crlf = false;
  std::vector<std::string> lines = CrLfLines(folder.Read(kFile), crlf);
  EXPECT_TRUE(crlf);
  // Six heading lines, 32 data lines (7 to 38) and the closing eof make 39.
  ASSERT_EQ(lines.size(), 39u);
  EXPECT_EQ(lines[0], "TRAPWISE VERSION 4.06 PART RATINGS FILE");
  EXPECT_EQ(lines[1], "To change Advice screen ratings, change numbers at left below as follows:");
  EXPECT_EQ(lines[3], "number to raise a rating. Use only numbers within the range: -30  to  30 .");
  EXPECT_EQ(lines[4], "WARNING: Do not add or delete lines from this file.");
  EXPECT_EQ(lines[5], "");
  EXPECT_EQ(lines[6], "0       Header size            ");
  EXPECT_EQ(lines[15], "0       Cam type               ");
  EXPECT_EQ(lines[37], "0       Fuel octane            ");
  EXPECT_EQ(lines[38], "eof");
  EXPECT_EQ(run.RatingsUnchanged, 1);
  for (int k = 0; k <= 84; ++k) EXPECT_EQ(run.Ratings[k], 0) << "entry " << k;
  // The file check's notice of the missing file (1 second) and the notice of the writing.
  EXPECT_EQ(h.seconds, 3);
  EXPECT_EQ(testing_support::Trimmed(h, 23), "eof");
  EXPECT_EQ(testing_support::Trimmed(h, 22), "0       Fuel octane");
}

TEST_F(RatingsFileTest, AdjustmentIsReportedAndTaken) {
  std::vector<std::string> lines = DefaultFile();
  lines[15] = "-10     Cam type               ";
  ReadWith(lines);
  EXPECT_EQ(testing_support::Trimmed(h, 1), "");
  EXPECT_EQ(h.Row(2).substr(0, 48), "Ratings File \"DODE002.RTS\" modified as follows: ");
  // The echoed text starts at the eleventh character of the line. The name starts at the ninth, so
  // "Cam type" shows as "m type".
  EXPECT_EQ(testing_support::Trimmed(h, 3), "m type");
  EXPECT_EQ(testing_support::Trimmed(h, 4), " Line# 41  =-10     [ Original Value = 0 ]");
  EXPECT_EQ(run.Ratings[41], -10);
  EXPECT_EQ(run.RatingsUnchanged, 0);
  // The three seconds of the first writing were counted on the console inside DefaultFile, so
  // these two belong to this reading alone.
  EXPECT_EQ(h.seconds, 2);
  EXPECT_EQ(folder.Read(kFile), Join(lines));
}

// A lone CR ends a line as LF and CR LF do: an adjustment in a file with any of them is read
// and taken, and the file left as it was.
TEST_F(RatingsFileTest, EveryLineEndIsRead) {
  std::vector<std::string> lines = DefaultFile();
  lines[15] = "-10     Cam type               ";
  for (const std::string end : {"\r", "\n", "\r\n"}) {
    SCOPED_TRACE(testing::PrintToString(end));
    // Join can only write CR LF, so the bytes are put together here with the line end under test.
    std::string bytes;
    for (const std::string& line : lines) bytes += line + end;
    folder.Write(kFile, bytes);
    devices::Headless hh;
    // A new run for each line end, since a -10 left in entry 41 by an earlier pass would hide a
    // failed reading.
    auto fresh = std::make_unique<vehicle::Run>();
    vehicle::FillTables(*fresh);
    ReadRatingsFile(hh.console(), *fresh);
    EXPECT_EQ(testing_support::Trimmed(hh, 2), "Ratings File \"DODE002.RTS\" modified as follows:");
    EXPECT_EQ(testing_support::Trimmed(hh, 4), " Line# 41  =-10     [ Original Value = 0 ]");
    EXPECT_EQ(testing_support::Trimmed(hh, 5), "");
    EXPECT_EQ(fresh->Ratings[41], -10);
    EXPECT_EQ(fresh->RatingsUnchanged, 0);
    EXPECT_EQ(hh.seconds, 2);
    EXPECT_EQ(folder.Read(kFile), bytes);
  }
}

TEST_F(RatingsFileTest, ValueOutOfRangeIsASevereError) {
  std::vector<std::string> original = DefaultFile();
  std::vector<std::string> lines = original;
  // One past the upper limit of 30 that the file's own heading states. The line is still listed as
  // a modification before the error appears, then the defaults replace both the file and the
  // value.
  lines[6] = "31      Header size            ";
  ReadWith(lines);
  EXPECT_EQ(atWait[2], "Ratings File \"DODE002.RTS\" modified as follows:");
  EXPECT_EQ(atWait[3], "ader size");
  EXPECT_EQ(atWait[4], " Line# 32  = 31     [ Original Value = 0 ]");
  EXPECT_EQ(atWait[5], "");
  EXPECT_EQ(atWait[6], "SEVERE ERROR IN FILE \"DODE002.RTS\":");
  EXPECT_EQ(fgAtWait[6], 12);
  EXPECT_EQ(atWait[7], "");
  EXPECT_EQ(atWait[8], "");
  EXPECT_EQ(atWait[9], "Press any key to continue");
  EXPECT_EQ(fgAtWait[9], 14);
  EXPECT_EQ(folder.Read(kFile), Join(original));
  EXPECT_EQ(run.Ratings[32], 0);
  EXPECT_EQ(run.RatingsUnchanged, 1);
}

TEST_F(RatingsFileTest, NameCheckUsesTenCharactersOfThePaddedName) {
  struct Case {
    // Counted from 1 as in the file, hence the c.line - 1 below.
    int line;
    const char* text;
    int k;
    // The value expected in Ratings[k]. Zero also marks a refused line and picks the branch of
    // checks below, so an accepted zero cannot be a case here.
    float taken;
  } cases[] = {
      // Short names keep their trailing blanks in the check.
      {16, "-10     Cam type", 41, 0},
      {30, "5       Carb type", 55, 0},
      {33, "5       Ignition", 58, 0},
      {36, "5       Head type", 61, 0},
      {37, "5       Port job", 62, 0},
      {16, "-10     Cam type  ", 41, -10},
      {30, "5       Carb type ", 55, 5},
      {33, "5       Ignition  ", 58, 5},
      {36, "5       Head type ", 61, 5},
      {37, "5       Port job  ", 62, 5},
      // A longer name needs only its first ten characters, in any case.
      {8, "7       exhaust pi", 33, 7},
      // A line that names another parameter (moved) fails.
      {8, "7       Header size            ", 33, 0},
  };
  std::vector<std::string> original = DefaultFile();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> lines = original;
    lines[c.line - 1] = c.text;
    folder.Write(kFile, Join(lines));
    devices::Headless hh;
    // Exactly one key is queued, so the count left over tells whether the reading waited: 1 when
    // the line was taken, 0 when the error used it.
    hh.Keys("{Enter}");
    auto fresh = std::make_unique<vehicle::Run>();
    vehicle::FillTables(*fresh);
    ReadRatingsFile(hh.console(), *fresh);
    EXPECT_EQ(fresh->Ratings[c.k], c.taken);
    if (c.taken != 0) {
      EXPECT_EQ(fresh->RatingsUnchanged, 0);
      EXPECT_EQ(hh.keyboard.Remaining(), 1u);  // no wait for a key
      EXPECT_EQ(folder.Read(kFile), Join(lines));
    } else {
      EXPECT_EQ(fresh->RatingsUnchanged, 1);
      EXPECT_EQ(hh.keyboard.Remaining(), 0u);  // the error's wait
      EXPECT_EQ(folder.Read(kFile), Join(original));
    }
  }
}

TEST_F(RatingsFileTest, DeletedLineIsALengthMismatch) {
  std::vector<std::string> original = DefaultFile();
  std::vector<std::string> lines = original;
  lines.erase(lines.begin() + 9);
  ReadWith(lines);
  EXPECT_EQ(atWait[2], "SEVERE ERROR IN FILE `DODE002.RTS':  FILE LENGTH MISMATCH");
  EXPECT_EQ(fgAtWait[2], 12);
  EXPECT_EQ(atWait[3], "");
  EXPECT_EQ(atWait[4], "");
  EXPECT_EQ(atWait[5], "Press any key to continue");
  EXPECT_EQ(folder.Read(kFile), Join(original));
  EXPECT_EQ(run.RatingsUnchanged, 1);
}

TEST_F(RatingsFileTest, LinesThatGiveNoAdjustment) {
  std::vector<std::string> original = DefaultFile();
  struct Case {
    const char* what;
    int line;
    const char* text;
    // Whether the defaults replace the file. When false, even an odd line such as an empty one
    // must stay as the user left it.
    bool rewritten;
  } cases[] = {
      {"value after the fifth character", 7, "      7 Header size            ", false},
      {"empty data line", 7, "", false},
      {"single blank", 7, " ", false},
      {"extra lines after the last data line", 40, "more", false},
      {"short line", 7, "5", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines = original;
    if (c.line > static_cast<int>(lines.size()))
      lines.push_back(c.text);
    else
      lines[c.line - 1] = c.text;
    folder.Write(kFile, Join(lines));
    devices::Headless hh;
    auto fresh = std::make_unique<vehicle::Run>();
    vehicle::FillTables(*fresh);
    ReadRatingsFile(hh.console(), *fresh);
    EXPECT_EQ(fresh->Ratings[32], 0);
    EXPECT_EQ(fresh->RatingsUnchanged, 1);
    EXPECT_EQ(folder.Read(kFile), Join(c.rewritten ? original : lines));
    // Only the rewrite pauses (2 seconds, after its notice).
    EXPECT_EQ(hh.seconds, c.rewritten ? 2 : 0);
  }
}

}  // namespace
}  // namespace tuning
