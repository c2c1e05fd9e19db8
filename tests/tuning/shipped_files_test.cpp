// The limits and part-ratings files shipped in data/: the very bytes a first start writes, and
// read back at the next start without a message.
#include <fstream>
#include <sstream>

#include "tuning/parameter_file.h"
#include "tuning/ratings_file.h"
#include "tuning/tuning_fixture.h"

namespace tuning {
namespace {

// Compares the two tuning files kept in data/ with what the readers do, using one pair of tests
// for both. One test lets a reader create its file in an empty folder and compares the bytes; the
// other copies the shipped file in first and expects a silent read that leaves it as it was.
// `FileCase` carries what differs between the files: the name, the reader and the flag in the run.
std::string Shipped(const std::string& name) {
  // Binary mode keeps the CR LF line ends for the byte comparison. A file that cannot be opened
  // gives an empty string.
  std::ifstream in(std::string(TRAPWISE_SOURCE_DIR) + "/data/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The screen rows that hold any text.
std::vector<std::string> Written(const devices::Headless& h) {
  std::vector<std::string> rows;
  for (int r = 1; r <= devices::kRows; ++r) {
    const std::string row = testing_support::Trimmed(h, r);
    if (!row.empty()) rows.push_back(row);
  }
  return rows;
}

// The flag is a pointer to a member, so the same test body can reach either flag through `run.*`.
struct FileCase {
  std::string name;
  void (*read)(devices::Console&, vehicle::Run&);
  int vehicle::Run::*unchanged;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// `FileCase`. Without it a failure would print the parameter as raw bytes.
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

// `TuningFileTest` is already a `Test`, so only the parameter interface is added; `TestWithParam`
// would bring in a second `Test` base.
class ShippedFile : public TuningFileTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(ShippedFile, IsWhatAFirstStartWrites) {
  GetParam().read(h.console(), run);
  const std::string shipped = Shipped(GetParam().name);
  // Stops here when the file is absent, rather than reporting a confusing difference in bytes.
  ASSERT_FALSE(shipped.empty()) << "data/" << GetParam().name << " is missing";
  EXPECT_EQ(folder.Read(GetParam().name), shipped);
}

TEST_P(ShippedFile, IsReadWithoutAMessage) {
  folder.Write(GetParam().name, Shipped(GetParam().name));
  // Cleared first, so the 1 expected below can only come from the read.
  run.*GetParam().unchanged = 0;
  GetParam().read(h.console(), run);
  EXPECT_EQ(Written(h), std::vector<std::string>{});
  EXPECT_EQ(run.*GetParam().unchanged, 1);
  EXPECT_EQ(folder.Read(GetParam().name), Shipped(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Files, ShippedFile,
                         ::testing::Values(FileCase{vehicle::kLimitsFile,
                                                    [](devices::Console& c, vehicle::Run& r) {
                                                      ReadParameterFile(c, r);
                                                    },
                                                    &vehicle::Run::LimitsUnchanged},
                                           FileCase{vehicle::kRatingsFile,
                                                    [](devices::Console& c, vehicle::Run& r) {
                                                      ReadRatingsFile(c, r);
                                                    },
                                                    &vehicle::Run::RatingsUnchanged}));

}  // namespace
}  // namespace tuning
