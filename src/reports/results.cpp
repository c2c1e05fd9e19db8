/*
 * Draws the results screen from texts that FormResults prepares, so the steps here only place and
 * colour them. The engine test mode skips straight to the horsepower lines without clearing the
 * screen. Otherwise the outcome picks one of three paths: the optimum message, the combination
 * error, which ends the screen early, or the loss list with the optimum settings beside it.
 * Several steps continue from the cursor row left by the one before, so their order is part of the
 * layout.
 */
#include "reports/results.h"

#include <string>

#include "devices/arithmetic.h"
#include "devices/number_form.h"
#include "reports/key_bar.h"

namespace reports {

namespace {

constexpr int kBlockTop = 3;
constexpr int kLeftColumn = 1;
constexpr int kRightColumn = 42;
constexpr int kBasisRow = 22;

constexpr BarPiece kResultsBar[] = {
    {7, 0, "<F1=HELP> "}, {14, -1, "<F2=NEW VEHICLE> "}, {3, -1, "<F4=DATABASE> "},
    {7, -1, "<"},         {2, -1, "ENTER=CONTINUE"},     {7, -1, "> <F7=PRINT> <F10=QUIT>"},
};

// The lines of advice for a combination the engine analysis refused to predict.
constexpr const char* kCombinationAdvice[] = {
    "CORRECT YOUR VEHICLE'S COMBINATION ERROR(S)",
    "             BEFORE EXPERIMENTING WITH YOUR VEHICLE OR",
    "             FINALIZING A COMBINATION.",
    "",
    "             TO DO THIS, PRESS <ENTER> UNTIL THE APPROPRIATE",
    "             CHANGE SCREEN APPEARS, THEN REPLACE THE BADLY",
    "             MISMATCHED COMPONENT(S) CAUSING THE COMBINATION",
    "             ERROR(S).",
};

// What the drawing steps share.
struct Sheet {
  devices::Console& c;
  const vehicle::Run& run;
  const engine::Row& p;
  const ResultFigures& f;
  int column = kRightColumn;  // the right column, or column 1 on the optimum path
};

// Modes other than engine analysis and engine ignored get the note that the user set the values.
void DrawTitle(Sheet& s) {
  devices::Console& c = s.c;
  const int mode = devices::CInt(s.p[vehicle::kModeCode]);
  if (mode == vehicle::mode::kEngineAnalysis) {
    c.ColourOnly(11, 5);
    c.screen.Locate(1, 22);
    c.screen.Print("COMPUTER ENGINE ANALYSIS RESULTS");
  } else {
    c.screen.Locate(1, 23);
    c.ColourOnly(11, 0);
    c.screen.Print("COMPUTER VEHICLE ANALYSIS");
    if (mode == vehicle::mode::kEngineIgnored) {
      c.screen.Locate(2, 27);
      c.ColourOnly(10, 4);
      c.screen.Print("(Engine ignored)");
    } else {
      c.screen.Locate(2, 26);
      c.ColourOnly(13, 1);
      c.screen.Print("(MPH/HP set by user)");
    }
  }
  c.Reset();
}

// The warning that a tuning file differs from its built-in defaults.
void DrawFileNote(Sheet& s) {
  const int limits = s.run.LimitsUnchanged;
  const int ratings = s.run.RatingsUnchanged;
  // Each flag is 1 while its file is unchanged, so a sum of 2 means there is nothing to warn
  // about. With limits 0 and ratings 1 only the PRM file is named.
  if (limits + ratings >= 2) return;
  devices::Console& c = s.c;
  c.ColourOnly(15, 1);
  c.screen.Locate(5, kRightColumn);
  if (limits == 0 && ratings == 0) {
    c.screen.Print("(RACEXXX.PRM & RACEXXX.RTS edited by");
  } else if (limits == 0) {
    c.screen.Print("(NOTE: file `RACEXXX.PRM' edited by");
  } else {
    c.screen.Print("(NOTE: file `RACEXXX.RTS' edited by");
  }
  c.screen.Locate(6, kRightColumn);
  c.screen.Print("user -E.T. results may not be accurate)");
  c.Reset();
}

void DrawHead(Sheet& s) {
  devices::Console& c = s.c;
  const int slot = s.run.Slot();
  c.screen.Locate(kBlockTop, kLeftColumn);
  c.screen.Print("Vehicle: #" + std::to_string(slot) + "  " + vehicle::ShownName(s.run, slot));
  c.screen.Locate(kBlockTop, kRightColumn);
  c.screen.Print("Date: " + c.clock.Date() + "  " + c.clock.Time() + "  " + vehicle::kVersionText);
}

// The label, then the estimate, or "NOT COMPUTABLE" when there is no prediction.
bool EstimateLabel(Sheet& s, int row, const char* label) {
  s.c.screen.Locate(row, kLeftColumn);
  s.c.screen.Print(label);
  // True tells the caller to print its figures right behind the label. They are left empty when
  // nothing is computable, so callers must check the result first.
  if (s.f.computable) return true;
  s.c.ColourOnly(12);
  s.c.screen.Print("NOT COMPUTABLE");
  s.c.Reset();
  return false;
}

void DrawEstimates(Sheet& s) {
  devices::Console& c = s.c;
  const ResultFigures& f = s.f;
  c.screen.Locate(8, kLeftColumn);
  c.screen.Print("Best possible ET, uncapped:   ");
  // The best possible E.T. is printed even without a prediction, then in another colour.
  if (!f.computable) c.ColourOnly(14);
  c.screen.Print(f.bestEt);
  c.Reset();

  if (EstimateLabel(s, 10, "Est  60 foot ET: ")) {
    c.screen.Print("(" + f.mph60 + " mph)  ");
    c.screen.Print(f.et60);
  }
  if (EstimateLabel(s, 11, "Est 1/8 mile ET: ")) {
    c.screen.Print("(" + f.mph18 + " mph)  ");
    c.screen.Print(f.et18);
  }
  if (EstimateLabel(s, 12, "Est 1/4 mile ET: ")) {
    c.screen.Print("(" + f.mph14 + " mph)  ");
    // Set with Color and not ColourOnly, so the quarter-mile time stands out on a monochrome
    // display too.
    c.screen.Color(15);
    c.screen.Print(f.et14);
    c.screen.Color(7);
  }
  c.screen.Locate(14, kLeftColumn);
}

void DrawOptimum(Sheet& s) {
  devices::Console& c = s.c;
  if (c.settings.soundSwitch == 1) {
    c.speaker.Tone(500, 0.4);
    c.speaker.Tone(1100, 0.7);
    c.speaker.Tone(700, 0.4);
    c.speaker.Tone(1500, 0.7);
  }
  c.screen.Locate(15, kLeftColumn);
  c.ColourOnly(11);
  c.screen.PrintLine("NO SUGGESTIONS:  Performance optimum!");
  c.Reset();
  // There is no loss list on this path, so the horsepower lines move to the left, under the
  // message.
  s.column = kLeftColumn;
}

void DrawCombinationError(Sheet& s) {
  devices::Console& c = s.c;
  c.screen.Color(15);
  c.screen.Locate(13, 1);
  // These 13 characters match the indent of the later advice lines, so the first advice line,
  // printed right behind them, lines up with the rest.
  c.screen.Print("SUGGESTION:  ");
  c.screen.Color(c.Colour() ? 3 : 7);
  for (const char* line : kCombinationAdvice) c.screen.PrintLine(line);
  c.Reset();
}

// The losses in list order, those above 0, with the total below them.
void DrawLossList(Sheet& s) {
  devices::Console& c = s.c;
  c.screen.Locate(14, kLeftColumn);
  c.screen.PrintLine("Biggest E.T. losses (in order):");
  c.screen.NewLine();
  for (const ResultFigures::LossLine& loss : s.f.losses) {
    // Remembered so that the mark lands in column 20 of the same line as its loss.
    const int row = c.screen.Row();
    c.screen.Print(loss.name + "   -" + loss.amount);
    if (loss.tooMuch) {
      c.screen.Locate(row, 20);
      c.screen.Print("   (too much)");
    }
    c.screen.NewLine();
  }
  c.screen.PrintLine("--------------------");
  c.screen.PrintLine("Total Losses: " + s.f.totalLosses + " seconds");
}

// Prints a line of the right column and moves to the row below it.
void RightLine(Sheet& s, const std::string& text) {
  const int row = s.c.screen.Row();
  s.c.screen.Locate(row, s.column);
  s.c.screen.Print(text);
  // Leaves the cursor ready for the next call, so an empty text makes a blank row.
  s.c.screen.Locate(row + 1, s.column);
}

void DrawOptimumSettings(Sheet& s) {
  const ResultFigures& f = s.f;
  // The ten lines below fill rows 8 to 17 and leave the cursor on row 18, from which
  // DrawHorsepower counts on.
  s.c.screen.Locate(8, s.column);
  RightLine(s, "Using optimum " + f.optimumName + " would");
  RightLine(s, "lower your estimated");
  RightLine(s, "1/4 mile E.T. to:  " + f.loweredEt + " sec.");
  RightLine(s, "");
  RightLine(s, "Optimum stall:          " + f.optimumStall);
  RightLine(s, "Optimum 1/4 mile Gear:  " + f.optimumGear);
  RightLine(s, "or use tire height of:   " + f.optimumTire + "\"");
  RightLine(s, "");
  RightLine(s, "Optimum 1/8 mile Gear:  " + f.gear18);
  RightLine(s, "or use tire height of:   " + f.tire18 + "\"");
}

// The two horsepower lines; returns the row of the first.
int DrawHorsepower(Sheet& s) {
  // Counted from the cursor: after the optimum settings, row 18 leads to 19, or to 21 with a
  // negative elevation. In engine test mode it depends on where the cursor already stood.
  const int row = s.c.screen.Row() + (s.p[80] < 0 ? 3 : 1);
  s.c.screen.Locate(row, s.column);
  RightLine(s, "Gross Horsepower(aprox): " + s.f.grossHp);
  RightLine(s, "Net Horsepower (exact):  " + s.f.netHp);
  return row;
}

// The basis line's row: row 22, or, where the horsepower lines (three rows lower for a
// negative elevation) take it, the nearest row above the key bar that they leave free.
int BasisRow(int horsepowerRow) {
  const auto free = [&](int row) { return row != horsepowerRow && row != horsepowerRow + 1; };
  // Searches outwards from row 22, trying the lower row before the upper one at each distance.
  // Horsepower lines on 21 and 22 give row 23; lines on 22 and 23 give row 21, because row 24
  // belongs to the key bar.
  for (int distance = 0; distance < kBasisRow; ++distance) {
    if (kBasisRow + distance < kKeyBarRow && free(kBasisRow + distance))
      return kBasisRow + distance;
    if (free(kBasisRow - distance)) return kBasisRow - distance;
  }
  return kBasisRow;
}

void DrawBasis(Sheet& s, int horsepowerRow) {
  devices::Console& c = s.c;
  const int row = BasisRow(horsepowerRow);
  c.ColourOnly(4);
  // Engine analysis names the elevation from p[80]; the other modes state that the user supplied
  // the speed and shift point.
  if (devices::CInt(s.p[vehicle::kModeCode]) == vehicle::mode::kEngineAnalysis) {
    c.screen.Locate(row, 10);
    c.screen.Print("All calculations based upon current Elevation of" +
                   devices::PlainNumber(s.p[80]) + "feet.");
  } else {
    c.screen.Locate(row, 4);
    c.screen.Print("All calculations based upon MPH & Shift Point data supplied by user.");
  }
  c.Reset();
}

}  // namespace

// Prints at the current cursor, so the caller must place it first. The speed text carries its own
// padding: 98.5 gets four blanks and 101.2 three, which keeps the gear under its heading.
void ShowSpeedLine(devices::Console& c, const vehicle::Run& run, int slot) {
  const SpeedFigures f = FormSpeedLine(run, slot);
  c.screen.PrintLine("MPH     Gear   Tire   RPM    Slip%");
  c.screen.PrintLine(f.mph + f.gear + "   " + f.tire + "   " + f.rpm + "   " + f.slip);
}

void ShowResults(devices::Console& c, const vehicle::Run& run, const engine::Prediction& r) {
  const engine::Row& p = run.A[run.Slot()];
  const ResultFigures f = FormResults(run, r);
  // The Sheet refers to the locals p and f, so it is valid only during this call.
  Sheet s{c, run, p, f};
  if (!f.engineTest) {
    c.screen.Clear();
    DrawTitle(s);
    DrawFileNote(s);
    DrawHead(s);
    c.screen.Locate(5, kLeftColumn);
    ShowSpeedLine(c, run, run.Slot());
    DrawEstimates(s);
    if (f.outcome == ResultFigures::Outcome::kOptimum) {
      DrawOptimum(s);
    } else if (f.outcome == ResultFigures::Outcome::kCombinationError) {
      DrawCombinationError(s);
      // This path returns before the horsepower and basis lines, so it has to draw the key bar and
      // drop the waiting keys itself.
      DrawKeyBar(c, kResultsBar);
      c.keyboard.Discard();
      return;
    } else {
      DrawLossList(s);
      DrawOptimumSettings(s);
    }
  }
  // The row is passed on so that the basis line can avoid the two horsepower lines.
  const int horsepowerRow = DrawHorsepower(s);
  DrawBasis(s, horsepowerRow);
  DrawKeyBar(c, kResultsBar);
  c.keyboard.Discard();
}

}  // namespace reports
