// The engine size, cylinders, manufacturer and engine category screens.
#include "engine/defaults.h"
#include "entry/engine/screens.h"

namespace entry::detailed {

namespace {

constexpr int kManufacturer = 26;
constexpr int kEngineType = 27;
constexpr int kCylinders = 28;
constexpr int kEngineSize = 29;
constexpr float kChevy = 4;

// The engine category that the size (and a Chevy's size) decides without a screen; 0 when the
// screen has to ask.
float CategoryBySize(double size, float manufacturer) {
  if (size <= 350) return 1;
  if (size > 350 && size < 396 && manufacturer == kChevy) return 1;
  if (size > 415) return 2;
  return 0;
}

}  // namespace

Flow EngineSize(Screens& x, bool) {
  x.Remember(kEngineSize);
  x.sizeAtEntry = x.p[kEngineSize];
  if (x.Full()) return Ask(x, kEngineSize);
  return Walk(x, {[](Screens& y, bool) { return Ask(y, kEngineSize); }, Cylinders, Manufacturer,
                  EngineCategory});
}

Flow Cylinders(Screens& x, bool) {
  float& cylinders = x.p[kCylinders];
  if (x.Full() || cylinders == 0) {
    const double size = engine::Get(x.p, kEngineSize);
    cylinders = size < 195 ? 4.0f : (size < 265 ? 6.0f : 8.0f);
  }
  return Ask(x, kCylinders);
}

Flow Manufacturer(Screens& x, bool) {
  if (x.p[kManufacturer] == 0 || x.p[kEngineSize] != x.sizeAtEntry) engine::GuessManufacturer(x.p);
  return Ask(x, kManufacturer);
}

Flow EngineCategory(Screens& x, bool) {
  const float decided = CategoryBySize(engine::Get(x.p, kEngineSize), x.p[kManufacturer]);
  if (decided > 0) {
    x.p[kEngineType] = decided;
    return Flow::kSkip;
  }
  if (x.p[kEngineSize] != x.sizeAtEntry) x.p[kEngineType] = 0;
  return Ask(x, kEngineType);
}

}  // namespace entry::detailed
