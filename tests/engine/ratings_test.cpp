// The engine part ratings and the shift-point estimate.
#include "engine/ratings.h"

#include "engine_fixture.h"

namespace engine_test {

namespace {

using namespace engine;

// A naturally aspirated petrol small block (no hood scoop, 110+ racing fuel) rated in a
// first pass (no previous mean or flow).
class Ratings : public EngineTest {
 protected:
  vehicle::Run run;
  RatingList d{};
  void SetUp() override {
    FillLimits(run);
    p[1] = 150;
    p[12] = 2;
    p[26] = 4;
    p[27] = 1;
    p[29] = 350;
    p[32] = 5;
    p[33] = 5;
    p[41] = 2;
    p[51] = 150;
    p[61] = 5;
    p[62] = 5;
    p[63] = 3;
    p[65] = 5;
    p[60] = 11;
  }
  float Rate(double mPrev = 0, double cfmPrev = 0) {
    return RateEngineParts(p, run.Limits, run.Ratings, mPrev, cfmPrev, d);
  }
};

TEST_F(Ratings, LimitsRateTenToNinety) {
  p[1] = 40;    // lowest MPH: 10
  p[4] = 9999;  // highest RPM: 90
  p[41] = 1;    // cam type choice 1: 90
  p[15] = 4;    // tire type, last choice: 10
  run.Ratings[4] = -3;
  Rate();
  EXPECT_FLOAT_EQ(d[1], 10);
  EXPECT_FLOAT_EQ(d[4], 87);
  EXPECT_FLOAT_EQ(d[41], 90);
  EXPECT_FLOAT_EQ(d[15], 10);
  EXPECT_EQ(d[2], 0);  // the gear is rated only above 190 MPH
}

TEST_F(Ratings, GearIsRatedAbove190Mph) {
  p[1] = 190;
  p[2] = 540;  // middle of 240-840: 50
  Rate();
  EXPECT_EQ(d[2], 0);
  p[1] = 190.1f;
  Rate();
  EXPECT_FLOAT_EQ(d[2], 50);
}

// Header size 5 and exhaust pipe size 5 lie in the middle of 1-9: t = 5.
TEST_F(Ratings, HeaderAndPipeRatings) {
  Rate();
  EXPECT_NEAR(d[32], 77 - (350.0 * 20 / 355 - 20), 1e-4);  // 77.28
  EXPECT_NEAR(d[33], 40 - (350.0 * 30 / 355 - 30), 1e-4);  // 40.42
  // A 100 CID engine gains 14.37 and 21.55.
  p[29] = 100;
  Rate();
  EXPECT_NEAR(d[32], 91.3662, 1e-4);
  EXPECT_NEAR(d[33], 61.5493, 1e-4);
  // An 800 CID engine would fall to 2.39: held at 5.
  p[29] = 800;
  Rate();
  EXPECT_FLOAT_EQ(d[33], 5);
}

TEST_F(Ratings, HeadersAreRatedOnlyWithExhaustSystemsOneToThree) {
  for (float exhaust : {0.0f, 4.0f, 5.0f}) {
    p[12] = exhaust;
    Rate();
    EXPECT_EQ(d[32], 0) << exhaust;
  }
  p[12] = 3;
  Rate();
  EXPECT_GT(d[32], 0);
}

// Header flow: c = (2400 + 2400 + 2400) / 3 = 2400 over 800 with racing heads and a massive
// port job (w = 4 + 1 + 4 = 9): 77.28 - 2 * 9 = 59.28, more than 4 below 77; with a previous
// mean of 75, 100 - (75 - 59.28) < 89 so the rating becomes 75 - 10.2.
TEST_F(Ratings, HeaderFlowRule) {
  p[56] = 2400;
  p[61] = 1;
  p[62] = 1;
  Rate(0, 2400);
  EXPECT_NEAR(d[32], 59.2817, 1e-4);
  Rate(65, 2400);
  EXPECT_NEAR(d[32], 59.2817, 1e-4);
  Rate(75, 2400);
  EXPECT_FLOAT_EQ(d[32], 64.8f);
  Rate(75, 0);  // no previous flow: no rule
  EXPECT_NEAR(d[32], 77.2817, 1e-4);
}

// Compression 11 in 5-17: t = 5, 50 + 7.5 = 57.5.
TEST_F(Ratings, CompressionRules) {
  Rate();
  EXPECT_FLOAT_EQ(d[60], 57.5f);
  p[63] = 2;  // alcohol in the first pass: - 20
  Rate();
  EXPECT_FLOAT_EQ(d[60], 37.5f);
  Rate(60);  // mean 60 but compression below 13.8 and no boost: still - 20
  EXPECT_FLOAT_EQ(d[60], 37.5f);
  p[60] = 14;  // t = 7: 70 + 7.5 = 77.5, then - 15
  Rate(60);
  EXPECT_FLOAT_EQ(d[60], 62.5f);
  p[63] = 3;
  p[60] = 11;
  p[65] = 1;  // supercharger without boost: (0 / 3 + 57.5) * 1 + 35
  Rate(70);
  EXPECT_FLOAT_EQ(d[60], 92.5f);
  p[66] = 9;  // boost 9: 3 + 57.5
  Rate(70);
  EXPECT_FLOAT_EQ(d[60], 60.5f);
}

TEST_F(Ratings, PortJobIsReturnedNotStored) {
  p[62] = 1;
  EXPECT_FLOAT_EQ(Rate(), 90);
  EXPECT_EQ(d[62], 0);
  p[26] = 6;  // Ford with stock heads
  EXPECT_FLOAT_EQ(Rate(), 85);
}

// A single turbocharger at 9 psi with a nitrous rating of 150 in use: the exhaust system
// (70) and the fuel (67.14) lose 9 / 3 and 150 / 50, the exhaust valve (47.5) 9 / 1.7 and
// 150 / 55, the headers (77) 9 / 1.3 and 150 / 130 before the engine-size term (+ 0.28). The
// carburetor is not rated on a boosted engine.
TEST_F(Ratings, BoostAndNitrousCorrections) {
  p[65] = 2;
  p[66] = 9;
  p[10] = 1;
  p[11] = 150;
  p[54] = 155;
  p[56] = 750;
  Rate();
  EXPECT_FLOAT_EQ(d[12], 64);
  EXPECT_FLOAT_EQ(d[63], 61.142860f);
  EXPECT_FLOAT_EQ(d[54], 39.478611f);
  EXPECT_FLOAT_EQ(d[32], 69.204765f);
  EXPECT_EQ(d[56], 0);
}

// A Ford with stock heads loses 5 on the exhaust valve, the heads and the port job; a small
// block with a rocker ratio of 1.60 gains 5 on both durations and the overlap; the carburetor
// (26.25 + 22.5 + 0.30) gains 5 on alcohol; an injected manifold (58 - 5) gains 5 back.
TEST_F(Ratings, FordRockerCarburetorAndManifoldCorrections) {
  const std::pair<int, float> values[] = {{26, 6},   {51, 160}, {62, 3},  {63, 2},
                                          {42, 285}, {44, 265}, {47, 60}, {56, 750},
                                          {55, 4},   {57, 3},   {54, 155}};
  for (auto [k, v] : values) p[k] = v;
  EXPECT_FLOAT_EQ(Rate(), 45);
  EXPECT_FLOAT_EQ(d[54], 42.5f);
  EXPECT_FLOAT_EQ(d[61], 27);
  EXPECT_FLOAT_EQ(d[42], 55);
  EXPECT_FLOAT_EQ(d[44], 55);
  EXPECT_FLOAT_EQ(d[47], 47);
  EXPECT_FLOAT_EQ(d[56], 54.045776f);
  EXPECT_FLOAT_EQ(d[57], 58);
  p[27] = 2;  // the rocker bonus is for small blocks only
  Rate();
  EXPECT_FLOAT_EQ(d[42], 50);
  p[47] = 0;  // no overlap given: not rated
  Rate();
  EXPECT_EQ(d[47], 0);
}

struct HeadCase {
  float block, cid, head;
  float rating;
};

class HeadRatings : public Ratings, public ::testing::WithParamInterface<HeadCase> {};

// Closed-chamber iron heads (64) lose 16 on a big block or above 413 CID; open-chamber iron
// heads (48) gain 15 there.
TEST_P(HeadRatings, HeadTypeOnBigEngines) {
  p[27] = GetParam().block;
  p[29] = GetParam().cid;
  p[61] = GetParam().head;
  Rate();
  EXPECT_FLOAT_EQ(d[61], GetParam().rating);
}

INSTANTIATE_TEST_SUITE_P(Examples, HeadRatings,
                         ::testing::Values(HeadCase{2, 350, 3, 48}, HeadCase{2, 350, 4, 63},
                                           HeadCase{1, 420, 3, 48}, HeadCase{1, 413, 3, 64},
                                           HeadCase{1, 350, 4, 48}));

class ShiftPoint : public Ratings {
 protected:
  // a = 50, lobe centers 110, no timing, stock aluminium heads without port job, open
  // exhaust, no boost, no nitrous, 350 CID in 100-800.
  void SetUp() override {
    Ratings::SetUp();
    p[46] = 110;
    p[48] = 0;
    p[61] = 5;
    p[62] = 5;
    p[12] = 1;
  }
  int Shift(double a, double cam, double cfm = 0) {
    return EngineShiftPoint(p, run.Limits, d, a, cam, cfm);
  }
};

// floor(1000 * (40 / 80 * 6.7 + 1) - 125 + 3000) with the single 6.7 is floor(7224.9999).
TEST_F(ShiftPoint, MiddleRatingGives7224) {
  EXPECT_EQ(Shift(50, 50), 7224);
  EXPECT_EQ(p[13], 7224);
}

struct SizeCase {
  float cid;
  int shift;
};

class ShiftBySize : public ShiftPoint, public ::testing::WithParamInterface<SizeCase> {};

// The size factor is 1.25 at 100 CID and 0.55 at 800 (3973, raised to 4000).
TEST_P(ShiftBySize, EngineSizeFactor) {
  p[29] = GetParam().cid;
  EXPECT_EQ(Shift(50, 50), GetParam().shift);
}

INSTANTIATE_TEST_SUITE_P(Examples, ShiftBySize,
                         ::testing::Values(SizeCase{350, 7224}, SizeCase{100, 9030},
                                           SizeCase{800, 4000}));

// 7150 after step 1 (a = 49.105), a single exhaust 1200 less: 5950. A Ford with stock heads
// takes 5950 * 0.99f = 5890.50006 in double, 5891; multiplied in float it would be 5890.5 and
// round to 5890.
TEST_F(ShiftPoint, FordFactorRunsInDouble) {
  p[12] = 5;
  EXPECT_EQ(Shift(49.105, 49.105), 5950);
  p[26] = 6;
  EXPECT_EQ(Shift(49.105, 49.105), 5891);
  EXPECT_EQ(p[13], 5891);
}

TEST_F(ShiftPoint, Corrections) {
  EXPECT_EQ(Shift(10, 10), 4000);  // 3875 raised to 4000
  p[41] = 1;                       // roller cam
  EXPECT_EQ(Shift(50, 50), 7249);
  p[41] = 2;
  p[10] = 1;
  p[11] = 150;  // 180 less
  EXPECT_EQ(Shift(50, 50), 7044);
  p[10] = 2;
  p[48] = 4;  // advanced 4 degrees: 300 less
  EXPECT_EQ(Shift(50, 50), 6924);
  p[48] = 0;
  // Camshaft rating 40 against a = 50: 1 - 0.2 / 2.65 = 0.92453; 7224 * 0.92453 = 6678.8.
  EXPECT_EQ(Shift(50, 40), 6679);
  // Carburetor 500 CFM against a needed 700: 7224 - 300 = 6924.
  p[55] = 2;
  p[56] = 500;
  EXPECT_EQ(Shift(50, 50, 700), 6924);
}

}  // namespace
}  // namespace engine_test
