// Builds the shipped vehicle database from its readable source: each example vehicle is
// described by "parameter number = value" lines, computed by the program's own computation run
// and written by the program's own database writer, so the file is exactly what the current
// version saves.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "devices/headless.h"
#include "devices/program_exit.h"
#include "engine/compute_run.h"
#include "engine/speed_relations.h"
#include "tuning/parameter_file.h"
#include "vehicle/database.h"
#include "vehicle/run.h"
#include "vehicle/tables.h"

namespace {

namespace fs = std::filesystem;

struct Vehicle {
  int slot = 0;
  std::string name;
  std::vector<std::pair<int, float>> values;
  int line = 0;
};

std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  const auto last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

// Reads the source: "#" starts a comment; "slot = n" begins a vehicle, "name = text" names
// it, and "k = value" sets parameter k. Returns false with a message on a malformed line.
bool ReadSource(const std::string& file, std::vector<Vehicle>& vehicles) {
  std::ifstream in(file);
  if (!in) {
    std::cerr << "example-database: cannot read " << file << "\n";
    return false;
  }
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    ++number;
    if (const auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
    text = Trim(text);
    if (text.empty()) continue;
    const auto eq = text.find('=');
    if (eq == std::string::npos) {
      std::cerr << file << ":" << number << ": expected \"key = value\"\n";
      return false;
    }
    const std::string key = Trim(text.substr(0, eq));
    const std::string value = Trim(text.substr(eq + 1));
    char* end = nullptr;
    if (key == "slot") {
      vehicles.push_back({static_cast<int>(std::strtol(value.c_str(), &end, 10)), "", {}, number});
    } else if (vehicles.empty()) {
      std::cerr << file << ":" << number << ": a vehicle begins with \"slot = n\"\n";
      return false;
    } else if (key == "name") {
      vehicles.back().name = value;
      continue;
    } else {
      const long k = std::strtol(key.c_str(), &end, 10);
      if (*end != '\0' || k < 1 || k >= vehicle::kParams) {
        std::cerr << file << ":" << number << ": no parameter \"" << key << "\"\n";
        return false;
      }
      const float v = std::strtof(value.c_str(), &end);
      if (*end != '\0' || value.empty()) {
        std::cerr << file << ":" << number << ": \"" << value << "\" is no number\n";
        return false;
      }
      vehicles.back().values.emplace_back(static_cast<int>(k), v);
      continue;
    }
    if (*end != '\0' || vehicles.back().slot < 1 || vehicles.back().slot > vehicle::kMaxVehicles) {
      std::cerr << file << ":" << number << ": no slot \"" << value << "\"\n";
      return false;
    }
  }
  return true;
}

// Computes a vehicle as a load from the database does (the RPM from the MPH, then the
// computation run); false when the computation stops, waits for a key or gives no E.T.
bool Compute(vehicle::Run& run, devices::Headless& h, const Vehicle& v) {
  run.AC = static_cast<float>(v.slot);
  try {
    engine::CalculateRPM(run.A[v.slot], h.console());
    const engine::Prediction r = engine::ComputeVehicle(run, h.console());
    if (r.noHorsepower || r.gearAborted || r.combinationError || !(r.QuarterEt() > 0)) {
      std::cerr << "example-database: vehicle in slot " << v.slot << " has no E.T.\n"
                << h.ScreenText();
      return false;
    }
  } catch (const devices::ScriptEnded&) {
    std::cerr << "example-database: the computation of slot " << v.slot
              << " stopped at a message:\n"
              << h.ScreenText();
    return false;
  }
  return true;
}

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: trapwise-example-database SOURCE OUTPUT\n";
    return 2;
  }
  const fs::path output = fs::absolute(argv[2]);
  std::vector<Vehicle> vehicles;
  if (!ReadSource(argv[1], vehicles)) return 1;

  auto run = std::make_unique<vehicle::Run>();
  vehicle::FillTables(*run);
  for (int k = 1; k <= 83; ++k) {
    run->Limits[k][1] = tuning::DefaultLimit(k, 1);
    run->Limits[k][2] = tuning::DefaultLimit(k, 2);
  }
  devices::Headless h;
  int last = 0;
  for (const Vehicle& v : vehicles) {
    run->VehicleName[v.slot] = v.name;
    for (auto [k, value] : v.values) run->A[v.slot][k] = value;
    if (!Compute(*run, h, v)) return 1;
    last = std::max(last, v.slot);
  }
  run->NextFree = last + 1;
  run->DbChanged = 1;

  // The writer saves in the current folder: a fresh one, so no backup lands beside the output.
  std::string scratch = (fs::temp_directory_path() / "trapwise-example-XXXXXX").string();
  if (::mkdtemp(scratch.data()) == nullptr) {
    std::cerr << "example-database: no temporary folder\n";
    return 1;
  }
  const fs::path home = fs::current_path();
  fs::current_path(scratch);
  const bool saved = vehicle::SaveDatabase(h.console(), *run);
  const std::string bytes = ReadBytes(vehicle::kDatabaseFile);
  fs::current_path(home);
  fs::remove_all(scratch);
  if (!saved || bytes.empty()) {
    std::cerr << "example-database: the database was not written\n";
    return 1;
  }
  // A file that already holds these bytes is left alone.
  if (fs::exists(output) && ReadBytes(output) == bytes) return 0;
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out.flush()) {
    std::cerr << "example-database: cannot write " << output << "\n";
    return 1;
  }
  return 0;
}
