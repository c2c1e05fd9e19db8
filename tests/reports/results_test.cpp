// The results screen and its speed line, drawn from a prediction filled in the test.
#include "reports/results.h"

#include "reports_fixture.h"

namespace {

using devices::ToneRecord;

// Each test fills slot 12 with QuickVehicle, builds a prediction with Losses or NoLosses, changes
// what it is about, and then calls Show and reads the headless screen. Changes to the vehicle must
// come after QuickVehicle, which writes its listed parameters again; parameters not in its list
// keep what an earlier step gave them.
class ResultsTest : public reports_test::ReportsTest {
 protected:
  // A quick-compute vehicle in slot 12 finishing at 120.5 MPH on a 4.11 gear with 3500 stall.
  void QuickVehicle() {
    // Gears are kept in hundredths, so 411 is drawn as 4.11. Parameter 7 is the mode code that
    // picks the title and layout, 20 the net horsepower and 80 the elevation. Parameter 21, a
    // typed gross horsepower, is not set here, so the screen estimates it.
    Vehicle(12, "MY NOVA",
            {{1, 120.5f},
             {2, 411},
             {3, 28.5f},
             {4, 6200},
             {5, 10},
             {7, 1},
             {8, 180},
             {9, 3200},
             {12, 2},
             {13, 6500},
             {14, 3500},
             {15, 1},
             {16, 2},
             {20, 400},
             {80, 1200}});
  }
  // A prediction with three losses, sorted: gear 0.35, stall 0.20, traction 0.13.
  static engine::Prediction Losses() {
    engine::Prediction r;
    // E[1][2] is the estimated 1/4-mile E.T. and E[2][1] the best possible one.
    r.E[1][2] = 11.52f;
    r.E[2][1] = 10.71f;
    // The loss list is filled from index 1 to count. The names are padded with blanks to ten
    // characters, and tests that swap them must keep that width for the columns to line up.
    r.losses.count = 3;
    r.losses.names[1] = "Gear      ";
    r.losses.names[2] = "Stall     ";
    r.losses.names[3] = "Traction  ";
    r.losses.losses[1] = 0.35f;
    r.losses.losses[2] = 0.20f;
    r.losses.losses[3] = 0.13f;
    r.optimumStall = 3000;
    r.optimumGear = 3.90f;
    r.optimumTire = 30.9f;
    r.mph60 = 38.4f;
    r.et60 = 1.50f;
    r.mph660 = 95.3f;
    r.et660 = 7.20f;
    r.gear18 = 3.75f;
    r.tire18 = 32.1f;
    return r;
  }
  // No losses: the optimum when the E.T. is above 0, the combination error when it is 0.
  static engine::Prediction NoLosses(float et) {
    // Starting from Losses keeps the count at 3 and the names in place, so the screen has to
    // recognise "no losses" from the zero values and not from an empty list.
    engine::Prediction r = Losses();
    r.E[1][2] = et;
    for (int i = 1; i <= 3; ++i) r.losses.losses[i] = 0;
    return r;
  }
  // The left column (up to column 41) of the rows from `from` on.
  void ExpectLeft(const std::vector<std::string>& rows, int from) {
    // Stopping at column 41 lets these rows be checked whatever the right column, which starts at
    // 42, holds beside them.
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const int row = from + static_cast<int>(i);
      EXPECT_EQ(At(row, 1, 41), rows[i]) << "row " << row;
    }
  }
  void Show(const engine::Prediction& r) { reports::ShowResults(c(), run, r); }
  // Compares whole rows. Leading blanks count, which pins the columns, and an empty text demands a
  // blank row.
  void ExpectRows(const std::vector<std::string>& rows, int from) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const int row = from + static_cast<int>(i);
      EXPECT_EQ(Row(row), rows[i]) << "row " << row;
    }
  }
};

TEST_F(ResultsTest, QuickVehicleWithLossesShowsTheWholeScreen) {
  QuickVehicle();
  Show(Losses());
  // Total losses 0.68: the 60-foot E.T. is 1.50 + 0.68 / 7.25 = 1.594, the 1/8-mile
  // 7.20 + 0.68 / 3.25 = 7.409; lowered E.T. 11.52 - 0.35 = 11.17; gross 400 + 100 + 40.
  ExpectRows({"                      COMPUTER VEHICLE ANALYSIS",
              "                         (MPH/HP set by user)",
              "Vehicle: #12  MY NOVA                    Date: 12-23-2026  10:00:00  4.06",
              "",
              "MPH     Gear   Tire   RPM    Slip%",
              "120.5   4.11   28.5   6200   10.0",
              "",
              "Best possible ET, uncapped:   10.71      Using optimum Gear would",
              "                                         lower your estimated",
              "Est  60 foot ET: ( 38.4 mph)   1.59      1/4 mile E.T. to:  11.17 sec.",
              "Est 1/8 mile ET: ( 95.3 mph)   7.41",
              "Est 1/4 mile ET: (120.5 mph)  11.52      Optimum stall:           3000",
              "                                         Optimum 1/4 mile Gear:   3.90",
              "Biggest E.T. losses (in order):          or use tire height of:   30.9\"",
              "",
              "Gear         - 0.35   (too much)         Optimum 1/8 mile Gear:   3.75",
              "Stall        - 0.20   (too much)         or use tire height of:   32.1\"",
              "Traction     - 0.13",
              "--------------------                     Gross Horsepower(aprox): 540.00",
              "Total Losses:  0.68 seconds              Net Horsepower (exact):  400.00",
              "",
              "   All calculations based upon MPH & Shift Point data supplied by user.",
              "",
              "<F1=HELP> <F2=NEW VEHICLE> <F4=DATABASE> <ENTER=CONTINUE> <F7=PRINT> <F10=QUIT>",
              ""},
             1);
  // The index counts from zero, so 78 is column 79 and column 80 stays blank.
  EXPECT_EQ(testing_support::Text(h, 24, 1, 80).find_last_not_of(' '), 78u);  // 79 long
  EXPECT_EQ(testing_support::CompareGolden(h, "results_losses"), "");
}

// A name as the database holds it: 26 characters, the last two a NUL and a blank. Only its
// first 24 are drawn, so the cells after them stay blank up to the date.
TEST_F(ResultsTest, TheNameShowsItsFirst24Characters) {
  // The NUL is appended as a single char because a string built from a literal holding it would
  // end there. 24 letters, the NUL and the blank make the 26 characters.
  const std::string stored = std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ").substr(0, 24) + '\0' + ' ';
  const std::string typed = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (const std::string& name : {stored, typed}) {
    QuickVehicle();
    run.VehicleName[12] = name;
    Show(Losses());
    // The label takes columns 1 to 14 and the name 15 to 38, which leaves 39 to 41 blank before
    // the date at 42. The text is compared untrimmed so that those blanks count.
    EXPECT_EQ(testing_support::Text(h, 3, 1, 41), "Vehicle: #12  ABCDEFGHIJKLMNOPQRSTUVWX   ");
    // Compares the cells themselves with a blank, so a NUL written into one of them fails the
    // test.
    for (int col = 39; col <= 41; ++col) EXPECT_EQ(h.screen.At(3, col).ch, ' ') << col;
    EXPECT_EQ(At(3, 42, 39), "Date: 12-23-2026  10:00:00  4.06");
  }
}

TEST_F(ResultsTest, ColoursOfTitleEstimatesBasisAndKeyBar) {
  QuickVehicle();
  Show(Losses());
  EXPECT_EQ(Fg(1, 23), 11);
  EXPECT_EQ(Bg(1, 23), 0);
  EXPECT_EQ(Fg(2, 26), 13);
  EXPECT_EQ(Bg(2, 26), 1);
  // The caption is 20 characters long from column 26, so 46 is the first cell after it.
  EXPECT_EQ(Bg(2, 46), 0);  // only the caption is on blue
  EXPECT_EQ(Fg(8, 31), 7);  // best E.T. of a computable prediction
  // Columns 31 and 35 are the first and last characters of 11.52, so both ends of the figure must
  // be bright.
  EXPECT_EQ(Fg(12, 31), 15);
  EXPECT_EQ(Fg(12, 35), 15);
  EXPECT_EQ(Fg(22, 4), 4);
  EXPECT_EQ(Fg(16, 1), 7);
  struct Cell {
    int col;
    int fg;
  };
  // The ENTER entry has brackets in 7 and its text in 2, hence the probes at 42, 43 and 57. The
  // entries at 11 and 28 carry their own colour from the opening bracket on.
  for (Cell k : {Cell{1, 7}, {11, 14}, {28, 3}, {42, 7}, {43, 2}, {57, 7}, {60, 7}, {79, 7}}) {
    EXPECT_EQ(Fg(24, k.col), k.fg) << "key bar column " << k.col;
  }
}

TEST_F(ResultsTest, MonochromeKeepsOnlyTheBrightQuarterMileEt) {
  QuickVehicle();
  h.settings.colourMode = 0;
  Show(Losses());
  // In colour mode these cells of the title, caption, basis line and key bar have colours of their
  // own; here each must fall back to 7 on 0.
  for (auto [row, col] : {std::pair{1, 23}, {2, 26}, {22, 4}, {24, 11}, {24, 43}}) {
    EXPECT_EQ(Fg(row, col), 7) << row << "," << col;
    EXPECT_EQ(Bg(row, col), 0) << row << "," << col;
  }
  EXPECT_EQ(Fg(12, 31), 15);
}

TEST_F(ResultsTest, TitleFollowsTheModeCode) {
  QuickVehicle();
  // Mode 1 gives the "set by user" caption, -14 "Engine ignored", and -9 the engine title with no
  // caption and a basis line that quotes the elevation.
  run.A[12][7] = -14;
  Show(Losses());
  EXPECT_EQ(Row(1), "                      COMPUTER VEHICLE ANALYSIS");
  EXPECT_EQ(Row(2), "                          (Engine ignored)");
  EXPECT_EQ(Fg(2, 27), 10);
  EXPECT_EQ(Bg(2, 27), 4);
  EXPECT_EQ(Row(22), "   All calculations based upon MPH & Shift Point data supplied by user.");

  // This draws over the previous screen, so the empty row 2 below also shows that the old caption
  // was erased.
  run.A[12][7] = -9;
  Show(Losses());
  EXPECT_EQ(Row(1), "                     COMPUTER ENGINE ANALYSIS RESULTS");
  EXPECT_EQ(Fg(1, 22), 11);
  EXPECT_EQ(Bg(1, 22), 5);
  // The engine title fills columns 22 to 53; its background must end there.
  EXPECT_EQ(Bg(1, 54), 0);
  EXPECT_EQ(Row(2), "");
  EXPECT_EQ(Row(22), "         All calculations based upon current Elevation of 1200 feet.");
  EXPECT_EQ(Fg(22, 10), 4);
}

TEST_F(ResultsTest, FileNoteNamesTheEditedFiles) {
  struct Case {
    int limits;
    int ratings;
    std::string first;
  };
  // A flag of 0 means the file was edited. The limits flag goes with RACEXXX.PRM and the ratings
  // flag with RACEXXX.RTS; with both at 0 one line names the two files.
  const Case cases[] = {
      {0, 1, "(NOTE: file `RACEXXX.PRM' edited by"},
      {1, 0, "(NOTE: file `RACEXXX.RTS' edited by"},
      {0, 0, "(RACEXXX.PRM & RACEXXX.RTS edited by"},
  };
  for (const Case& k : cases) {
    QuickVehicle();
    run.LimitsUnchanged = k.limits;
    run.RatingsUnchanged = k.ratings;
    Show(Losses());
    EXPECT_EQ(At(5, 42, 39), k.first);
    EXPECT_EQ(At(6, 42, 39), "user -E.T. results may not be accurate)");
    EXPECT_EQ(Fg(5, 42), 15);
    EXPECT_EQ(Bg(5, 42), 1);
    // The second line of the note is 39 characters from column 42, so it ends exactly in column
    // 80.
    EXPECT_EQ(Bg(6, 80), 1);
    EXPECT_EQ(At(5, 1, 41), "MPH     Gear   Tire   RPM    Slip%");
    EXPECT_EQ(Bg(5, 1), 0);
  }
  // With both flags back at 1 the note has to disappear from a screen that has just shown it.
  run.LimitsUnchanged = run.RatingsUnchanged = 1;
  Show(Losses());
  EXPECT_EQ(At(5, 42, 39), "");
  EXPECT_EQ(At(6, 42, 39), "");
}

TEST_F(ResultsTest, TooMuchIsShownOnlyWhereTheSettingExceedsTheOptimum) {
  struct Case {
    float gear;         // parameter 2
    float optimumGear;  // optimum 1/4-mile gear
    float stall;        // parameter 14
    float optimumStall;
    bool gearTooMuch;
    bool stallTooMuch;
  };
  // The gear is compared as a ratio: 411 / 100 = 4.11 exceeds 3.90. The pair 355 and 3.55f must
  // come out equal, so a change of precision in that comparison could tip the second case.
  const Case cases[] = {
      {411, 3.90f, 3500, 3000, true, true},
      {355, 3.55f, 3000, 3000, false, false},  // equal: not too much
      {355, 3.56f, 2900, 3000, false, false},  // below the optimum
      {356, 3.55f, 3001, 3000, true, true},
  };
  for (const Case& k : cases) {
    QuickVehicle();
    run.A[12][2] = k.gear;
    run.A[12][14] = k.stall;
    engine::Prediction r = Losses();
    r.optimumGear = k.optimumGear;
    r.optimumStall = k.optimumStall;
    Show(r);
    // The loss figure ends in column 19. The 20 cells from there stop at 39, short of the right
    // column, and the three leading blanks belong to the expected text.
    EXPECT_EQ(At(16, 20, 20), k.gearTooMuch ? "   (too much)" : "") << k.gear;
    EXPECT_EQ(At(17, 20, 20), k.stallTooMuch ? "   (too much)" : "") << k.stall;
  }
}

TEST_F(ResultsTest, TractionFirstNeverTooMuchAndZeroLossesLeftOut) {
  QuickVehicle();
  engine::Prediction r = Losses();
  r.losses.names[1] = "Traction  ";
  r.losses.losses[1] = 0.50f;
  r.losses.names[2] = "Gear      ";
  r.losses.losses[2] = 0.25f;
  r.losses.names[3] = "Stall     ";
  // The stall of 3500 is still above the optimum of 3000, but a loss of 0 drops its line, so the
  // rule and the total each move up one row, to 18 and 19.
  r.losses.losses[3] = 0;
  Show(r);
  ExpectLeft({"Traction     - 0.50", "Gear         - 0.25   (too much)", "--------------------",
              "Total Losses:  0.75 seconds"},
             16);
  // The heading takes its name from the first loss, and the lowered E.T. takes off that loss
  // alone: 11.52 - 0.50 = 11.02.
  EXPECT_EQ(At(8, 42, 39), "Using optimum Traction would");
  EXPECT_EQ(At(10, 42, 39), "1/4 mile E.T. to:  11.02 sec.");
  // The horsepower lines stay below the right column.
  EXPECT_EQ(At(19, 42, 39), "Gross Horsepower(aprox): 540.00");
}

TEST_F(ResultsTest, LoweredEtBelowTenAndEighthMileAtSpeed) {
  QuickVehicle();
  engine::Prediction r = Losses();
  r.E[1][2] = 9.80f;
  // A float holds 104.25 exactly, and the screen must show 104.3: the half is rounded up, not to
  // the even digit.
  r.mph660 = 104.25f;
  r.et660 = 10.05f;
  Show(r);
  // 10.05 + 0.68 / 3.25 = 10.259; lowered 9.80 - 0.35 = 9.45.
  EXPECT_EQ(Row(11), "Est 1/8 mile ET: (104.3 mph)  10.26");
  // Below ten this figure gets a narrower picture, so "sec." moves one column left. The estimate
  // on row 12 keeps its width and is padded with a blank instead.
  EXPECT_EQ(At(10, 42, 39), "1/4 mile E.T. to:  9.45 sec.");
  EXPECT_EQ(At(12, 1, 41), "Est 1/4 mile ET: (120.5 mph)   9.80");
}

// The 1/8-mile E.T.'s picture follows the E.T. shown, the one with its share of the losses.
TEST_F(ResultsTest, EighthMileEtPictureFollowsTheValueShown) {
  struct Case {
    float et660;  // before losses; the losses add 0.68 / 3.25 = 0.209
    std::string row;
  };
  const Case cases[] = {
      {9.90f, "Est 1/8 mile ET: ( 95.3 mph)  10.11"},  // carried past 10 by the losses
      {9.79f, "Est 1/8 mile ET: ( 95.3 mph)  10.00"},  // 9.999: 10.00 once rounded
      {9.78f, "Est 1/8 mile ET: ( 95.3 mph)   9.99"},
      {7.20f, "Est 1/8 mile ET: ( 95.3 mph)   7.41"},
      {10.05f, "Est 1/8 mile ET: ( 95.3 mph)  10.26"},
  };
  // The sharp case is 9.79: 9.79 + 0.209 = 9.999 is still below ten but reads 10.00, so a picture
  // chosen before rounding would be one digit too narrow.
  for (const Case& k : cases) {
    QuickVehicle();
    engine::Prediction r = Losses();
    r.et660 = k.et660;
    Show(r);
    EXPECT_EQ(At(11, 1, 41), k.row) << k.et660;
  }
}

TEST_F(ResultsTest, CombinationErrorShowsNotComputableAndTheSuggestion) {
  QuickVehicle();
  // An estimated E.T. of exactly 0 with no losses is what marks a combination error; a negative
  // one leads to a different screen.
  Show(NoLosses(0));
  EXPECT_EQ(Row(8), "Best possible ET, uncapped:   10.71");
  EXPECT_EQ(Fg(8, 31), 14);
  // The blank rows 21 to 23 matter as well: neither the horsepower lines nor the basis line is
  // drawn on this screen.
  ExpectRows(
      {"Est  60 foot ET: NOT COMPUTABLE", "Est 1/8 mile ET: NOT COMPUTABLE",
       "Est 1/4 mile ET: NOT COMPUTABLE",
       "SUGGESTION:  CORRECT YOUR VEHICLE'S COMBINATION ERROR(S)",
       "             BEFORE EXPERIMENTING WITH YOUR VEHICLE OR",
       "             FINALIZING A COMBINATION.", "",
       "             TO DO THIS, PRESS <ENTER> UNTIL THE APPROPRIATE",
       "             CHANGE SCREEN APPEARS, THEN REPLACE THE BADLY",
       "             MISMATCHED COMPONENT(S) CAUSING THE COMBINATION", "             ERROR(S).", "",
       "", "", "<F1=HELP> <F2=NEW VEHICLE> <F4=DATABASE> <ENTER=CONTINUE> <F7=PRINT> <F10=QUIT>"},
      10);
  for (int row : {10, 11, 12}) {
    EXPECT_EQ(Fg(row, 1), 7);
    // Column 18 is where "NOT COMPUTABLE" starts, after the 16-character label and a blank; the
    // label itself stays in 7.
    EXPECT_EQ(Fg(row, 18), 12) << row;
  }
  EXPECT_EQ(Fg(13, 1), 15);
  EXPECT_EQ(Fg(13, 14), 3);
  EXPECT_EQ(Fg(20, 14), 3);
  EXPECT_TRUE(h.speaker.tones.empty());
  EXPECT_EQ(testing_support::CompareGolden(h, "results_combination_error"), "");
}

TEST_F(ResultsTest, CombinationErrorInMonochrome) {
  QuickVehicle();
  h.settings.colourMode = 0;
  Show(NoLosses(0));
  EXPECT_EQ(Fg(8, 31), 7);
  EXPECT_EQ(Fg(10, 18), 7);
  EXPECT_EQ(Fg(13, 1), 15);  // the label is bright in both modes
  EXPECT_EQ(Fg(13, 14), 7);
}

TEST_F(ResultsTest, PerformanceOptimumPlaysItsTonesAndMovesHorsepowerLeft) {
  QuickVehicle();
  Show(NoLosses(11.0f));
  // The whole list is compared, so a missing, extra or reordered tone fails.
  EXPECT_EQ(h.speaker.tones,
            (std::vector<ToneRecord>{{500, 0.4}, {1100, 0.7}, {700, 0.4}, {1500, 0.7}}));
  // With nothing to add, the 60-foot and 1/8-mile figures are the prediction's own 1.50 and 7.20.
  // The horsepower lines stand at the left on rows 17 and 18, as there is no loss list.
  ExpectRows(
      {"Est  60 foot ET: ( 38.4 mph)   1.50", "Est 1/8 mile ET: ( 95.3 mph)   7.20",
       "Est 1/4 mile ET: (120.5 mph)  11.00", "", "", "NO SUGGESTIONS:  Performance optimum!", "",
       "Gross Horsepower(aprox): 540.00", "Net Horsepower (exact):  400.00", "", "", "",
       "   All calculations based upon MPH & Shift Point data supplied by user."},
      10);
  EXPECT_EQ(At(8, 42, 39), "");  // no optimum settings
  EXPECT_EQ(Fg(15, 1), 11);
  EXPECT_EQ(testing_support::CompareGolden(h, "results_optimum"), "");
}

TEST_F(ResultsTest, PerformanceOptimumIsSilentWithTheSoundOff) {
  QuickVehicle();
  // The switch silences the tones but must leave the message on the screen.
  h.settings.soundSwitch = 0;
  Show(NoLosses(11.0f));
  EXPECT_TRUE(h.speaker.tones.empty());
  EXPECT_EQ(Row(15), "NO SUGGESTIONS:  Performance optimum!");
}

TEST_F(ResultsTest, NegativeElevationPutsHorsepowerThreeRowsDown) {
  QuickVehicle();
  // At 1200 feet the same screen has these lines on rows 17 and 18; below zero they stand on 19
  // and 20.
  run.A[12][80] = -200;
  Show(NoLosses(11.0f));
  EXPECT_EQ(Row(17), "");
  EXPECT_EQ(Row(19), "Gross Horsepower(aprox): 540.00");
  EXPECT_EQ(Row(20), "Net Horsepower (exact):  400.00");
}

// A negative elevation puts the horsepower lines three rows down; where they reach the basis
// line's row, the basis line moves to the nearest free row and both stay whole.
TEST_F(ResultsTest, NegativeElevationKeepsHorsepowerAndBasisWhole) {
  const std::string net = std::string(41, ' ') + "Net Horsepower (exact):  400.00";
  const std::string gross = std::string(41, ' ') + "Gross Horsepower(aprox): 540.00";
  QuickVehicle();
  run.A[12][7] = -9;
  run.A[12][80] = -100;
  // With losses the horsepower lines move from rows 19 and 20 to 21 and 22. Row 22 is the usual
  // place of the basis line, which therefore goes to 23.
  Show(Losses());
  EXPECT_EQ(Row(21), gross);
  EXPECT_EQ(Row(22), net);
  // The minus sign takes the place of the blank that stands before a positive elevation, hence
  // "of-100".
  EXPECT_EQ(Row(23), "         All calculations based upon current Elevation of-100 feet.");
  EXPECT_EQ(Fg(23, 10), 4);
  EXPECT_EQ(Fg(22, 42), 7);
  EXPECT_EQ(Row(24),
            "<F1=HELP> <F2=NEW VEHICLE> <F4=DATABASE> <ENTER=CONTINUE> <F7=PRINT> <F10=QUIT>");
  EXPECT_EQ(testing_support::CompareGolden(h, "results_negative_elevation"), "");

  // The engine test draws from where the cursor stands: net horsepower on row 23, so the
  // nearest free row is the one above the gross horsepower.
  run.A[12][7] = -40;
  // Mode -40 does not clear the screen, so without this the rows of the previous drawing would
  // still be there.
  h.screen.Clear();
  // From row 19 the gross line lands on 22 and the net line on 23. With the key bar on 24, the
  // basis line can only go up, to 21.
  h.screen.Locate(19, 1);
  Show(Losses());
  EXPECT_EQ(Row(22), gross);
  EXPECT_EQ(Row(23), net);
  EXPECT_EQ(Row(21), "   All calculations based upon MPH & Shift Point data supplied by user.");

  // Elsewhere the basis line keeps row 22.
  run.A[12][7] = -9;
  Show(NoLosses(11.0f));
  EXPECT_EQ(Row(19), "Gross Horsepower(aprox): 540.00");
  EXPECT_EQ(Row(20), "Net Horsepower (exact):  400.00");
  EXPECT_EQ(Row(22), "         All calculations based upon current Elevation of-100 feet.");
  EXPECT_EQ(Row(23), "");
}

TEST_F(ResultsTest, NegativeEtWithoutLossesShowsAnEmptyList) {
  QuickVehicle();
  // -1 is neither the 0 of a combination error nor the positive E.T. of an optimum. The E.T. reads
  // as not computable, yet the loss list is drawn, with its zero entries skipped and a total of
  // 0.00.
  Show(NoLosses(-1));
  EXPECT_EQ(At(12, 1, 41), "Est 1/4 mile ET: NOT COMPUTABLE");
  ExpectLeft({"Biggest E.T. losses (in order):", "", "--------------------",
              "Total Losses:  0.00 seconds"},
             14);
  EXPECT_TRUE(h.speaker.tones.empty());
}

TEST_F(ResultsTest, GrossHorsepowerIsTypedOrEstimated) {
  struct Case {
    float net;
    float gross;
    float slip;
    std::string grossText;
    std::string netText;
  };
  // A gross of 0 asks for the estimate, which is rounded down to a whole number; a typed gross
  // keeps its decimals. In the third case the estimate would be 980 + 245 + 49 = 1274, so 1250.50
  // shows that the typed value wins.
  const Case cases[] = {
      {300, 0, 10, "405.00", "300.00"},        // 300 + 75 + 30
      {400.5f, 0, 0, "500.00", "400.50"},      // floor(500.625)
      {980, 1250.5f, 5, "1250.50", "980.00"},  // typed gross
      {1000, 0, 0, "1250.00", "1000.00"},
  };
  for (const Case& k : cases) {
    QuickVehicle();
    run.A[12][20] = k.net;
    run.A[12][21] = k.gross;
    run.A[12][5] = k.slip;
    Show(Losses());
    EXPECT_EQ(At(19, 42, 39), "Gross Horsepower(aprox): " + k.grossText) << k.net;
    EXPECT_EQ(At(20, 42, 39), "Net Horsepower (exact):  " + k.netText) << k.net;
  }
}

TEST(EstimateGrossHP, NetPlusAQuarterPlusSlipRoundedDown) {
  // The sum 300 + 75 + 30 is exactly 405, so an intermediate result even slightly below it would
  // be rounded down to 404.
  EXPECT_EQ(reports::EstimateGrossHP(300, 10), 405);
  EXPECT_EQ(reports::EstimateGrossHP(401, 3), 513);  // 401 + 100.25 + 12.03 = 513.28
  // Slip adds a share of the net horsepower, so without any net the result stays 0.
  EXPECT_EQ(reports::EstimateGrossHP(0, 10), 0);
}

TEST_F(ResultsTest, EngineOnlyVehicleDrawsOnlyHorsepowerBasisAndKeys) {
  QuickVehicle();
  run.A[12][7] = -40;
  h.screen.Locate(2, 1);
  h.screen.Print("Processing Vehicle data...");
  // In this mode the cursor is an input: drawing starts below it, which puts the gross line on row
  // 10 and the net line on 11.
  h.screen.Locate(9, 1);
  Show(Losses());
  EXPECT_EQ(Row(2), "Processing Vehicle data...");  // not cleared
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(At(10, 42, 39), "Gross Horsepower(aprox): 540.00");
  EXPECT_EQ(At(11, 42, 39), "Net Horsepower (exact):  400.00");
  EXPECT_EQ(Row(22), "   All calculations based upon MPH & Shift Point data supplied by user.");
  EXPECT_EQ(Row(24),
            "<F1=HELP> <F2=NEW VEHICLE> <F4=DATABASE> <ENTER=CONTINUE> <F7=PRINT> <F10=QUIT>");
  // The title, speed line, estimates and loss list would use these rows; none of them may appear.
  for (int row : {3, 5, 8, 12, 14}) EXPECT_EQ(Row(row), "") << row;
}

TEST_F(ResultsTest, SpeedLinePicturesFollowTheValues) {
  struct Case {
    float mph, gear, tire, rpm, slip;
    std::string line;
  };
  // A leading % marks a number too wide for its picture, as in BASIC's PRINT USING. The slip's
  // picture is chosen before rounding: 9.96 gets the one-digit form and then rounds to 10.0, which
  // gives %10.0. Gear 10.50 and tire 100.4 overflow in the same way.
  const Case cases[] = {
      {120.5f, 411, 28.5f, 6200, 10, "120.5   4.11   28.5   6200   10.0"},
      {85.3f, 373, 9.5f, 10250, 5, "85.3    3.73    9.5   10250   5.0"},
      {99.94f, 1050, 100.4f, 9999, 9.96f, "99.9    %10.50   %100.4   9999   %10.0"},
      {0, 0, 0, 0, 0, " 0.0    0.00    0.0      0   0.0"},
  };
  for (const Case& k : cases) {
    Vehicle(30, "X", {{1, k.mph}, {2, k.gear}, {3, k.tire}, {4, k.rpm}, {5, k.slip}});
    // The lines differ in length, so the end of a longer one could otherwise remain behind a
    // shorter one.
    h.screen.Clear();
    h.screen.Locate(5, 1);
    reports::ShowSpeedLine(c(), run, 30);
    EXPECT_EQ(Row(5), "MPH     Gear   Tire   RPM    Slip%");
    EXPECT_EQ(Row(6), k.line) << k.mph;
    // The heading and the values take rows 5 and 6, and the cursor must be left at the start of
    // the next row for whatever is printed after them.
    EXPECT_EQ(h.screen.Row(), 7);
    EXPECT_EQ(h.screen.Col(), 1);
  }
}

}  // namespace
