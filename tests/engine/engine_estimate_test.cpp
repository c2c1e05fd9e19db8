// The horsepower-per-cubic-inch factors of heads, ports, fuel, boost, block and induction, and
// the needed carburetor flow with nitrous and boost.
#include "engine/engine_estimate.h"

#include <utility>
#include <vector>

#include "engine_fixture.h"

namespace engine_test {
namespace {

using namespace engine;

struct HpcCase {
  const char* what;
  std::vector<std::pair<int, float>> parts;  // on a 350 CID Chevy small block,
                                             // petrol, no hood scoop, quality 3
  double hpc;
};

class HpPerCid : public EngineTest, public ::testing::WithParamInterface<HpcCase> {};

// The base figure for an average rating of 50 is 0.43 + 75722 / 100000 = 1.18722; each case
// multiplies it by the factors of its parts (single-precision constants).
TEST_P(HpPerCid, FactorsOfTheEngineDescription) {
  const std::pair<int, float> base[] = {{63, 3}, {65, 5}, {72, 3}, {27, 1}, {29, 350}, {26, 4}};
  for (auto [k, v] : base) p[k] = v;
  for (auto [k, v] : GetParam().parts) p[k] = v;
  EXPECT_NEAR(EstimateHPperCID(p, 50, c()), GetParam().hpc, 1e-9) << GetParam().what;
  EXPECT_EQ(h.ScreenText().find_first_not_of(" \n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HpPerCid,
    ::testing::Values(
        // Racing heads with a roller cam: 1.4, 1.4 - 0.15 for steel, 1.1 - 0.05, 0.97 + 0.03
        // for aluminium.
        HpcCase{"roller, aluminium, massive port", {{61, 1}, {41, 1}, {62, 1}}, 1.6621079817080},
        HpcCase{"roller, steel, massive port", {{61, 2}, {41, 1}, {62, 1}}, 1.4840249735588},
        HpcCase{"roller, steel, basic port", {{61, 2}, {41, 1}, {62, 4}}, 1.2465810349312},
        HpcCase{"roller, aluminium, no port", {{61, 1}, {41, 1}, {62, 5}}, 1.1872200403231},
        // Racing heads with another cam: 1.17 - 0.05, 0.95 + 0.05, 0.95.
        HpcCase{"hydraulic, steel, extensive port", {{61, 2}, {41, 3}, {62, 2}}, 1.3296863561764},
        HpcCase{"hydraulic, aluminium, no port", {{61, 1}, {41, 3}, {62, 5}}, 1.1872199938843},
        HpcCase{"hydraulic, steel, no port", {{61, 2}, {41, 3}, {62, 5}}, 1.1278589926422},
        // Iron and stock heads: 1.135 and 0.87 from the table.
        HpcCase{"open-chamber iron, massive port", {{61, 4}, {41, 3}, {62, 1}}, 1.3474946967959},
        HpcCase{"smog heads, no port", {{61, 6}, {41, 3}, {62, 5}}, 1.0328814118838},
        // Closed-chamber iron on a big block (1.09 * 0.99) and on a 420 CID Ford (another 0.99).
        HpcCase{"big block, closed-chamber iron",
                {{61, 3}, {41, 3}, {62, 2}, {27, 2}},
                1.2811291612910},
        HpcCase{"420 CID Ford, closed-chamber iron",
                {{61, 3}, {41, 3}, {62, 2}, {29, 420}, {26, 6}},
                1.2683178818959},
        // Alcohol: 0.99 for the heads, then 1.14.
        HpcCase{"alcohol", {{61, 5}, {41, 3}, {62, 3}, {63, 2}}, 1.3398964961662},
        // Twin turbochargers at 10 psi with intercooler 2 (1.5 lost): h * 8.5 / 16.15 - 0.05 + h;
        // a supercharger at 8 psi with an intercooler choice outside the list loses nothing.
        HpcCase{"twin turbo, intercooler 2",
                {{61, 5}, {41, 3}, {62, 3}, {65, 2}, {66, -10}, {67, 2}},
                1.7439519472189},
        HpcCase{"supercharger, no intercooler",
                {{61, 5}, {41, 3}, {62, 3}, {65, 1}, {66, 8}, {67, 5}},
                1.7075634690095},
        // Hood scoop 2.5 % more, ram air 1.2 % (with build quality 5, 0.95).
        HpcCase{"hood scoop", {{61, 5}, {41, 3}, {62, 3}, {65, 3}}, 1.2047315143012},
        HpcCase{
            "ram air, quality 5", {{61, 5}, {41, 3}, {62, 3}, {65, 4}, {72, 5}}, 1.1299793785500},
        // Nitromethane without a supercharger: 1.7, no head factor, the hood scoop still counts.
        HpcCase{"nitromethane, hood scoop",
                {{63, 1}, {61, 1}, {41, 1}, {62, 1}, {65, 3}},
                2.0687309212415}));

// 7000 RPM, 350 CID, 1.2 hp/CID with a nitrous rating of 150 in use: (150 * 1.12 + 7000) * 350
// * 1.2 / 3456 = 871.11, less a 15th 813.04: 810. The rating counts only while nitrous is used;
// alcohol adds a tenth only without a supercharger or turbocharger (790 with the blower).
TEST_F(EngineTest, RequiredFlowWithNitrousAndBoost) {
  p[13] = 7000;
  p[29] = 350;
  p[63] = 3;
  p[65] = 5;
  p[11] = 150;
  p[10] = 1;
  EXPECT_EQ(RequiredCFM(p, 1.2), 810);
  p[10] = 2;
  EXPECT_EQ(RequiredCFM(p, 1.2), 790);
  p[63] = 2;
  p[65] = 1;
  EXPECT_EQ(RequiredCFM(p, 1.2), 790);
  p[65] = 3;
  EXPECT_EQ(RequiredCFM(p, 1.2), 870);
}

}  // namespace
}  // namespace engine_test
