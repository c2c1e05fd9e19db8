// The body style, frontal area, build quality and driver experience screens.
#include "engine/defaults.h"
#include "entry/engine/screens.h"

namespace entry::detailed {

namespace {

constexpr int kDriverExperience = 68;
constexpr int kBuildQuality = 72;
constexpr int kBodyStyle = 75;
constexpr int kFrontalArea = 77;

}  // namespace

Flow BodyStyle(Screens& x, bool) { return Ask(x, kBodyStyle); }

Flow FrontalArea(Screens& x, bool) {
  if (x.Single() && x.p[kBodyStyle] == 0) {
    // The second step enters this function again, which goes on to the question once a body style
    // is stored.
    return Walk(x, {BodyStyle, [](Screens& y, bool) { return FrontalArea(y, false); }});
  }
  // The full sequence recomputes the area on each visit, replacing a stored one; a single screen
  // fills in only an empty one.
  if (x.Full() || (x.p[kFrontalArea] == 0 && x.p[kBodyStyle] > 0)) {
    engine::DefaultFrontalArea(x.p);
  }
  return Ask(x, kFrontalArea);
}

Flow BuildQuality(Screens& x, bool) {
  // Set on each visit in the full sequence, so an earlier answer is replaced by 3.
  if (x.Full()) x.p[kBuildQuality] = 3;
  const Flow f = Ask(x, kBuildQuality);
  if (f == Flow::kNext && x.Full()) x.c.keyboard.Discard();
  return f;
}

Flow DriverExperience(Screens& x, bool) {
  if (x.Full()) x.p[kDriverExperience] = 2;
  return Ask(x, kDriverExperience);
}

}  // namespace entry::detailed
