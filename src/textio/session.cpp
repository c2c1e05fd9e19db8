/*
 * Prepares what a command needs before it computes: the working folder, a filled run, the
 * database, and bounded text input, with one function for writing the result. DatabaseFolder turns
 * the user's argument into a folder, and a FolderGuard makes it current while it lives.
 * LoadFolderDatabase looks in the current folder, so the guard has to stand before it is called.
 * Faults of folder and input leave as CommandFault with a kind and a message, while WriteOutput
 * reports through its return value. The current folder belongs to the whole process, so relative
 * paths given by the user change meaning while a guard is alive.
 */
#include "textio/session.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <istream>
#include <ostream>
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

// Works byte by byte; the cast to unsigned char is needed because toupper is undefined for
// negative values other than EOF.
std::string Upper(std::string text) {
  for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return text;
}

// Closes a descriptor on every way out.
struct Descriptor {
  int fd;
  ~Descriptor() { ::close(fd); }
};

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += (out.empty() ? "" : " ") + line;
  return out;
}

}  // namespace

// The old folder is taken before the change. When the change fails the constructor throws and the
// destructor never runs, which is right because the folder has not moved.
FolderGuard::FolderGuard(const std::filesystem::path& folder)
    : previous_(std::filesystem::current_path()) {
  std::error_code ec;
  std::filesystem::current_path(folder, ec);
  if (ec)
    throw CommandFault{kBadInput, "cannot use the folder " + folder.string() + ": " + ec.message()};
}

// The error code overload keeps a failed return from throwing out of a destructor, so such a
// failure passes silently.
FolderGuard::~FolderGuard() {
  std::error_code ec;
  std::filesystem::current_path(previous_, ec);
}

std::filesystem::path DatabaseFolder(const std::optional<std::string>& dbfile) {
  if (!dbfile) return std::filesystem::current_path();
  const std::filesystem::path path = std::filesystem::absolute(*dbfile);
  std::error_code ec;
  // An existing folder is taken whatever its name; a path that does not exist gives false here and
  // goes on to the name check, which ignores case.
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
  if (devices::FileExists(vehicle::kLimitsFile)) {
    tuning::ReadParameterFile(c, *run);
    if (run->LimitsUnchanged == 0)
      notes.push_back(vehicle::kLimitsFile + " differs from the built-in limits; its limits apply");
  } else {
    // Without a limits file both columns of rows 1 to 83 take the built-in defaults, and the flag
    // is set as for a file that changes nothing.
    for (int k = 1; k <= 83; ++k) {
      run->Limits[k][1] = tuning::DefaultLimit(k, 1);
      run->Limits[k][2] = tuning::DefaultLimit(k, 2);
    }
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
  // Whatever the two readers drew is taken off the screen and dropped, so it cannot turn up among
  // the messages of a later step; the caller learns of changed files through the notes.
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
    // The last text may still be on the screen with no key wait after it, so it is collected
    // before the messages are joined into the fault.
    mc.Collect();
    throw CommandFault{kBadInput, where + ": the program would not read this database: " +
                                      Joined(mc.TakeMessages())};
  }
  vehicle::UpgradeRecords(run);
}

std::string ReadInput(const std::string& file, std::istream& in, const InputBound& bound) {
  const std::size_t most = bound.bytes;
  const std::string tooLarge = " is larger than " + bound.what + " can be (more than " +
                               std::to_string(most >> 20) + " MB), so it is not read";
  if (file == "-") {
    std::string text;
    char buffer[1 << 16];
    // A short last read sets the stream's fail state but still counts its bytes, so the loop tests
    // gcount and not the stream. It may go past the bound by up to one buffer, which is how too
    // much input is noticed.
    while (text.size() <= most && in.read(buffer, sizeof buffer).gcount() > 0) {
      text.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    if (text.size() > most) throw CommandFault{kBadInput, "standard input" + tooLarge};
    if (in.bad()) throw CommandFault{kBadInput, "standard input cannot be read"};
    return text;
  }
  // Opened without waiting (a FIFO with no writer would hold the open), then looked at: only a
  // regular file is read.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    // Saved at once, since the folder test below may overwrite errno.
    const int err = errno;
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec))
      throw CommandFault{kBadInput, file + ": is a folder, not a file"};
    throw CommandFault{kBadInput, file + ": cannot be read (" + std::strerror(err) + ")"};
  }
  Descriptor closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) throw CommandFault{kBadInput, file + ": cannot be read"};
  if (!S_ISREG(st.st_mode)) {
    const char* kind = S_ISDIR(st.st_mode)                          ? "a folder"
                       : S_ISFIFO(st.st_mode)                       ? "a FIFO (named pipe)"
                       : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device"
                       : S_ISSOCK(st.st_mode)                       ? "a socket"
                                                                    : "a special file";
    throw CommandFault{kBadInput,
                       file + ": is " + kind + ", not a file (give - to read standard input)"};
  }
  // Refuses a large file by its recorded size before any of it is read.
  if (static_cast<std::uintmax_t>(st.st_size) > most)
    throw CommandFault{kBadInput, file + ":" + tooLarge};
  // Non-blocking mode served only the open; the reads below run in the ordinary blocking mode.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  // The file may grow while it is read: the bound holds for what is read, too.
  std::string text;
  char buffer[1 << 16];
  // With a bound of 100, a file of exactly 100 bytes stays in the loop until read returns 0 and is
  // accepted; one that has grown to 101 ends the loop and is refused below.
  while (text.size() <= most) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      // A signal came before any byte was read, so the same read is tried again.
      if (errno == EINTR) continue;
      throw CommandFault{kBadInput, file + ": cannot be read (" + std::strerror(errno) + ")"};
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  if (text.size() > most) throw CommandFault{kBadInput, file + ":" + tooLarge};
  return text;
}

int WriteOutput(const std::string& text, std::ostream& out, std::ostream& err) {
  // The output is written at once, so errno still tells why it failed.
  errno = 0;
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.flush();
  if (out) return kSuccess;
  // Stays 0 when the stream had already failed before this call or no system call set it; the
  // message then gives no reason.
  const int why = errno;
  err << "trapwise: standard output could not be written"
      << (why != 0 ? std::string(": ") + std::strerror(why) : std::string()) << "\n";
  return kBadInput;
}

}  // namespace textio
