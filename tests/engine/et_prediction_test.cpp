// The E.T. prediction: table E.T., losses, optimum gear and tire, 60-foot and 1/8-mile figures.
#include "engine/et_prediction.h"

#include "engine_fixture.h"
#include "vehicle/tables.h"

namespace engine_test {
namespace {

using namespace engine;

// A vehicle without losses: 117.5 MPH, 4.11, 30 inch tire, 5% slip (no-slip RPM 5410,
// RPM 5685), shift point 5700 (margin 15, under 50: no gear loss), a manual transmission
// with a 4000 stall (the recommended stall is 5700 - 2000 = 3700: no stall loss), excellent
// traction, 3200 pounds with 400 net horsepower (8 pounds per horsepower).
class EtPrediction : public EngineTest {
 protected:
  vehicle::Run run;
  LossList list;
  EtResults e{};
  void SetUp() override {
    vehicle::FillTables(run);
    p[1] = 117.5f;
    p[2] = 411;
    p[3] = 30;
    p[5] = 5;
    p[7] = 4;
    p[8] = 200;
    p[9] = 3000;
    p[10] = 2;
    p[12] = 1;
    p[13] = 5700;
    p[14] = 4000;
    p[15] = 1;
    p[16] = 1;
    p[17] = 2000;
    p[20] = 400;
    p[34] = 1;
  }
  LossOutcome Deduct() { return DeductETlosses(p, list, e, run.EtTable, 1320, run.EtCount, c()); }
};

// 8 pounds per horsepower: T(8) = 11.20; the "Open" exhaust moves it to the best E.T.
TEST_F(EtPrediction, TableEtAtWholePoundsPerHorsepower) {
  LossOutcome out = Deduct();
  EXPECT_EQ(out.lossCount, 3);
  EXPECT_FLOAT_EQ(e[1][1], 0);
  EXPECT_FLOAT_EQ(e[2][1], 11.20f);
  EXPECT_FLOAT_EQ(e[1][2], 11.20f);
  EXPECT_FLOAT_EQ(e[2][2], 11.20f);
  EXPECT_FLOAT_EQ(p[18], 11.20f);
  EXPECT_EQ(list.names[1], "Gear      ");
  EXPECT_EQ(list.names[2], "Stall     ");
  EXPECT_EQ(list.names[3], "Traction  ");
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(list.losses[k], 0) << k;
  EXPECT_DOUBLE_EQ(out.rpmMargin, 15);
  EXPECT_FLOAT_EQ(out.recommendedStall, 3700);
  // t = 5700 - 285 + 67 = 5482: floor(5482 * 30 / 124080 * pi * 100) / 100 = 4.16 and
  // 117.5 * 411 / (5482 * 6000) * 63360 / pi = 29.61.
  EXPECT_FLOAT_EQ(out.optimumGear, 4.16f);
  EXPECT_DOUBLE_EQ(Rounded(out.optimumTire, 2), 29.61);
}

// 410 horsepower: w = 7.8049, i = 7, f = 8.049: 10.75 + 0.45 * 8.049 / 10 = 11.112.
TEST_F(EtPrediction, TableEtInterpolates) {
  p[20] = 410;
  Deduct();
  EXPECT_DOUBLE_EQ(Rounded(e[2][1], 3), 11.112);
  EXPECT_DOUBLE_EQ(Rounded(e[1][2], 3), 11.112);
}

// With an exhaust that loses power the second pass gives it back: best E.T. below E.T.
TEST_F(EtPrediction, SecondPassAddsTheExhaustLossBack) {
  p[12] = 5;
  Deduct();
  EXPECT_FLOAT_EQ(e[1][1], 11.20f);
  EXPECT_FLOAT_EQ(e[1][2], 11.20f);
  // L = floor((370 / 29970 * 32.4 + 1) * 10 + 3) - 10 = 6 (16.99999 with the single 3.6);
  // loss = 400 * (4 * 6 / 1.8) / 100 = 53.33; w = 3200 / 453.33 = 7.0588;
  // E.T. = 10.75 + 0.45 * 0.588 / 10 = 10.7765.
  EXPECT_NEAR(e[2][1], 10.7765, 1e-4);
}

// The exhaust loss is given back unrounded: 194 hp with a "Single" exhaust loses
// 194 * (4 * 4 / 1.8) / 100 = 17.24444...; w = 2180 / 211.24444 = 10.31979 (held as a single),
// 11.95 + 0.35 * 3.1979 / 10 = 12.0619297. A loss first held as a single gives 12.0619287.
TEST_F(EtPrediction, ExhaustLossIsGivenBackAtFullPrecision) {
  p[8] = 180;
  p[9] = 2000;
  p[20] = 194;
  p[12] = 5;
  Deduct();
  EXPECT_EQ(e[2][1], 12.0619297f);
}

// The losses are summed at full precision before they are added to the table E.T.: 410 hp
// (E.T. 11.112195) with gear 0.13, stall 0.085 and traction 0.14 gives 11.4671946; a sum
// held as a single after each loss gives 11.4671955.
TEST_F(EtPrediction, LossesAreSummedAtFullPrecision) {
  p[20] = 410;
  p[12] = 2;
  p[13] = 5300;
  p[14] = 3000;
  p[16] = 2;
  Deduct();
  EXPECT_EQ(list.losses[1], 0.13f);
  EXPECT_EQ(list.losses[2], 0.085f);
  EXPECT_EQ(list.losses[3], 0.14f);
  EXPECT_EQ(e[1][1], 11.112195f);
  EXPECT_EQ(e[1][2], 11.4671946f);
}

TEST_F(EtPrediction, TwentySevenPoundsPerHorsepowerIsTheLastEntry) {
  p[9] = 2500;
  p[20] = 100;
  Deduct();
  EXPECT_FLOAT_EQ(e[2][1], 16.10f);
}

// 3100 horsepower (w = 1.0323) with a "Single" exhaust: floor((3070 / 29970 * 32.4 + 1) * 10
// + 3) - 10 = 36, 4 * 36 / 1.8 = 80% = 2480 hp; the second pass's w = 3200 / 5580 = 0.5735
// interpolates from T(0) = 0: 6.05 * 5.7348 / 10 = 3.4695.
TEST_F(EtPrediction, SecondPassBelowOnePoundPerHorsepowerStartsFromZero) {
  p[20] = 3100;
  p[12] = 5;
  Deduct();
  EXPECT_NEAR(e[1][1], 6.05 + (7.4 - 6.05) * 0.3226 / 10, 1e-3);
  EXPECT_NEAR(e[2][1], 3.4695, 1e-4);
}

// 27.01 pounds per horsepower is off the table: traction becomes excellent, the E.T. comes
// from the speed, 1320 * (117.5 / 10000 + 0.99) / (117.5 * 1.4667 / 1.5) = 11.50, and the
// approximation note is shown once per pass.
TEST_F(EtPrediction, OffTheTableTheEtComesFromTheSpeed) {
  p[9] = 2501;
  p[20] = 100;
  p[16] = 3;
  p[12] = 2;
  Deduct();
  EXPECT_EQ(p[16], 1);
  EXPECT_FLOAT_EQ(e[1][1], 11.50f);
  EXPECT_FLOAT_EQ(e[2][1], 11.50f);
  EXPECT_TRUE(ScreenHas("WARNING: Changed Traction to 'Excellent'"));
  EXPECT_EQ(Row(14), "E.T. will be a aproximation only (data out of normal range)...");
  EXPECT_EQ(h.screen.At(14, 1).fg, 15);
  EXPECT_EQ(h.screen.At(14, 1).bg, 14 % 8);  // the text screen has 8 backgrounds
  EXPECT_DOUBLE_EQ(h.seconds, 1 + 2 + 2);
  EXPECT_EQ(list.losses[3], 0);
}

// The traction warning is yellow in colour mode and bright white in monochrome; the
// approximation note keeps the screen's colour in monochrome.
TEST_F(EtPrediction, TractionWarningColours) {
  for (int mode : {1, 0}) {
    h.screen.Clear();
    h.settings.colourMode = mode;
    p[9] = 2501;
    p[20] = 100;
    p[16] = 3;
    p[12] = 2;
    Deduct();
    EXPECT_EQ(Row(2), "WARNING: Changed Traction to 'Excellent'") << mode;
    EXPECT_EQ(h.screen.At(2, 1).fg, mode == 1 ? 14 : 15) << mode;
    EXPECT_EQ(h.screen.At(2, 1).bg, 0) << mode;
    EXPECT_EQ(h.screen.At(14, 1).fg, mode == 1 ? 15 : 7) << mode;
    EXPECT_EQ(h.screen.At(14, 1).bg, mode == 1 ? 14 % 8 : 0) << mode;
    EXPECT_EQ(h.screen.Foreground(), 7) << mode;
  }
}

struct StallCase {
  float transmission;
  float stall;
  double loss;
};

class StallLosses : public EtPrediction, public ::testing::WithParamInterface<StallCase> {};

TEST_P(StallLosses, StallLoss) {
  p[34] = GetParam().transmission;
  p[14] = GetParam().stall;
  p[5] = 12;  // no too-much-stall screen
  p[1] = 117.5f;
  // 12% slip: RPM = 5410 + 649 + 5 = 6064, so a shift point 6064 keeps the gear loss 0.
  p[13] = 6064;
  Deduct();
  EXPECT_DOUBLE_EQ(Rounded(list.losses[2], 4), GetParam().loss);
}

// Recommended stall 4064 (PowerGlide 4364). 1000 tighter costs 1000 * 0.17 / 600 = 0.2833 on
// any transmission but the PowerGlide (times 1.35); an automatic with a stall above the
// recommended one and within 1000 (700) of the shift point: |6064 - 1000 - 5500| / 1800.
INSTANTIATE_TEST_SUITE_P(Examples, StallLosses,
                         ::testing::Values(StallCase{1, 3064, 0.2833}, StallCase{2, 3064, 0.2833},
                                           StallCase{3, 3064, 0.2833}, StallCase{4, 3364, 0.3825},
                                           StallCase{2, 5500, 0.2422}, StallCase{1, 5500, 0},
                                           StallCase{2, 5000, 0}, StallCase{4, 5500, 0.0756}));

TEST_F(EtPrediction, TooMuchStallScreen) {
  p[34] = 2;
  p[14] = 5000;  // |5700 - 1000 - 5000| / 1800
  h.Keys("{Enter}");
  Deduct();
  EXPECT_DOUBLE_EQ(Rounded(list.losses[2], 4), 0.1667);
  EXPECT_EQ(Row(3), "TOO MUCH STALL --PREDICTED MPH MAY BE HIGHER THAN REALISTIC.");
  EXPECT_EQ(h.screen.At(3, 1).fg, 14);
  EXPECT_EQ(Row(5), "RECOMENDATION: SET TRANSMISSION SLIPPAGE AND/OR FINISH LINE RPM, AND");
  EXPECT_EQ(h.screen.At(5, 1).fg, 11);
  EXPECT_EQ(Row(6), "CHECK SHIFT POINT, FOR INCREASED MPH & E.T. ACCURACY.");
  EXPECT_EQ(Row(9), "Press any key to continue");
  EXPECT_EQ(h.screen.At(9, 1).fg, 15);
  EXPECT_EQ(h.keyboard.Remaining(), 0u);
  EXPECT_FLOAT_EQ(e[1][2], 11.20f + list.losses[2]);
}

struct MarginCase {
  float shift;
  double loss;
};

class GearLosses : public EtPrediction, public ::testing::WithParamInterface<MarginCase> {};

// RPM 5685: 40 below the shift point costs nothing; 100 below 100 / 600 * 0.25 = 0.04;
// 300 above |300 / 350| * 0.12 = 0.10; 600 above 0.20 (with the too-much-gear note).
TEST_P(GearLosses, GearLossFromTheRpmMargin) {
  p[13] = GetParam().shift;
  p[14] = 9000;
  Deduct();
  EXPECT_DOUBLE_EQ(list.losses[1], static_cast<float>(GetParam().loss));
}

INSTANTIATE_TEST_SUITE_P(Examples, GearLosses,
                         ::testing::Values(MarginCase{5725, 0}, MarginCase{5785, 0.04},
                                           MarginCase{5385, 0.10}, MarginCase{5085, 0.20},
                                           MarginCase{5645, 0}));

TEST_F(EtPrediction, TooMuchGearWarnsAndLowersAnalysedMph) {
  p[13] = 5085;  // margin -600
  p[14] = 9000;
  Deduct();
  EXPECT_EQ(Row(3), "TOO MUCH GEAR --MPH WILL BE AN ESTIMATE ONLY");
  EXPECT_EQ(h.screen.At(3, 1).fg, 14);
  EXPECT_FALSE(ScreenHas("WARNING: TOO MUCH GEAR"));
  EXPECT_FLOAT_EQ(p[1], 117.5f);

  p[7] = -9;
  p[13] = 4185;  // margin -1500: 117.5 - 1500 / 425 = 113.97, so 114.0
  Deduct();
  EXPECT_FLOAT_EQ(p[1], 114.0f);
  EXPECT_TRUE(ScreenHas("WARNING: TOO MUCH GEAR TO CORRECTLY COMPUTE MPH OR E.T. "));
}

// RPM 2500 above the shift point: no E.T.; the best E.T. from the speed, 11.50.
TEST_F(EtPrediction, FarTooMuchGearAborts) {
  p[13] = 3185;
  p[18] = 12;
  h.Keys("{Enter}");
  LossOutcome out = Deduct();
  EXPECT_TRUE(out.aborted);
  EXPECT_EQ(e[1][2], 0);
  EXPECT_EQ(p[18], 0);
  EXPECT_FLOAT_EQ(e[2][1], 11.50f);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(list.losses[k], 0);
  EXPECT_EQ(out.optimumGear, 0);
  EXPECT_TRUE(ScreenHas("SEVERE ERROR: TOO MUCH GEAR --ABORTING ATTEMPT TO COMPUTE E.T."));
  EXPECT_EQ(h.keyboard.Remaining(), 0u);
}

// Traction "Satisfactory" on McCrearys: 400 * 2 / 4000 = 0.2 a step, 2 steps; "Good": 400 /
// 3000 = 0.1333, 0.13. In the engine analysis 3 also lowers the MPH by 1%.
TEST_F(EtPrediction, TractionLoss) {
  p[16] = 3;
  p[15] = 2;
  Deduct();
  EXPECT_FLOAT_EQ(list.losses[3], 0.4f);
  EXPECT_FLOAT_EQ(e[1][2], 11.6f);
  p[16] = 2;
  Deduct();
  EXPECT_FLOAT_EQ(list.losses[3], 0.13f);
  p[16] = 3;
  p[7] = -9;
  p[1] = 117.5f;
  Deduct();
  EXPECT_FLOAT_EQ(p[1], 116.3f);  // 117.5 - 1.175 = 116.325
}

TEST_F(EtPrediction, OverdriveShapesTheOptimumGearAndTire) {
  p[35] = 274;
  p[36] = 157;
  p[37] = 100;
  p[38] = 67;
  p[40] = 3;
  LossOutcome out = Deduct();
  EXPECT_DOUBLE_EQ(Rounded(out.optimumGear, 4), Rounded(4.16 * 1.33, 4));
  EXPECT_DOUBLE_EQ(Rounded(out.optimumTire, 2), Rounded(29.611111 * 0.67, 2));
  EXPECT_TRUE(ScreenHas("Optimum Gear & Tire sizes will reflect transmission's overdrive gear"));
}

TEST_F(EtPrediction, MissingHorsepowerIsRepaired) {
  p[20] = 0;
  Deduct();
  EXPECT_EQ(Row(2), "ERROR IN PROCEDURE 'DeductETlosses': NetHP = 0 & VehicleWT = 3000");
  EXPECT_EQ(p[9], 100);
  EXPECT_EQ(p[20], 10);
}

TEST(EstimateEt, FromTheSpeed) {
  EXPECT_DOUBLE_EQ(EstimateETfromMPH(120, 1320), 11.27);
  EXPECT_DOUBLE_EQ(EstimateETfromMPH(117.5, 1320), 11.5);
  EXPECT_DOUBLE_EQ(EstimateETfromMPH(37.5, 60), 1.62);
}

// 400 horsepower, 3200 pounds: 37.5 MPH and 1.62 s at 60 feet, 94.5 MPH and 7.13 s at 660.
TEST_F(EtPrediction, SixtyFootAndEighthMile) {
  DistanceResult r60 = PredictAtDistance(p, 60, c());
  EXPECT_FLOAT_EQ(r60.mph, 37.5f);
  EXPECT_FLOAT_EQ(r60.et, 1.62f);
  DistanceResult r660 = PredictAtDistance(p, 660, c());
  EXPECT_FLOAT_EQ(r660.mph, 94.5f);
  EXPECT_FLOAT_EQ(r660.et, 7.13f);
}

// t = 5482: floor(5482 * 30 / 99792 * pi * 100) / 100 = 5.17 and 411 / (5482 * 6000) * 94.5 *
// 63360 / pi = 23.81; an overdrive finish of 0.67 gives 6.8761 and 15.96.
TEST_F(EtPrediction, EighthMileOptimum) {
  EighthMileGear g = EighthMileOptimum(p, 94.5);
  EXPECT_FLOAT_EQ(g.gear18, 5.17f);
  EXPECT_DOUBLE_EQ(Rounded(g.tire18, 2), 23.81);
  p[34] = 5;
  p[35] = 274;
  p[38] = 67;
  p[40] = 4;
  g = EighthMileOptimum(p, 94.5);
  EXPECT_DOUBLE_EQ(Rounded(g.gear18, 4), 6.8761);
  EXPECT_DOUBLE_EQ(Rounded(g.tire18, 2), 15.96);
  p[5] = 0;
  g = EighthMileOptimum(p, 94.5);
  EXPECT_EQ(g.gear18, 0);
  EXPECT_EQ(g.tire18, 0);
}

TEST(SortLossesTest, LargestFirstEqualsKeepTheirOrder) {
  LossList l;
  l.count = 3;
  l.names[1] = "Gear      ";
  l.names[2] = "Stall     ";
  l.names[3] = "Traction  ";
  l.losses[1] = 0.10f;
  l.losses[2] = 0.25f;
  l.losses[3] = 0.10f;
  SortLosses(l);
  EXPECT_EQ(l.names[1], "Stall     ");
  EXPECT_EQ(l.names[2], "Gear      ");
  EXPECT_EQ(l.names[3], "Traction  ");
  EXPECT_FLOAT_EQ(l.losses[1], 0.25f);
  EXPECT_FLOAT_EQ(l.losses[2], 0.10f);
  EXPECT_FLOAT_EQ(l.losses[3], 0.10f);
}

}  // namespace
}  // namespace engine_test
