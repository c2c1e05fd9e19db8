// The computer's suggestions, one rule at a time: a case that makes each rule fire, its lines,
// and the room test that keeps it silent once the column has reached its row limit.
#include <functional>
#include <string>
#include <vector>

#include "reports/part_ratings.h"
#include "reports_fixture.h"

namespace reports_test {
namespace {

using reports::SuggestionInputs;

// A vehicle that every case starts from: 50 MPH, every part rated 100.
SuggestionInputs Neutral() {
  // Entries not set here keep whatever SuggestionInputs starts with, so a case that depends on
  // another entry has to set it itself.
  SuggestionInputs in;
  in.p[1] = 50;
  // p[4] and p[13] start equal, which keeps both branches of rule 1 silent: its cases write
  // "Advance CAM" at 5301, nothing at 5300, and "Retard CAM" at 4899. Changing one of these two
  // values shifts all of rule 1's cases, and cases of other rules that set only p[13].
  in.p[4] = 5000;
  in.p[13] = 5000;
  // 3000 / 300 is 10 pounds per horsepower and 3000 / 350 is about 8.6 pounds per cubic inch. The
  // cases of rules 12 and 20 move these ratios: 3450 / 300 = 11.5 gives the "worse" traction
  // message, and 3501 / 350 = 10.003 asks for less weight or a larger engine.
  in.p[9] = 3000;
  in.p[20] = 300;
  in.p[29] = 350;
  in.p[15] = 1;
  in.p[16] = 1;
  // Rule 22 writes its line with this 1 and is silent when its case sets 2, so the neutral value
  // has to be the one that lets the rule speak.
  in.p[27] = 1;
  in.p[51] = 150;
  in.p[17] = 1500;
  in.p[14] = 3000;
  in.p[46] = 110;
  // The two fills give a flat background, so a case can raise or lower a single entry and have the
  // rest stay even. They belong before the case's own changes, as a later fill would wipe those
  // out.
  in.absRating.fill(50);
  in.R.fill(100);
  in.matchup = 100;
  // A ratio of 1 lies between the 0.9 and 1.1 of rule 2's silent cases, so none of its too small
  // or too radical messages appears until a case moves the ratio or the values of the third
  // branch.
  in.camRatio = 1;
  // The traction text is held apart from p[16], and rule 12 quotes it in its message. A case that
  // moves p[16] to another value for that rule has to set the text as well, or the expected line
  // would quote the wrong word.
  in.traction = "Excellent";
  return in;
}

// One row of the table: a change to the neutral vehicle and what a single rule should then write.
// The three tests below read the same rows, so a new row is checked for its text, its row count
// and its limit at once.
struct Case {
  int rule;
  // Runs on a fresh neutral vehicle. The lambdas join their assignments with commas, so several
  // values are set in one expression.
  std::function<void(SuggestionInputs&)> set;
  // An empty list means the rule has to stay silent. Such a row is skipped by the room test and
  // does not count as proof that the rule can fire.
  std::vector<std::string> lines;
  // The limit can't be worked out from the number of lines: rules 4 and 20 have one-line messages
  // with a limit of 21, while other one-line messages use 22. In a silent case the value is not
  // read.
  int limit;  // the room test: written only while the row is below it (0: no room test)
};

// Many rows sit right beside a threshold. In rule 2, 48.0 / 60 is 0.8 and gives "WAY too small",
// while 51.2f is stored as about 51.2000008, so dividing it by 64 lands just above 0.8 and gives
// the milder text. Writing 51.2 as a double, or rounding these figures, could move a case into the
// neighbouring branch.
const Case kCases[] = {
    {1, [](auto& in) { in.p[13] = 5301; }, {"Advance CAM -or- add more gear"}, 22},
    {1, [](auto& in) { in.p[13] = 4899; }, {"Retard CAM -or- use less gear"}, 0},
    {1, [](auto& in) { in.p[13] = 5300; }, {}, 0},  // exactly RPM + 300: neither
    {1, [](auto& in) { in.p[13] = 5400, in.p[48] = 4; }, {}, 0},
    {2, [](auto& in) { in.camRatio = 48.0 / 60; }, {"Camshaft is WAY too small for engine"}, 22},
    {2,
     [](auto& in) { in.camRatio = static_cast<double>(51.2f) / 64; },
     {"Camshaft profile is too small for engine"},
     22},
    {2,
     [](auto& in) { in.camRatio = 72.0 / 60; },
     {"Camshaft profile is too radical for engine"},
     22},
    {2, [](auto& in) { in.camRatio = 1.25; }, {"Camshaft is WAY too radical for engine"}, 22},
    {2, [](auto& in) { in.camRatio = 45.0 / 50; }, {}, 0},  // exactly 0.9: the third branch
    {2, [](auto& in) { in.camRatio = 55.0 / 50; }, {}, 0},  // exactly 1.1: the third branch
    {2,
     [](auto& in) { in.camRatio = 0.9, in.absRating[42] = 65.5, in.matchup = 84.9; },
     {"Camshaft profile needs less Total", "(advertised) Duration"},
     20},
    {2,
     [](auto& in) { in.absRating[42] = 70, in.absRating[44] = 60, in.absRating[49] = 54.9; },
     {"Camshaft profile needs more Duration", "at .050'' and / or Valve lift"},
     20},
    {3,
     [](auto& in) { in.matchup = 89.9, in.p[46] = 108, in.p[13] = 5200; },
     {"Try increasing Cam lobe separation"},
     22},
    {3,
     [](auto& in) { in.matchup = 89.9, in.p[46] = 108, in.p[13] = 5200, in.p[14] = 3500; },
     {},
     0},
    {3,
     [](auto& in) { in.matchup = 89.9, in.p[46] = 110, in.p[13] = 4900; },
     {"Try decreasing Cam lobe separation"},
     22},
    {3, [](auto& in) { in.matchup = 90, in.p[13] = 4900; }, {}, 0},
    {4,
     [](auto& in) { in.R[41] = 95, in.p[1] = 80, in.p[41] = 4; },
     {"Consider upgrading to a", "Hi-performance Hydraulic CAM"},
     21},
    {4,
     [](auto& in) { in.R[41] = 95, in.p[1] = 80, in.p[41] = 3; },
     {"Consider upgrading to a Solid-lift CAM"},
     21},
    {4,
     [](auto& in) { in.R[41] = 95, in.p[1] = 80, in.p[41] = 2; },
     {"Consider upgrading to a Roller CAM"},
     21},
    {4,
     [](auto& in) { in.R[41] = 95, in.p[1] = 80, in.p[41] = 3, in.p[13] = 6800; },
     {"You MUST upgrade to a Solid or Roller CAM"},
     21},
    {4, [](auto& in) { in.R[41] = 95, in.p[1] = 80, in.p[41] = 1; }, {}, 0},
    {5,
     [](auto& in) { in.p[1] = 160, in.p[32] = 3, in.R[32] = 97.1, in.p[13] = 5100, in.p[12] = 1; },
     {"If this is a street machine:", "Try smaller headers. (Press F1 for Help)"},
     21},
    {5,
     [](auto& in) { in.p[1] = 160, in.p[32] = 3, in.R[32] = 97.1, in.p[13] = 5100, in.p[12] = 2; },
     {"Try smaller headers. (Press F1 for Help)"},
     21},
    {6,
     [](auto& in) { in.p[32] = 8, in.R[32] = 94, in.p[1] = 80, in.p[12] = 3; },
     {"Headers this small may cause long-term", "engine damage. (Press F1 for Help)"},
     21},
    {7,
     [](auto& in) { in.R[63] = 89.9, in.p[1] = 80, in.p[63] = 4; },
     {"A Fuel octane rating this poor may damage", "engine unless  distributor  timing is re-",
      "tarded  (but then E.T. will be hurt)"},
     20},
    {8, [](auto& in) { in.p[64] = 4, in.p[1] = 92.5; }, {"Increase fuel pump delivery!"}, 22},
    {8,
     [](auto& in) { in.p[64] = 3, in.p[1] = 120; },
     {"URGENT: Increase fuel pump delivery!"},
     22},
    {8,
     [](auto& in) { in.p[64] = 3, in.p[10] = 1, in.p[1] = 95.5; },
     {"Increase fuel pump delivery!"},
     22},
    {8, [](auto& in) { in.p[64] = 2, in.p[1] = 140; }, {"Increase fuel pump delivery!"}, 22},
    {8, [](auto& in) { in.p[64] = 1, in.p[1] = 199; }, {}, 0},
    {9,
     [](auto& in) { in.p[65] = 3, in.p[55] = 2, in.R[56] = 95.9; },
     {"Try larger carburetor(s)"},
     22},
    {9, [](auto& in) { in.p[65] = 3, in.p[55] = 4, in.R[56] = 50; }, {}, 0},
    {10, [](auto& in) { in.R[62] = 95, in.p[1] = 80; }, {"Better head port job needed"}, 22},
    {10,
     [](auto& in) { in.R[62] = 86.9, in.p[1] = 80; },
     {"Better head port job BADLY needed"},
     22},
    {11, [](auto& in) { in.R[61] = 94, in.p[1] = 80; }, {"Better cylinder heads needed"}, 22},
    {12,
     [](auto& in) { in.p[15] = 3, in.p[16] = 4, in.traction = "Marginal"; },
     {"Traction may be worse than \"Marginal\""},
     22},
    // Both hold (11.5 pounds per horsepower, Pro-Tracs, satisfactory): the worse message.
    {12,
     [](auto& in) { in.p[9] = 3450, in.p[15] = 3, in.p[16] = 3, in.traction = "Satisfactory"; },
     {"Traction may be worse than \"Satisfactory\""},
     22},
    {12,
     [](auto& in) { in.p[9] = 4200, in.p[15] = 4, in.p[16] = 4, in.traction = "Marginal"; },
     {"Traction may be better than \"Marginal\""},
     22},
    {12, [](auto& in) { in.p[16] = 1; }, {}, 0},
    {13, [](auto& in) { in.p[58] = 4, in.p[1] = 105.5; }, {"Better ignition system needed"}, 22},
    {13, [](auto& in) { in.p[58] = 2, in.p[1] = 200; }, {"Better ignition system needed"}, 22},
    {13, [](auto& in) { in.p[58] = 1, in.p[1] = 250; }, {}, 0},
    {14, [](auto& in) { in.p[59] = 4, in.p[1] = 95; }, {"Better pistons needed"}, 22},
    {14, [](auto& in) { in.p[59] = 3, in.p[10] = 1, in.p[1] = 80; }, {"Better pistons needed"}, 22},
    {15,
     [](auto& in) {
       // Five values are changed together because the neutral vehicle has 50 MPH and ratings of
       // 100. p[66] is 0.5 here, so the message is expected with a small value there and not just
       // with zero. The text takes two rows, so the returned row is three below the start.
       in.p[63] = 3, in.R[63] = 105.1, in.p[1] = 85, in.R[60] = 105, in.p[66] = 0.5f;
     },
     {"Using lower fuel octane will help (if", "distributor timing on vehicle is reset)"},
     21},
    {16,
     [](auto& in) { in.p[65] = 2, in.p[66] = -8, in.p[67] = 4; },
     {"Adding an Intercooler would help E.T."},
     22},
    {16, [](auto& in) { in.p[65] = 2, in.p[66] = 8, in.p[67] = 3; }, {}, 0},
    {17,
     [](auto& in) { in.R[60] = 87, in.p[60] = 13.9f, in.p[63] = 2; },
     {"More compression needed with Alcohol"},
     22},
    {17,
     [](auto& in) { in.R[60] = 87, in.p[60] = 9, in.p[63] = 3; },
     {"More compression needed"},
     22},
    {18,
     [](auto& in) { in.p[65] = 1, in.p[66] = 8, in.p[60] = 11.5f, in.p[1] = 150; },
     {"Superchargers require less compression"},
     22},
    {18,
     [](auto& in) { in.p[65] = 2, in.p[66] = -12, in.R[60] = 115, in.p[60] = 9, in.p[1] = 150; },
     {"Turbochargers require less compression"},
     22},
    {18, [](auto& in) { in.p[65] = 1, in.p[66] = 0, in.R[60] = 150; }, {}, 0},  // no boost
    {19,
     [](auto& in) { in.p[81] = 2, in.p[1] = 80; },
     {"Cooling engine completely would help"},
     22},
    {20,
     [](auto& in) { in.p[9] = 3501; },
     {"Reduce vehicle weight if possible", "or increase engine size"},
     21},
    {20,
     [](auto& in) { in.p[9] = 4600, in.p[29] = 454; },
     {"Reduce vehicle weight if possible"},
     21},
    {20,
     [](auto& in) { in.p[9] = 1800, in.p[29] = 170; },
     {"Increase engine size if possible"},
     21},
    {21,
     [](auto& in) { in.R[57] = 115, in.p[57] = 5, in.p[1] = 115; },
     {"Less manifold may be more driveable"},
     22},
    {21,
     [](auto& in) { in.R[57] = 115, in.p[57] = 5, in.p[1] = 150, in.p[15] = 2; },
     {"Less manifold may be more driveable"},
     22},
    {21,
     [](auto& in) { in.R[57] = 115, in.p[57] = 1, in.p[1] = 150; },
     {"Lower RPM manifold may help"},
     22},
    {21, [](auto& in) { in.R[57] = 90, in.p[57] = 2; }, {"Higher performance manifold needed"}, 22},
    {21, [](auto& in) { in.R[57] = 90, in.p[57] = 1; }, {}, 0},
    {22, [](auto& in) { in.R[44] = 85, in.p[1] = 80; }, {"Try 1.6 ratio Rocker Arms"}, 22},
    {22, [](auto& in) { in.R[44] = 85, in.p[1] = 80, in.p[27] = 2; }, {}, 0},
    {23,
     [](auto& in) { in.R[49] = 115, in.p[1] = 80, in.p[51] = 160; },
     {"Try 1.5 ratio Rocker Arms"},
     22},
    {24,
     [](auto& in) { in.matchup = 84.9, in.p[1] = 85; },
     {"Either make engine less radical, or", "improve chassis (gear, stall, tires)"},
     21},
    {25,
     [](auto& in) { in.p[12] = 3, in.p[1] = 105, in.R[12] = 91.9, in.p[32] = 2, in.p[33] = 9; },
     {"Upgrade exhaust system"},
     22},
    {25,
     [](auto& in) { in.p[12] = 2, in.p[33] = 7, in.p[1] = 105, in.R[12] = 91.9; },
     {"Headers critically needed"},
     22},
    {26, [](auto& in) { in.p[8] = 270, in.p[1] = 80; }, {"Lighter driver needed"}, 22},
    {27,
     [](auto& in) { in.p[68] = 4, in.p[1] = 120, in.p[15] = 2, in.p[10] = 1; },
     {"WARNING: Driver needs more experience"},
     22},
    {27, [](auto& in) { in.p[68] = 3, in.p[1] = 140; }, {"Better driver needed"}, 22},
    {27,
     [](auto& in) { in.p[68] = 3, in.p[10] = 1, in.p[16] = 3, in.p[1] = 50; },
     {"Better driver needed"},
     22},
};

// Runs one rule by itself on an empty screen. Many cases change values that other rules read too,
// such as p[1], so going through the whole list could add lines that don't belong to the case.
class Suggestions : public ReportsTest {
 protected:
  // Applies the case's rule with the cursor on `row`; the rows it wrote from the suggestion
  // column and the row it returned.
  std::pair<std::vector<std::string>, int> Apply(const Case& k, int row) {
    // The inputs are built anew on each call, so nothing a previous case has set can leak into
    // this one.
    SuggestionInputs in = Neutral();
    k.set(in);
    // Without this the text of the previous case would be read back as if the current rule had
    // written it.
    h.screen.Clear();
    const int next = reports::ApplySuggestionRule(c(), in, k.rule, row);
    std::vector<std::string> lines;
    // The returned row is the one after the empty row, so the scan takes in the message and that
    // empty row. The cap at 25 ends the scan if a rule returns a row that is far too large. A
    // width of 42 from column 39 reaches column 80.
    for (int r = row; r < next && r <= 25; ++r) {
      const std::string text = At(r, reports::kSuggestionColumn, 42);
      // Empty rows are dropped, so the lines alone can't show where a gap was. The callers also
      // compare the returned row, which exposes an extra or a missing one.
      if (!text.empty()) lines.push_back(text);
    }
    return {lines, next};
  }
};

// Each rule fires on its case and writes its lines from column 39 of the current row, then
// leaves one empty row.
TEST_F(Suggestions, EachRuleFires) {
  for (const Case& k : kCases) {
    const auto [lines, next] = Apply(k, reports::kFirstListRow);
    std::vector<std::string> expected;
    for (const std::string& line : k.lines) {
      // Text read back from the screen has no trailing spaces, so they are taken off the expected
      // line too before the two are compared.
      std::string trimmed = line;
      while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
      expected.push_back(trimmed);
    }
    EXPECT_EQ(lines, expected) << "rule " << k.rule;
    const int written = static_cast<int>(k.lines.size());
    // A message of two lines moves the row by three, two for the text and one for the gap. A
    // silent rule has to return the row it was given, otherwise the next message in the list would
    // leave a hole.
    EXPECT_EQ(next, reports::kFirstListRow + (written > 0 ? written + 1 : 0)) << "rule " << k.rule;
    // Nothing is written left of the suggestion column.
    for (int r = reports::kFirstListRow; r < next; ++r) {
      // Columns 1 to 38 hold the part list when both are shown, so a rule that wrote there would
      // damage it. For a silent case the loop has no rows to look at.
      EXPECT_EQ(At(r, 1, 38), "") << "rule " << k.rule;
    }
  }
}

// A rule writes while the row is below its limit and is silent from the limit on; the one
// without a limit writes on row 23 as well.
TEST_F(Suggestions, RoomTest) {
  for (const Case& k : kCases) {
    if (k.lines.empty()) continue;
    const int written = static_cast<int>(k.lines.size());
    // Of the cases that write something, only "Retard CAM" has no limit. Started on row 23 it
    // fills that row, leaves row 24 empty and returns 25.
    if (k.limit == 0) {
      EXPECT_EQ(Apply(k, 23).second, 23 + written + 1) << "rule " << k.rule;
      continue;
    }
    // The last row on which the rule may still start. With a limit of 20 and three lines it starts
    // on 19, fills 19 to 21 and returns 23, which is the limit plus the lines.
    EXPECT_EQ(Apply(k, k.limit - 1).second, k.limit + written) << "rule " << k.rule;
    const auto [lines, next] = Apply(k, k.limit);
    EXPECT_EQ(next, k.limit) << "rule " << k.rule;
    EXPECT_TRUE(lines.empty()) << "rule " << k.rule;
    // When the returned row equals the start row, the scan in Apply has nothing to read and its
    // lines are empty whatever was drawn. Looking at the whole screen is what proves that nothing
    // was written.
    EXPECT_EQ(h.ScreenText().find_first_not_of(" \n"), std::string::npos) << "rule " << k.rule;
  }
}

// Every rule has at least one case that makes it fire.
TEST_F(Suggestions, EveryRuleHasACase) {
  // The upper bound is the number of the last rule in the table; a rule added after it is not
  // covered until the bound is raised.
  for (int rule = 1; rule <= 27; ++rule) {
    bool fires = false;
    // This looks only at the table. That the rule really writes the text is checked by
    // EachRuleFires.
    for (const Case& k : kCases) fires = fires || (k.rule == rule && !k.lines.empty());
    EXPECT_TRUE(fires) << rule;
  }
}

}  // namespace
}  // namespace reports_test
