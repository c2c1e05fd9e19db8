// Writes the shipped limits file DODE016.PRM and part-ratings file DODE002.RTS into a folder:
// the files a first start writes from the built-in tables, written by the program's own start-up
// readers in an empty folder. A file whose bytes are already the same is left untouched.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "devices/headless.h"
#include "tuning/parameter_file.h"
#include "tuning/ratings_file.h"
#include "vehicle/run.h"
#include "vehicle/tables.h"

namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Copies the file unless the target holds the same bytes already.
bool Ship(const fs::path& from, const fs::path& to) {
  const std::string bytes = ReadBytes(from);
  if (bytes.empty()) return false;
  if (fs::exists(to) && ReadBytes(to) == bytes) return true;
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  out << bytes;
  return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: trapwise-datafiles FOLDER\n";
    return 2;
  }
  const fs::path target = fs::absolute(argv[1]);
  std::string pattern = (fs::temp_directory_path() / "trapwise-datafiles-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::cerr << "trapwise-datafiles: no temporary folder\n";
    return 1;
  }
  const fs::path work = pattern;
  const fs::path previous = fs::current_path();
  fs::current_path(work);
  // No files in the folder: both readers write their files from the built-in tables.
  devices::Headless h;
  vehicle::Run run;
  vehicle::FillTables(run);
  tuning::ReadParameterFile(h.console(), run);
  tuning::ReadRatingsFile(h.console(), run);
  fs::current_path(previous);
  bool ok = true;
  for (const std::string& name : {vehicle::kLimitsFile, vehicle::kRatingsFile}) {
    if (!Ship(work / name, target / name)) {
      std::cerr << "trapwise-datafiles: cannot write " << (target / name) << "\n";
      ok = false;
    }
  }
  std::error_code ec;
  fs::remove_all(work, ec);
  return ok ? 0 : 1;
}
