// Timing of the run log with a season of 10,000 slips of one detailed vehicle: logging them
// with runs import, the dial-in with both back-tests, and listing them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "devices/headless.h"
#include "runlog/runs_commands.h"
#include "textio/textio.h"
#include "vehicle/database.h"

namespace {

constexpr int kRuns = 10000;

// A folder of its own with a database of one detailed vehicle, "BENCH CAR", and a file of
// 10,000 slips of it in weather that changes from slip to slip.
class Season {
 public:
  Season() {
    char pattern[] = "/tmp/trapwise-bench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("no temporary folder");
    folder_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    devices::Headless h;
    vehicle::Run run;
    const std::pair<int, float> values[] = {
        {1, 150},  {2, 411},  {3, 30},   {4, 7000},  {5, 5},     {7, -9},    {8, 200},
        {9, 3000}, {10, 2},   {12, 2},   {13, 6500}, {14, 3500}, {15, 1},    {16, 1},
        {26, 4},   {27, 1},   {29, 350}, {32, 5},    {33, 5},    {34, 2},    {41, 3},
        {42, 285}, {44, 265}, {46, 110}, {47, 60},   {49, 625},  {51, 150},  {53, 200},
        {54, 155}, {55, 2},   {56, 750}, {57, 3},    {60, 11},   {61, 5},    {62, 3},
        {63, 3},   {65, 5},   {72, 3},   {78, 80},   {81, 1},    {71, 3000}, {21, 450}};
    for (auto [k, v] : values) run.A[1][static_cast<std::size_t>(k)] = v;
    run.VehicleName[1] = "BENCH CAR";
    run.NextFree = 2;
    run.AC = 1;
    run.DbChanged = 1;
    if (!vehicle::SaveDatabase(h.console(), run)) throw std::runtime_error("no database");
    std::ostringstream csv;
    csv << "vehicle,date,sixty,eighth_et,eighth_mph,quarter_et,quarter_mph,temperature,"
           "barometer,humidity,elevation\r\n";
    for (int n = 0; n < kRuns; ++n) {
      const int day = 1 + n % 28, month = 1 + (n / 28) % 12;
      csv << "BENCH CAR,20" << 10 + n / 336 << "-" << (month < 10 ? "0" : "") << month << "-"
          << (day < 10 ? "0" : "") << day << "T" << 10 + n % 12 << ":" << 10 + n % 50 << ","
          << 1.60 + (n % 7) * 0.01 << "," << 7.40 + (n % 11) * 0.01 << "," << 94 + n % 5 << ","
          << 11.50 + (n % 23) * 0.01 << "," << 117 + n % 6 << "," << 40 + n % 61 << ","
          << 29.40 + (n % 9) * 0.1 << "," << n % 101 << "," << (n % 4) * 1000 << "\r\n";
    }
    std::ofstream("season.csv", std::ios::binary) << csv.str();
  }
  ~Season() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }
  Season(const Season&) = delete;
  Season& operator=(const Season&) = delete;

 private:
  std::filesystem::path folder_;
  std::filesystem::path previous_;
};

int Run(const std::vector<std::string>& args, std::string* output = nullptr) {
  std::istringstream in;
  std::ostringstream out, err;
  const int status = textio::RunCommand(args, in, out, err, {runlog::RunLogCommands()});
  if (status != 0) throw std::runtime_error(args[0] + " failed: " + err.str());
  if (output) *output = out.str();
  return status;
}

void BM_RunsImport10000(benchmark::State& state) {
  Season season;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove("runs.sqlite");
    state.ResumeTiming();
    Run({"runs", "import", "season.csv"});
  }
}
BENCHMARK(BM_RunsImport10000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PredictOver10000(benchmark::State& state) {
  Season season;
  Run({"runs", "import", "season.csv"});
  std::string json;
  Run({"predict", "BENCH CAR", "--temperature", "85", "--barometer", "29.8", "--humidity", "60",
       "--elevation", "1000", "--json"},
      &json);
  if (json.find("\"runs\": 10000") == std::string::npos)
    throw std::runtime_error("the dial-in does not stand on 10,000 runs: " + json);
  for (auto _ : state)
    Run({"predict", "BENCH CAR", "--temperature", "85", "--barometer", "29.8", "--humidity", "60",
         "--elevation", "1000", "--json"});
}
BENCHMARK(BM_PredictOver10000)->Unit(benchmark::kMillisecond);

void BM_RunsListOf10000(benchmark::State& state) {
  Season season;
  Run({"runs", "import", "season.csv"});
  for (auto _ : state) {
    std::string text;
    Run({"runs", "list"}, &text);
    benchmark::DoNotOptimize(text.size());
  }
}
BENCHMARK(BM_RunsListOf10000)->Unit(benchmark::kMillisecond);

void BM_RunsListJsonOf10000(benchmark::State& state) {
  Season season;
  Run({"runs", "import", "season.csv"});
  for (auto _ : state) {
    std::string text;
    Run({"runs", "list", "--json"}, &text);
    benchmark::DoNotOptimize(text.size());
  }
}
BENCHMARK(BM_RunsListJsonOf10000)->Unit(benchmark::kMillisecond);

}  // namespace
