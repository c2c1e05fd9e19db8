// The hostile files of the vehicle readers, read as files of time slips by runs import: each
// is refused with a message in the program's own words, nothing is logged and the log is left
// as it was.
#include <chrono>

#include "runlog_rig.h"
#include "textio/hostile_inputs.h"

namespace runlog_test {
namespace {

TEST(HostileSlips, RunsImportRefusesItAndLogsNothing) {
  testing_support::TempFolder folder;
  SaveGarage();
  folder.Write("one.csv", std::string(kSlipHeader) + SlipRow(1));
  ASSERT_EQ(Command({"runs", "import", "one.csv"}).status, 0);
  const std::string before = folder.Read("runs.sqlite");
  const hostile::Kind kind = hostile::Runs();
  for (const hostile::Case& h : hostile::Cases()) {
    if (h.only == hostile::Only::kVehicles) continue;
    SCOPED_TRACE(h.what);
    const std::string file = h.make(kind);
    const auto start = std::chrono::steady_clock::now();
    const Outcome o = Command({"runs", "import", file}, h.input(kind));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find(hostile::Fill(h.message, kind)), std::string::npos)
        << o.err.substr(0, 2000);
    EXPECT_NE(o.err.find("nothing was imported"), std::string::npos) << o.err.substr(0, 2000);
    EXPECT_FALSE(hostile::HasControlBytes(o.err)) << o.err.substr(0, 2000);
    // A message stays readable: no cell of the file is copied whole (a slip missing its
    // weather has a line for each figure missing).
    std::istringstream lines(o.err);
    for (std::string line; std::getline(lines, line);) EXPECT_LT(line.size(), 300u) << line;
    EXPECT_LT(o.err.size(), 4000u) << o.err.substr(0, 4000);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(folder.Read("runs.sqlite"), before);
  }
  EXPECT_EQ(Runs().size(), 1u);
}

}  // namespace
}  // namespace runlog_test
