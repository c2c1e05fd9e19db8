// The head, valve size, port job, piston and compression screens.
#include "engine/defaults.h"
#include "entry/engine/screens.h"

namespace entry::detailed {

namespace {

constexpr int kIntakeValve = 53;
constexpr int kExhaustValve = 54;
constexpr int kPiston = 59;
constexpr int kCompression = 60;
constexpr int kHeadType = 61;
constexpr int kPortJob = 62;
constexpr int kFuel = 63;
constexpr int kInduction = 65;
constexpr float kAlcohol = 2;

// The fuel asked again after a new compression: for a blown engine or a changed ratio, but
// not for alcohol, nor for fuel 3 when the ratio went up.
bool FuelFollows(const Screens& x) {
  const float induction = x.p[kInduction];
  const bool blown = induction == 1 || induction == 2;
  if (!blown && !x.Changed(kCompression)) return false;
  if (x.p[kFuel] == kAlcohol) return false;
  if (x.p[kFuel] == 3 && x.p[kCompression] > x.Shown(kCompression)) return false;
  return true;
}

}  // namespace

Flow HeadType(Screens& x, bool) {
  x.Remember(kHeadType);
  return Walk(x, {[](Screens& y, bool) {
                    const float before = y.p[kHeadType];
                    const Flow f = Ask(y, kHeadType);
                    if (f == Flow::kNext && (y.p[kHeadType] != before || y.p[kIntakeValve] == 0)) {
                      engine::DefaultValveSizes(y.p);
                    }
                    return f;
                  },
                  [](Screens& y, bool) { return y.Single() ? PortJob(y, false) : Flow::kSkip; }});
}

Flow IntakeValve(Screens& x, bool) { return Ask(x, kIntakeValve); }

Flow ExhaustValve(Screens& x, bool) { return Ask(x, kExhaustValve); }

Flow PortJob(Screens& x, bool) { return Ask(x, kPortJob); }

Flow Piston(Screens& x, bool) {
  x.Remember(kPiston);
  return Walk(x, {[](Screens& y, bool) { return Ask(y, kPiston); },
                  [](Screens& y, bool) {
                    return y.Single() && y.Changed(kPiston) ? Compression(y, false) : Flow::kSkip;
                  }});
}

Flow Compression(Screens& x, bool) {
  x.Remember(kCompression);
  return Walk(x, {[](Screens& y, bool) { return Ask(y, kCompression); },
                  [](Screens& y, bool) {
                    return y.Single() && FuelFollows(y) ? Fuel(y, false) : Flow::kSkip;
                  }});
}

}  // namespace entry::detailed
