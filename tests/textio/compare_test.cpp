// The compare command: two vehicles of the database computed as compute computes them, the
// inputs that differ and the results side by side, as text and JSON.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/test_support.h"
#include "textio_rig.h"

namespace textio_test {
namespace {

using testing_support::TempFolder;

// The vehicles of the database through export and compute: each one's result object.
nlohmann::json Computed() {
  // The expected figures come from a second route over the same database: the output of export
  // becomes the input of compute. The results keep the order of the slots, so index 0 stands for
  // #1 and index 1 for #2.
  const Outcome exported = Command({"export"});
  EXPECT_EQ(exported.status, 0) << exported.err;
  const Outcome computed = Command({"compute", "--json", "-"}, exported.out);
  EXPECT_EQ(computed.status, 0) << computed.err;
  return nlohmann::json::parse(computed.out);
}

TEST(Compare, InputsThatDifferAndTheResultsSideBySideAsComputeGivesThem) {
  TempFolder folder;
  Params geared = QuickVehicle();
  geared[2] = 456;  // the rear gear
  geared[9] = 3100;
  // Both vehicles carry the same name on purpose, so only the slots #1 and #2 can tell them apart.
  SaveVehicles({{"STREET NOVA", QuickVehicle()}, {"STREET NOVA", geared}});
  const Outcome o = Command({"compare", "#1", "#2", "--json"});
  ASSERT_EQ(o.status, 0) << o.err;
  const nlohmann::json j = nlohmann::json::parse(o.out);
  EXPECT_EQ(j["a"]["slot"], 1);
  EXPECT_EQ(j["b"]["slot"], 2);
  EXPECT_EQ(j["a"]["name"], "STREET NOVA");
  // The whole array is compared, so an extra input, a missing one or another order fails as well.
  EXPECT_EQ(j["inputs"], nlohmann::json::parse(R"([
      {"parameter": "Gear", "a": 411, "b": 456},
      {"parameter": "Vehicle Weight", "a": 3000, "b": 3100}])"));
  // Quick vehicles have no part ratings to compare; the detailed vehicles of the next test get an
  // array here.
  EXPECT_TRUE(j["ratings"].is_null());
  const nlohmann::json computed = Computed();
  for (const char* field :
       {"et_60ft", "mph_60ft", "et_eighth", "mph_eighth", "et_quarter", "mph_quarter", "best_et",
        "total_losses", "optimum_gear", "optimum_tire", "optimum_stall", "net_hp"}) {
    SCOPED_TRACE(field);
    EXPECT_EQ(j["results"][field]["a"], computed[0][field]);
    EXPECT_EQ(j["results"][field]["b"], computed[1][field]);
  }
  // Without this, the loop above could pass with both sides showing the same vehicle.
  EXPECT_NE(j["results"]["et_quarter"]["a"], j["results"]["et_quarter"]["b"]);

  const Outcome text = Command({"compare", "#1", "#2"});
  ASSERT_EQ(text.status, 0) << text.err;
  // Only the head of the report is pinned here, up to the titles of the results; one result row is
  // checked below.
  EXPECT_TRUE(text.out.starts_with(
      "A: #1 STREET NOVA\nB: #2 STREET NOVA\n\n"
      "Inputs that differ  A       B\n"
      "  Gear              411     456\n"
      "  Vehicle Weight    3000    3100\n\nResults             A       B       B - A\n"))
      << text.out;
  // dump() gives the number as JSON writes it, so the text report must show the same digits. The
  // last column is B minus A, positive here because the heavier car with the other gear is slower.
  const std::string a = computed[0]["et_quarter"].dump(), b = computed[1]["et_quarter"].dump();
  EXPECT_NE(text.out.find("\n  1/4 mile E.T.     " + a + "   " + b + "   +0.21\n"),
            std::string::npos)
      << text.out;
}

TEST(Compare, ADetailedVehicleShowsTheRatingsThatMoved) {
  TempFolder folder;
  Params bigger = DetailedVehicle();
  bigger[49] = 750;  // carburetor CFM
  SaveVehicles({{"BIG BLOCK", DetailedVehicle()}, {"BIG BLOCK 750", bigger}});
  // The second name is typed in lower case, and the first is also the beginning of the second;
  // both must still find one vehicle.
  const Outcome o = Command({"compare", "BIG BLOCK", "big block 750", "--json"});
  ASSERT_EQ(o.status, 0) << o.err;
  const nlohmann::json j = nlohmann::json::parse(o.out);
  ASSERT_TRUE(j["ratings"].is_array());
  ASSERT_FALSE(j["ratings"].empty());
  bool carburetor = false;
  for (const auto& r : j["ratings"]) {
    // A rating that is equal on both sides must not be listed at all.
    EXPECT_NE(r["a"], r["b"]) << r.dump();
    carburetor = carburetor || r["rating"] == "Carburetor CFM";
  }
  EXPECT_TRUE(carburetor) << j["ratings"].dump();
  const Outcome text = Command({"compare", "#1", "#2"});
  EXPECT_NE(text.out.find("\nRatings that moved"), std::string::npos) << text.out;
}

TEST(Compare, RefusesANameOfNoVehicleOrOfTwo) {
  TempFolder folder;
  SaveVehicles({{"NOVA", QuickVehicle()}, {"NOVA", DynoVehicle()}, {"CAMARO", QuickVehicle()}});
  const Outcome o = Command({"compare", "NOVA", "CAMRO"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, "");
  const std::string db = (std::filesystem::current_path() / "DODE007.DB").string();
  // Both names are wrong in different ways, and one run must report both: A fits two slots, B fits
  // none and gets the closest name as a hint.
  EXPECT_EQ(o.err, "trapwise: compare: A: \"NOVA\" names the vehicles #1, #2 of " + db +
                       "; name one by its slot\n"
                       "trapwise: compare: B: no vehicle \"CAMRO\" in " +
                       db + "; did you mean CAMARO? (trapwise vehicles lists them all)\n");
  // Leaving out the second vehicle is a mistake in the command line and gives status 2, unlike the
  // status 1 of a name that cannot be resolved.
  EXPECT_EQ(Command({"compare", "#1"}).status, 2);
}

}  // namespace
}  // namespace textio_test
