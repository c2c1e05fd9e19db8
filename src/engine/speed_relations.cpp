#include "engine/speed_relations.h"

#include <cmath>

#include "devices/arithmetic.h"
#include "devices/get_key.h"

namespace engine {

namespace {

// No-slip RPM before it is held as a whole number.
double NoSlipRpm(const Row& p) {
  return std::floor(((Get(p, 2) / 100) * ((Get(p, 1) * 63360) / 60)) / (Get(p, 3) * kPi));
}

// A run-time error screen: cleared, the heading at row 6 in colour 12, then colour 7 on 0.
void ErrorHeading(devices::Console& c, const std::string& heading) {
  c.screen.Clear();
  c.screen.Locate(6, 1);
  c.ColourOnly(12);
  c.screen.Print(heading);
  c.Reset();
}

// Slip of 0 or less: the message screen, the repair and the acknowledgement.
void RepairSlip(Row& p, devices::Console& c) {
  ErrorHeading(c, "PROGRAM RUN TIME ERROR #1:   ");
  c.screen.PrintLine("A(AC, Slip) = " + Plain(p[vehicle::Slip]));
  p[vehicle::Slip] = (Get(p, 34) == 1) ? 0.1f : 10.0f;
  c.screen.NewLine();
  c.screen.PrintLine("Transmission slippage has been adjusted to " + Plain(p[vehicle::Slip]) + "%");
  c.screen.NewLine();
  PressAnyKey(c);
}

// Tire height of 0 or less: the message screen, the acknowledgement, then 30 inches.
void RepairTire(Row& p, devices::Console& c) {
  ErrorHeading(c, "PROGRAM RUN TIME ERROR IN PROCEDURE 'CalculateRPM':   ");
  c.screen.PrintLine("A(AC,TD) = " + Plain(p[vehicle::TD]));
  c.screen.NewLine();
  c.screen.PrintLine("Tire HT will be set to 30 inches");
  c.screen.NewLine();
  PressAnyKey(c);
  p[vehicle::TD] = 30;
}

// A no-slip RPM that does not fit a 16-bit whole number is reported and held at 32767.
double HoldNoSlipRpm(double n, devices::Console& c) {
  if (n >= -32768 && n <= 32767) return n;
  ErrorHeading(c, "PROGRAM RUN TIME ERROR IN PROCEDURE 'CalculateRPM':   ");
  c.screen.PrintLine(Plain(n));
  c.screen.NewLine();
  PressAnyKey(c);
  return 32767;
}

// The finish-line RPM limit above which a gear below the 1:1 gear is given up.
bool OverRevs(const Row& p, int q) {
  return Get(p, 40) <= q && Get(p, 4) > Get(p, 13) * Dbl(0.2f) + Get(p, 13);
}

// The note that the prediction uses a gear other than the 1:1 gear.
void GearNote(const Row& p, const DirectGear& g, devices::Console& c) {
  const int gear = devices::CInt(p[40]);
  c.ColourOnly(14, 0);
  c.screen.NewLine();
  c.screen.PrintLine("NOTE: Vehicle performance will be calculated based on transmission");
  if (gear == g.q) {
    c.screen.Print("      remaining in ");
    devices::PrintOrdinal(c, g.q);
    c.screen.PrintLine(" gear");
  } else if (gear == g.s) {
    c.screen.Print("      finishing in overdrive (");
    devices::PrintOrdinal(c, g.s);
    c.screen.PrintLine(" gear)");
  } else {
    c.screen.Print("      remaining in ");
    devices::PrintOrdinal(c, gear);
    c.screen.PrintLine(" gear");
    c.ColourOnly(12);
    c.screen.NewLine();
    c.screen.PrintLine(
        "WARNING: CHANGE TRANSMISSION FINISH LINE GEAR AT ENGINE DATA CHANGE SCREEN");
    c.screen.NewLine();
  }
  c.clock.Pause(3);
  c.screen.Color(7);
}

// A finish-line RPM below 1: the severe error message, the acknowledgement, then 3000.
void RepairRpm(Row& p, devices::Console& c) {
  c.screen.NewLine();
  c.ColourOnly(12);
  c.screen.Print("SEVERE ERROR:  FINISH-LINE =" + Plain(p[4]));
  c.screen.PrintLine("IN PROCEDURE SHIFTGEARS --");
  c.screen.PrintLine("ATTEMPTING TO RESET RPM 3000. ");
  c.screen.NewLine();
  c.screen.PrintLine("Please check the MPH, gear, tire height and transmission gears of this");
  c.screen.PrintLine("vehicle; if the error stays, note its data for the Trapwise developers.");
  c.screen.NewLine();
  c.screen.NewLine();
  c.ColourOnly(15);
  PressAnyKey(c);
  c.screen.Color(7);
  p[4] = 3000;
}

}  // namespace

void CalculateRPM(Row& p, devices::Console& c) {
  if (p[vehicle::Slip] <= 0) RepairSlip(p, c);
  if (p[vehicle::TD] <= 0) RepairTire(p, c);
  const double n = HoldNoSlipRpm(NoSlipRpm(p), c);
  p[6] = static_cast<float>(n);
  if (std::fabs(Get(p, vehicle::kModeCode)) != 1) p[4] = n + std::floor(n * Get(p, 5) / 100) + 5;
  if (p[35] > 0 && p[40] > 0) p[4] = Get(p, 4) * RowAt(p, 34 + devices::CInt(p[40])) / 100;
}

void CalculateSlip(Row& p) {
  const double n = devices::Single(
      std::floor(((Get(p, 2) / 100) * ((Get(p, 1) * 63360) / 60)) / (Get(p, 3) * kPi) + 0.5));
  const double q = devices::Single(Get(p, 4) / n);
  p[5] = (std::floor(q * 1000) - 1000) / 10;
}

void CalculateGear(Row& p) {
  const double g = devices::Single(((Get(p, 6) * Get(p, 3)) / ((Get(p, 1) * 63360) / 60)) * kPi);
  p[2] = std::floor(g * 100);
}

void CalculateMPH(Row& p, devices::Console& c) {
  if (p[2] == 0) {
    c.screen.NewLine();
    c.screen.Print("ERROR IN PROCEDURE 'CalculateMPH': Gear =" + Plain(p[2]));
    c.screen.NewLine();
    c.screen.PrintLine("RESETTING GEAR RATIO TO 4.11");
    p[2] = 411;
    c.clock.Pause(3);
  }
  const double m = (Get(p, 3) * ((Get(p, 6) / Get(p, 2)) * 100) * kSixtyPi) / 63360;
  p[1] = std::floor(m * 10 + 0.5) / 10;
}

void CalculateTireHeight(Row& p) {
  const double t = devices::Single((((Get(p, 1) * Get(p, 2)) / (Get(p, 6) * 6000)) * 63360) / kPi);
  p[3] = std::floor(t * 10) / 10;
}

DirectGear FindDirectGear(Row& p, devices::Console& c) {
  DirectGear g;
  if (p[35] == 0) return g;
  for (int i = 1; i <= 5; ++i) {
    if (p[34 + i] > 0) {
      if (i > 1) g.q = i - 1;
      g.r = i;
    }
    if (p[34 + i] == 100) {
      if (i >= 2) g.q = i - 1;
      // For the fifth gear the "next ratio" is parameter 40, never a ratio.
      if (p[35 + i] < 100 && p[35 + i] > 20) g.s = i + 1;
      g.r = i;
      return g;
    }
  }
  c.screen.NewLine();
  c.ColourOnly(12);
  c.screen.PrintLine("ERROR IN TRANSMISSION GEAR INPUT: TRANSMISSION 1:1 GEAR NOT FOUND.");
  c.ColourOnly(14);
  c.screen.PrintLine("CHECK AND RE-ENTER ALL TRANSMISSION GEARS");
  c.clock.Pause(3);
  c.screen.Color(7);
  g.s = 0;
  return g;
}

void ShiftGears(Row& p, devices::Console& c) {
  if (p[35] == 0) return;
  const DirectGear g = FindDirectGear(p, c);
  // The RPM in the 1:1 gear.
  const int g0 = devices::CInt(p[40]);
  p[40] = static_cast<float>(g.r);
  CalculateRPM(p, c);
  const double d = Get(p, 4);
  p[40] = static_cast<float>(g0);

  if (p[40] == 1 && p[1] < 175) p[40] = 2;
  CalculateRPM(p, c);
  if (p[40] > g.r && g.s == 0) p[40] = static_cast<float>(g.r);
  if (OverRevs(p, g.q)) {
    p[40] = static_cast<float>(g.r);
    CalculateRPM(p, c);
  }

  const double shift = Get(p, 13);
  if (d - shift > 850 || p[40] == g.s) {
    if (g.s != 0) p[40] = static_cast<float>(d - shift > 0 ? g.s : g.r);
  } else if (shift - d > 1000 || p[40] == g.q) {
    const bool holds = RowAt(p, 34 + g.q) * d / 100 < shift / 15 + shift;
    p[40] = static_cast<float>(holds ? g.q : g.r);
  }
  // Tests the RPM left by the earlier steps, not one for the gear just chosen.
  if (OverRevs(p, g.q)) p[40] = static_cast<float>(g.r);
  CalculateRPM(p, c);

  if (p[40] != g.r) GearNote(p, g, c);
  if (p[4] < 1) RepairRpm(p, c);
}

}  // namespace engine
