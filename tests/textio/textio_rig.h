// Helpers of the command-line tool tests: running a command in-process, databases written by
// the program's own save, and one vehicle of every kind.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "devices/headless.h"
#include "support/test_support.h"
#include "textio/textio.h"
#include "vehicle/database.h"
#include "vehicle/database_record.h"
#include "vehicle/run.h"

namespace textio_test {

using Params = std::array<float, vehicle::kParams>;

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the command with `input` as standard input.
inline Outcome Command(const std::vector<std::string>& args, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out, err;
  Outcome o;
  o.status = textio::RunCommand(args, in, out, err);
  o.out = out.str();
  o.err = err.str();
  return o;
}

inline Params Values(std::initializer_list<std::pair<int, float>> values) {
  Params p{};
  for (auto [k, v] : values) p[static_cast<std::size_t>(k)] = v;
  return p;
}

// A finished quick-compute vehicle (mode code 4): 117.5 MPH, 4.11 gear, 30 inch tire, 5% slip,
// 200 + 3000 pounds, no nitrous, average exhaust, shift point 5700, Turbo 400 with a 3000
// stall, slicks, good traction.
inline Params QuickVehicle() {
  return Values({{1, 117.5f},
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
}

// A finished dyno vehicle: 550 gross horsepower typed in (the net worked out from it), a
// 250 horsepower nitrous kit on, the rest as the quick vehicle, with a 4.56 gear and 28.5
// inch tires.
inline Params DynoVehicle() {
  Params p = QuickVehicle();
  p[2] = 456;
  p[3] = 28.5f;
  p[10] = 1;
  p[11] = 250;
  p[20] = 467.5f;
  p[21] = 550;
  p[19] = 10.85f;
  return p;
}

// A detailed vehicle (mode code -9): a 350 CID small block, hydraulic cam, 750 CFM Holley,
// stock aluminium heads with a thorough port job, 11:1, racing fuel, headers, Turbo 400 with a
// 3500 stall, 3200 pounds with the driver, on a 30.00 inch barometer.
inline Params DetailedVehicle() {
  return Values({{1, 150},  {2, 411},  {3, 30},   {4, 7000},  {5, 5},     {7, -9},    {8, 200},
                 {9, 3000}, {10, 2},   {12, 2},   {13, 6500}, {14, 3500}, {15, 1},    {16, 1},
                 {26, 4},   {27, 1},   {29, 350}, {32, 5},    {33, 5},    {34, 2},    {41, 3},
                 {42, 285}, {44, 265}, {46, 110}, {47, 60},   {49, 625},  {51, 150},  {53, 200},
                 {54, 155}, {55, 2},   {56, 750}, {57, 3},    {60, 11},   {61, 5},    {62, 3},
                 {63, 3},   {65, 5},   {72, 3},   {78, 80},   {81, 1},    {71, 3000}, {21, 450}});
}

// An example car: a detailed, twin-turbocharged vehicle (boost -12: 12 psi, two turbos) with
// values that are no short binary fractions (bore 4.03, compression 10.35, tire 35.35), the
// cam retarded 4 degrees and a computed E.T. held as a single.
inline Params ExampleCar() {
  Params p = DetailedVehicle();
  p[3] = 35.35f;
  p[18] = 10.123457f;
  p[30] = 4.03f;
  p[31] = 3.48f;
  p[48] = -4;
  p[60] = 10.35f;
  p[65] = 2;
  p[66] = -12;
  p[67] = 2;
  p[77] = 22.3f;
  p[79] = 45;
  p[80] = 650;
  return p;
}

// Writes the database of the current folder through the program's own save: the vehicles in
// slots 1, 2, ... in order.
inline void SaveVehicles(const std::vector<std::pair<std::string, Params>>& vehicles) {
  devices::Headless h;
  vehicle::Run run;
  int slot = 0;
  for (const auto& [name, p] : vehicles) {
    ++slot;
    run.A[static_cast<std::size_t>(slot)] = p;
    run.VehicleName[static_cast<std::size_t>(slot)] = name;
  }
  run.NextFree = slot + 1;
  run.AC = 1;
  run.DbChanged = 1;
  ASSERT_TRUE(vehicle::SaveDatabase(h.console(), run));
}

// The vehicle records of a database file (records 2 on), one string of 386 bytes each.
inline std::vector<std::string> VehicleRecords(const std::string& bytes) {
  std::vector<std::string> records;
  for (std::size_t at = vehicle::kRecordSize; at + vehicle::kRecordSize <= bytes.size();
       at += vehicle::kRecordSize)
    records.push_back(bytes.substr(at, vehicle::kRecordSize));
  return records;
}

// The whole file ("" when missing).
inline std::string FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace textio_test
