// Timing of one whole computation run for a quick-compute and a detailed vehicle.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <utility>

#include "devices/headless.h"
#include "engine/compute_run.h"
#include "tuning/parameter_file.h"
#include "vehicle/tables.h"

namespace {

// A run with the built-in tables and limits, the vehicle in slot 5.
struct Bench {
  vehicle::Run run;
  devices::Headless h;
  engine::Row vehicle{};
  engine::Prediction result;

  explicit Bench(std::initializer_list<std::pair<int, float>> values) {
    vehicle::FillTables(run);
    for (int k = 1; k <= 83; ++k) {
      run.Limits[k][1] = tuning::DefaultLimit(k, 1);
      run.Limits[k][2] = tuning::DefaultLimit(k, 2);
    }
    h.settings.soundSwitch = 0;
    run.AC = 5;
    for (auto [k, v] : values) vehicle[k] = v;
  }
  // One computation of the vehicle as entered; no message may wait for a key.
  void Compute() {
    run.A[5] = vehicle;
    engine::ComputeVehicle(run, h.console(), result);
  }
};

// A quick-compute vehicle: 117.5 MPH, 4.11, 30 inch tire, 5% slip, 3200 pounds.
void BM_QuickVehicle(benchmark::State& state) {
  Bench b({{1, 117.5f},
           {2, 411},
           {3, 30},
           {5, 5},
           {7, 4},
           {8, 200},
           {9, 3000},
           {10, 2},
           {12, 3},
           {13, 5700},
           {14, 3000},
           {15, 1},
           {16, 2},
           {34, 2}});
  b.Compute();
  if (b.result.QuarterEt() <= 0) throw std::runtime_error("quick vehicle gave no E.T.");
  for (auto _ : state) {
    b.Compute();
    benchmark::DoNotOptimize(b.result.E);
  }
}
BENCHMARK(BM_QuickVehicle);

// A detailed 350 CID small block: four analysis passes, then the prediction.
void BM_DetailedVehicle(benchmark::State& state) {
  Bench b({{1, 150},  {2, 411},  {3, 30},   {4, 7000},  {5, 5},     {7, -9},   {8, 200},
           {9, 3000}, {10, 2},   {12, 2},   {13, 6500}, {14, 3500}, {15, 1},   {16, 1},
           {26, 4},   {27, 1},   {29, 350}, {32, 5},    {33, 5},    {34, 2},   {41, 3},
           {42, 285}, {44, 265}, {46, 110}, {47, 60},   {49, 625},  {51, 150}, {53, 200},
           {54, 155}, {55, 2},   {56, 750}, {57, 3},    {60, 11},   {61, 5},   {62, 3},
           {63, 3},   {65, 5},   {72, 3},   {78, 80},   {81, 1},    {71, 3000}});
  b.Compute();
  if (b.result.QuarterEt() <= 0 || !b.result.analysed)
    throw std::runtime_error("detailed vehicle gave no E.T.");
  for (auto _ : state) {
    b.Compute();
    benchmark::DoNotOptimize(b.result.E);
  }
}
BENCHMARK(BM_DetailedVehicle);

}  // namespace

BENCHMARK_MAIN();
