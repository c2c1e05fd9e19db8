// The vehicle data summary and the ignore-engine warning.
#include <cmath>

#include "devices/get_key.h"
#include "devices/number_form.h"
#include "reports/key_bar.h"
#include "reports/results.h"
#include "reports/summaries.h"
#include "reports/summary_items.h"

namespace reports {

namespace {

using devices::Picture;
using devices::PlainNumber;

// The tire height with two decimals only when its hundredths are not a whole tenth.
std::string TireHeight(double tire) {
  // Adding 0.5 before the floor rounds to whole hundredths, so a height that binary fractions hold
  // slightly low is not cut down. 28.25 gives 25, which is no multiple of 10, and prints two
  // decimals; 28.5 gives 50 and prints one.
  const double hundredths = std::floor((tire - std::floor(tire)) * 100 + 0.5);
  const bool twoDecimals = std::fmod(hundredths, 10) != 0;
  return Picture(twoDecimals ? "##.##" : "##.#", tire) + "\"";
}

std::string NetHorsepower(double hp) {
  // The picture widens with the value: 95 uses two places before the point, 250 three and 1200
  // four.
  return Picture(hp < 100 ? "##.##" : hp < 1000 ? "###.##" : "####.##", hp);
}

// The items of the left column, keys 1 to F.
std::vector<SummaryItem> LeftItems(const vehicle::Run& run, const engine::Row& p) {
  const double et = p[18];
  // Both values must agree before None is shown; any other combination prints the number in p[11].
  const std::string nitrous = (p[10] == 2 && p[11] == 0) ? " None" : PlainNumber(p[11]);
  // The gear is stored times 100, so 373 prints as 3.73. The E.T. changes picture at 9.995 because
  // from about there two decimals round up to 10.00, which needs a second place before the point.
  return {
      {'1', ") Finish-line MPH: ", PlainNumber(p[1])},
      {'2', ") Gear:             ", Picture("#.##", engine::Get(p, 2) / 100)},
      {'3', ") Tire Height:      ", TireHeight(p[3])},
      {'4', ") Finish-line RPM: ", PlainNumber(p[4])},
      {'5', ") Converter Slip%: ", PlainNumber(p[5])},
      {'6', ") E.T.:             ", Picture(et > double(9.995f) ? "##.##" : "#.##", et)},
      {'7', ") Driver Weight:   ", PlainNumber(p[8])},
      {'8', ") Vehicle Weight:  ", PlainNumber(p[9])},
      {'9', ") Net HP:           ", NetHorsepower(p[20])},
      {'A', ") Nitrous HP:      ", nitrous},
      {'B', ") Exhaust System:   ", ChoiceOf(run, 12)},
      {'C', ") Shift Point:     ", PlainNumber(p[13])},
      {'D', ") Stall:           ", PlainNumber(p[14])},
      {'E', ") Tires:            ", ChoiceOf(run, 15)},
      {'F', ") Traction:         ", ChoiceOf(run, 16)},
  };
}

// The items of the right column, keys G to R; the weather and body items only apply to a
// vehicle described with engine analysis.
std::vector<SummaryItem> RightItems(const vehicle::Run& run, const engine::Row& p) {
  const bool detailed = p[vehicle::kModeCode] == vehicle::mode::kEngineAnalysis;
  // Three results are possible: N/A without engine analysis, nothing when the value is not above
  // 0, and otherwise the text of the choice.
  auto choice = [&](int k) {
    if (!detailed) return std::string(" N/A");
    return p[k] > 0 ? " " + ChoiceOf(run, k) : std::string();
  };
  auto number = [&](int k) {
    if (!detailed) return std::string(" N/A");
    return p[k] > 0 ? PlainNumber(p[k]) : std::string();
  };
  // No leading blank here, unlike the other N/A texts, because this label is one blank longer. The
  // value is stored times 100, so 2992 prints as 29.92.
  std::string pressure = "N/A";
  if (detailed) pressure = p[71] > 0 ? Picture("##.##", engine::Get(p, 71) / 100) : std::string();
  return {
      {'G', ") Body Style:         ", choice(75)},
      {'H', ") Frontal Area:       ", number(77)},
      {'J', ") Elevation:          ", number(80)},
      {'K', ") Air Temperature:    ", number(78)},
      {'L', ") Air Pressure:        ", pressure},
      {'M', ") Relative Humidity:  ", number(79)},
      {'N', ") Engine Temperature: ", choice(81)},
      {'P', ") Change Vehicle Name", ""},
      {'Q', ") Vehicle DataBase", ""},
      {'R', ") Ignore engine data (if any)", ""},
  };
}

// The last item, the engine analysis switch, in its own colours.
void DrawAnalysisItem(devices::Console& c, int row, int col) {
  c.screen.Locate(row, col);
  // Without colour only the key letter stands out, in 15 against 7, as the keys of the other items
  // do.
  c.screen.Color(c.Colour() ? 5 : 15);
  c.screen.Print("S");
  c.screen.Color(c.Colour() ? 5 : 7);
  c.screen.Print(") ");
  c.screen.Color(c.Colour() ? 9 : 7);
  c.screen.Print("Computer engine analysis");
  c.screen.Color(7);
}

constexpr BarPiece kWarningBar[] = {
    {7, 0, "<F1=HELP>    <Esc or F8=ABORT>    "},
};

}  // namespace

void ShowVehicleSummary(devices::Console& c, const vehicle::Run& run) {
  const engine::Row& p = run.A[run.Slot()];
  DrawSummaryHead(c, run, "VEHICLE DATA SUMMARY", 11);
  c.screen.Locate(5, 1);
  ShowSpeedLine(c, run, run.Slot());
  DrawSummaryItems(c, 8, 1, LeftItems(run, p));
  // Both columns start on row 8. The ten items here end on row 17, so the analysis switch goes on
  // row 18; the fifteen on the left end on row 22, just above the hint that the foot puts on row
  // 23.
  const int row = DrawSummaryItems(c, 8, 39, RightItems(run, p));
  DrawAnalysisItem(c, row, 39);
  DrawSummaryFoot(c, run);
}

std::string ShowIgnoreEngineWarning(devices::Console& c) {
  c.screen.Clear();
  c.screen.Locate(12, 1);
  c.Reset();
  c.ColourOnly(12);
  c.screen.Print("WARNING: ");
  c.ColourOnly(14);
  c.screen.PrintLine("E.T. WILL COMPUTED IGNORING ALL ENGINE DATA. USER MUST");
  c.screen.PrintLine("SET BOTH SHIFT POINT AND FINISH LINE MPH UPON CONTINUING.");
  for (int i = 0; i < 3; ++i) c.screen.NewLine();
  c.screen.Color(15, 0);
  c.screen.Print("Press any key to continue");
  DrawKeyBar(c, kWarningBar);
  // Keys typed before the warning appeared are dropped first; otherwise one of them would answer
  // it unread. Any key ends the wait, and the caller decides from the returned key whether to
  // abort.
  c.keyboard.Discard();
  return devices::GetKey(c);
}

}  // namespace reports
