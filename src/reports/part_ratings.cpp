// The part-ratings screen: the rated parts from best to worst and the computer's suggestions.
#include "reports/part_ratings.h"

#include <cctype>
#include <cmath>

#include "devices/arithmetic.h"
#include "devices/number_form.h"
#include "reports/key_bar.h"
#include "vehicle/tables.h"

namespace reports {

namespace {

// The entry of the order list that is never shown.
constexpr int kHiddenEntry = 29;
constexpr int kRatingColumn = 29;
// The parameter whose line carries the overall camshaft rating.
constexpr const char* kCamshaftLine = "Overall Camshaft Profile";
// DrawSuggestions runs rules 1 to this number, so it must match the range ApplySuggestionRule
// handles.
constexpr int kRules = 27;

// F1 is the one piece with bothModes set, so its colour 15 is also used on a monochrome display.
constexpr BarPiece kPartRatingsBar[] = {
    {7, 0, "<"},
    {15, -1, "F1", true},
    {7, 0, "=HELP>  "},
    {3, -1, "<F4=DATABASE>"},
    {11, 0, "  <F7"},
    {7, 0, "=PRINT>  "},
    {14, 0, "<ESC=EXIT>  "},
    {7, 0, "<"},
    {2, 0, "ENTER=CONTINUE"},
    {7, 0, ">  <F10=QUIT>"},
};

// Only the text is converted to capitals, so the prefix must already be in capitals to match. A
// text shorter than the prefix never matches.
bool StartsWithUpper(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

void DrawHead(devices::Console& c, const vehicle::Run& run) {
  c.screen.Clear();
  c.screen.Locate(1, 23);
  c.ColourOnly(11);
  c.screen.Print("COMBINATION PART RATINGS");
  c.Reset();
  const int slot = run.Slot();
  c.screen.Locate(3, 1);
  c.screen.Print("Vehicle: #" + std::to_string(slot) + "  " + vehicle::ShownName(run, slot) +
                 "       Date: " + c.clock.Date() + "    ");
  c.screen.Locate(5, 1);
  c.ColourOnly(14);
  c.screen.Print("RATING OF 100 = PERFECT:");
  c.screen.Color(7);
  c.screen.Locate(6, 1);
  c.screen.Print(std::string(33, '-'));
}

// The rated parts from row 7 down; the rows that fit down to row 23 are shown.
void DrawList(devices::Console& c, const vehicle::Run& run, const engine::Prediction& r) {
  // Rows 7 to 23 hold 17 parts; as the list runs from best to worst, the lowest rated ones of a
  // longer list are left off.
  int row = kFirstListRow;
  const int n = r.order[0];
  for (int i = 1; i <= n && row <= kLastListRow; ++i) {
    if (i == kHiddenEntry) continue;
    const int k = r.order[i];
    const std::string& name = run.ParamName[k];
    c.screen.Locate(row, 1);
    // Only the label is replaced here; the rating beside it is still that of entry k.
    c.screen.Print(StartsWithUpper(name, "DRIVER EXPERIENCE") ? kCamshaftLine : name);
    c.screen.Locate(row, kRatingColumn);
    c.screen.PrintUsing("###.#", devices::Single(DisplayedRating(r, k)));
    ++row;
  }
}

void DrawSuggestions(devices::Console& c, const vehicle::Run& run, const engine::Prediction& r) {
  c.screen.Locate(5, kSuggestionColumn);
  c.ColourOnly(13, 0);
  c.screen.Print("Computer Suggestion(s):");
  c.screen.Locate(6, kSuggestionColumn);
  c.ColourOnly(4, 0);
  c.screen.Print(std::string(41, '-'));
  c.screen.Locate(kFirstListRow, kSuggestionColumn);
  c.ColourOnly(15);
  // Written first as the default. The cursor then returns to the same cell, so the first rule that
  // applies writes over it, and it stays when none does.
  c.screen.Print("none");
  c.screen.Locate(kFirstListRow, kSuggestionColumn);
  c.screen.Color(c.Colour() ? 3 : 7);
  const SuggestionInputs in = MakeSuggestionInputs(run, r);
  int row = kFirstListRow;
  // Each rule returns the next row for the following one, so the rule order is also the order on
  // the screen.
  for (int rule = 1; rule <= kRules; ++rule) row = ApplySuggestionRule(c, in, rule, row);
}

}  // namespace

// The sign of the part's rating is ignored: an average of 6 and a rating of -8 give 100 - 6 + 8 =
// 102.
double DisplayedRating(const engine::Prediction& r, int k) {
  return 100.0 - std::fabs(static_cast<double>(r.stats.averageRating)) +
         std::fabs(static_cast<double>(r.ratings[k]));
}

double MatchupRating(const engine::Prediction& r) {
  double losses = 0;
  // Entries 1 to 3 hold the losses. A sum of 0.35 gives 100 - 10.5 = 89.5.
  for (int i = 1; i <= 3; ++i) losses += engine::Get(r.losses.losses, i);
  return devices::RoundTo(100 - 30 * losses, 1);
}

SuggestionInputs MakeSuggestionInputs(const vehicle::Run& run, const engine::Prediction& r) {
  SuggestionInputs in;
  in.p = run.A[run.Slot()];
  for (int k = 0; k < 85; ++k) {
    in.absRating[k] = std::fabs(static_cast<double>(r.ratings[k]));
    in.R[k] = DisplayedRating(r, k);
  }
  const double cam = r.stats.camRating;
  // Without a cam rating the ratio is a neutral 1; a cam rating of 9 against an average of 6 gives
  // 1.5.
  in.camRatio = cam > 0 ? cam / r.stats.averageRating : 1;
  in.matchup = MatchupRating(r);
  // Uses the row copied into in.p, so that copy must be made first.
  in.traction = vehicle::ChoiceText(run, 16, in.p[16]);
  return in;
}

void ShowPartRatings(devices::Console& c, const vehicle::Run& run, const engine::Prediction& r) {
  // Clears the screen, so it has to come before the list and the suggestions.
  DrawHead(c, run);
  DrawList(c, run, r);
  DrawSuggestions(c, run, r);
  c.Reset();
  DrawKeyBar(c, kPartRatingsBar);
  c.keyboard.Discard();
}

}  // namespace reports
