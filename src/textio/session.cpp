/*
 * Prepares a command's working state around the process-wide current folder. DatabaseFolder turns
 * an argument into a folder, FolderGuard enters it, and MakeRun and LoadFolderDatabase then open
 * their files by bare name, so they read whichever folder is current when they are called. MakeRun
 * fills the tables and limits of a new run, and LoadFolderDatabase adds the vehicles to a run it
 * is given. Faults leave as CommandFault with an exit status.
 */
#include "textio/session.h"

#include <cctype>
#include <fstream>
#include <istream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "devices/files.h"
#include "devices/program_exit.h"
#include "textio/textio.h"
#include "tuning/parameter_file.h"
#include "tuning/ratings_file.h"
#include "vehicle/database.h"
#include "vehicle/tables.h"

namespace textio {

namespace {

std::string Upper(std::string text) {
  for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return text;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += (out.empty() ? "" : " ") + line;
  return out;
}

}  // namespace

// The old folder is recorded before the change. If the change fails, the throw means the
// destructor never runs, and nothing needs restoring.
FolderGuard::FolderGuard(const std::filesystem::path& folder)
    : previous_(std::filesystem::current_path()) {
  std::error_code ec;
  std::filesystem::current_path(folder, ec);
  if (ec)
    throw CommandFault{kBadInput, "cannot use the folder " + folder.string() + ": " + ec.message()};
}

// The error code form keeps a failed return from throwing out of a destructor.
FolderGuard::~FolderGuard() {
  std::error_code ec;
  std::filesystem::current_path(previous_, ec);
}

std::filesystem::path DatabaseFolder(const std::optional<std::string>& dbfile) {
  if (!dbfile) return std::filesystem::current_path();
  // Made absolute first because a bare file name has an empty parent path, which could not be
  // entered as a folder.
  const std::filesystem::path path = std::filesystem::absolute(*dbfile);
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return path;
  if (Upper(path.filename().string()) != Upper(vehicle::kDatabaseFile))
    throw CommandFault{kUsageError, *dbfile + ": the database must be a file named " +
                                        vehicle::kDatabaseFile +
                                        " (or its folder); the program reads and saves no "
                                        "other name, and keeps its backup beside it"};
  return path.parent_path();
}

std::unique_ptr<vehicle::Run> MakeRun(MessageConsole& mc, std::vector<std::string>& notes) {
  auto run = std::make_unique<vehicle::Run>();
  vehicle::FillTables(*run);
  devices::Console& c = mc.console();
  // Checked first because ReadParameterFile writes a missing file from the defaults, and a command
  // must not create one.
  if (devices::FileExists(vehicle::kLimitsFile)) {
    tuning::ReadParameterFile(c, *run);
    if (run->LimitsUnchanged == 0)
      notes.push_back(vehicle::kLimitsFile + " differs from the built-in limits; its limits apply");
  } else {
    for (int k = 1; k <= 83; ++k) {
      run->Limits[k][1] = tuning::DefaultLimit(k, 1);
      run->Limits[k][2] = tuning::DefaultLimit(k, 2);
    }
    // The same end marker that reading a limits file leaves after parameter 83.
    run->Limits[84][1] = -99;
    run->LimitsUnchanged = 1;
  }
  if (devices::FileExists(vehicle::kRatingsFile)) {
    tuning::ReadRatingsFile(c, *run);
    if (run->RatingsUnchanged == 0)
      notes.push_back(vehicle::kRatingsFile + " holds rating adjustments; they apply");
  } else {
    run->RatingsUnchanged = 1;
  }
  // What the readers printed is taken and dropped; the caller hears of edited files only through
  // notes.
  mc.Collect();
  mc.TakeMessages();
  return run;
}

void LoadFolderDatabase(MessageConsole& mc, vehicle::Run& run) {
  const std::string where = (std::filesystem::current_path() / vehicle::kDatabaseFile).string();
  if (!devices::FileExists(vehicle::kDatabaseFile))
    throw CommandFault{kBadInput, where + ": there is no database"};
  try {
    vehicle::LoadDatabase(mc.console(), run);
  } catch (const devices::EndProgram&) {
    // The load reports a refusal on the console and then ends the program, so the printed text is
    // collected here to become the fault's message.
    mc.Collect();
    throw CommandFault{kBadInput, where + ": the program would not read this database: " +
                                      Joined(mc.TakeMessages())};
  }
  vehicle::UpgradeRecords(run);
}

// A relative name is resolved against the folder current at the call, so a living FolderGuard
// changes which file is meant. An empty file gives an empty string, not a fault.
std::string ReadInput(const std::string& file, std::istream& in) {
  if (file == "-") return std::string(std::istreambuf_iterator<char>(in), {});
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec))
    throw CommandFault{kBadInput, file + ": is a folder, not a file"};
  std::ifstream f(file, std::ios::binary);
  if (!f) throw CommandFault{kBadInput, file + ": cannot be read"};
  std::ostringstream text;
  text << f.rdbuf();
  if (f.bad()) throw CommandFault{kBadInput, file + ": cannot be read"};
  return text.str();
}

}  // namespace textio
