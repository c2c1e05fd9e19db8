/*
 * Turns the current folder into what a run-log command works on: its vehicle database, its SQLite
 * log, and a link between the two. A Folder loads the database on first use and matches its slots
 * with the log's keys once, so later lookups read the kept result. Opening a log first tests the
 * path, then chooses write, read or unchanging-read access. Problems a user can act on are thrown
 * as CommandFault, with SQLite errors put into plain words by LogFault. Notes gathered along the
 * way wait in the Folder until Notes prints them.
 */
#include "runlog/log_session.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "devices/safe_save.h"
#include "runlog/slip_text.h"
#include "runlog/sqlite.h"
#include "textio/named_cells.h"
#include "textio/session.h"
#include "textio/vehicle_name.h"
#include "textio/vehicle_text.h"

namespace runlog {

namespace {

using textio::CommandFault;
using textio::kBadInput;

// What keeps the file at the log's name (lstat in `link`) from being read as a log: a link to
// nothing, a folder or special file, a file that may not be read; "" when nothing does.
std::string Unreachable(const std::string& path, const struct stat& link) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    // Kept at once, because the calls below may change errno before it is put into words.
    const int why = errno;
    if (S_ISLNK(link.st_mode)) {
      std::error_code ec;
      const std::string target = std::filesystem::read_symlink(path, ec).string();
      return "is a symbolic link to " + textio::Quoted(target) + ", which cannot be reached (" +
             std::strerror(why) + "); connect it again or remove the link";
    }
    return "cannot be reached (" + std::string(std::strerror(why)) + ")";
  }
  if (S_ISDIR(st.st_mode)) return "is a folder, not a run log";
  if (!S_ISREG(st.st_mode)) {
    const char* kind = S_ISFIFO(st.st_mode)                         ? "a FIFO (named pipe)"
                       : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device"
                       : S_ISSOCK(st.st_mode)                       ? "a socket"
                                                                    : "a special file";
    return std::string("is ") + kind + ", not a run log";
  }
  // Only a probe of whether the file opens for reading. O_NONBLOCK keeps it from hanging should a
  // FIFO have taken the name since the stat. Closing any descriptor of a file drops the process's
  // POSIX locks on it, so the probe belongs before SQLite opens the log, as in Log.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return "cannot be read (" + std::string(std::strerror(errno)) + ")";
  ::close(fd);
  return "";
}

// True when this user may change the log: the file (through its links) has a write permission
// and may be written, and so may its folder (SQLite writes its journal beside it). A file
// without any write permission is read-only for root too, as the database is.
bool MayWrite(const std::string& path) {
  std::error_code ec;
  // Links are resolved first so that the folder tested below is the one that holds the real file,
  // not the one that holds the link. A missing file fails here and counts as not writable.
  const std::filesystem::path real = std::filesystem::canonical(path, ec);
  if (ec) return false;
  if (devices::IsReadOnly(real.string())) return false;
  if (::access(real.c_str(), W_OK) != 0) return false;
  // Creating a file in a folder takes both write and search permission on it.
  return ::access(real.parent_path().c_str(), W_OK | X_OK) == 0;
}

// The system's words for an error number.
std::string Words(int error) { return std::strerror(error); }

}  // namespace

std::string LogFault(const SqliteError& e, const std::string& after) {
  std::string said = e.what();
  // The file is named once, at the front.
  for (const std::string& prefix : {kRunLogFile + ": ", Where(kRunLogFile) + ": "})
    while (said.starts_with(prefix)) said.erase(0, prefix.size());
  const int system = e.systemError();
  std::string words;
  // The low byte of an extended SQLite code is its primary code: SQLITE_IOERR_WRITE is 778, and
  // 778 & 0xFF is 10, SQLITE_IOERR. One case thus serves the whole family.
  switch (e.code() & 0xFF) {
    // Zero is SQLITE_OK, so there is no SQLite failure to translate and the error's own message
    // stands.
    case 0:
      words = said;
      break;
    case SQLITE_READONLY:
      words = "the log may not be written (the file or its folder is read-only)";
      break;
    case SQLITE_FULL:
      words = "the disk is full";
      break;
    case SQLITE_IOERR:
      // SQLite reports many disk faults under this one code, so the system's error number picks
      // the words. When it is 0 the bracketed reason is left out.
      if (system == EFBIG)
        words = "the log has reached the file-size limit of this session (ulimit -f)";
      else if (system == ENOSPC || system == EDQUOT)
        words = "the disk is full";
      else
        words = "the disk could not be read or written" +
                (system != 0 ? " (" + Words(system) + ")" : std::string());
      break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      words = "another program kept the log locked for 30 seconds; try again when it is done";
      break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      words = "the file is damaged: it is no run log SQLite can read (" + said + ")";
      break;
    case SQLITE_CANTOPEN:
      words =
          "the log cannot be opened" + (system != 0 ? " (" + Words(system) + ")" : std::string());
      break;
    case SQLITE_PERM:
    case SQLITE_AUTH:
      words = "the log may not be read or written";
      break;
    default:
      // SQLite gives a statement that does not fit the tables only its general error code, so the
      // message text is what tells this case apart.
      if (said.find("no such column") != std::string::npos ||
          said.find("no such table") != std::string::npos ||
          said.find("duplicate column") != std::string::npos)
        words = "the log's tables are not those of its version; it was changed by other means (" +
                said + ")";
      else
        words = said;
  }
  return Where(kRunLogFile) + ": " + words + (after.empty() ? "" : "; " + after);
}

std::string Where(const std::string& file) {
  // The current folder is asked for at each call, so a change of directory changes the answer; an
  // absolute `file` replaces the folder altogether.
  return (std::filesystem::current_path() / file).string();
}

// MakeRun is handed mc_ and notes_ while the members are being initialised, so both must stay
// declared before scratch_ in the class.
Folder::Folder() : scratch_(textio::MakeRun(mc_, notes_)) {}

vehicle::Run& Folder::Database() {
  // Later calls return the same Run, so changes made to the database file after the first call are
  // not seen.
  if (!db_) {
    db_ = textio::MakeRun(mc_, notes_);
    textio::LoadFolderDatabase(mc_, *db_);
  }
  return *db_;
}

std::variant<int, std::string> Folder::Find(const std::string& named) {
  return textio::FindVehicle(Database(), named, Where(vehicle::kDatabaseFile));
}

std::vector<int> Folder::Named(const std::string& name) {
  return textio::SlotsNamed(Database(), name);
}

// For commands that cannot go on without a vehicle in the database. ListedKey calls Find itself,
// because it has the log to try next.
int Folder::Slot(const std::string& named) {
  auto found = Find(named);
  if (const std::string* fault = std::get_if<std::string>(&found))
    throw CommandFault{kBadInput, *fault};
  return std::get<int>(found);
}

VehicleCopy Folder::Copy(int slot) {
  vehicle::Run& db = Database();
  // The slot indexes the arrays unchecked, so it must come from Find, Named or Match's loop.
  return VehicleCopy{db.VehicleName[slot], db.A[slot]};
}

// Reads the entry's slip, copy and vehicle name, so these must be set before the call.
void Folder::Derive(LogEntry& e) {
  if (e.slip.gaugeDensityAltitudeFt) {
    // A gauge's reading alone: the weather, and so the physics, is unknown.
    e.air = Air{};
    e.air.densityAltitudeFt = *e.slip.gaugeDensityAltitudeFt;
    e.air.fromGauge = true;
    e.predicted = Figures{};
    return;
  }
  e.air = ComputeAir(e.slip.weather);
  std::vector<std::string> said;
  // The prediction is computed in scratch_, which keeps the loaded database out of it. said_ is a
  // set, so a line repeated over many runs of one vehicle is kept once.
  e.predicted = PredictVehicle(*scratch_, e.copy, e.slip.weather, said);
  for (const std::string& line : said) said_.insert(e.vehicle + ": " + line);
}

std::unique_ptr<RunLog> Folder::Log(bool create, const std::string& after) {
  const std::string tail = after.empty() ? "" : "; " + after;
  struct stat link {};
  // lstat does not follow links, so a link to nothing counts as a log that is there and gets its
  // fault from Unreachable, instead of passing for a folder without a log.
  if (::lstat(kRunLogFile.c_str(), &link) != 0) {
    if (!create) return nullptr;
  } else {
    const std::string problem = Unreachable(kRunLogFile, link);
    if (!problem.empty()) throw CommandFault{kBadInput, Where(kRunLogFile) + " " + problem + tail};
  }
  const bool there = ::lstat(kRunLogFile.c_str(), &link) == 0;
  // A log not there yet must skip MayWrite, which answers false for a missing file and would stop
  // the first log from ever being created.
  const bool mayWrite = !there || MayWrite(kRunLogFile);
  // Without this a logging command would be given a log opened for reading only.
  if (create && !mayWrite)
    throw CommandFault{kBadInput, Where(kRunLogFile) +
                                      ": the log may not be written (the file or its folder is "
                                      "read-only)" +
                                      tail};
  // The callback holds this Folder, and the log also gets a pointer to notes_, so the Folder must
  // stay alive and in place while the returned log is used.
  const auto derive = [this](LogEntry& e) { Derive(e); };
  try {
    if (mayWrite)
      return std::make_unique<RunLog>(kRunLogFile, derive, RunLog::Access::kWrite, &notes_);
    try {
      return std::make_unique<RunLog>(kRunLogFile, derive, RunLog::Access::kRead, &notes_);
    } catch (const SqliteError& e) {
      // A log kept in WAL mode needs its shared-memory file, which a folder no one may write
      // cannot take: read it as a file nobody changes.
      const int code = e.code() & 0xFF;
      // Other errors are rethrown to the outer catch, which also takes a failure of the second
      // attempt below.
      if (code != SQLITE_CANTOPEN && code != SQLITE_READONLY) throw;
      return std::make_unique<RunLog>(kRunLogFile, derive, RunLog::Access::kReadUnchanging,
                                      &notes_);
    }
  } catch (const SqliteError& e) {
    // LogFault puts in the "; " itself, so it gets `after` and not `tail`.
    throw CommandFault{kBadInput, LogFault(e, after)};
  }
}

void Folder::Match(RunLog& log) {
  // The first log passed decides the result for the life of the Folder, so one Folder serves one
  // log.
  if (matched_) return;
  vehicle::Run& db = Database();
  // Slots count from 1 and LastLoaded is itself a slot; unused ones in between are skipped.
  for (int slot = 1; slot <= db.LastLoaded; ++slot)
    if (vehicle::SlotInUse(db, slot))
      sightings_.push_back({slot, textio::NameText(db.VehicleName[slot]), Entered(Copy(slot))});
  std::vector<std::string> followed;
  // keys_[i] belongs to sightings_[i]; Key relies on the two staying in step.
  keys_ = log.Keys(sightings_, followed);
  notes_.insert(notes_.end(), followed.begin(), followed.end());
  matched_ = true;
}

std::int64_t Folder::Key(RunLog& log, int slot) {
  Match(log);
  for (std::size_t i = 0; i < sightings_.size(); ++i)
    if (sightings_[i].slot == slot) return keys_[i];
  // An unused slot ends here too, and reads like a vehicle without logged runs.
  return 0;
}

std::vector<KnownVehicle> Folder::Departed(RunLog& log, const std::string& name) {
  Match(log);
  std::vector<KnownVehicle> out;
  for (const KnownVehicle& k : log.Vehicles()) {
    if (!name.empty() && !SameName(k.name, name)) continue;
    bool here = false;
    // A vehicle is told by its key and not its name, so one renamed in the database is still here
    // if Match gave it its old key.
    for (std::int64_t key : keys_) here = here || key == k.key;
    if (!here) out.push_back(k);
  }
  return out;
}

void Folder::Notes(std::ostream& err) {
  // notes_ keeps its order and loses repeats, while said_ comes out sorted. Both are emptied
  // afterwards, so a second call prints only what is new.
  std::set<std::string> told;
  for (const std::string& note : notes_)
    if (told.insert(note).second) err << "trapwise: note: " << note << "\n";
  for (const std::string& line : said_) err << "trapwise: note: " << line << "\n";
  notes_.clear();
  said_.clear();
}

void CheckTrack(RunLog* log, std::optional<std::int64_t> key, const std::string& whose,
                const std::string& track, const std::string& hint) {
  // An empty track means no filter was asked for, so there is nothing to refuse.
  if (track.empty()) return;
  std::vector<std::pair<std::string, std::int64_t>> tracks;
  // Key 0 is not looked up: the list stays empty and the message says that none of its runs is
  // logged yet. No key at all asks for the tracks of the whole log.
  if (log != nullptr && !(key && *key == 0)) tracks = log->Tracks(key);
  for (const auto& [name, runs] : tracks)
    if (textio::SameVehicleName(name, track)) return;
  std::string fault =
      (whose.empty() ? "no run is logged at \"" : "no run of " + whose + " is logged at \"") +
      track + "\"";
  if (tracks.empty()) {
    fault += whose.empty() ? "; no run is logged yet" : "; none of its runs is logged yet";
  } else {
    fault += whose.empty() ? "; the runs are logged at " : "; its runs are logged at ";
    // Tracks "North" with 3 runs and "" with 1 read: "North" (3 runs), no track (1 run).
    for (std::size_t i = 0; i < tracks.size(); ++i) {
      const auto& [name, runs] = tracks[i];
      fault += (i == 0 ? "" : ", ") + (name.empty() ? "no track" : "\"" + name + "\"") + " (" +
               std::to_string(runs) + (runs == 1 ? " run)" : " runs)");
    }
  }
  throw CommandFault{kBadInput, fault + hint};
}

std::int64_t ListedKey(Folder& folder, RunLog* log, const std::string& named, std::string& name,
                       std::ostream& err) {
  const std::variant<int, std::string> found = folder.Find(named);
  if (const int* slot = std::get_if<int>(&found)) {
    name = textio::NameText(folder.Copy(*slot).name);
    return log ? folder.Key(*log, *slot) : 0;
  }
  const std::string& fault = std::get<std::string>(found);
  // The log is searched only for a name the database does not hold. "#4" asks for a slot, and a
  // name Named finds but Find refuses is a fault of the database lookup, so for both Find's
  // message stands.
  if (log == nullptr || named.starts_with("#") || !folder.Named(named).empty())
    throw CommandFault{kBadInput, fault};
  const std::vector<KnownVehicle> departed = folder.Departed(*log, named);
  if (departed.empty()) throw CommandFault{kBadInput, fault};
  // Several departed vehicles share the name and nothing typed tells them apart, so their last
  // slots are listed, as in "#3, #7", and none is chosen.
  if (departed.size() > 1) {
    std::string slots;
    for (const KnownVehicle& k : departed)
      slots += (slots.empty() ? "#" : ", #") + std::to_string(k.slot);
    throw CommandFault{kBadInput, "\"" + named + "\" is in no slot of " +
                                      Where(vehicle::kDatabaseFile) +
                                      " now; the log keeps runs of several vehicles of that name"
                                      " (last seen in " +
                                      slots + ")"};
  }
  name = departed.front().name;
  // The note goes to `err`, apart from what the command lists.
  err << "trapwise: note: \"" << named << "\" is in no slot of " << Where(vehicle::kDatabaseFile)
      << " now; these are the runs the log keeps of it (last seen in #" << departed.front().slot
      << ")\n";
  return departed.front().key;
}

// A logged entry of a checked slip of the vehicle in `slot`.
LogEntry Entry(Folder& folder, int slot, const Slip& slip) {
  LogEntry e;
  e.slot = slot;
  e.copy = folder.Copy(slot);
  e.vehicle = textio::NameText(e.copy.name);
  e.slip = slip;
  // Comes last, since Derive works from the copy, name and slip set above.
  folder.Derive(e);
  return e;
}

std::string FlagOf(const std::string& name) {
  for (const SlipField& f : SlipFields())
    if (f.name == name) return f.flag;
  // A name that is no slip field is returned as it is, so a message still has something to call
  // it.
  return name;
}

Weather ReadWeather(const WeatherFlags& flags, Units units, std::ostream& err) {
  const SlipCells cells = {{"temperature", flags.temperature},  {"barometer", flags.barometer},
                           {"station_pressure", flags.station}, {"humidity", flags.humidity},
                           {"dew_point", flags.dewPoint},       {"elevation", flags.elevation}};
  std::vector<std::string> warnings;
  // FlagOf is passed along so that faults can name the flag typed instead of the field.
  auto checked = CheckWeather(cells, FlagOf, SlipContext{units, Today()}, warnings);
  if (const auto* faults = std::get_if<std::vector<std::string>>(&checked)) {
    std::string all;
    // All faults are joined into one message, so they can be put right in one go. Warnings are
    // printed only when there is no fault.
    for (const std::string& f : *faults) all += (all.empty() ? "" : "; ") + f;
    throw CommandFault{kBadInput, "the weather: " + all};
  }
  for (const std::string& w : warnings) err << "trapwise: warning: " << w << "\n";
  return std::get<Weather>(checked);
}

}  // namespace runlog
