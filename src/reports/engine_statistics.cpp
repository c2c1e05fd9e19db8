/*
 * Draws a one-page text screen from the active slot's parameter row and the statistics of its last
 * computation. The left column goes to fixed rows, while the right column grows downwards from row
 * 5 through the row counter in Sheet. The flow, injector, header and shift-speed steps must keep
 * their order, since each starts on the row where the one before stopped, and a step may print
 * nothing. OptimumHeaderLength works from the run alone, so it can be called without a prediction.
 */
#include "reports/engine_statistics.h"

#include <cmath>
#include <string>

#include "devices/arithmetic.h"
#include "devices/number_form.h"
#include "reports/key_bar.h"
#include "reports/part_ratings.h"
#include "reports/results.h"
#include "vehicle/tables.h"

namespace reports {

namespace {

using devices::Picture;
using devices::PlainNumber;
using devices::Single;

constexpr int kRightColumn = 48;
constexpr int kRangeColumn = 47;
// The last row the 3rd to 5th gear shift speeds may use.
constexpr int kLastShiftRow = 16;
// The port job is never shown in red among the best parts.
constexpr int kPortJob = 62;

// The single-precision factors of the flow ranges and the injector size.
constexpr double kLowFlow = 0.8f;
// The f suffix matters because Range rounds down: 1.03f is slightly below 1.03, so a base flow of
// 500 gives 514, where a double factor would give 515.
constexpr double kCarbHighFlow = 1.03f;
constexpr double kHighFlow = 1.01f;
constexpr double kInjectorFactor = 0.554f;

// What the drawing steps share.
struct Sheet {
  // The references are borrowed for one call of ShowEngineStatistics, so a Sheet must not outlive
  // that call's arguments.
  devices::Console& c;
  const vehicle::Run& run;
  const engine::Prediction& r;
  const engine::Row& p;
  int background;
  int row = 5;  // the row of the right column's next line

  double P(int k) const { return p[k]; }
  double AbsD(int k) const { return std::fabs(static_cast<double>(r.ratings[k])); }
  double Avg() const { return r.stats.averageRating; }
  // Sets a colour in both modes; on a monochrome display red falls back to 7, the same as normal
  // text.
  void Red() { c.screen.Color(c.Colour() ? 12 : 7, background); }
  void Normal() { c.screen.Color(7, background); }
  // A line of the right column from `col`; the next one starts on the row below.
  void Right(const std::string& text, int col = kRightColumn) {
    c.screen.Locate(row, col);
    c.screen.Print(text);
    ++row;
  }
};

void DrawHead(Sheet& s) {
  devices::Console& c = s.c;
  c.ColourOnly(3, s.background);
  c.screen.Clear();
  c.screen.Locate(1, 26);
  c.screen.Print("ENGINE STATISTICS SCREEN");
  c.ColourOnly(7);
  const int slot = s.run.Slot();
  c.screen.Locate(3, 1);
  c.screen.Print("Vehicle: #" + std::to_string(slot) + "  " + vehicle::ShownName(s.run, slot));
  c.screen.Locate(3, kRightColumn);
  c.screen.Print("Date: " + c.clock.Date());
}

void Line(Sheet& s, int row, const std::string& text) {
  s.c.screen.Locate(row, 1);
  s.c.screen.Print(text);
}

void DrawFigures(Sheet& s) {
  const engine::EngineStatistics& st = s.r.stats;
  // The design figure counts down from 100, so 7.5 is shown as 92.5.
  Line(s, 5,
       "Combination / Design Rating:       " +
           Picture("##.#", Single(100.0 - static_cast<double>(st.designFigure))));
  Line(s, 6, "Engine-to-Vehicle Matchup Rating: " + PlainNumber(Single(MatchupRating(s.r))));
  Line(s, 7, "Engine Overall Power Rating:       " + Picture("##.#", st.averageRating));
  Line(s, 9, "Computer Estimated Shift Point:   " + PlainNumber(st.shiftPoint));
  Line(s, 10, "Estimated Engine Powerband Width: " + PlainNumber(s.P(17)));
  Line(s, 12, "Engine Size in CID :              " + PlainNumber(s.P(29)));
  // Cuts to two decimals instead of rounding: 1.237 becomes 1.23. The added 0.05 catches singles
  // stored just under a hundredth, so 1.15, held as 1.14999998, still shows 1.15 and not 1.14.
  const double perCid = std::floor(static_cast<double>(st.hpPerCid) * 100 + 0.05) / 100;
  Line(s, 13, "Computer Predicted HP per CID:    " + PlainNumber(Single(perCid)));
  const double lost = st.lostExhaustHp;
  Line(s, 14,
       "Computer Est. of Lost Exhaust HP: " +
           (lost > 0 ? PlainNumber(Single(devices::RoundTo(lost, 1))) : " N/A"));
  Line(s, 16, "Nr. of Badly Mismatched Parts:    ");
  if (st.badParts > 0) {
    s.Red();
    s.c.screen.Print(PlainNumber(st.badParts));
    s.Normal();
  } else {
    s.c.screen.Print(" NONE");
  }
}

// One part of the best or worst rows: its name, " Rating: " and its rating, red when `red`.
void DrawPart(Sheet& s, int k, double rating, const char* picture, bool red) {
  if (red) s.Red();
  s.c.screen.Print(s.run.ParamName[k] + " Rating: " + Picture(picture, Single(rating)));
  s.Normal();
}

// order[0] is the number of listed parts and order[1] to order[n] are their indices from best to
// worst, so the lowest two sit at n - 1 and n. With fewer than two parts the lowest group keeps
// only its label.
void DrawBestAndWorst(Sheet& s) {
  const engine::OrderList& order = s.r.order;
  const engine::EngineStatistics& st = s.r.stats;
  const int n = order[0];
  int row = 18;
  Line(s, row, "Highest Rated Engine Part(s):      ");
  if (n >= 1) {
    const int k = order[1];
    // The distance from the average is added to 100: with an average of 6, a part of magnitude 8
    // shows 102. For a part at or above a positive average this equals DisplayedRating.
    DrawPart(s, k, 100 + std::fabs(s.Avg() - s.AbsD(k)), "###.#",
             s.AbsD(k) > st.upperBound && k != kPortJob);
  }
  if (n >= 2 && s.AbsD(order[2]) > 0) {
    const int k = order[2];
    // Padded to 35 characters like the label above it, so both part names start in column 36.
    Line(s, ++row, "(100 = Perfect)                    ");
    DrawPart(s, k, 100 + std::fabs(s.Avg() - s.AbsD(k)), "###.#",
             s.AbsD(k) > st.upperBound && k != kPortJob);
  }
  // The row is 18 or 19 here, so this group starts on 20 or 21 and ends by row 22, clear of the
  // key bar.
  row += 2;
  Line(s, row, "Lowest Rated Engine Part(s):       ");
  if (n < 2) return;
  const int k = order[n - 1];
  DrawPart(s, k, 100 - std::fabs(s.Avg() - s.AbsD(k)), "##.#", s.AbsD(k) < st.lowerBound);
  const int last = order[n];
  if (s.AbsD(last) > 0) {
    Line(s, ++row, std::string(35, ' '));
    DrawPart(s, last, 100 - std::fabs(s.Avg() - s.AbsD(last)), "##.#",
             s.AbsD(last) < std::fabs(static_cast<double>(st.lowerBound)));
  }
}

std::string Range(double low, double high, const char* unit) {
  return PlainNumber(std::floor(low)) + "-" + PlainNumber(std::floor(high)) + unit;
}

// p[65] equal to 2 leads to the turbo lines whatever p[55] holds; otherwise p[55] decides between
// the carburetor and the throttle body range. With p[63] at 2 or less no range applies and N/A is
// shown.
void DrawFlow(Sheet& s) {
  const double b = s.r.stats.baseFlow;
  const double carb = s.P(55);
  const double fuel = s.P(63);
  const double air = s.P(65);
  if (b > 0) {
    if (carb >= 1 && carb <= 3 && fuel > 2 && (air > 2 || air == 1)) {
      // A base flow of 500 gives 400-514 when p[65] is above 2 and 400-504 when it is 1.
      const double high = air > 2 ? kCarbHighFlow : kHighFlow;
      s.Right("Optimum Carb CFM:" + Range(kLowFlow * b, high * b, ""));
    } else if (fuel > 2 && air == 2) {
      s.Right("Optimum Turbo Flow Rate:");
      // The sign of p[66] tells one turbo from two. A negative value halves the range for each
      // turbo, so a base flow of 600 gives 240-302; zero leaves the heading without a range.
      if (s.P(66) > 0) {
        s.Right(Range(kLowFlow * b, kHighFlow * b, "CFM"), kRangeColumn);
      } else if (s.P(66) < 0) {
        s.Right(Range(kLowFlow * b / 2, kHighFlow * b / 2, "CFM per turbo"), kRangeColumn);
      }
    } else if (carb == 4 && fuel > 2 && air != 2) {
      s.Right("Optimum Throttle Body:");
      s.Right(Range(kLowFlow * b, kHighFlow * b, "CFM"), kRangeColumn);
      ++s.row;
    }
  }
  if (fuel <= 2) s.Right("Optimum Carb CFM: N/A");
}

void DrawInjector(Sheet& s) {
  // p[28] must be above 0 because the size is divided by it.
  if (!(s.P(55) == 4 && s.P(63) > 2 && s.P(28) > 0)) return;
  // With 400 net horsepower, no slip and p[28] at 8, the gross estimate is 500 and the size 0.554
  // / 8 * 500, shown as 34.6.
  const double size = kInjectorFactor / s.P(28) * EstimateGrossHP(s.P(20), s.P(5));
  if (size <= 0) return;
  ++s.row;
  s.Right("Opt Injector Size: " + Picture(size >= 100 ? "###.#" : "##.#", Single(size)) +
          " lbs/hr");
}

void DrawHeader(Sheet& s) {
  const double length = OptimumHeaderLength(s.run, s.run.Slot());
  if (!(s.P(12) <= 3 && s.P(32) > 0 && length > 0)) return;
  ++s.row;
  const char* picture = length < 10 ? "#.#" : length >= 100 ? "###.#" : "##.#";
  s.Right("Opt Primary Header Len: " + Picture(picture, Single(length)) + "\"");
}

// The road speed at the shift point in each gear.
void DrawShiftSpeeds(Sheet& s) {
  if (!(s.P(34) > 0)) return;
  // Takes the slip percentage off the shift point: 6000 with 5 percent slip leaves 5700.
  const double shift = (1 - s.P(5) / 100) * s.P(13);
  const char* labels[] = {
      "Shift MPH in 1st gear:  ", "             2nd gear:  ", "             3rd gear:  ",
      "             4th gear:  ", "             5th gear:  "};
  bool first = true;
  for (int g = 1; g <= 5; ++g) {
    const double ratio = s.P(34 + g);
    if (!(ratio > 0)) continue;
    // The first two gears are printed whatever the row; later ones stop here so that the column
    // cannot run into the key bar.
    if (g >= 3 && s.row > kLastShiftRow) break;
    if (first) ++s.row;
    first = false;
    // Both ratios are held times 100, hence the 10000. The rest turns tire height in inches and
    // revolutions per minute into miles per hour. Height 28, 5700 rpm, gear 2.00 and axle 4.00
    // give about 59.4.
    const double raw = s.P(3) * shift / (ratio * s.P(2)) * 10000 * 188.49555918 / 63360;
    // Rounded before the picture is chosen, so 9.96 becomes 10.0 and gets the two-digit picture.
    const double mph = Single(devices::RoundTo(raw, 1));
    std::string number;
    if (mph <= 0) {
      number = "  N/A";
    } else if (mph < 10) {
      number = Picture("  #.#", mph);
    } else {
      number = Picture(mph < 100 ? " ##.#" : "###.#", mph);
    }
    s.Right(labels[g - 1] + number);
  }
}

void DrawKeys(Sheet& s, bool advice) {
  devices::Console& c = s.c;
  const int green = c.Colour() ? 2 : 7;
  const int bg = s.background;
  c.screen.Locate(kKeyBarRow, 1);
  c.screen.Color(green, bg);
  c.screen.Print("<F1=HELP> <F2=NEW VEHICLE> ");
  if (advice) {
    c.ColourOnly(31, bg);
  } else {
    c.screen.Color(7, bg);
  }
  c.screen.Print("<F3=ADVICE> ");
  c.screen.Color(7, bg);
  c.screen.Print("<");
  c.ColourOnly(7, 14);
  c.screen.Print("ENTER=CONTINUE");
  c.screen.Color(7, bg);
  c.screen.Print(">");
  c.screen.Color(green, bg);
  c.screen.Print(" <F8=BACK> <F10=QUIT>");
  c.Reset();
  // Dropped last, so keys pressed while the screen was being drawn do not answer it.
  c.keyboard.Discard();
}

}  // namespace

// Reads the tube diameter back from the choice text: the first character is the whole inches and
// the last three are a fraction, so "1 3/4" gives 1.75. With p[29] at 350 and 6500 rpm the length
// is 350 / (6500 * 1.75 * 1.75) * 1900, about 33.4.
double OptimumHeaderLength(const vehicle::Run& run, int slot) {
  const engine::Row& p = run.A[slot];
  if (p[12] > 3 || p[32] == 0) return 0;
  const std::string text = vehicle::ChoiceText(run, 32, p[32]);
  if (text.size() < 3) return 0;
  const int whole = text[0] >= '0' && text[0] <= '9' ? text[0] - '0' : 0;
  if (whole <= 0) return 0;
  const std::string tail = text.substr(text.size() - 3);
  const double numerator = devices::ParseNumber(tail.substr(0, 1));
  const double denominator = devices::ParseNumber(tail.substr(2, 1));
  // A zero denominator counts as no fraction, which also avoids a division by zero.
  const double diameter = whole + (denominator != 0 ? numerator / denominator : 0);
  const double rpm = p[4];
  // Both diameter limits are exclusive, and rpm must be positive because it is a divisor below.
  if (!(diameter > 1.2 && diameter < 3.5 && rpm > 0)) return 0;
  return static_cast<double>(p[29]) / (rpm * diameter * diameter) * 1900;
}

void ShowEngineStatistics(devices::Console& c, const vehicle::Run& run,
                          const engine::Prediction& r) {
  const int background = c.Colour() && c.settings.printFlag == 0 ? 1 : 0;
  Sheet s{c, run, r, run.A[run.Slot()], background};
  DrawHead(s);
  DrawFigures(s);
  DrawBestAndWorst(s);
  DrawFlow(s);
  DrawInjector(s);
  DrawHeader(s);
  DrawShiftSpeeds(s);
  DrawKeys(s, r.QuarterEt() > 0);
}

}  // namespace reports
