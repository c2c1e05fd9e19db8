// The engine statistics' right-hand column and the part list, from figures set by hand: the
// flow ranges, the injector size, the header length, the shift speeds and their pictures; the
// list's skipped entry and its last row.
#include <string>

#include "engine/compute_run.h"
#include "reports/engine_statistics.h"
#include "reports/part_ratings.h"
#include "reports_fixture.h"

namespace reports_test {
namespace {

class StatisticsCases : public ReportsTest {
 protected:
  // A 350 CID gasoline engine with a Holley and no hood scoop, 5% slip, 4.11 gear, 30 inch
  // tire, shift point 6000, no transmission; base flow 500.
  void SetUp() override {
    Vehicle(7, "TEST CAR",
            {{2, 411},
             {3, 30},
             {4, 6000},
             {5, 5},
             {7, -9},
             {12, 2},
             {13, 6000},
             {20, 400},
             {29, 350},
             {55, 2},
             {63, 3},
             {65, 5}});
    r.stats.baseFlow = 500;
    r.stats.averageRating = 50;
  }
  // The right column from row 5 on, one text per row, trimmed.
  std::vector<std::string> Right() {
    reports::ShowEngineStatistics(c(), run, r);
    std::vector<std::string> rows;
    for (int row = 5; row <= 17; ++row) rows.push_back(At(row, 47, 34));
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    return rows;
  }
  float& P(int k) { return run.A[7][k]; }
  engine::Prediction r;
};

TEST_F(StatisticsCases, FlowRanges) {
  struct Case {
    std::initializer_list<std::pair<int, float>> set;
    std::vector<std::string> rows;
  } cases[] = {
      // The single factors: floor(0.8 x 500) = 400, floor(1.03 x 500) = 514; 1.01 as a single is
      // 1.00999999, so floor(1.01 x 500) = 504.
      {{}, {" Optimum Carb CFM: 400 - 514"}},
      {{{65, 1}, {66, 8}}, {" Optimum Carb CFM: 400 - 504"}},
      {{{65, 2}, {66, 10}}, {" Optimum Turbo Flow Rate:", " 400 - 504 CFM"}},
      {{{65, 2}, {66, -10}}, {" Optimum Turbo Flow Rate:", " 200 - 252 CFM per turbo"}},
      {{{65, 2}, {66, 0}}, {" Optimum Turbo Flow Rate:"}},
      {{{63, 2}}, {" Optimum Carb CFM: N/A"}},
      {{{63, 1}, {65, 1}}, {" Optimum Carb CFM: N/A"}},
      // Injected: the throttle body and an empty row, then the injector after one more empty
      // row: 0.554 / 8 x gross 400 + 100 + 20 = 520 gives 36.01.
      {{{55, 4}, {28, 8}},
       {" Optimum Throttle Body:", " 400 - 504 CFM", "", "", " Opt Injector Size: 36.0 lbs/hr"}},
      {{{55, 4}, {28, 2}},
       {" Optimum Throttle Body:", " 400 - 504 CFM", "", "", " Opt Injector Size: 144.0 lbs/hr"}},
  };
  for (const Case& k : cases) {
    SetUp();
    for (int p : {28, 55, 63, 65, 66}) P(p) = 0;
    P(55) = 2;
    P(63) = 3;
    P(65) = 5;
    for (auto [p, v] : k.set) P(p) = v;
    EXPECT_EQ(Right(), k.rows) << P(55) << " " << P(63) << " " << P(65) << " " << P(66);
  }
}

TEST_F(StatisticsCases, NoBaseFlow) {
  r.stats.baseFlow = 0;
  EXPECT_EQ(Right(), std::vector<std::string>{});
  P(63) = 2;
  EXPECT_EQ(Right(), std::vector<std::string>{" Optimum Carb CFM: N/A"});
}

// 1 5/8 inch tubes at 6000 RPM: 350 / (6000 x 1.625 x 1.625) x 1900 = 41.97 inches.
TEST_F(StatisticsCases, HeaderLength) {
  struct Case {
    float exhaust, header, rpm;
    double length;
  } cases[] = {
      {2, 2, 6000, 350 / (6000 * 1.625 * 1.625) * 1900},
      {3, 5, 6000, 350 / (6000 * 4.0) * 1900},  // "2 0/0": 2 inches
      {1, 9, 6000, 350 / (6000 * 2.5 * 2.5) * 1900},
      {4, 2, 6000, 0},  // dual exhaust
      {2, 0, 6000, 0},  // no headers
      {2, 2, 0, 0},     // no RPM
  };
  for (const Case& k : cases) {
    P(12) = k.exhaust;
    P(32) = k.header;
    P(4) = k.rpm;
    EXPECT_DOUBLE_EQ(reports::OptimumHeaderLength(run, 7), k.length) << k.header;
  }
  P(12) = 2;
  P(32) = 2;
  P(4) = 6000;
  EXPECT_EQ(Right(), (std::vector<std::string>{" Optimum Carb CFM: 400 - 514", "",
                                               " Opt Primary Header Len: 42.0\""}));
  P(29) = 200;
  P(4) = 9000;
  // 200 / (9000 x 2.640625) x 1900 = 15.99; with 100 CID 7.99 under "#.#".
  EXPECT_EQ(Right().back(), " Opt Primary Header Len: 16.0\"");
  P(29) = 100;
  EXPECT_EQ(Right().back(), " Opt Primary Header Len: 8.0\"");
  P(12) = 5;
  EXPECT_EQ(Right(), std::vector<std::string>{" Optimum Carb CFM: 400 - 514"});
}

// Shift speeds: 0.95 x shift point on the gear and tire. With a shift point of 6000 and gears
// 3.00, 1.80, 1.30, 1.00, 0.80 the speeds are 41.26, 68.77, 95.21, 123.78, 154.72 MPH.
TEST_F(StatisticsCases, ShiftSpeeds) {
  P(34) = 5;
  const float gears[] = {300, 180, 130, 100, 80};
  for (int g = 0; g < 5; ++g) P(35 + g) = gears[g];
  EXPECT_EQ(Right(), (std::vector<std::string>{
                         " Optimum Carb CFM: 400 - 514", "", " Shift MPH in 1st gear:   41.3",
                         "              2nd gear:   68.8", "              3rd gear:   95.2",
                         "              4th gear:  123.8", "              5th gear:  154.7"}));

  // Speeds below 10 in every gear with "  #.#"; a 0 shift point gives "  N/A"; 99.5 " ##.#".
  P(13) = 500;
  EXPECT_EQ(Right()[2], " Shift MPH in 1st gear:    3.4");
  EXPECT_EQ(Right()[3], "              2nd gear:    5.7");
  P(13) = 0;
  EXPECT_EQ(Right()[2], " Shift MPH in 1st gear:    N/A");
  EXPECT_EQ(Right()[6], "              5th gear:    N/A");
  // A 1st gear of 1.244 gives 99.499 MPH, rounded 99.5, still under " ##.#".
  P(13) = 6000;
  P(35) = 124.4f;
  EXPECT_EQ(Right()[2], " Shift MPH in 1st gear:   99.5");

  // The 3rd to 5th gear lines stop below row 16: with a throttle body and an injector above
  // them the 5th gear has no room.
  P(35) = 300;
  P(55) = 4;
  P(28) = 8;
  P(12) = 2;
  P(32) = 2;
  const std::vector<std::string> rows = Right();
  ASSERT_EQ(rows.size(), 12u);
  EXPECT_EQ(rows[4], " Opt Injector Size: 36.0 lbs/hr");
  EXPECT_EQ(rows[6], " Opt Primary Header Len: 42.0\"");
  EXPECT_EQ(rows[8], " Shift MPH in 1st gear:   41.3");
  EXPECT_EQ(rows[11], "              4th gear:  123.8");
}

// A part numbered 62 (port job) is never red among the best parts, whatever its rating.
TEST_F(StatisticsCases, PortJobNeverRedAmongTheBest) {
  r.order = {};
  r.order[0] = 3;
  r.order[1] = 62;
  r.order[2] = 32;
  r.order[3] = 61;
  r.ratings[62] = -90;
  r.ratings[32] = -85;
  r.ratings[61] = -20;
  r.stats.upperBound = 70;
  r.stats.lowerBound = 30;
  reports::ShowEngineStatistics(c(), run, r);
  EXPECT_EQ(Row(18), "Highest Rated Engine Part(s):      Port job                Rating: 140.0");
  EXPECT_EQ(Fg(18, 36), 7);
  EXPECT_EQ(Fg(19, 36), 12);
  EXPECT_EQ(Row(21), "Lowest Rated Engine Part(s):       Header size             Rating: 65.0");
  EXPECT_EQ(Fg(21, 36), 7);
  EXPECT_EQ(Fg(22, 36), 12);
  // A list of one entry: no second row and nothing after the lowest label.
  r.order[0] = 1;
  reports::ShowEngineStatistics(c(), run, r);
  EXPECT_EQ(Row(19), "");
  EXPECT_EQ(Row(20), "Lowest Rated Engine Part(s):");
}

// The part list: of a long list the rows that fit down to row 23 are shown (the 29th entry,
// which is never shown, lies below them); with no rule firing the suggestions read "none". A
// cam rating of 0 gives the ratio 1.
TEST_F(StatisticsCases, PartListAndNone) {
  run.A[7][1] = 50;
  run.A[7][9] = 3000;
  r.order[0] = 40;
  for (int i = 1; i <= 40; ++i) {
    r.order[i] = 26 + i;
    r.ratings[26 + i] = static_cast<float>(-(90 - i));
  }
  r.stats.camRating = 0;
  reports::ShowPartRatings(c(), run, r);
  EXPECT_EQ(At(7, 1, 33), "Engine Type                 139.0");
  EXPECT_EQ(At(23, 1, 33), "Exh. Total Duration         123.0");
  EXPECT_EQ(At(7, 39, 42), "none");
  EXPECT_EQ(Fg(7, 39), 15);
  EXPECT_EQ(Row(8), "[Not Used]                  138.0");
  EXPECT_EQ(reports::MakeSuggestionInputs(run, r).camRatio, 1);

  EXPECT_EQ(Row(24).substr(0, 9), "<F1=HELP>");
}

}  // namespace
}  // namespace reports_test
