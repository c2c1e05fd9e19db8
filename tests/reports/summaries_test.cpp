// The vehicle and engine data summaries and the ignore-engine warning.
#include "reports/summaries.h"

#include "devices/keys.h"
#include "reports_fixture.h"

namespace {

using reports_test::Expect;

// Draws the vehicle summary, the engine summary and the ignore-engine warning on a test screen,
// then reads the cells back as text and colours. A test usually fills one vehicle slot of the
// shared run state, calls the show function and compares what At, Row and Fg return for given rows
// and columns. The left column of items is read 38 cells wide from column 1 and the right one 42
// wide from column 39, so together they span 80 columns. The summaries leave other cells as they
// were, so a test that draws repeatedly clears the screen wherever old text could pass for new.
class SummaryTest : public reports_test::ReportsTest {
 protected:
  // A quick-compute vehicle described by its finish-line MPH.
  void QuickVehicle() {
    // The pairs are parameter number and value for slot 7, which tests later change through
    // run.A[7]. Gear is held in hundredths, so 411 is shown as 4.11, and 2 in parameter 10 makes
    // nitrous read "None" whatever parameter 11 holds.
    Vehicle(7, "MY NOVA",
            {{1, 120.5f},
             {2, 411},
             {3, 28.5f},
             {4, 6200},
             {5, 10},
             {7, 1},
             {8, 180},
             {9, 3200},
             {10, 2},
             {11, 0},
             {12, 2},
             {13, 6500},
             {14, 3000},
             {15, 1},
             {16, 2},
             {18, 11.52f},
             {20, 400}});
  }
  // Checks each text at its row and column up to the given width.
  void ExpectTexts(const std::vector<Expect>& texts, int width) {
    // The row and column go into the message because all items fail at this same source line.
    for (const Expect& e : texts) {
      EXPECT_EQ(At(e.row, e.col, width), e.text) << "row " << e.row << " col " << e.col;
    }
  }
};

TEST_F(SummaryTest, QuickVehicleShowsEveryItemInItsColumn) {
  QuickVehicle();
  reports::ShowVehicleSummary(c(), run);
  EXPECT_EQ(At(1, 26, 30), "VEHICLE DATA SUMMARY");
  EXPECT_EQ(Fg(1, 26), 11);
  // The width of 42 stops just before the date at column 43, so the two halves of row 3 are
  // checked apart.
  EXPECT_EQ(At(3, 1, 42), "Vehicle: #7  MY NOVA");
  EXPECT_EQ(At(3, 43, 38), "Date: 12-23-2026");
  EXPECT_EQ(Row(4), "");
  // Rows 5 and 6 repeat the first five items as a strip with its own formats: slip is 10.0 here
  // but 10 in item 5.
  EXPECT_EQ(Row(5), "MPH     Gear   Tire   RPM    Slip%");
  EXPECT_EQ(Row(6), "120.5   4.11   28.5   6200   10.0");
  EXPECT_EQ(Row(7), "");
  ExpectTexts({{8, 1, "1) Finish-line MPH:  120.5"},
               {9, 1, "2) Gear:             4.11"},
               {10, 1, "3) Tire Height:      28.5\""},
               {11, 1, "4) Finish-line RPM:  6200"},
               {12, 1, "5) Converter Slip%:  10"},
               {13, 1, "6) E.T.:             11.52"},
               {14, 1, "7) Driver Weight:    180"},
               {15, 1, "8) Vehicle Weight:   3200"},
               {16, 1, "9) Net HP:           400.00"},
               {17, 1, "A) Nitrous HP:       None"},
               {18, 1, "B) Exhaust System:   Free Flowing"},
               {19, 1, "C) Shift Point:      6500"},
               {20, 1, "D) Stall:            3000"},
               {21, 1, "E) Tires:            Slicks"},
               {22, 1, "F) Traction:         Good"}},
              38);
  // The weather and body items apply only to a vehicle with engine analysis.
  ExpectTexts({{8, 39, "G) Body Style:          N/A"},
               {9, 39, "H) Frontal Area:        N/A"},
               {10, 39, "J) Elevation:           N/A"},
               {11, 39, "K) Air Temperature:     N/A"},
               {12, 39, "L) Air Pressure:        N/A"},
               {13, 39, "M) Relative Humidity:   N/A"},
               {14, 39, "N) Engine Temperature:  N/A"},
               {15, 39, "P) Change Vehicle Name"},
               {16, 39, "Q) Vehicle DataBase"},
               {17, 39, "R) Ignore engine data (if any)"},
               {18, 39, "S) Computer engine analysis"}},
              42);
  EXPECT_EQ(Row(19), At(19, 1, 38));  // nothing right of the left column below S
  EXPECT_EQ(At(23, 16, 60), "PRESS HIGHLIGHTED KEYS TO CHANGE ENGINE DATA");
  EXPECT_EQ(Fg(23, 16), 9);
  EXPECT_EQ(Row(24),
            "<F1=HELP> <F2=NEW VEHICLE> <F4=DATABASE> <ENTER=CONTINUE> <F8=BACK> <F10=QUIT>");
  // CompareGolden gives an empty string on a match, so on a failure the test prints what it
  // returned. It covers the cells that the checks above don't read.
  EXPECT_EQ(testing_support::CompareGolden(h, "vehicle_summary_quick"), "");
}

// The database's 26-character name field (a NUL and a blank at its end) shows its first 24
// characters on both summaries; the cells after them stay blank.
TEST_F(SummaryTest, BothSummariesShowTheNamesFirst24Characters) {
  QuickVehicle();
  // "MY NOVA" is 7 characters and 17 blanks bring it to 24, so the NUL and the last blank are
  // characters 25 and 26. The NUL is appended as a single char because a string literal would end
  // at it.
  run.VehicleName[7] = std::string("MY NOVA") + std::string(17, ' ') + '\0' + ' ';
  // Both functions have the same signature, so one loop can hold the two to the same vehicle line.
  for (auto show : {&reports::ShowVehicleSummary, &reports::ShowEngineSummary}) {
    h.screen.Clear();
    show(c(), run);
    EXPECT_EQ(At(3, 1, 42), "Vehicle: #7  MY NOVA");
    // The name starts at column 14, after "Vehicle: #7" and two blanks, and its 24 characters end
    // at column 37. A NUL let through would land in column 38, where a text comparison alone might
    // not show it.
    for (int col = 14; col <= 42; ++col) EXPECT_NE(h.screen.At(3, col).ch, 0) << col;
    EXPECT_EQ(At(3, 43, 38), "Date: 12-23-2026");
  }
  // With all 26 characters filled, Y and Z must be cut off, leaving A to X.
  run.VehicleName[7] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  reports::ShowVehicleSummary(c(), run);
  EXPECT_EQ(At(3, 1, 42), "Vehicle: #7  ABCDEFGHIJKLMNOPQRSTUVWX");
}

TEST_F(SummaryTest, FieldKeysAreBrightWhiteAndTheAnalysisSwitchMagenta) {
  QuickVehicle();
  reports::ShowVehicleSummary(c(), run);
  // The position in the string gives the row: "1" is on row 8 and "F", at index 14, on row 22.
  const std::string left = "123456789ABCDEF";
  for (int i = 0; i < 15; ++i) {
    EXPECT_EQ(h.screen.CharAt(8 + i, 1), left[i]);
    EXPECT_EQ(Fg(8 + i, 1), 15) << left[i];
    EXPECT_EQ(Fg(8 + i, 2), 7) << left[i];
    EXPECT_EQ(Fg(8 + i, 22), 7) << left[i];  // the value
  }
  const std::string right = "GHJKLMNPQR";
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(h.screen.CharAt(8 + i, 39), right[i]);
    EXPECT_EQ(Fg(8 + i, 39), 15) << right[i];
    EXPECT_EQ(Fg(8 + i, 40), 7) << right[i];
  }
  EXPECT_EQ(Fg(18, 39), 5);  // "S"
  EXPECT_EQ(Fg(18, 40), 5);  // ") "
  EXPECT_EQ(Fg(18, 41), 5);
  EXPECT_EQ(Fg(18, 42), 9);  // "Computer engine analysis"
  // Key bar colours.
  EXPECT_EQ(Fg(24, 1), 7);
  // The F2 entry starts at column 11 and the F4 entry at column 28, and their colour begins with
  // the opening bracket.
  EXPECT_EQ(Fg(24, 11), 14);
  EXPECT_EQ(Fg(24, 28), 3);
  EXPECT_EQ(Fg(24, 42), 7);
  // The ENTER entry runs from column 42 to 57. Its brackets stay grey (7) and its text is green
  // (2), unlike F2 and F4.
  EXPECT_EQ(Fg(24, 43), 2);
  EXPECT_EQ(Fg(24, 57), 7);
  EXPECT_EQ(Fg(24, 60), 7);
}

TEST_F(SummaryTest, MonochromeKeepsOnlyTheBrightKeys) {
  QuickVehicle();
  // The mode has to be set before the draw, since the colours are chosen while the cells are
  // written.
  h.settings.colourMode = 0;
  reports::ShowVehicleSummary(c(), run);
  EXPECT_EQ(Fg(1, 26), 7);
  EXPECT_EQ(Fg(8, 1), 15);
  EXPECT_EQ(Fg(8, 39), 15);
  EXPECT_EQ(Fg(18, 39), 15);  // "S" keeps the key colour
  EXPECT_EQ(Fg(18, 40), 7);
  EXPECT_EQ(Fg(18, 42), 7);
  EXPECT_EQ(Fg(23, 16), 7);
  EXPECT_EQ(At(23, 16, 60), "PRESS HIGHLIGHTED KEYS TO CHANGE ENGINE DATA");
  // Columns 11, 28 and 43 have colours of their own in colour mode, and here they must all fall
  // back to 7.
  for (int col : {1, 11, 28, 43}) EXPECT_EQ(Fg(24, col), 7) << col;
}

TEST_F(SummaryTest, DynoVehicleShowsItsPicturesAndNitrous) {
  // Dyno approach: typed gross horsepower, nitrous, a tire height in hundredths.
  Vehicle(23, "DYNO DART",
          {{1, 155.26f},
           {2, 390},
           {3, 28.35f},
           {4, 10250},
           {5, 4.5f},
           {7, 4},
           {8, 200},
           {9, 2650},
           {10, 1},
           {11, 150},
           {12, 1},
           {13, 7800},
           {14, 4500},
           {15, 4},
           {16, 5},
           {18, 8.4f},
           {20, 1050.5f},
           {21, 1300}});
  reports::ShowVehicleSummary(c(), run);
  EXPECT_EQ(At(3, 1, 42), "Vehicle: #23  DYNO DART");
  // The strip rounds to one decimal, 155.26 to 155.3 and 28.35 to 28.4, while the items below keep
  // both decimals.
  EXPECT_EQ(Row(6), "155.3   3.90   28.4   10250   4.5");
  ExpectTexts({{8, 1, "1) Finish-line MPH:  155.26"},
               {9, 1, "2) Gear:             3.90"},
               {10, 1, "3) Tire Height:      28.35\""},
               {11, 1, "4) Finish-line RPM:  10250"},
               {12, 1, "5) Converter Slip%:  4.5"},
               {13, 1, "6) E.T.:             8.40"},
               {16, 1, "9) Net HP:           1050.50"},
               {17, 1, "A) Nitrous HP:       150"},
               {18, 1, "B) Exhaust System:   Open"},
               {21, 1, "E) Tires:            Radials"},
               {22, 1, "F) Traction:         Poor"}},
              38);
  // The dyno approach has no engine analysis either, so the right column stays at N/A. Two items
  // are sampled here and the golden screen covers the others.
  ExpectTexts({{8, 39, "G) Body Style:          N/A"}, {12, 39, "L) Air Pressure:        N/A"}},
              42);
  EXPECT_EQ(testing_support::CompareGolden(h, "vehicle_summary_dyno"), "");
}

TEST_F(SummaryTest, PicturesFollowTheSizeOfTheValue) {
  struct Case {
    int parameter;
    float value;
    int row;
    std::string text;
  };
  // Tire height takes a second decimal only when it needs one: 28.3 has no exact float value and
  // must still show one, while 28.25 shows two. 9.05 is padded to the width of 28.25. An E.T. of
  // 9.996 rounds up to 10.00 and so needs one digit more than 9.99.
  const Case cases[] = {
      {3, 28.5f, 10, "3) Tire Height:      28.5\""},
      {3, 28.3f, 10, "3) Tire Height:      28.3\""},
      {3, 28.25f, 10, "3) Tire Height:      28.25\""},
      {3, 9.05f, 10, "3) Tire Height:       9.05\""},
      {18, 9.99f, 13, "6) E.T.:             9.99"},
      {18, 9.996f, 13, "6) E.T.:             10.00"},
      {18, 0, 13, "6) E.T.:             0.00"},
      {20, 99.5f, 16, "9) Net HP:           99.50"},
      {20, 999.99f, 16, "9) Net HP:           999.99"},
      {20, 1000, 16, "9) Net HP:           1000.00"},
      {11, 0, 17, "A) Nitrous HP:       0"},  // with nitrous switched on (10 = 1)
  };
  for (const Case& k : cases) {
    // Refilling the slot for each case keeps the value of the case before from carrying over.
    QuickVehicle();
    // This must come after the refill, which sets parameter 10 to 2. Only the last case depends on
    // it: nitrous switched on with 0 horsepower shows "0", not "None".
    run.A[7][10] = 1;
    run.A[7][k.parameter] = k.value;
    h.screen.Clear();
    reports::ShowVehicleSummary(c(), run);
    EXPECT_EQ(At(k.row, 1, 38), k.text) << k.parameter << " = " << k.value;
  }
}

TEST_F(SummaryTest, DetailedVehicleShowsWeatherAndBody) {
  QuickVehicle();
  // The -9 in parameter 7 turns on the engine analysis items. Air pressure is held in hundredths,
  // so 2992 is shown as 29.92.
  for (auto [k, v] : std::initializer_list<std::pair<int, float>>{
           {7, -9}, {75, 6}, {77, 22.5f}, {80, 1200}, {78, 75}, {71, 2992}, {79, 40}, {81, 2}})
    run.A[7][k] = v;
  reports::ShowVehicleSummary(c(), run);
  ExpectTexts({{8, 39, "G) Body Style:          Sedan"},
               {9, 39, "H) Frontal Area:        22.5"},
               {10, 39, "J) Elevation:           1200"},
               {11, 39, "K) Air Temperature:     75"},
               {12, 39, "L) Air Pressure:        29.92"},
               {13, 39, "M) Relative Humidity:   40"},
               {14, 39, "N) Engine Temperature:  Warm"}},
              42);
  // Zero values show nothing behind the label.
  for (int k : {75, 77, 80, 78, 71, 79, 81}) run.A[7][k] = 0;
  // Zero values print nothing, so without this the earlier figures could still stand behind the
  // labels. Parameter 7 is still -9, which is why the items are blank and not N/A.
  h.screen.Clear();
  reports::ShowVehicleSummary(c(), run);
  ExpectTexts({{8, 39, "G) Body Style:"},
               {9, 39, "H) Frontal Area:"},
               {10, 39, "J) Elevation:"},
               {11, 39, "K) Air Temperature:"},
               {12, 39, "L) Air Pressure:"},
               {13, 39, "M) Relative Humidity:"},
               {14, 39, "N) Engine Temperature:"}},
              42);
}

TEST_F(SummaryTest, ExampleCarsGetNoHint) {
  struct Case {
    int slot;
    std::string name;
    bool hint;
  };
  // Slot and name both count: slot 5 gets the hint in spite of an example name, and slot 3 gets it
  // because its name doesn't begin with "EXAMPLE CAR".
  const Case cases[] = {{1, "EXAMPLE CAR #1", false},
                        {4, "EXAMPLE CAR #4", false},
                        {5, "EXAMPLE CAR #5", true},
                        {3, "MY EXAMPLE CAR", true}};
  for (const Case& k : cases) {
    h.screen.Clear();
    Vehicle(k.slot, k.name, {{7, 1}});
    reports::ShowVehicleSummary(c(), run);
    EXPECT_EQ(Row(23) != "", k.hint) << k.slot << " " << k.name;
    // Cleared again so that a hint drawn by the vehicle summary can't be taken for one from the
    // engine summary.
    h.screen.Clear();
    reports::ShowEngineSummary(c(), run);
    EXPECT_EQ(Row(23) != "", k.hint) << k.slot << " " << k.name;
  }
}

TEST_F(SummaryTest, DrawsOverWhatTheCallerLeft) {
  // The caller clears; the summary itself writes only its own cells.
  QuickVehicle();
  // Row 2 lies between the title on row 1 and the vehicle line on row 3, and the summary doesn't
  // write to it.
  h.screen.Locate(2, 1);
  h.screen.Print("KEPT");
  reports::ShowVehicleSummary(c(), run);
  EXPECT_EQ(At(2, 1, 10), "KEPT");
}

TEST_F(SummaryTest, IgnoreEngineWarningTextColoursAndKey) {
  // The key is queued before the call because the warning reads one before it returns. A
  // lower-case "x" comes back as "X".
  h.Keys("x");
  // Unlike the summaries, the warning clears the screen itself, so this text must be gone from row
  // 1.
  h.screen.Print("OLD");
  EXPECT_EQ(reports::ShowIgnoreEngineWarning(c()), "X");
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(Row(12), "WARNING: E.T. WILL COMPUTED IGNORING ALL ENGINE DATA. USER MUST");
  EXPECT_EQ(Fg(12, 1), 12);
  // "WARNING:" fills columns 1 to 8 in bright red, and the yellow text starts at column 10.
  EXPECT_EQ(Fg(12, 10), 14);
  EXPECT_EQ(Row(13), "SET BOTH SHIFT POINT AND FINISH LINE MPH UPON CONTINUING.");
  EXPECT_EQ(Fg(13, 1), 14);
  for (int row : {14, 15, 16}) EXPECT_EQ(Row(row), "") << row;
  EXPECT_EQ(Row(17), "Press any key to continue");
  EXPECT_EQ(Fg(17, 1), 15);
  EXPECT_EQ(Row(24), "<F1=HELP>    <Esc or F8=ABORT>");
  EXPECT_EQ(Fg(24, 1), 7);
  EXPECT_EQ(Bg(24, 1), 0);
  EXPECT_EQ(testing_support::CompareGolden(h, "ignore_engine_warning"), "");
}

TEST_F(SummaryTest, IgnoreEngineWarningInMonochromeAndItsKeys) {
  h.settings.colourMode = 0;
  // Two keys serve two calls: each call takes one from the queue, so F8 answers the first and Esc
  // the second.
  h.Keys("{F8}{Esc}");
  EXPECT_EQ(reports::ShowIgnoreEngineWarning(c()), devices::keys::kF8);
  EXPECT_EQ(Fg(12, 1), 7);
  EXPECT_EQ(Fg(13, 1), 7);
  EXPECT_EQ(Fg(17, 1), 15);  // the acknowledgement line is bright in both modes
  EXPECT_EQ(reports::ShowIgnoreEngineWarning(c()), devices::keys::kEsc);
}

}  // namespace
