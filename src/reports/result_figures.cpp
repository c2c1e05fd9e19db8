// How the results screen forms its figures: the pictures of the speed line, the estimates,
// the losses and the optimum settings.
#include <cctype>
#include <cmath>
#include <string>

#include "devices/arithmetic.h"
#include "devices/number_form.h"
#include "reports/results.h"

namespace reports {

namespace {

using devices::Picture;

bool StartsWithUpper(const std::string& text, const char* prefix) {
  const std::string head = text.substr(0, std::string(prefix).size());
  std::string upper;
  for (char ch : head) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return upper == prefix;
}

std::string Horsepower(double hp) { return Picture(hp < 1000 ? "###.##" : "####.##", hp); }

// The 1/8-mile E.T. with its share of the losses, its picture chosen by that value as shown:
// one that rounds to 10.00 or more takes the two-digit picture, so it never overflows.
std::string EighthMileEt(double et) {
  const std::string shown = Picture(" #.##", et);
  return shown.find('%') != std::string::npos ? Picture("##.##", et) : shown;
}

// The losses above 0 in list order, each with its "(too much)" mark.
void FormLosses(ResultFigures& f, const engine::Row& p, const engine::Prediction& r) {
  // The optimum gear as shown against the ratio held as a single: a ratio equal to the
  // optimum on the screen is not too much.
  const double currentGear = devices::Single(engine::Get(p, 2) / 100);
  for (int i = 1; i <= 3; ++i) {
    const double loss = r.losses.losses[i];
    if (loss <= 0) continue;
    const std::string& name = r.losses.names[i];
    const bool tooMuchGear = StartsWithUpper(name, "GEAR") && r.optimumGear < currentGear;
    const bool tooMuchStall = StartsWithUpper(name, "STALL") && p[14] > r.optimumStall;
    f.losses.push_back({name, Picture("##.##", loss), tooMuchGear || tooMuchStall});
  }
}

void FormOptimum(ResultFigures& f, const engine::Prediction& r) {
  const std::string& name = r.losses.names[1];
  const double first = r.losses.losses[1];
  const double quarterEt = r.QuarterEt();
  const double lowered = quarterEt - first;
  f.optimumName = name.substr(0, name.find(' '));
  f.loweredEt = Picture(lowered < 10 ? "#.##" : "##.##", lowered);
  f.optimumStall = devices::PlainNumber(r.optimumStall);
  f.optimumGear = Picture("##.##", r.optimumGear);
  f.optimumTire = Picture("##.#", r.optimumTire);
  f.gear18 = Picture("##.##", r.gear18);
  f.tire18 = Picture("##.#", r.tire18);
}

}  // namespace

double EstimateGrossHP(double net, double slip) {
  return std::floor(net + net / 4 + net * slip / 100);
}

SpeedFigures FormSpeedLine(const vehicle::Run& run, int slot) {
  const engine::Row& p = run.A[slot];
  const double mph = p[1];
  const double rpm = p[4];
  const double slip = p[5];
  SpeedFigures f;
  f.mph = mph < 100 ? Picture("##.#", mph) + "    " : Picture("###.#", mph) + "   ";
  f.gear = Picture("#.##", engine::Get(p, 2) / 100);
  f.tire = Picture("##.#", p[3]);
  f.rpm = Picture(rpm > 9999 ? "#####" : "####", rpm);
  f.slip = Picture(slip >= 10 ? "##.#" : "#.#", slip);
  return f;
}

ResultFigures FormResults(const vehicle::Run& run, const engine::Prediction& r) {
  const engine::Row& p = run.A[run.Slot()];
  const double quarterEt = r.QuarterEt();
  const double total = r.TotalLoss();
  ResultFigures f;
  f.engineTest = devices::CInt(p[vehicle::kModeCode]) == vehicle::mode::kEngineTest;
  f.computable = quarterEt > 0;
  f.speed = FormSpeedLine(run, run.Slot());
  f.bestEt = Picture("##.##", r.BestEt());
  const double gross = p[21] != 0 ? p[21] : EstimateGrossHP(p[20], p[5]);
  f.grossHp = Horsepower(gross);
  f.netHp = Horsepower(p[20]);
  if (f.computable) {
    f.mph60 = Picture(" ##.#", r.mph60);
    f.et60 = Picture(" #.##", r.et60 + total / 7.25);
    const double mph = r.mph660;
    f.mph18 = Picture(mph >= 100 ? "###.#" : " ##.#", mph);
    f.et18 = EighthMileEt(r.et660 + total / 3.25);
    f.mph14 = Picture("###.#", p[1]);
    f.et14 = Picture("##.##", quarterEt);
  }
  if (total == 0 && quarterEt > 0) {
    f.outcome = ResultFigures::Outcome::kOptimum;
  } else if (total == 0 && quarterEt == 0) {
    f.outcome = ResultFigures::Outcome::kCombinationError;
  } else {
    f.outcome = ResultFigures::Outcome::kLosses;
    FormLosses(f, p, r);
    f.totalLosses = Picture("##.##", total);
    FormOptimum(f, r);
  }
  return f;
}

}  // namespace reports
