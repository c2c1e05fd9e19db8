// What every command sets up: the data folder, the run with its tables and limits, the
// database of the folder read through the program's own load.
#pragma once

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "textio/message_console.h"
#include "vehicle/run.h"

namespace textio {

// A fault that ends a command: its message and exit status.
struct CommandFault {
  int status;
  std::string message;
  std::string command = "";  // a usage fault of this command ("runs list") shows its usage only
};

// Makes a folder the current one for as long as it lives, then goes back.
class FolderGuard {
 public:
  explicit FolderGuard(const std::filesystem::path& folder);
  ~FolderGuard();
  FolderGuard(const FolderGuard&) = delete;
  FolderGuard& operator=(const FolderGuard&) = delete;

 private:
  std::filesystem::path previous_;
};

// The folder of the database a DBFILE argument names: the file must be called DODE007.DB (in
// any case), the only name the program reads and saves; a folder stands for the DODE007.DB
// in it. Throws CommandFault (usage) for any other name.
std::filesystem::path DatabaseFolder(const std::optional<std::string>& dbfile);

// A run with the built-in tables, the limits of the current folder's limits file and the
// ratings of its ratings file; where a file is missing the built-in values are used and no
// file is written. Notes about edited files go to `notes`.
std::unique_ptr<vehicle::Run> MakeRun(MessageConsole& mc, std::vector<std::string>& notes);

// Loads the current folder's database with the program's load and brings its records up to
// date as the vehicle cycle would. Throws CommandFault when the program would refuse it.
void LoadFolderDatabase(MessageConsole& mc, vehicle::Run& run);

// The most bytes a FILE may hold. A file of the 115 vehicles a database holds, every value as
// wide as a single's shortest form gets (in fixed notation) and written as an indented JSON
// text with every column named, stays under 1 MB; a file of more than eight times that is no
// file of vehicles, and is refused before it is parsed.
inline constexpr std::size_t kMaxInputBytes = std::size_t{8} << 20;

// How large a FILE of one kind may be, and what the refusal of a larger one names ("any file
// of 115 vehicles").
struct InputBound {
  std::size_t bytes = kMaxInputBytes;
  std::string what = "any file of 115 vehicles";
};

// The text of a FILE argument ("-" is standard input), at most `bound.bytes` of it. Throws
// CommandFault when it cannot be read, when it is larger, and when FILE is no regular file (a
// folder, a FIFO, a device, a socket), which might never end or never come.
std::string ReadInput(const std::string& file, std::istream& in, const InputBound& bound = {});

// Writes a command's whole output to standard output (`out`) and flushes it; when that fails
// (a full disk) says so on `err`. Returns the exit status.
int WriteOutput(const std::string& text, std::ostream& out, std::ostream& err);

}  // namespace textio
