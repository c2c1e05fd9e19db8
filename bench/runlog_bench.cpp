// Timing of the run log with a season of 10,000 slips of one detailed vehicle: logging them
// with runs import, the dial-in with its walk-forward back-test, and listing them; and a log of
// 100,000 runs listed and exported, with the peak memory of each (it stays flat: the runs are
// written as they are read).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "bench_car.h"
#include "devices/headless.h"
#include "runlog/runs_commands.h"
#include "textio/textio.h"
#include "vehicle/database.h"

namespace {

constexpr int kRuns = 10000;
// A file of slips stays under the 8 MB a FILE may hold: a larger log is imported in parts.
constexpr int kRunsAFile = 10000;

// The slips n to n + count of one file: each its own date and time (three runs a day, 336 days
// a year from 1927 on, so a hundred years of them are all in the past) and its own weather.
std::string Slips(int from, int count) {
  std::ostringstream csv;
  csv << "vehicle,date,sixty,eighth_et,eighth_mph,quarter_et,quarter_mph,temperature,"
         "barometer,humidity,elevation\r\n";
  for (int n = from; n < from + count; ++n) {
    const int inYear = n % 1008, slot = inYear / 3;
    const int day = 1 + slot % 28, month = 1 + slot / 28;
    csv << "BENCH CAR," << 1927 + n / 1008 << "-" << (month < 10 ? "0" : "") << month << "-"
        << (day < 10 ? "0" : "") << day << "T" << 10 + inYear % 3 << ":" << 10 + n % 50 << ","
        << 1.60 + (n % 7) * 0.01 << "," << 7.40 + (n % 11) * 0.01 << "," << 94 + n % 5 << ","
        << 11.50 + (n % 23) * 0.01 << "," << 117 + n % 6 << "," << 40 + n % 61 << ","
        << 29.40 + (n % 9) * 0.1 << "," << n % 101 << "," << (n % 4) * 1000 << "\r\n";
  }
  return csv.str();
}

// A folder of its own with a database of one detailed vehicle, "BENCH CAR", and the files of
// `runs` slips of it (season0.csv, season1.csv, ...) in weather that changes from slip to slip.
class Season {
 public:
  explicit Season(int runs = kRuns) {
    char pattern[] = "/tmp/trapwise-bench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("no temporary folder");
    folder_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    SaveBenchCar();
    for (int from = 0; from < runs; from += kRunsAFile)
      std::ofstream("season" + std::to_string(from / kRunsAFile) + ".csv", std::ios::binary)
          << Slips(from, std::min(kRunsAFile, runs - from));
    files_ = (runs + kRunsAFile - 1) / kRunsAFile;
  }
  ~Season() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }
  Season(const Season&) = delete;
  Season& operator=(const Season&) = delete;
  // Logs every file of the season.
  void Import() const;

 private:
  std::filesystem::path folder_;
  std::filesystem::path previous_;
  int files_ = 0;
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
    Run({"runs", "import", "season0.csv"});
  }
}
void Season::Import() const {
  for (int f = 0; f < files_; ++f) Run({"runs", "import", "season" + std::to_string(f) + ".csv"});
}

BENCHMARK(BM_RunsImport10000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PredictOver10000(benchmark::State& state) {
  Season season;
  Run({"runs", "import", "season0.csv"});
  std::string json;
  Run({"predict", "BENCH CAR", "--temperature", "85", "--barometer", "29.8", "--humidity", "60",
       "--elevation", "1000", "--json"},
      &json);
  // The dial-in reads all 10,000 runs; its fits stand on the recent ones, its walk-forward
  // back-test scores the last 20.
  if (json.find("\"kind\": \"walk-forward\"") == std::string::npos)
    throw std::runtime_error("the dial-in has no walk-forward back-test: " + json);
  for (auto _ : state)
    Run({"predict", "BENCH CAR", "--temperature", "85", "--barometer", "29.8", "--humidity", "60",
         "--elevation", "1000", "--json"});
}
BENCHMARK(BM_PredictOver10000)->Unit(benchmark::kMillisecond);

void BM_RunsListOf10000(benchmark::State& state) {
  Season season;
  Run({"runs", "import", "season0.csv"});
  for (auto _ : state) {
    std::string text;
    Run({"runs", "list"}, &text);
    benchmark::DoNotOptimize(text.size());
  }
}
BENCHMARK(BM_RunsListOf10000)->Unit(benchmark::kMillisecond);

void BM_RunsListJsonOf10000(benchmark::State& state) {
  Season season;
  Run({"runs", "import", "season0.csv"});
  for (auto _ : state) {
    std::string text;
    Run({"runs", "list", "--json"}, &text);
    benchmark::DoNotOptimize(text.size());
  }
}
BENCHMARK(BM_RunsListJsonOf10000)->Unit(benchmark::kMillisecond);

// An output stream that counts what it is given and keeps none of it.
class Counting : public std::streambuf {
 public:
  std::size_t count = 0;

 protected:
  int overflow(int ch) override {
    ++count;
    return ch;
  }
  std::streamsize xsputn(const char*, std::streamsize n) override {
    count += static_cast<std::size_t>(n);
    return n;
  }
};

// The command run in a child process of its own, its output counted and dropped: the child's
// peak resident memory in MB.
double PeakMegabytes(const std::vector<std::string>& args) {
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("no child process");
  if (child == 0) {
    std::istringstream in;
    Counting sink;
    std::ostream out(&sink);
    std::ostringstream err;
    const int status = textio::RunCommand(args, in, out, err, {runlog::RunLogCommands()});
    if (status != 0 || sink.count == 0) {
      std::fputs(err.str().c_str(), stderr);
      ::_exit(1);
    }
    ::_exit(0);
  }
  int status = 0;
  rusage usage{};
  if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(args[0] + " " + args[1] + " failed in its child process");
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KB
}

// `runs list` (text or --json) or `runs export` of a log of 100,000 runs, with the peak memory
// of one listing beside that of `vehicles` (the database and the log opened, no run read).
// The log of 100,000 runs, logged once for the three listings (it takes a while).
std::unique_ptr<Season> hundredThousand;

void ListOf100000(benchmark::State& state, const std::vector<std::string>& args) {
  if (!hundredThousand) {
    hundredThousand = std::make_unique<Season>(100000);
    hundredThousand->Import();
  }
  for (auto _ : state) {
    Counting sink;
    std::ostream out(&sink);
    std::istringstream in;
    std::ostringstream err;
    if (textio::RunCommand(args, in, out, err, {runlog::RunLogCommands()}) != 0)
      throw std::runtime_error("the listing failed: " + err.str());
    benchmark::DoNotOptimize(sink.count);
  }
  state.counters["peak_MB"] = PeakMegabytes(args);
  state.counters["empty_MB"] = PeakMegabytes({"vehicles"});
}

void BM_RunsListOf100000(benchmark::State& state) { ListOf100000(state, {"runs", "list"}); }
BENCHMARK(BM_RunsListOf100000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_RunsListJsonOf100000(benchmark::State& state) {
  ListOf100000(state, {"runs", "list", "--json"});
}
BENCHMARK(BM_RunsListJsonOf100000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_RunsExportOf100000(benchmark::State& state) { ListOf100000(state, {"runs", "export"}); }
BENCHMARK(BM_RunsExportOf100000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
