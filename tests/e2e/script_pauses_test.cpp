// The headless runner's --pauses: the screen at every pause as well as at every key wait, and
// the tones, so the messages a start-up shows only for a pause can be read; with it, a limits
// file saved with lone CR line ends, and a negative elevation that reaches a vehicle through
// the limits file and the import.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "support/tmux.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::ShellQuote;
using testing_support::TempFolder;

// One screen of the runner's output and the line that headed it ("" for the first, a line of
// "=" for a key wait, "--- pause 1 s ---..." for a pause), or a tone line with no screen.
struct Block {
  std::string heading;
  std::vector<std::string> rows;  // 25 rows, trailing blanks removed; none for a tone
  // Row 1-25.
  const std::string& Row(int row) const { return rows.at(static_cast<std::size_t>(row - 1)); }
  bool Has(const std::string& text) const {
    for (const std::string& r : rows)
      if (r == text) return true;
    return false;
  }
};

std::string Trim(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// Runs the runner with its options in the current folder on the keys; its screens in order.
std::vector<Block> RunScript(const std::string& options, const std::string& keys) {
  { std::ofstream("../script.txt") << keys; }
  const std::string command = ShellQuote(TRAPWISE_SCRIPT_BINARY) + " " + options +
                              " . ../script.txt >../out.txt 2>../err.txt";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile("../err.txt");
  std::vector<Block> blocks;
  std::istringstream out(ReadFile("../out.txt"));
  std::string line;
  bool first = true;
  while (std::getline(out, line)) {
    const bool heading = line == std::string(80, '=') || line.starts_with("--- ");
    if (heading || first) blocks.push_back(Block{heading ? line : "", {}});
    first = false;
    if (line.starts_with("--- tone ")) continue;
    if (!heading) blocks.back().rows.push_back(Trim(line));
  }
  return blocks;
}

// The line that heads a pause's screen: "--- pause 1 s " and dashes to column 80.
std::string PauseHeading(const std::string& seconds) {
  std::string line = "--- pause " + seconds + " s ";
  line.resize(80, '-');
  return line;
}

// The shipped files with the limits file's lines (CR LF apart) passed through `edit`.
std::string EditedLimits(void (*edit)(std::vector<std::string>&), const std::string& end) {
  std::vector<std::string> lines;
  std::istringstream in(ReadFile("DODE016.PRM"));
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  edit(lines);
  std::string bytes;
  for (const std::string& l : lines) bytes += l + end;
  return bytes;
}

void WriteBytes(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

class ScriptPauses : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory("data");
    fs::current_path("data");
    testing_support::CopyShippedData();
  }
  TempFolder folder;
};

// Each screen of a run: the key waits as with --every, the pauses after their own heading and
// every tone as a line of its own; without --pauses neither pauses nor tones are printed.
TEST_F(ScriptPauses, PausesAndTonesArePrintedBetweenTheKeyWaits) {
  // The limits file with one edit: its change list stands for a second at the start.
  WriteBytes("DODE016.PRM",
             EditedLimits([](std::vector<std::string>& l) { l[8] = " 320"; }, "\r\n"));
  // A key the mode menu refuses gives the error tone.
  const std::vector<Block> blocks = RunScript("--pauses", "1 x");
  ASSERT_EQ(blocks.size(), 5u);
  EXPECT_EQ(blocks[0].heading, "");
  EXPECT_EQ(blocks[0].Row(2), "                    T R A P W I S E    Ver  4.06");
  EXPECT_EQ(blocks[1].heading, PauseHeading("1"));
  ASSERT_EQ(blocks[1].rows.size(), 25u);
  EXPECT_EQ(blocks[1].Row(5), "INITIALIZING PROGRAM...");
  EXPECT_EQ(blocks[1].Row(6), "Parameter File DODE016.PRM Modified as follows:");
  EXPECT_EQ(blocks[1].Row(7), "Line# 2 , 2   320    [Original Value:  310 ]");
  EXPECT_EQ(blocks[2].heading, std::string(80, '='));
  EXPECT_EQ(blocks[2].Row(4), " SELECT A PROGRAM ANALYSIS MODE:");
  std::string tone = "--- tone 160 Hz 1 ticks ";
  tone.resize(80, '-');
  EXPECT_EQ(blocks[3].heading, tone);
  EXPECT_TRUE(blocks[3].rows.empty());
  EXPECT_EQ(blocks[4].heading, std::string(80, '='));
  EXPECT_EQ(blocks[4].Row(4), " SELECT A PROGRAM ANALYSIS MODE:");

  const std::vector<Block> every = RunScript("--every", "1 x");
  ASSERT_EQ(every.size(), 3u);
  EXPECT_EQ(every[1].Row(4), " SELECT A PROGRAM ANALYSIS MODE:");
  EXPECT_EQ(every[1].heading, std::string(80, '='));
}

// A limits file and a ratings file saved with lone CR line ends: each is read, its edit listed
// for the pause and taken, and neither is rewritten.
TEST_F(ScriptPauses, FilesWithLoneCrLineEndsKeepTheirEdits) {
  const std::string limits = EditedLimits([](std::vector<std::string>& l) { l[8] = " 320"; }, "\r");
  WriteBytes("DODE016.PRM", limits);
  std::string ratings = ReadFile("DODE002.RTS");
  ASSERT_EQ(ratings.substr(ratings.find("Cam type") - 8, 8), "0       ");
  ratings.replace(ratings.find("Cam type") - 8, 8, "-10     ");
  std::string crOnly;
  for (std::size_t i = 0; i < ratings.size(); ++i)
    if (ratings.compare(i, 2, "\r\n") != 0) crOnly += ratings[i];
  WriteBytes("DODE002.RTS", crOnly);

  const std::vector<Block> blocks = RunScript("--pauses", "1");
  std::vector<const Block*> pauses;
  for (const Block& b : blocks)
    if (b.heading.starts_with("--- pause ")) pauses.push_back(&b);
  ASSERT_EQ(pauses.size(), 2u);
  EXPECT_EQ(pauses[0]->heading, PauseHeading("1"));
  EXPECT_EQ(pauses[0]->Row(6), "Parameter File DODE016.PRM Modified as follows:");
  EXPECT_EQ(pauses[0]->Row(7), "Line# 2 , 2   320    [Original Value:  310 ]");
  EXPECT_FALSE(pauses[0]->Has("WRITNG PARAMETERS TO: DODE016.PRM"));
  EXPECT_EQ(pauses[1]->heading, PauseHeading("2"));
  EXPECT_TRUE(pauses[1]->Has("Ratings File \"DODE002.RTS\" modified as follows:"));
  EXPECT_TRUE(pauses[1]->Has(" Line# 41  =-10     [ Original Value = 0 ]"));
  EXPECT_EQ(blocks.back().Row(4), " SELECT A PROGRAM ANALYSIS MODE:");
  EXPECT_EQ(ReadFile("DODE016.PRM"), limits);
  EXPECT_EQ(ReadFile("DODE002.RTS"), crOnly);
}

// A limits file whose elevation may go down to -500 lets the import take a vehicle at -100
// feet; its results keep the net horsepower whole and move the basis line below it.
TEST_F(ScriptPauses, NegativeElevationKeepsNetHorsepowerAndBasisWhole) {
  // Line 166: the lowest elevation.
  WriteBytes("DODE016.PRM",
             EditedLimits([](std::vector<std::string>& l) { l[165] = "-500"; }, "\r\n"));
  // Example car 1 as exported, 100 feet below sea level.
  const std::string bin = ShellQuote(TRAPWISE_BINARY);
  ASSERT_EQ(std::system((bin + " export >../cars.csv 2>/dev/null").c_str()), 0);
  std::istringstream csv(ReadFile("../cars.csv"));
  std::string head, car;
  std::getline(csv, head);
  std::getline(csv, car);
  auto cells = [](const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line.substr(0, line.find('\r')));
    for (std::string cell; std::getline(in, cell, ',');) out.push_back(cell);
    return out;
  };
  const std::vector<std::string> names = cells(head);
  std::vector<std::string> values = cells(car);
  ASSERT_EQ(names.size(), values.size());
  std::string outHead, outCar;
  for (std::size_t i = 1; i < names.size(); ++i) {
    if (names[i] == "name") values[i] = "LOW NOVA";
    if (names[i] == "Elevation") values[i] = "-100";
    outHead += (i > 1 ? "," : "") + names[i];
    outCar += (i > 1 ? "," : "") + values[i];
  }
  WriteBytes("../low.csv", outHead + "\r\n" + outCar + "\r\n");
  ASSERT_EQ(std::system((bin + " import ../low.csv >/dev/null 2>&1").c_str()), 0);

  const std::vector<Block> blocks = RunScript("--pauses", "1 {F4} {F4} 5{Enter}");
  ASSERT_GE(blocks.size(), 2u);
  EXPECT_EQ(blocks[1].heading, PauseHeading("1"));
  EXPECT_EQ(blocks[1].Row(6), "Parameter File DODE016.PRM Modified as follows:");
  EXPECT_EQ(blocks[1].Row(7), "Line# 160 , 1  -500    [Original Value:  0 ]");
  const Block& results = blocks.back();
  ASSERT_EQ(results.rows.size(), 25u);
  EXPECT_EQ(results.Row(1), "                     COMPUTER ENGINE ANALYSIS RESULTS");
  EXPECT_EQ(results.Row(3).substr(0, 21), "Vehicle: #5  LOW NOVA");
  EXPECT_EQ(results.Row(21).substr(0, 66), std::string(41, ' ') + "Gross Horsepower(aprox): ");
  EXPECT_EQ(results.Row(22).substr(0, 66), std::string(41, ' ') + "Net Horsepower (exact):  ");
  EXPECT_EQ(results.Row(22).size(), 72u);  // the whole net horsepower, "###.##"
  EXPECT_EQ(results.Row(23), "         All calculations based upon current Elevation of-100 feet.");
  EXPECT_EQ(results.Row(24),
            "<F1=HELP> <F2=NEW VEHICLE> <F4=DATABASE> <ENTER=CONTINUE> <F7=PRINT> <F10=QUIT>");
}

}  // namespace
