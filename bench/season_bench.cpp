// How good the dial-in is, played over made-up seasons (seasons.h) through the real commands
// as a racer would: before each run `predict` for that run's weather and track, then the run
// logged with `runs add`. Today's dial-in before this change (the leave-one-out method, kept
// in legacy_dial_in) is asked on the same logs for the comparison. The figures are counters of
// BM_DialInSeasons (build-release/trapwise-bench --benchmark_filter=Seasons); with
// SEASONS_DUMP set, every run and every dial-in is written to the standard error as a CSV row
// (RUN: seed, kind, response, run, track, density altitude, E.T., prediction, pedalled; ROW:
// the same with the dial-in, today's dial-in, the method and the weighting).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>

#include "bench_car.h"
#include "devices/headless.h"
#include "legacy_dial_in.h"
#include "runlog/air.h"
#include "runlog/runs_commands.h"
#include "seasons.h"
#include "textio/textio.h"
#include "vehicle/database.h"

namespace {

// The seeds are 1 to this number, so each pass plays the same seasons.
constexpr int kSeasons = 60;

// Returns the command's standard output alone, so that JSON can be parsed from it; the error text
// goes into the exception when the status is not 0. The message reads args[1], so a call needs at
// least two arguments.
std::string Run(const std::vector<std::string>& args) {
  std::istringstream in;
  std::ostringstream out, err;
  const int status = textio::RunCommand(args, in, out, err, {runlog::RunLogCommands()});
  if (status != 0) throw std::runtime_error(args[0] + " " + args[1] + " failed: " + err.str());
  return out.str();
}

// Has the signature Generate asks for as its callback: the made-up E.T.s then respond to the same
// density altitude and correction factor that the program's own ComputeAir gives.
void AirOf(double t, double b, double h, double e, double& da, double& cf) {
  runlog::Weather w;
  w.temperatureF = t;
  w.barometerInHg = b;
  w.humidityPct = h;
  w.elevationFt = e;
  const runlog::Air a = runlog::ComputeAir(w);
  da = a.densityAltitudeFt;
  cf = a.correctionFactor;
}

// Rounds as it prints. The commands therefore see slightly coarser weather than the season was
// generated from: a temperature of 71.6 is passed as 72.
std::string Number(double v, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

// A folder of its own with a database of one detailed vehicle, "BENCH CAR".
class Garage {
 public:
  // Changes the current folder of the whole process, because the database and the log are looked
  // for there. A Garage must exist before the first command is run.
  Garage() {
    // In memory where the machine has it: the seasons log some thousand runs one at a time.
    char pattern[] = "/dev/shm/trapwise-seasons-XXXXXX";
    char fallback[] = "/tmp/trapwise-seasons-XXXXXX";
    // The copy takes the terminating null along. The /tmp pattern is the shorter one, so the
    // string ends right after its XXXXXX, as mkdtemp requires; what is left of the longer pattern
    // behind it is ignored.
    if (!std::filesystem::is_directory("/dev/shm"))
      std::copy(fallback, fallback + sizeof fallback, pattern);
    if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("no temporary folder");
    folder_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    SaveBenchCar();
  }
  ~Garage() {
    // Leaves the folder before deleting it, so the process is not left in a current folder that is
    // gone.
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }
  // A copy would remove the same folder a second time on destruction.
  Garage(const Garage&) = delete;
  Garage& operator=(const Garage&) = delete;

 private:
  std::filesystem::path folder_;
  std::filesystem::path previous_;
};

// The same strings go to predict and to runs add, so a run is logged in exactly the weather its
// dial-in was asked for. The elevation comes from the run's track.
std::vector<std::string> WeatherArgs(const bench_seasons::Season& s,
                                     const bench_seasons::SeasonRun& r) {
  return {"--temperature", Number(r.temperatureF, 0),
          "--barometer",   Number(r.barometerInHg, 2),
          "--humidity",    Number(r.humidityPct, 0),
          "--elevation",   Number(s.tracks[static_cast<std::size_t>(r.track)].elevationFt, 0)};
}

// Sums over all seasons of one pass. A miss is actual minus dial-in, so a positive one means the
// car ran slower than dialled. The misses leave out the first run of each season, while `clean`
// counts every run that was not pedalled.
struct Tally {
  std::vector<double> misses, legacyMisses;  // clean runs
  double signedSum = 0, legacySignedSum = 0;
  int banded = 0, covered = 0;
  std::vector<double> widths;
  int pedalled = 0, pedalledNamed = 0, clean = 0, cleanNamed = 0;
  int absurd = 0, legacyAbsurd = 0, dialIns = 0;
  int legacyRanged = 0, legacyCovered = 0;
  // The misses by what the run was: at a track for the first time, in each kind of season.
  std::map<std::string, std::vector<double>> by, legacyBy;
};

void PlaySeason(const bench_seasons::Season& s, Tally& t) {
  // Each season starts with an empty log; the vehicle database stays.
  std::filesystem::remove("runs.sqlite");
  std::vector<legacy_dial_in::LoggedRun> legacyRuns;
  std::vector<double> logged;
  for (std::size_t k = 0; k < s.runs.size(); ++k) {
    const bench_seasons::SeasonRun& r = s.runs[k];
    const std::string track = s.tracks[static_cast<std::size_t>(r.track)].name;
    // A racer at a track for the first time says so.
    bool visited = false;
    for (std::size_t j = 0; j < k; ++j)
      if (s.runs[j].track == r.track) visited = true;
    std::vector<std::string> ask = {"predict", "BENCH CAR", "--track", track, "--json"};
    if (!visited) ask.push_back("--new-track");
    const std::vector<std::string> weather = WeatherArgs(s, r);
    ask.insert(ask.end(), weather.begin(), weather.end());
    // The dial-in is asked before the run is added, so the run being scored cannot influence its
    // own prediction.
    const nlohmann::json p = nlohmann::json::parse(Run(ask));
    std::vector<std::string> add = {"runs",    "add", "BENCH CAR",    "--date",       r.date,
                                    "--track", track, "--quarter-et", Number(r.et, 3)};
    add.insert(add.end(), weather.begin(), weather.end());
    Run(add);
    // Takes the last entry as the run just added, which relies on the listing ending with it. Its
    // stored physics prediction and density altitude feed the older method, so both methods work
    // from the same figures.
    const nlohmann::json last =
        nlohmann::json::parse(Run({"runs", "list", "BENCH CAR", "--json"})).back();
    const double predicted = last["predicted"]["quarter_et"].get<double>();
    const double da = last["density_altitude"].get<double>();
    // Rounded to thousandths like the E.T. passed to runs add, so the score uses the value that
    // was logged.
    const double actual = std::round(r.et * 1000) / 1000;
    // The first run has no history to dial in from: it is logged but not scored.
    if (k > 0) {
      const double dialIn = p["dial_in"].get<double>();
      const legacy_dial_in::DialIn old = legacy_dial_in::ComputeDialIn(legacyRuns, predicted, da);
      std::vector<double> sorted = logged;
      std::sort(sorted.begin(), sorted.end());
      // With an even count this is the upper of the two middle values: the third smallest of four.
      const double median = sorted[sorted.size() / 2];
      ++t.dialIns;
      // Written as a negation so that a NaN counts as absurd too. The other limit is two seconds
      // from the median of the runs logged so far, pedalled ones included.
      if (!(dialIn > 0) || std::fabs(dialIn - median) > 2) ++t.absurd;
      if (!(old.dialIn > 0) || std::fabs(old.dialIn - median) > 2) ++t.legacyAbsurd;
      // A pedalled run is no fair test of a dial-in, so it is not scored, yet it still enters both
      // logs below and both methods have to cope with it.
      if (!r.pedalled) {
        t.misses.push_back(actual - dialIn);
        t.legacyMisses.push_back(actual - old.dialIn);
        t.signedSum += actual - dialIn;
        if (std::getenv("SEASONS_DUMP"))
          std::fprintf(stderr, "ROW,%llu,%s,%s,%zu,%d,%.0f,%.3f,%.3f,%.3f,%s,%d,%.3f\n",
                       static_cast<unsigned long long>(s.seed), s.kind.c_str(), s.response.c_str(),
                       k, r.track, da, actual, dialIn, old.dialIn,
                       p["method"].get<std::string>().c_str(),
                       p["physics"]["half_life_runs"].get<int>(), predicted);
        // Files each miss under three keys, for example "seen", "drift" and "cf", so the groups
        // overlap.
        for (const std::string& key :
             {std::string(visited ? "seen" : "first"), s.kind, s.response}) {
          t.by[key].push_back(actual - dialIn);
          t.legacyBy[key].push_back(actual - old.dialIn);
        }
        t.legacySignedSum += actual - old.dialIn;
        if (!p["band"].is_null()) {
          ++t.banded;
          const double lo = p["band"]["low"].get<double>(), hi = p["band"]["high"].get<double>();
          if (actual >= lo && actual <= hi) ++t.covered;
          t.widths.push_back(hi - lo);
        }
        if (old.range) {
          ++t.legacyRanged;
          if (actual >= old.range->first && actual <= old.range->second) ++t.legacyCovered;
        }
      }
    }
    if (std::getenv("SEASONS_DUMP"))
      std::fprintf(stderr, "RUN,%llu,%s,%s,%zu,%d,%.0f,%.3f,%.3f,%d\n",
                   static_cast<unsigned long long>(s.seed), s.kind.c_str(), s.response.c_str(), k,
                   r.track, da, actual, predicted, r.pedalled ? 1 : 0);
    // Added only after scoring, so the older method also sees earlier runs alone.
    legacyRuns.push_back({da, actual, predicted});
    logged.push_back(actual);
  }
  // The exclusions are read once the season is complete, and entry k is matched with run k, so the
  // listing must keep the order of the season.
  const nlohmann::json all = nlohmann::json::parse(Run({"runs", "list", "BENCH CAR", "--json"}));
  for (std::size_t k = 0; k < s.runs.size(); ++k) {
    const bool named = all[k]["excluded"] == "suspect";
    if (s.runs[k].pedalled) {
      ++t.pedalled;
      if (named) ++t.pedalledNamed;
    } else {
      ++t.clean;
      if (named) ++t.cleanNamed;
    }
  }
}

double MeanAbsolute(const std::vector<double>& v) {
  double s = 0;
  for (double x : v) s += std::fabs(x);
  return v.empty() ? 0 : s / static_cast<double>(v.size());
}

// The small allowance keeps a miss of exactly the limit inside: 11.55 - 11.50 comes out a hair
// above 0.05 in binary.
double Within(const std::vector<double>& v, double limit) {
  int n = 0;
  for (double x : v)
    if (std::fabs(x) <= limit + 1e-9) ++n;
  return v.empty() ? 0 : static_cast<double>(n) / static_cast<double>(v.size());
}

void BM_DialInSeasons(benchmark::State& state) {
  Garage garage;
  const nlohmann::json bare =
      nlohmann::json::parse(Run({"predict", "BENCH CAR", "--temperature", "77", "--barometer",
                                 "29.92", "--humidity", "0", "--elevation", "0", "--json"}));
  // Asked while the log is still empty; the generated seasons are built around this E.T.
  const double referenceEt = bare["dial_in"].get<double>();
  Tally t;
  for (auto _ : state) {
    // Starts afresh, so the counters describe one pass however many are run.
    t = Tally{};
    for (int k = 0; k < kSeasons; ++k)
      PlaySeason(bench_seasons::Generate(static_cast<std::uint64_t>(k) + 1, referenceEt, AirOf), t);
  }
  const double n = static_cast<double>(t.misses.size());
  std::vector<double> widths = t.widths;
  std::sort(widths.begin(), widths.end());
  state.counters["clean_runs"] = n;
  state.counters["miss"] = MeanAbsolute(t.misses);
  state.counters["miss_today"] = MeanAbsolute(t.legacyMisses);
  state.counters["within_05"] = Within(t.misses, 0.05);
  state.counters["within_05_today"] = Within(t.legacyMisses, 0.05);
  state.counters["bias"] = t.signedSum / n;
  state.counters["bias_today"] = t.legacySignedSum / n;
  state.counters["band_cover"] = t.banded ? static_cast<double>(t.covered) / t.banded : 0;
  // Cover is taken over the runs that had a band, share over all scored runs; a high cover means
  // little when the share is low.
  state.counters["band_share"] = static_cast<double>(t.banded) / n;
  state.counters["band_median_width"] = widths.empty() ? 0 : widths[widths.size() / 2];
  state.counters["range_cover_today"] =
      t.legacyRanged ? static_cast<double>(t.legacyCovered) / t.legacyRanged : 0;
  state.counters["pedalled_named"] =
      t.pedalled ? static_cast<double>(t.pedalledNamed) / t.pedalled : 0;
  state.counters["pedalled"] = t.pedalled;
  state.counters["clean_named"] = static_cast<double>(t.cleanNamed) / t.clean;
  for (const auto& [key, misses] : t.by) {
    state.counters["miss_" + key] = MeanAbsolute(misses);
    // Both maps are filled with the same keys, so the lookup finds an entry for each.
    state.counters["miss_" + key + "_today"] = MeanAbsolute(t.legacyBy[key]);
  }
  state.counters["absurd"] = t.absurd;
  state.counters["absurd_today"] = t.legacyAbsurd;
}
BENCHMARK(BM_DialInSeasons)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
