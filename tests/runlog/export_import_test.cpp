// The log's own export comes back: a run file has its own size limit and wording (not the
// vehicle files' 8 MB), and an export imported again says plainly that its predictions are
// worked out again, or with --keep-predictions keeps each run's prediction as exported.
#include <nlohmann/json.hpp>

#include "runlog_rig.h"
#include "textio/textio_rig.h"

namespace runlog_test {
namespace {

using testing_support::TempFolder;

const std::vector<std::string> kSlip = {
    "runs",  "add",        "MY NOVA", "--date",        "2026-06-02", "--quarter-et",
    "13.41", "--sixty",    "1.9",     "--temperature", "70",         "--barometer",
    "29.92", "--humidity", "40",      "--elevation",   "800"};

// MY NOVA made 400 pounds heavier: every prediction of it changes.
void HeavierNova() {
  textio_test::Params nova = textio_test::QuickVehicle();
  nova[9] += 400;
  textio_test::SaveVehicles({{"MY NOVA", nova},
                             {"BIG BLOCK", textio_test::DetailedVehicle()},
                             {"DYNO CAR", textio_test::DynoVehicle()}});
}

TEST(ExportImport, AnExportKeepsItsPredictionsWhenAskedAndSaysSoWhenNot) {
  TempFolder folder;
  SaveGarage();
  ASSERT_EQ(Command(kSlip).status, 0);
  const nlohmann::json before = Runs();
  for (const bool json : {true, false}) {
    SCOPED_TRACE(json ? "JSON" : "CSV");
    const Outcome exported = Command(json ? std::vector<std::string>{"runs", "export", "--json"}
                                          : std::vector<std::string>{"runs", "export"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    folder.Write("season", exported.out);
    HeavierNova();
    for (const bool keep : {false, true}) {
      SCOPED_TRACE(keep ? "kept" : "worked out again");
      std::filesystem::remove("runs.sqlite");
      std::vector<std::string> args = {"runs", "import", "season"};
      if (keep) args.push_back("--keep-predictions");
      const Outcome o = Command(args);
      ASSERT_EQ(o.status, 0) << o.err;
      EXPECT_NE(o.err.find(keep ? "trapwise: note: season: the predictions the file carries are "
                                  "kept; each run's copy of its vehicle is the vehicle as the "
                                  "database holds it now"
                                : "trapwise: note: season: the predictions the file carries are "
                                  "worked out again, for each vehicle as the database holds it "
                                  "now (--keep-predictions keeps the file's)"),
                std::string::npos)
          << o.err;
      const nlohmann::json after = Runs();
      ASSERT_EQ(after.size(), 1u);
      if (keep) {
        EXPECT_EQ(after[0]["predicted"], before[0]["predicted"]);
        EXPECT_EQ(after[0]["difference"], before[0]["difference"]);
      } else {
        EXPECT_NE(after[0]["predicted"]["quarter_et"], before[0]["predicted"]["quarter_et"]);
      }
    }
    SaveGarage();
    std::filesystem::remove("runs.sqlite");
    ASSERT_EQ(Command(kSlip).status, 0);
  }
}

// A file of runs larger than any file of vehicles may be is read: an export of 10,000 runs
// is about 9 MB.
TEST(ExportImport, ARunFileHasItsOwnSizeLimitAndWording) {
  TempFolder folder;
  SaveGarage();
  ASSERT_EQ(Command(kSlip).status, 0);
  const std::string exported = Command({"runs", "export", "--json"}).out;
  std::filesystem::remove("runs.sqlite");
  // The runs of a 9 MB export: blanks between the values, as an indented file has them.
  folder.Write("big.json", "[" + std::string(9 << 20, ' ') + exported.substr(1));
  const Outcome o = Command({"runs", "import", "big.json"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(Runs().size(), 1u);
  const Outcome vehicles = Command({"import", "big.json"});
  EXPECT_NE(vehicles.err.find("is larger than any file of 115 vehicles can be"), std::string::npos)
      << vehicles.err;
}

}  // namespace
}  // namespace runlog_test
