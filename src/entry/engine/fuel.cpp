// The ignition, fuel and fuel pump screens.
#include "entry/engine/screens.h"

namespace entry::detailed {

namespace {

constexpr int kIgnition = 58;
constexpr int kFuel = 63;
constexpr int kFuelPump = 64;
constexpr float kAlcohol = 2;

}  // namespace

Flow Ignition(Screens& x, bool) { return Ask(x, kIgnition); }

Flow Fuel(Screens& x, bool) {
  x.Remember(kFuel);
  return Walk(x, {[](Screens& y, bool) { return Ask(y, kFuel); },
                  [](Screens& y, bool) {
                    // Changed compares with the value first shown in this call, so accepting
                    // alcohol again leads nowhere. Compression does not lead back here while the
                    // fuel is alcohol, so the two screens cannot keep calling each other.
                    const bool toAlcohol = y.Changed(kFuel) && y.p[kFuel] == kAlcohol;
                    return y.Single() && toAlcohol ? Compression(y, false) : Flow::kSkip;
                  }});
}

Flow FuelPump(Screens& x, bool) { return Ask(x, kFuelPump); }

}  // namespace entry::detailed
