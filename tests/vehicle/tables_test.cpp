// The built-in tables: widths, option texts with their bases, names, nitrous and E.T. tables.
#include "vehicle/tables.h"

#include <gtest/gtest.h>

#include <memory>

namespace vehicle {
namespace {

// Checks the contents FillTables gives a Run, and the lookup ChoiceText makes in them. The fixture
// fills a new Run before each test, so no test sees another's changes. Samples are taken at the
// edges of the tables: the first entry, the last, and the -99 entry that closes a table.
// Parameters count from 1 to 83, which leaves index 0 blank or zero and puts the end mark at 84.
class TablesTest : public ::testing::Test {
 protected:
  void SetUp() override { FillTables(run); }
  // The run is large; it lives on the heap.
  std::unique_ptr<vehicle::Run> runStore = std::make_unique<vehicle::Run>();
  // Must stay declared after runStore: members are initialized in declaration order, and this
  // reference binds to the object runStore already owns.
  vehicle::Run& run = *runStore;
};

TEST_F(TablesTest, WidthsAndEndMark) {
  struct Case {
    int k;
    float width;
  } cases[] = {{1, 3},  {3, 2},  {4, 4},  {6, -1}, {10, 0}, {18, 4}, {19, 4}, {29, 3},
               {40, 1}, {48, 1}, {60, 4}, {71, 4}, {76, 3}, {77, 2}, {81, 0}, {83, -1}};
  for (const Case& c : cases) EXPECT_EQ(run.Width[c.k], c.width) << "parameter " << c.k;
  EXPECT_EQ(run.Width[84], -99);
  EXPECT_EQ(run.Width[0], 0);
}

TEST_F(TablesTest, ChoiceTextsLandOnTheirBases) {
  struct Case {
    int parameter;
    float value;
    const char* text;
  } cases[] = {
      {12, 1, "Open"},
      {12, 5, "Single"},
      {12, 0, ""},
      {15, 1, "Slicks"},
      {15, 4, "Radials"},
      {15, 5, ""},
      {16, 5, "Poor"},
      {32, 0, "N/A"},
      {32, 9, "2 1/2"},
      {33, 0, "1 1/4"},
      {33, 9, "4 0/0"},
      {34, 2, "Turbo 400 / C6 / 727"},
      {41, 4, "Stock"},
      {55, 4, "Injected"},
      {57, 6, "Stock cast iron smog"},
      {58, 1, "Crank-triggered MSD"},
      {59, 2, "Hyperutectic"},
      {61, 6, "Stock `Smog' head"},
      {62, 5, "None"},
      {63, 8, "87 octane Unleaded"},
      {64, 1, "225+ gph Electric"},
      {65, 5, "No Hood Scoop"},
      {67, 1, "All-out dode"},
      {81, 4, "Burning"},
      {68, 1, "Very Experienced"},
      {26, 9, "Other"},
      {75, 7, "Station wagon"},
      {72, 3, "Excellent (Most Cars)"},
      {72, 7, "Poor"},
      {72, 2.5f, "Outstanding"},
      {9, 1, ""},
  };
  // Parameters differ in the value their first text belongs to: 15 gives "Slicks" for 1, while 32
  // gives "N/A" for 0. An empty text is expected for a value outside the choices, as 5 for
  // parameter 15, and for parameter 9. The 2.5 for parameter 72 must give the text below 3, so a
  // half does not round up.
  for (const Case& c : cases)
    EXPECT_EQ(ChoiceText(run, c.parameter, c.value), c.text)
        << "parameter " << c.parameter << " value " << c.value;
}

TEST_F(TablesTest, OptionTableEntriesAndEndMark) {
  EXPECT_EQ(run.OptionText[0], "");
  EXPECT_EQ(run.OptionText[1], "Open");
  EXPECT_EQ(run.OptionText[9], "");
  EXPECT_EQ(run.OptionText[10], "Slicks");
  EXPECT_EQ(run.OptionText[30], "N/A");
  EXPECT_EQ(run.OptionText[40], "1 1/4");
  EXPECT_EQ(run.OptionText[50], "MANUAL");
  EXPECT_EQ(run.OptionText[210], "Superb");
  EXPECT_EQ(run.OptionText[216], "Poor");
  EXPECT_EQ(run.OptionText[219], "");
  // This table holds strings, so its end mark is the text "-99", not a number.
  EXPECT_EQ(run.OptionText[220], "-99");
}

TEST_F(TablesTest, NamesPaddedTo23) {
  // The loop runs to 84 because the end mark is padded like a real name; only entry 0 stays empty.
  for (int k = 1; k <= 84; ++k) EXPECT_EQ(run.ParamName[k].size(), 23u) << "parameter " << k;
  EXPECT_EQ(run.ParamName[1], "MPH                    ");
  EXPECT_EQ(run.ParamName[9], "Vehicle Weight         ");
  EXPECT_EQ(run.ParamName[44], "Duration @.050''       ");
  EXPECT_EQ(run.ParamName[48], "Cam installation timing");
  EXPECT_EQ(run.ParamName[18], "[Not Used]             ");
  EXPECT_EQ(run.ParamName[40], "[Not used]             ");
  EXPECT_EQ(run.ParamName[83], "[Not Used]             ");
  EXPECT_EQ(run.ParamName[84], "-99                    ");
  EXPECT_EQ(run.ParamName[0], "");
}

TEST_F(TablesTest, NitrousAndEtTables) {
  const int nitrous[] = {0, 100, 125, 150, 200, 225, 250, 300, 350, 400, 450, -99};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(run.NitrousTable[i], nitrous[i]) << "entry " << i;
  // The count leaves out both the zero at index 0 and the end mark at 28.
  EXPECT_EQ(run.EtCount, 27);
  // The f suffix matters: the comparison is exact, and the double 6.05 differs from the stored
  // float.
  EXPECT_EQ(run.EtTable[1], 6.05f);
  EXPECT_EQ(run.EtTable[2], 7.4f);
  EXPECT_EQ(run.EtTable[10], 11.95f);
  EXPECT_EQ(run.EtTable[27], 16.10f);
  EXPECT_EQ(run.EtTable[28], -99);
  EXPECT_EQ(run.EtTable[0], 0);
}

}  // namespace
}  // namespace vehicle
