// The values proposed while a detailed vehicle is entered.
#include "engine/defaults.h"

#include <vector>

#include "engine_fixture.h"

namespace engine_test {
namespace {

using namespace engine;

// One row gives the inputs, transmission type and number of gears, and the ratios expected from
// first gear up.
struct GearCase {
  float type;
  int gears;
  std::vector<float> ratios;  // parameters 35 onwards; empty = nothing written
};

class GearDefaults : public EngineTest, public ::testing::WithParamInterface<GearCase> {};

TEST_P(GearDefaults, RatiosOfTheTransmission) {
  // 999 appears in no expected ratio, so a slot that still holds it was not written.
  for (int k = 35; k <= 39; ++k) p[k] = 999;
  p[34] = GetParam().type;
  DefaultGearRatios(p, GetParam().gears);
  const std::vector<float>& r = GetParam().ratios;
  // All five slots are checked, so a write past the last gear fails too: type 3 with one gear
  // expects 176 in slot 35 and 999 in 36 to 39. The size test comes first and keeps r[i] inside
  // the list, even an empty one.
  for (int i = 0; i < 5; ++i) {
    const float expected = i < static_cast<int>(r.size()) ? r[i] : 999;
    EXPECT_EQ(p[35 + i], expected) << "gear " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, GearDefaults,
    ::testing::Values(GearCase{3, 1, {176}}, GearCase{1, 2, {176, 100}},
                      GearCase{1, 3, {233, 174, 100}}, GearCase{2, 3, {248, 148, 100}},
                      GearCase{3, 3, {252, 152, 100}}, GearCase{4, 3, {246, 176, 100}},
                      GearCase{5, 3, {246, 176, 100}}, GearCase{0, 3, {}},
                      GearCase{1, 4, {252, 188, 146, 100}}, GearCase{5, 4, {274, 157, 100, 67}},
                      GearCase{2, 5, {275, 194, 134, 100, 74}}, GearCase{2, 6, {}},
                      GearCase{2, 0, {}}));

struct MakerCase {
  float cid;
  float maker;
};

class Makers : public EngineTest, public ::testing::WithParamInterface<MakerCase> {};

TEST_P(Makers, ManufacturerFromEngineSize) {
  // This slot is both preset and result: size 350 must turn the 9 into 4, while size 100 must
  // leave it.
  p[26] = 9;
  p[29] = GetParam().cid;
  GuessManufacturer(p);
  EXPECT_EQ(p[26], GetParam().maker);
}

// 100 and 350.5 are no known size below 469: the manufacturer stays "Other" (9).
INSTANTIATE_TEST_SUITE_P(Examples, Makers,
                         ::testing::Values(MakerCase{350, 4}, MakerCase{351, 6}, MakerCase{455, 7},
                                           MakerCase{500, 1}, MakerCase{100, 9}, MakerCase{258, 2},
                                           MakerCase{231, 3}, MakerCase{440, 5}, MakerCase{403, 8},
                                           MakerCase{469, 1}, MakerCase{350.5f, 9},
                                           MakerCase{464, 4}));

// The first three fields are inputs; the last two are the sizes expected in slots 53 and 54.
struct ValveCase {
  float block, head, port;
  float intake, exhaust;
};

class Valves : public EngineTest, public ::testing::WithParamInterface<ValveCase> {};

TEST_P(Valves, ValveSizesOfHeadAndBlock) {
  // No table size is 1, so the rows expecting 1 and 1 (block 0, head 0 or head 7) show that
  // neither slot was written.
  p[53] = 1;
  p[54] = 1;
  p[27] = GetParam().block;
  p[61] = GetParam().head;
  p[62] = GetParam().port;
  DefaultValveSizes(p);
  EXPECT_EQ(p[53], GetParam().intake);
  EXPECT_EQ(p[54], GetParam().exhaust);
}

// The port value can change the result: block 1 with head 3 expects 202 and 160 at port 3, but 194
// and 150 at port 5.
INSTANTIATE_TEST_SUITE_P(
    Table, Valves,
    ::testing::Values(ValveCase{1, 1, 1, 205, 160}, ValveCase{2, 2, 1, 230, 194},
                      ValveCase{1, 3, 3, 202, 160}, ValveCase{1, 4, 4, 194, 150},
                      ValveCase{1, 3, 5, 194, 150}, ValveCase{2, 4, 5, 219, 188},
                      ValveCase{1, 5, 1, 194, 150}, ValveCase{2, 5, 1, 205, 172},
                      ValveCase{1, 6, 1, 176, 146}, ValveCase{2, 6, 1, 202, 160},
                      ValveCase{0, 1, 1, 1, 1}, ValveCase{1, 7, 1, 1, 1},
                      ValveCase{2, 0, 1, 1, 1}));

TEST_F(EngineTest, FrontalAreaOfTheBodyStyle) {
  // Entry 0 is only padding, so that the style number, 1 to 8, indexes the list directly.
  const float area[] = {0, 20, 13, 23, 20, 23, 26, 26, 8};
  for (int style = 1; style <= 8; ++style) {
    p[75] = static_cast<float>(style);
    // Cleared for each style because neighbours can share an area: styles 6 and 7 both expect 26,
    // and a leftover value would hide a missing write.
    p[77] = 0;
    DefaultFrontalArea(p);
    EXPECT_EQ(p[77], area[style]) << style;
  }
  // The numbers just outside 1 to 8 must leave the slot alone; 17 is none of the listed areas, so
  // a write of one would show.
  for (float style : {0.0f, 9.0f}) {
    p[75] = style;
    p[77] = 17;
    DefaultFrontalArea(p);
    EXPECT_EQ(p[77], 17);
  }
}

}  // namespace
}  // namespace engine_test
