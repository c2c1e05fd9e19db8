// A soak run: long random but valid key scripts (seeded, so a failure can be replayed) through
// the whole program with trapwise-script, one after another in the same folder, for a bounded
// time. No run may crash or hang, and the database each run leaves behind must load again.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "devices/headless.h"
#include "devices/program_exit.h"
#include "support/test_support.h"
#include "support/tmux.h"
#include "vehicle/database.h"
#include "vehicle/run.h"

namespace {

using testing_support::ReadFile;
namespace fs = std::filesystem;
using testing_support::ShellQuote;

// Keys with their weights: mostly digits and Enter, so that entries are accepted and the
// chains go deep, with every named key of the notation among them.
struct WeightedKey {
  const char* key;
  int weight;
};

constexpr WeightedKey kKeys[] = {
    {"0", 6},           {"1", 14},       {"2", 10},         {"3", 8},          {"4", 6},
    {"5", 6},           {"6", 5},        {"7", 5},          {"8", 4},          {"9", 4},
    {".", 3},           {"-", 1},        {"{Enter}", 22},   {"{Space}", 3},    {"{Esc}", 3},
    {"{Backspace}", 2}, {"Y", 2},        {"N", 2},          {"A", 1},          {"R", 1},
    {"C", 1},           {"M", 1},        {"{F1}", 2},       {"{F2}", 3},       {"{F3}", 1},
    {"{F4}", 2},        {"{F5}", 1},     {"{F6}", 1},       {"{F7}", 1},       {"{F8}", 3},
    {"{F9}", 1},        {"{F10}", 2},    {"{Shift-F1}", 1}, {"{Shift-F8}", 1}, {"{Shift-F9}", 1},
    {"{Up}", 1},        {"{Down}", 1},   {"{PgUp}", 1},     {"{PgDn}", 1},     {"{Ctrl-A}", 1},
    {"{Ctrl-D}", 1},    {"{Ctrl-E}", 1}, {"{Ctrl-R}", 1},   {"{Ctrl-S}", 1},   {"{Ctrl-V}", 1},
};

// A script of `count` keys from the seed; every one starts the program from its main menu.
std::string RandomScript(unsigned seed, int count) {
  std::vector<int> weights;
  for (const WeightedKey& k : kKeys) weights.push_back(k.weight);
  std::mt19937 random(seed);
  std::discrete_distribution<int> pick(weights.begin(), weights.end());
  std::string script = "1\n";
  for (int i = 0; i < count; ++i) {
    script += kKeys[pick(random)].key;
    if (i % 40 == 39) script += '\n';
  }
  return script + "\n";
}

int Shell(const std::string& command) {
  int st = std::system(command.c_str());
  if (WIFEXITED(st)) return WEXITSTATUS(st);
  return WIFSIGNALED(st) ? 128 + WTERMSIG(st) : -1;
}

TEST(Soak, RandomKeysNeverCrashHangOrLoseTheDatabase) {
  const char* env = std::getenv("TRAPWISE_SOAK_SECONDS");
  const int seconds = env ? std::atoi(env) : 60;
  constexpr int kKeysPerScript = 2500;
  testing_support::TempFolder folder;
  const fs::path dir = folder.path() / "data";
  fs::create_directories(dir);
  for (const auto& e : fs::directory_iterator(fs::path(TRAPWISE_SOURCE_DIR) / "data"))
    if (e.is_regular_file()) fs::copy_file(e.path(), dir / e.path().filename());
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  long keys = 0;  // keys the program read
  int scripts = 0;
  unsigned seed = 1;
  for (; seed == 1 || std::chrono::steady_clock::now() < until; ++seed) {
    const fs::path script = folder.path() / "script.txt";
    std::ofstream(script) << RandomScript(seed, kKeysPerScript);
    const fs::path out = folder.path() / "out.txt";
    // A run that waits on no key for this long is a hang.
    const int status =
        Shell("timeout 100 " + ShellQuote(TRAPWISE_SCRIPT_BINARY) + " " + ShellQuote(dir.string()) +
              " " + ShellQuote(script.string()) + " >" + ShellQuote(out.string()) + " 2>&1");
    ASSERT_EQ(status, 0) << "seed " << seed << " (status 124 is a hang)\n" << ReadFile(out);
    // A script that reached the main menu's exit read only part of its keys.
    const std::string report = ReadFile(out);
    long left = 0;
    const std::size_t at = report.find(" keys left");
    if (at != std::string::npos) left = std::atol(report.c_str() + report.rfind(' ', at - 1) + 1);
    keys += kKeysPerScript - left;
    ++scripts;
    // The database left behind is whole and loads again.
    fs::current_path(dir);
    devices::Headless h;
    h.Keys("{Enter}");
    vehicle::Run run;
    EXPECT_NO_THROW(vehicle::LoadDatabase(h.console(), run)) << "seed " << seed;
    fs::current_path(folder.path());
    EXPECT_EQ(testing_support::SaveLeftovers(dir), std::vector<std::string>{}) << "seed " << seed;
    // The printer files only grow; they are no part of the test.
    for (int port = 1; port <= 4; ++port) fs::remove(dir / ("LPT" + std::to_string(port) + ".PRN"));
  }
  RecordProperty("soak_keys", std::to_string(keys));
  std::printf("soak: %ld keys read in %d scripts\n", keys, scripts);
}

}  // namespace
