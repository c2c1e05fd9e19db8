// The horsepower model: speed and horsepower, gross to net, nitrous, exhaust and corrections.
#include "engine/horsepower.h"

#include "devices/program_exit.h"
#include "engine/engine_estimate.h"
#include "engine_fixture.h"

namespace engine_test {
namespace {

using namespace engine;

// Every test starts from an all-zero row and sets only the entries its calculation reads, so an
// entry left out acts as 0 or "not given".
class Horsepower : public EngineTest {
 protected:
  // 3200 pounds with the driver.
  void Weight() {
    p[8] = 200;
    p[9] = 3000;
  }
};

// m = 150 * 0.00426 = 0.639 held as a single; 3200 * 0.639^3 = 834.93.
TEST_F(Horsepower, HorsepowerFromSpeedAndWeight) {
  Weight();
  p[1] = 150;
  EXPECT_DOUBLE_EQ(Rounded(ComputeHP(p, c()), 2), 834.93);
  EXPECT_EQ(h.ScreenText().find_first_not_of(" \n"), std::string::npos);
}

TEST_F(Horsepower, HorsepowerOfZeroIsReportedAndRepaired) {
  Weight();
  p[1] = 0;
  // The key is queued before the call because the error screen waits for one.
  h.Keys("{Enter}");
  // The caller still gets 0 after the repair; the small positive values go only into the row.
  EXPECT_EQ(ComputeHP(p, c()), 0);
  EXPECT_EQ(Row(2), "PROGRAM RUN TIME ERROR #2 (ComputeHP):  Hp =  0");
  EXPECT_EQ(Row(3), "");
  EXPECT_EQ(Row(4), "Press any key to continue");
  EXPECT_EQ(p[1], 10);
  EXPECT_EQ(p[4], 100);
  EXPECT_EQ(p[20], 10);
}

struct GrossCase {
  float slip, gross, net;
};

class GrossToNet : public ::testing::TestWithParam<GrossCase> {};

// (160, 500) with the single constant 0.2 is -1.49e-6, not exactly 0, so it stays.
TEST_P(GrossToNet, NetFromGross) {
  EXPECT_FLOAT_EQ(GrossToNetHP(GetParam().slip, GetParam().gross), GetParam().net);
}

// The cases fit gross * (1 - 0.2 - slip / 200): 500 * 0.775 = 387.5 and 400 * 0.75 = 300. A gross
// of 0 comes back as 1.
INSTANTIATE_TEST_SUITE_P(Examples, GrossToNet,
                         ::testing::Values(GrossCase{5, 500, 387.5f},
                                           GrossCase{160, 500, -1.4901161e-6f}, GrossCase{5, 0, 1},
                                           GrossCase{10, 400, 300}));

// The results fit 0.54 horsepower per rated point: 150 * 0.54 = 81 and 400 * 0.54 = 216. A
// negative rating, as when nitrous is taken away, gives a negative change.
TEST(NitrousNet, WholeHorsepowerAddedByNitrous) {
  EXPECT_EQ(NitrousNetHP(150, 1), 81);
  EXPECT_EQ(NitrousNetHP(400, 1), 216);
  EXPECT_EQ(NitrousNetHP(-150, 2), -81);
  EXPECT_EQ(NitrousNetHP(0, 1), 0);
  EXPECT_EQ(NitrousNetHP(150, 0), 0);
}

struct MphCase {
  int distance;
  float mph;
};

class NewMph : public Horsepower, public ::testing::WithParamInterface<MphCase> {};

// 400 net horsepower for 3200 pounds: cube root of 0.125 = 0.5.
TEST_P(NewMph, SpeedFromHorsepowerAtADistance) {
  Weight();
  p[20] = 400;
  // This is not the exact inverse of ComputeHP: 0.5 / 0.00426 = 117.37, while 117.5 is expected at
  // 1320 feet.
  EXPECT_FLOAT_EQ(ComputeNewMPH(p, GetParam().distance, c()), GetParam().mph);
}

INSTANTIATE_TEST_SUITE_P(Examples, NewMph,
                         ::testing::Values(MphCase{1320, 117.5f}, MphCase{60, 37.5f},
                                           MphCase{660, 94.5f}, MphCase{330, 72.5f},
                                           MphCase{1000, 109}));

TEST_F(Horsepower, NewMphWithoutHorsepowerIsRepaired) {
  Weight();
  // The 10 is a fixed fallback, not the speed of the repaired row: 10 horsepower for 100 + 200
  // pounds would give about 75 MPH.
  EXPECT_EQ(ComputeNewMPH(p, 1320, c()), 10);
  EXPECT_EQ(Row(2), "ERROR IN PROCEDURE 'ComputeNewMPH': NetHP = 0 & VehicleWT = 3000");
  EXPECT_EQ(p[9], 100);
  EXPECT_EQ(p[20], 10);
  EXPECT_DOUBLE_EQ(h.seconds, 3);
}

TEST_F(Horsepower, UnknownDistanceEndsTheProgram) {
  Weight();
  p[20] = 400;
  // The program's end arrives as an exception, so the test can still read the message on the
  // screen.
  EXPECT_THROW(ComputeNewMPH(p, 500, c()), devices::EndProgram);
  EXPECT_EQ(Row(1), "PROGRAM CONSTRUCTION ERROR:  `ComputeNewMPH'");
}

// The comparison allows a few units in the last single-precision place, since a cube root taken
// through logarithms need not be exact.
TEST(CubeRootTest, AgreesWithTheLogarithmForm) {
  EXPECT_FLOAT_EQ(CubeRoot(0.125), 0.5f);
  EXPECT_FLOAT_EQ(CubeRoot(27), 3.0f);
  EXPECT_FLOAT_EQ(CubeRoot(1e-3), 0.1f);
}

// hp 330, no nitrous, "Single": L = floor((300 / 29970 * 32.4 + 1) * 10 + 3) - 10 = 6,
// then 4 * 6 / 1.8 = 13.33 and the loss 44.0.
TEST_F(Horsepower, ExhaustLoss) {
  p[10] = 2;
  p[12] = 5;
  EXPECT_DOUBLE_EQ(Rounded(ExhaustHPLoss(p, 330), 2), 44.0);
  p[12] = 1;
  // The multiplier in these cases is the exhaust choice less one: 4 for choice 5 and 3 for choice
  // 4, which makes it 0 here at every horsepower tried.
  for (double hp : {50.0, 330.0, 1500.0}) EXPECT_EQ(ExhaustHPLoss(p, hp), 0) << hp;
  // Nitrous: floor((300 / 29970 * 41.4 + 1) * 10 + 3) - 10 = 7; 3 * 7 / 1.8 = 11.67 of 330.
  p[10] = 1;
  p[12] = 4;
  EXPECT_DOUBLE_EQ(Rounded(ExhaustHPLoss(p, 330), 2), 38.5);
}

struct AeroCase {
  float style, area, factor;
};

class Aero : public Horsepower, public ::testing::WithParamInterface<AeroCase> {};

TEST_P(Aero, MphCorrectedForBodyAndArea) {
  p[1] = 150;
  p[75] = GetParam().style;
  p[77] = GetParam().area;
  AeroMPHCorrection(p);
  // The speed is held as a single and the factors are given to six decimals, hence the tolerance.
  EXPECT_NEAR(p[1], GetParam().factor * 150.0, 2e-4);
}

// Style 1 at 20 sq ft: d = |86.25 / 20 - 3.75| = 0.5625, factor 0.958025. Style 6 at 30:
// d = -(|44.85 / 30 - 1.95| * 0.34) = -0.1547, factor 0.986853. No area counts as 23.
INSTANTIATE_TEST_SUITE_P(Examples, Aero,
                         ::testing::Values(AeroCase{5, 23, 1}, AeroCase{1, 20, 0.958025f},
                                           AeroCase{3, 0, 0.9802f}, AeroCase{0, 20, 1},
                                           AeroCase{6, 30, 0.986853f}, AeroCase{8, 20, 1}));

// The correction turns at 75: above it each point costs 0.000268 (80 * 0.000268 = 0.02144, 75 *
// 0.000268 = 0.0201), below it each point gains 0.000156.
TEST_F(Horsepower, HumidityCorrection) {
  p[1] = 150;
  p[79] = 80;  // 1 - (0.02144 - 0.0201)
  HumidityMPHCorrection(p);
  EXPECT_FLOAT_EQ(p[1], 150 * 0.99866f);
  // The correction overwrites p[1], so each case must set the speed again or the factors would
  // pile up.
  p[1] = 150;
  p[79] = 50;  // 25 * 0.000156 + 1
  HumidityMPHCorrection(p);
  EXPECT_FLOAT_EQ(p[1], 150 * 1.0039f);
  p[1] = 150;
  // Zero means no humidity was given; taken as a reading it would yield 75 * 0.000156 + 1 = 1.0117
  // and 151.76 MPH.
  p[79] = 0;
  HumidityMPHCorrection(p);
  EXPECT_EQ(p[1], 150);
}

TEST_F(Horsepower, RunConditions) {
  p[71] = 3000;  // 30.00 inches leaves hp unchanged
  p[78] = 80;
  p[81] = 1;
  EXPECT_NEAR(CorrectForRunConditions(p, 500), 500, 1e-4);
  p[80] = 1000;  // 100 - 3.75 percent
  EXPECT_NEAR(CorrectForRunConditions(p, 500), 481.25, 1e-4);
  p[80] = 0;
  p[71] = 2950;  // (2950 * 0.0155 - 46.5) / 100 + 1 = 0.99225
  p[78] = 59;    // (80 - 59) / 5.25 + 100 = 104
  p[81] = 2;     // 97.1 / 100
  // The factors multiply: 500 * 1.00201 = 501.01, whereas adding the percentages (-0.775 + 4 -
  // 2.9) would give 501.63.
  EXPECT_NEAR(CorrectForRunConditions(p, 500), 500 * 0.99225 * 1.04 * 0.971, 1e-3);
}

// 150 to 0 on a quick vehicle: the net horsepower loses 81 and nitrous is off.
TEST_F(Horsepower, NitrousChangeOnAQuickVehicle) {
  Weight();
  p[2] = 411;
  p[3] = 30;
  p[5] = 5;
  p[7] = 4;
  p[10] = 1;
  p[11] = 150;
  p[20] = 481;
  // p[1] and p[6] are still 0 here, so the checks below prove that the call works them out from
  // the new 400 horsepower and the gearing.
  ApplyNitrousChange(p, 150, 0, c());
  EXPECT_EQ(p[11], 0);
  EXPECT_EQ(p[10], 2);
  EXPECT_EQ(p[20], 400);
  EXPECT_FLOAT_EQ(p[1], 117.5f);
  EXPECT_EQ(p[6], 5410);  // floor(4.11 * 124080 / (30 * pi)) = floor(5410.9)
}

TEST_F(Horsepower, NitrousChangeLeavesAnalysedHorsepowerAlone) {
  Weight();
  p[2] = 411;
  p[3] = 30;
  p[5] = 5;
  // With -9, the engine analysis, only the rating and the in-use entry change; the 81 horsepower
  // for a rating of 150 is not added.
  p[7] = -9;
  p[20] = 400;
  ApplyNitrousChange(p, 0, 150, c());
  EXPECT_EQ(p[11], 150);
  EXPECT_EQ(p[10], 1);
  EXPECT_EQ(p[20], 400);
}

// avg 50: 0.43 + floor(1000 * ((49.1 / 4.5) * 2.8 + 1) * 2.4) / 100000 = 1.18722; stock
// aluminium heads with a thorough port job times 0.99 = 1.1753478.
TEST_F(Horsepower, HorsepowerPerCubicInch) {
  p[63] = 3;
  p[61] = 5;
  p[62] = 3;
  p[65] = 5;
  p[72] = 3;
  EXPECT_NEAR(EstimateHPperCID(p, 50, c()), 1.1753478, 1e-6);
  // Only the build quality differs from the call above, so the ratio of the results is its factor
  // alone; quality 3 is neutral.
  p[72] = 1;
  EXPECT_NEAR(EstimateHPperCID(p, 50, c()), 1.1753478 * 1.12, 1e-6);
  EXPECT_EQ(h.ScreenText().find_first_not_of(" \n"), std::string::npos);
}

TEST_F(Horsepower, BuildQualityOutsideTheListKeepsTheValue) {
  p[63] = 3;
  p[61] = 5;
  p[62] = 3;
  p[65] = 5;
  p[72] = 0;
  EXPECT_NEAR(EstimateHPperCID(p, 50, c()), 1.1753478, 1e-6);
  EXPECT_EQ(Row(2), "Error in procedure EstimateHPperCID:  A(AC, BuildQuality) = 0");
  ASSERT_EQ(h.speaker.tones.size(), 1u);
  EXPECT_EQ(h.speaker.tones[0], (devices::ToneRecord{160, 1}));
  // Two seconds for the message plus one tone of a single clock tick, at 18.2 ticks a second.
  EXPECT_DOUBLE_EQ(h.seconds, 2 + 1 / 18.2);
}

TEST_F(Horsepower, NitromethaneWithSuperchargerSetsTheRpmDrop) {
  p[63] = 1;
  p[65] = 1;
  p[72] = 3;
  p[17] = 2000;
  EXPECT_NEAR(EstimateHPperCID(p, 50, c()), 1.18722 * 4.67, 1e-5);
  EXPECT_EQ(p[17], 2800);
  p[63] = 2;  // alcohol raises the RPM drop by 200 up to 2600
  // The estimate writes to the row, so the 2800 from the first call must be replaced. The 2600
  // bounds the drop before the raise, not the result: 2500 + 200 = 2700.
  p[17] = 2500;
  EstimateHPperCID(p, 50, c());
  EXPECT_EQ(p[17], 2700);
}

// 7000 RPM, 350 CID, 1.2 hp/CID: 850.69, less a 15th 793.98, to tens 790; with alcohol and
// no supercharger a tenth more first: 873.38, so 870.
TEST_F(Horsepower, RequiredFlow) {
  // The nitrous entries 10 and 11 stay 0, so nothing is added to the 7000 RPM.
  p[13] = 7000;
  p[29] = 350;
  p[63] = 3;
  p[65] = 5;
  EXPECT_EQ(RequiredCFM(p, 1.2), 790);
  p[63] = 2;
  EXPECT_EQ(RequiredCFM(p, 1.2), 870);
}

}  // namespace
}  // namespace engine_test
