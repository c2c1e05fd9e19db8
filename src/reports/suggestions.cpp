// The computer's suggestions: 27 rules in a fixed order, each with its condition and the row
// limit that keeps it from writing when the column is full.
#include <cmath>
#include <initializer_list>
#include <string>

#include "devices/arithmetic.h"
#include "reports/part_ratings.h"

namespace reports {

namespace {

// The single-precision constants the rules compare the cam ratio with.
constexpr double kWayTooSmall = 0.8f;
constexpr double kTooSmall = 0.9f;
constexpr double kTooRadical = 1.1f;
constexpr double kWayTooRadical = 1.2f;

// The column of suggestions as the rules fill it.
struct Column {
  devices::Console& c;
  const SuggestionInputs& in;
  // The next free row. Say moves it down, and ApplySuggestionRule returns it to its caller.
  int row;

  // P gives the vehicle's own value and R the rating, and rules often read both under one index,
  // as PoorFuel does with 63.
  double P(int k) const { return in.p[k]; }
  double R(int k) const { return in.R[k]; }
  double Mph() const { return in.p[1]; }
  // The limit is exclusive: 22 allows a start on row 21 at the latest. A limit of 22 for one line,
  // 21 for two and 20 for three keeps the text at row 21 or above, so a rule that gains a line
  // needs a lower limit.
  bool Room(int limit) const { return row < limit; }
  // The lines of one suggestion, each from the suggestion column, then one empty row.
  void Say(std::initializer_list<std::string> lines) {
    // Two lines starting on row 10 land on rows 10 and 11 and leave the row at 13, with row 12
    // empty.
    for (const std::string& line : lines) {
      c.screen.Locate(row, kSuggestionColumn);
      c.screen.Print(line);
      ++row;
    }
    ++row;
  }
};

// Compares the shift point p[13] with the finish-line RPM p[4], with an uneven tolerance. At 6000
// RPM a shift point above 6300 suggests advancing and one below 5900 retarding, while anything
// between gives nothing. The limits on p[48] stop the advice once that value has reached 4 or -4.
void CamTiming(Column& s) {
  if (s.P(13) > s.P(4) + 300 && s.P(48) < 4) {
    if (s.Room(22)) s.Say({"Advance CAM -or- add more gear"});
  } else if (s.P(13) < s.P(4) - 100 && s.P(48) > -4) {
    s.Say({"Retard CAM -or- use less gear"});
  }
}

// The ratio is judged first, and only inside the band are the ratings compared. Rating 42 must
// lead 44 or 49 by more than 15: 100 against 84 counts, 100 against 85 does not. The matchup then
// selects which of the two remedies is shown.
void CamSize(Column& s) {
  const double ratio = s.in.camRatio;
  if (ratio < kTooSmall) {
    if (!s.Room(22)) return;
    s.Say({ratio < kWayTooSmall ? "Camshaft is WAY too small for engine"
                                : "Camshaft profile is too small for engine"});
  } else if (ratio > kTooRadical) {
    if (!s.Room(22)) return;
    s.Say({ratio >= kWayTooRadical ? "Camshaft is WAY too radical for engine"
                                   : "Camshaft profile is too radical for engine"});
  } else if ((s.in.absRating[42] - s.in.absRating[44] > 15 ||
              s.in.absRating[42] - s.in.absRating[49] > 15) &&
             s.Room(20)) {
    if (s.in.matchup < 85) {
      s.Say({"Camshaft profile needs less Total", "(advertised) Duration"});
    } else {
      s.Say({"Camshaft profile needs more Duration", "at .050'' and / or Valve lift"});
    }
  }
}

// The split at 110 keeps the two suggestions apart: below it the separation can only be raised,
// from it on only lowered. Equal RPM values in p[4] and p[13] give neither.
void LobeSeparation(Column& s) {
  if (!s.Room(22) || s.in.matchup >= 90) return;
  if (s.P(46) < 110 && s.P(4) < s.P(13) && s.P(14) < s.P(4) - s.P(17)) {
    s.Say({"Try increasing Cam lobe separation"});
  } else if (s.P(46) >= 110 && s.P(4) > s.P(13)) {
    s.Say({"Try decreasing Cam lobe separation"});
  }
}

void CamType(Column& s) {
  // Type 1 is left out because there is no further upgrade to offer.
  if (!(s.R(41) <= 95 && s.Mph() >= 80 && s.P(41) > 1) || !s.Room(21)) return;
  // A high shift point overrides the step-by-step advice: type 3 at 7000 RPM gets this demand,
  // while at 6500 it gets the solid-lift suggestion below.
  if (s.P(13) >= 6800 && s.P(41) >= 3) {
    s.Say({"You MUST upgrade to a Solid or Roller CAM"});
    return;
  }
  const std::string lead = "Consider upgrading to a ";
  switch (devices::CInt(s.P(41))) {
    case 4:
      s.Say({lead, "Hi-performance Hydraulic CAM"});
      break;
    case 3:
      s.Say({lead + "Solid-lift CAM"});
      break;
    // Takes type 2, and also any value above 4.
    default:
      s.Say({lead + "Roller CAM"});
      break;
  }
}

// The row limit is that of the two-line form, so the shorter form is held back on row 21 as well.
void HeadersTooLarge(Column& s) {
  if (!(s.Mph() <= 160 && s.P(32) > 0 && s.R(32) > 97 && s.P(32) >= 3 && s.P(4) < s.P(13)) ||
      !s.Room(21)) {
    return;
  }
  if (s.P(15) == 1 && s.P(12) == 1) {
    s.Say({"If this is a street machine:", "Try smaller headers. (Press F1 for Help)"});
  } else {
    s.Say({"Try smaller headers. (Press F1 for Help)"});
  }
}

// Needs a rating of 94 or less where HeadersTooLarge needs more than 97, so the two never
// contradict each other, and ratings between bring no header advice.
void HeadersTooSmall(Column& s) {
  if (s.P(32) > 0 && s.R(32) <= 94 && s.Mph() >= 80 && s.P(12) <= 3 && s.P(32) < 9 && s.Room(21)) {
    s.Say({"Headers this small may cause long-term", "engine damage. (Press F1 for Help)"});
  }
}

// Cannot meet FuelTooGood for the same vehicle: this one needs a rating below 90, that one a
// rating above 105.
void PoorFuel(Column& s) {
  if (s.R(63) < 90 && s.Mph() >= 80 && s.P(63) > 3 && s.Room(20)) {
    s.Say({"A Fuel octane rating this poor may damage", "engine unless  distributor  timing is re-",
           "tarded  (but then E.T. will be hurt)"});
  }
}

void FuelPump(Column& s) {
  const double pump = s.P(64);
  const double mph = s.Mph();
  // A higher pump number is accepted only up to a lower speed, and nitrous, p[10] equal to 1,
  // tightens this. Pump 3 at 100 mph passes without nitrous but not with it.
  const bool needed = (pump >= 4 && mph > 92) || (pump >= 3 && mph >= 110) ||
                      (s.P(10) == 1 && mph > 95 && pump > 2) || (mph >= 140 && pump != 1);
  if (!needed || !s.Room(22)) return;
  // Pump 2 at 150 mph is reported but not as urgent; pump 3 at that speed is.
  const std::string urgent = pump > 2 && mph >= 120 ? "URGENT: " : "";
  s.Say({urgent + "Increase fuel pump delivery!"});
}

void Carburetor(Column& s) {
  // Values 1 and 2 of p[65] are the supercharger and turbocharger that LessCompression names, so
  // engines with either are left out.
  if (s.P(65) > 2 && s.P(55) != 4 && s.R(56) < 96 && s.Room(22)) {
    s.Say({"Try larger carburetor(s)"});
  }
}

void PortJob(Column& s) {
  if (s.R(62) <= 95 && s.Mph() >= 80 && s.Room(22)) {
    s.Say({s.R(62) < 87 ? "Better head port job BADLY needed" : "Better head port job needed"});
  }
}

void Heads(Column& s) {
  if (s.R(61) <= 94 && s.Mph() >= 80 && s.Room(22)) s.Say({"Better cylinder heads needed"});
}

void Traction(Column& s) {
  if (!s.Room(22)) return;
  // Pounds of vehicle per net horsepower: 3000 pounds and 300 HP give 10. The lower it is, the
  // better the tires and traction must be to avoid the first warning.
  const double w = s.P(9) / s.P(20);
  const double tire = s.P(15);
  const double grip = s.P(16);
  const bool worse = (w <= 14 && tire > 2 && grip <= 2) || (w <= 12 && tire > 2 && grip <= 3) ||
                     (w <= 10 && tire > 2 && grip <= 4) || (w <= 8 && tire > 1 && grip <= 2) ||
                     (w <= 6 && tire > 1 && grip <= 3) || (w <= 4 && tire > 1 && grip <= 4);
  const bool better = (w >= 14 && tire <= 4 && grip >= 4) || (w >= 11 && tire <= 3 && grip >= 3) ||
                      (w >= 8 && tire <= 2 && grip >= 3) || (w >= 6 && tire == 1 && grip >= 2) ||
                      (w >= 4 && tire == 1 && grip >= 3);
  const std::string quoted = "\"" + s.in.traction + "\"";
  // The two tables overlap, so the order decides. A ratio of 12 with tire 3 and grip 3 fits both
  // and is reported as worse.
  if (worse) {
    s.Say({"Traction may be worse than " + quoted});
  } else if (better) {
    s.Say({"Traction may be better than " + quoted});
  }
}

void Ignition(Column& s) {
  const double ign = s.P(58);
  const double mph = s.Mph();
  // Without nitrous, value 2 passes below 200 mph, 3 below 120 and 4 up to 105. With nitrous,
  // anything above 2 is reported from 105 on.
  const bool needed = (ign != 1 && mph >= 200) || (ign >= 3 && mph >= 120) ||
                      (ign >= 4 && mph > 105) || (s.P(10) == 1 && mph >= 105 && ign > 2);
  if (needed && s.Room(22)) s.Say({"Better ignition system needed"});
}

void Pistons(Column& s) {
  const double pistons = s.P(59);
  const double mph = s.Mph();
  // The tests for exactly 3 and 4 bring those values in at 100 and 95 mph; without them both would
  // wait until 105. Values up to 2 are not reported at any speed.
  const bool needed = (pistons > 2 && mph >= 105) || (pistons == 3 && mph >= 100) ||
                      (pistons == 4 && mph >= 95) || (s.P(10) == 1 && mph >= 80 && pistons > 2);
  if (needed && s.Room(22)) s.Say({"Better pistons needed"});
}

void FuelTooGood(Column& s) {
  // The fuel rating must also exceed rating 60, the one the compression rules use, and p[66] must
  // lie within 1 of zero, so clearly boosted engines keep their fuel.
  if (s.P(63) > 2 && s.R(63) > 105 && s.Mph() >= 85 && s.R(63) > s.R(60) &&
      std::fabs(s.P(66)) < 1 && s.Room(21)) {
    s.Say({"Using lower fuel octane will help (if", "distributor timing on vehicle is reset)"});
  }
}

void Intercooler(Column& s) {
  if (s.P(65) == 2 && std::fabs(s.P(66)) > 0 && (s.P(67) == 0 || s.P(67) == 4) && s.Room(22)) {
    s.Say({"Adding an Intercooler would help E.T."});
  }
}

void MoreCompression(Column& s) {
  // Requires p[66] to be exactly 0 where LessCompression requires it not to be, so only one of the
  // two can apply.
  if (s.R(60) <= 87 && s.P(66) == 0 && s.P(60) < 14 && s.Room(22)) {
    s.Say({s.P(63) == 2 ? "More compression needed with Alcohol" : "More compression needed"});
  }
}

void LessCompression(Column& s) {
  const bool blown = s.P(65) == 1 || s.P(65) == 2;
  const bool boosted = std::fabs(s.P(66)) > 0;
  // A high rating alone is not enough, because the next test asks for boost and a blower as well.
  // With both, a compression above 11 already counts, even when the rating is below 115.
  const bool tooMuch = s.R(60) >= 115 || (blown && boosted && s.P(60) > 11);
  if (tooMuch && boosted && blown && s.Mph() < 200 && s.Room(22)) {
    s.Say({std::string(s.P(65) == 1 ? "Super" : "Turbo") + "chargers require less compression"});
  }
}

void Cooling(Column& s) {
  if (s.P(81) > 1 && s.Mph() >= 80 && s.Room(22)) s.Say({"Cooling engine completely would help"});
}

void WeightAndSize(Column& s) {
  // Pounds per unit of engine size: 3500 over 350 is exactly 10 and passes, 3600 over 350 is about
  // 10.3 and goes on to the advice.
  if (!(s.P(9) / s.P(29) > 10) || !s.Room(21)) return;
  const bool small = s.P(29) < 454;
  const bool heavy = s.P(9) > 1900;
  if (small && heavy) {
    s.Say({"Reduce vehicle weight if possible", "or increase engine size"});
  } else if (heavy) {
    s.Say({"Reduce vehicle weight if possible"});
  } else if (small) {
    s.Say({"Increase engine size if possible"});
  } else {
    s.Say({});
  }
}

void Manifold(Column& s) {
  if (!s.Room(22)) return;
  if (s.R(57) >= 115 && s.P(57) < 6) {
    // The driveable wording holds up to 115 mph, or up to 160 when the tire value is above 1;
    // beyond that the text speaks of RPM.
    const bool driveable = s.Mph() <= 115 || (s.P(15) > 1 && s.Mph() <= 160);
    s.Say({driveable ? "Less manifold may be more driveable" : "Lower RPM manifold may help"});
  } else if (s.R(57) <= 90 && s.P(57) > 1) {
    s.Say({"Higher performance manifold needed"});
  }
}

void RockersUp(Column& s) {
  // One low rating of the three is enough. RockersDown asks for p[51] of at least 160 against at
  // most 150 here, so the pair cannot both fire when the ratings are mixed.
  if ((s.R(49) <= 85 || s.R(42) <= 85 || s.R(44) <= 85) && s.Mph() >= 80 && s.P(51) <= 150 &&
      s.P(27) == 1 && s.Room(22)) {
    s.Say({"Try 1.6 ratio Rocker Arms"});
  }
}

void RockersDown(Column& s) {
  if ((s.R(49) >= 115 || s.R(42) >= 115 || s.R(44) >= 115) && s.Mph() >= 80 && s.P(51) >= 160 &&
      s.P(27) == 1 && s.Room(22)) {
    s.Say({"Try 1.5 ratio Rocker Arms"});
  }
}

void Balance(Column& s) {
  if (s.in.matchup < 85 && s.Mph() >= 85 && s.Room(21)) {
    s.Say({"Either make engine less radical, or", "improve chassis (gear, stall, tires)"});
  }
}

void Exhaust(Column& s) {
  if ((s.P(12) >= 3 || s.P(33) <= 7) && s.Mph() >= 105 && s.R(12) < 92 && s.Room(22)) {
    // A p[32] of 0 means there are no headers to build on, so they are asked for before any other
    // exhaust work.
    s.Say({s.P(32) > 0 ? "Upgrade exhaust system" : "Headers critically needed"});
  }
}

void DriverWeight(Column& s) {
  if (s.P(8) >= 270 && s.Mph() >= 80 && s.Room(22)) s.Say({"Lighter driver needed"});
}

void Driver(Column& s) {
  const double skill = s.P(68);
  const double mph = s.Mph();
  const bool nitrous = s.P(10) == 1;
  // A higher skill value means less experience: 3 is reported from 140 mph, 4 from 120, and
  // nitrous lowers the speed to 100 for both.
  const bool needed = (skill > 2 && mph >= 200) || (skill >= 4 && mph >= 120) ||
                      (skill >= 3 && mph >= 140) || (nitrous && mph >= 100 && skill >= 3) ||
                      (nitrous && s.P(16) >= 3 && skill > 2);
  if (!needed || !s.Room(22)) return;
  const bool warning = skill > 3 && mph > 115 && s.P(15) > 1 && nitrous;
  s.Say({warning ? "WARNING: Driver needs more experience" : "Better driver needed"});
}

using Rule = void (*)(Column&);

// The position is the rule number callers use: 1 is CamTiming and 27 is Driver. Reordering the
// table changes which rule a given number runs.
constexpr Rule kRules[] = {
    CamTiming, CamSize,       LobeSeparation, CamType,     HeadersTooLarge, HeadersTooSmall,
    PoorFuel,  FuelPump,      Carburetor,     PortJob,     Heads,           Traction,
    Ignition,  Pistons,       FuelTooGood,    Intercooler, MoreCompression, LessCompression,
    Cooling,   WeightAndSize, Manifold,       RockersUp,   RockersDown,     Balance,
    Exhaust,   DriverWeight,  Driver,
};
static_assert(std::size(kRules) == 27);

}  // namespace

// Runs one rule, numbered from 1, and returns the next free row. The row comes back unchanged when
// the rule does not apply, finds no room or has a number outside the table. Nothing but the row
// carries over between calls, so the caller must pass the returned row to the next one.
int ApplySuggestionRule(devices::Console& c, const SuggestionInputs& in, int rule, int row) {
  if (rule < 1 || rule > static_cast<int>(std::size(kRules))) return row;
  Column s{c, in, row};
  kRules[rule - 1](s);
  return s.row;
}

}  // namespace reports
