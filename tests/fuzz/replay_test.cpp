// Every seed of the fuzzers (valid and damaged files, in tests/fuzz/corpus/<reader>/) read by
// the real reader: no crash under the sanitizers and every property of its target holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/targets.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

class Replay : public ::testing::TestWithParam<fuzz_targets::NamedTarget> {};

TEST_P(Replay, EverySeedKeepsTheReadersPromises) {
  const fs::path seeds =
      fs::path(TRAPWISE_SOURCE_DIR) / "tests" / "fuzz" / "corpus" / std::string(GetParam().name);
  int count = 0;
  for (const auto& entry : fs::directory_iterator(seeds)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    const std::string bytes = s.str();
    testing_support::TempFolder folder;
    EXPECT_EQ(GetParam().run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), "")
        << entry.path().filename();
    ++count;
  }
  EXPECT_GE(count, 5) << "the seeds of " << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Readers, Replay, ::testing::ValuesIn(fuzz_targets::AllTargets()),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
