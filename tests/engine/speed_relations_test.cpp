// The drivetrain relations, the 1:1 gear search and the finish-line gear choice.
#include "engine/speed_relations.h"

#include "engine_fixture.h"

namespace engine_test {
namespace {

using engine::CalculateGear;
using engine::CalculateMPH;
using engine::CalculateRPM;
using engine::CalculateSlip;
using engine::CalculateTireHeight;
using engine::FindDirectGear;
using engine::ShiftGears;

class SpeedRelations : public EngineTest {
 protected:
  // 150 MPH, 4.11 gear, 30 inch tire, 5% slip, computed as a dyno vehicle.
  void Base() {
    p[1] = 150;
    p[2] = 411;
    p[3] = 30;
    p[5] = 5;
    p[7] = 4;
  }
  void Gears(float g1, float g2, float g3, float g4, float g5) {
    p[35] = g1;
    p[36] = g2;
    p[37] = g3;
    p[38] = g4;
    p[39] = g5;
  }
};

// N = floor(4.11 * 158400 / (30 * pi)) = floor(6907.5) = 6907; RPM = 6907 + 345 + 5.
TEST_F(SpeedRelations, RpmFromSpeedGearTireAndSlip) {
  Base();
  CalculateRPM(p, c());
  EXPECT_EQ(p[6], 6907);
  EXPECT_EQ(p[4], 7257);
  EXPECT_EQ(h.ScreenText().find_first_not_of(" \n"), std::string::npos);
}

TEST_F(SpeedRelations, TypedRpmIsKeptForModeCodesOneAndMinusOne) {
  for (float mode : {1.0f, -1.0f}) {
    Base();
    p[7] = mode;
    p[4] = 7100;
    CalculateRPM(p, c());
    EXPECT_EQ(p[6], 6907);
    EXPECT_EQ(p[4], 7100);
  }
}

// The finish-line gear's ratio scales the RPM on every run; a typed RPM compounds.
TEST_F(SpeedRelations, OverdriveFinishGearScalesTheRpm) {
  Base();
  Gears(274, 157, 100, 67, 0);
  p[40] = 4;
  CalculateRPM(p, c());
  EXPECT_FLOAT_EQ(p[4], 7257 * 67 / 100.0f);
  CalculateRPM(p, c());
  EXPECT_FLOAT_EQ(p[4], 7257 * 67 / 100.0f);

  p[7] = 1;
  p[4] = 7000;
  CalculateRPM(p, c());
  EXPECT_FLOAT_EQ(p[4], 4690);
  CalculateRPM(p, c());
  EXPECT_FLOAT_EQ(p[4], static_cast<float>(4690 * 67 / 100.0));
}

struct SlipRepair {
  float transmission;
  float newSlip;
  const char* line;
};

class SlipRepairs : public SpeedRelations, public ::testing::WithParamInterface<SlipRepair> {};

TEST_P(SlipRepairs, SlipOfZeroIsRepairedWithItsMessage) {
  Base();
  p[5] = 0;
  p[34] = GetParam().transmission;
  h.Keys("{Enter}");
  CalculateRPM(p, c());
  EXPECT_FLOAT_EQ(p[5], GetParam().newSlip);
  EXPECT_EQ(Row(6), "PROGRAM RUN TIME ERROR #1:   A(AC, Slip) =  0");
  EXPECT_EQ(h.screen.At(6, 1).fg, 12);
  EXPECT_EQ(h.screen.At(6, 30).fg, 7);
  EXPECT_EQ(Row(7), "");
  EXPECT_EQ(Row(8), GetParam().line);
  EXPECT_EQ(Row(9), "");
  EXPECT_EQ(Row(10), "Press any key to continue");
  EXPECT_EQ(h.keyboard.Remaining(), 0u);
  EXPECT_EQ(p[6], 6907);  // computed with the repaired slip
}

INSTANTIATE_TEST_SUITE_P(
    Transmissions, SlipRepairs,
    ::testing::Values(SlipRepair{1, 0.1f, "Transmission slippage has been adjusted to  .1 %"},
                      SlipRepair{2, 10, "Transmission slippage has been adjusted to  10 %"}));

TEST_F(SpeedRelations, TireOfZeroBecomesThirtyInches) {
  Base();
  p[3] = 0;
  h.Keys("{Enter}");
  CalculateRPM(p, c());
  EXPECT_EQ(p[3], 30);
  EXPECT_EQ(p[6], 6907);
  EXPECT_EQ(Row(6), "PROGRAM RUN TIME ERROR IN PROCEDURE 'CalculateRPM':   A(AC,TD) =  0");
  EXPECT_EQ(h.screen.At(6, 1).fg, 12);
  EXPECT_EQ(Row(8), "Tire HT will be set to 30 inches");
  EXPECT_EQ(Row(10), "Press any key to continue");
}

TEST_F(SpeedRelations, MonochromeShowsTheRepairWithoutColour) {
  Base();
  p[3] = -2;
  h.settings.colourMode = 0;
  h.Keys("x");
  CalculateRPM(p, c());
  EXPECT_EQ(h.screen.At(6, 1).fg, 7);
  EXPECT_EQ(Row(6), "PROGRAM RUN TIME ERROR IN PROCEDURE 'CalculateRPM':   A(AC,TD) = -2");
}

// 310 MPH, 8.40 gear, 20 inch tire: floor(8.4 * 327360 / (20 * pi)) = 43764, above 32767.
TEST_F(SpeedRelations, NoSlipRpmBeyondSixteenBitsIsHeldAt32767) {
  p[1] = 310;
  p[2] = 840;
  p[3] = 20;
  p[5] = 5;
  p[7] = 4;
  h.Keys("{Enter}");
  CalculateRPM(p, c());
  EXPECT_EQ(p[6], 32767);
  EXPECT_EQ(p[4], 32767 + 1638 + 5);
  EXPECT_EQ(Row(6), "PROGRAM RUN TIME ERROR IN PROCEDURE 'CalculateRPM':    43764");
  EXPECT_EQ(Row(8), "Press any key to continue");
}

struct SlipCase {
  float rpm;
  float slip;
};

class SlipFromRpm : public SpeedRelations, public ::testing::WithParamInterface<SlipCase> {};

// N is rounded to nearest here: 6908.
TEST_P(SlipFromRpm, SlipIsOneDecimalRoundedDown) {
  Base();
  p[4] = GetParam().rpm;
  CalculateSlip(p);
  EXPECT_FLOAT_EQ(p[5], GetParam().slip);
}

INSTANTIATE_TEST_SUITE_P(Examples, SlipFromRpm,
                         ::testing::Values(SlipCase{6908, 0}, SlipCase{7257, 5},
                                           SlipCase{7253, 4.9f}));

// g = 6907 * 30 / 158400 * pi = 4.10965, so 410; t = 150 * 411 / (6907 * 6000) * 63360 / pi
// = 30.0025, so 30.0.
TEST_F(SpeedRelations, GearAndTireFromNoSlipRpm) {
  Base();
  p[6] = 6907;
  CalculateGear(p);
  EXPECT_EQ(p[2], 410);
  p[2] = 411;
  p[3] = 0;
  CalculateTireHeight(p);
  EXPECT_FLOAT_EQ(p[3], 30.0f);
}

// m = 30 * (6907 / 411 * 100) * 188.49555918 / 63360 = 149.99, shown 150.0.
TEST_F(SpeedRelations, MphFromNoSlipRpm) {
  Base();
  p[1] = 0;
  p[6] = 6907;
  CalculateMPH(p, c());
  EXPECT_FLOAT_EQ(p[1], 150.0f);
}

TEST_F(SpeedRelations, GearZeroInMphBecomes411) {
  Base();
  p[1] = 0;
  p[2] = 0;
  p[6] = 6907;
  CalculateMPH(p, c());
  EXPECT_EQ(p[2], 411);
  EXPECT_FLOAT_EQ(p[1], 150.0f);
  EXPECT_EQ(Row(2), "ERROR IN PROCEDURE 'CalculateMPH': Gear = 0");
  EXPECT_EQ(Row(3), "RESETTING GEAR RATIO TO 4.11");
  EXPECT_DOUBLE_EQ(h.seconds, 3);
}

struct DirectCase {
  float g[5];
  int q, r, s;
  bool error;
};

class DirectGears : public SpeedRelations, public ::testing::WithParamInterface<DirectCase> {};

TEST_P(DirectGears, FindsTheGearsAroundTheDirectGear) {
  const DirectCase& d = GetParam();
  Gears(d.g[0], d.g[1], d.g[2], d.g[3], d.g[4]);
  engine::DirectGear g = FindDirectGear(p, c());
  EXPECT_EQ(g.q, d.q);
  EXPECT_EQ(g.r, d.r);
  EXPECT_EQ(g.s, d.s);
  EXPECT_EQ(ScreenHas("TRANSMISSION 1:1 GEAR NOT FOUND"), d.error);
}

INSTANTIATE_TEST_SUITE_P(Examples, DirectGears,
                         ::testing::Values(DirectCase{{252, 152, 100, 0, 0}, 2, 3, 0, false},
                                           DirectCase{{274, 157, 100, 67, 0}, 2, 3, 4, false},
                                           DirectCase{{176, 0, 0, 0, 0}, 0, 1, 0, true},
                                           DirectCase{{0, 0, 0, 0, 0}, 0, 0, 0, false},
                                           DirectCase{{275, 194, 134, 100, 74}, 3, 4, 5, false}));

TEST_F(SpeedRelations, MissingDirectGearMessage) {
  Gears(176, 0, 0, 0, 0);
  FindDirectGear(p, c());
  EXPECT_EQ(Row(2), "ERROR IN TRANSMISSION GEAR INPUT: TRANSMISSION 1:1 GEAR NOT FOUND.");
  EXPECT_EQ(h.screen.At(2, 1).fg, 12);
  EXPECT_EQ(Row(3), "CHECK AND RE-ENTER ALL TRANSMISSION GEARS");
  EXPECT_EQ(h.screen.At(3, 1).fg, 14);
  EXPECT_DOUBLE_EQ(h.seconds, 3);
  EXPECT_EQ(h.screen.Foreground(), 7);
}

// 1:1 RPM D = 7257 and shift point 7300: the vehicle finishes in the 1:1 gear, no note.
TEST_F(SpeedRelations, FinishesInTheDirectGear) {
  Base();
  Gears(252, 152, 100, 0, 0);
  p[40] = 3;
  p[13] = 7300;
  ShiftGears(p, c());
  EXPECT_EQ(p[40], 3);
  EXPECT_EQ(p[4], 7257);
  EXPECT_FALSE(ScreenHas("NOTE"));
}

// Shift point 10500 is more than 1000 above D = 7257 and 1.52 * 7257 = 11030.6 is below
// 10500 / 15 + 10500 = 11200: the vehicle stays in 2nd gear at 11030.64 RPM.
TEST_F(SpeedRelations, StaysInTheGearBelowWhenTheShiftPointIsFarAbove) {
  Base();
  Gears(252, 152, 100, 0, 0);
  p[40] = 3;
  p[13] = 10500;
  ShiftGears(p, c());
  EXPECT_EQ(p[40], 2);
  EXPECT_FLOAT_EQ(p[4], 11030.64f);
  EXPECT_EQ(Row(2), "NOTE: Vehicle performance will be calculated based on transmission");
  EXPECT_EQ(Row(3), "      remaining in 2nd gear");
  EXPECT_EQ(h.screen.At(2, 1).fg, 14);
  EXPECT_FALSE(ScreenHas("WARNING"));
  EXPECT_DOUBLE_EQ(h.seconds, 3);
}

// D = 7257 is more than 850 above the shift point 6000: overdrive, 7257 * 0.67 RPM.
TEST_F(SpeedRelations, FinishesInOverdriveWhenFarAboveTheShiftPoint) {
  Base();
  Gears(274, 157, 100, 67, 0);
  p[40] = 3;
  p[13] = 6000;
  ShiftGears(p, c());
  EXPECT_EQ(p[40], 4);
  EXPECT_FLOAT_EQ(p[4], 7257 * 0.67f);
  EXPECT_EQ(Row(3), "      finishing in overdrive (4th gear)");
}

// At 174 MPH a 1st-gear finish moves to 2nd at once: D = 8417 (N 8012), 2nd gear RPM
// 12793.84 stays below 1.2 * 12000, and 12793.84 < 12000 / 15 + 12000 = 12800 keeps 2nd.
// At 175 MPH the vehicle stays in 1st for step 5, over-revs and ends in the 1:1 gear.
TEST_F(SpeedRelations, FirstGearBelow175MphMovesToSecond) {
  Base();
  Gears(252, 152, 100, 0, 0);
  p[1] = 174;
  p[40] = 1;
  p[13] = 12000;
  ShiftGears(p, c());
  EXPECT_EQ(p[40], 2);
  EXPECT_FLOAT_EQ(p[4], 12793.84f);

  p[1] = 175;
  p[40] = 1;
  ShiftGears(p, c());
  EXPECT_EQ(p[40], 3);
}

// A gear that is neither q, r nor s gets the warning in light red. A typed RPM of 1500
// (mode code 1) keeps 2nd gear: 1500 * 1.94 = 2910 is below 1.2 * 2500 and the shift point
// lies exactly 1000 above D = 1500; every run of the RPM scales again, to 5645.4.
TEST_F(SpeedRelations, OtherFinishGearGetsTheWarning) {
  Base();
  Gears(275, 194, 134, 100, 74);  // q 3, r 4, s 5
  p[7] = 1;
  p[4] = 1500;
  p[40] = 2;
  p[13] = 2500;
  ShiftGears(p, c());
  EXPECT_EQ(p[40], 2);
  EXPECT_FLOAT_EQ(p[4], 5645.4f);
  EXPECT_EQ(Row(3), "      remaining in 2nd gear");
  EXPECT_EQ(Row(5), "WARNING: CHANGE TRANSMISSION FINISH LINE GEAR AT ENGINE DATA CHANGE SCREEN");
  EXPECT_EQ(h.screen.At(5, 1).fg, 12);
}

// A typed RPM of 0 gives 0 in every gear: the guard resets it to 3000.
TEST_F(SpeedRelations, FinishLineRpmBelowOneIsResetTo3000) {
  Base();
  Gears(252, 152, 100, 0, 0);
  p[7] = 1;
  p[4] = 0;
  p[40] = 3;
  p[13] = 7300;
  h.Keys("{Enter}");
  ShiftGears(p, c());
  EXPECT_EQ(p[4], 3000);
  EXPECT_TRUE(ScreenHas("SEVERE ERROR:  FINISH-LINE = 0 IN PROCEDURE SHIFTGEARS --"));
  EXPECT_TRUE(ScreenHas("ATTEMPTING TO RESET RPM 3000. "));
  EXPECT_TRUE(ScreenHas("Press any key to continue"));
  EXPECT_EQ(h.keyboard.Remaining(), 0u);
}

TEST_F(SpeedRelations, NoTransmissionDataLeavesTheGearAlone) {
  Base();
  p[40] = 3;
  p[4] = 1234;
  ShiftGears(p, c());
  EXPECT_EQ(p[40], 3);
  EXPECT_EQ(p[4], 1234);
}

}  // namespace
}  // namespace engine_test
