// The run log: every time slip of the vehicles of the database with the weather it was run in,
// a copy of the vehicle as it was then and what the program predicted for it, kept in SQLite
// in runs.sqlite of the data folder.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runlog/air.h"
#include "runlog/dial_in.h"
#include "runlog/prediction.h"
#include "runlog/vehicle_key.h"

namespace runlog {

class Connection;
class Statement;

inline const std::string kRunLogFile = "runs.sqlite";

// One time slip and the weather it was run in, as the racer gives it. An empty figure was not
// on the slip (an eighth-mile track leaves the 1000 ft and the quarter empty).
struct Slip {
  std::string date;  // ISO 8601: 2026-06-14, 2026-06-14T19:42 or 2026-06-14T19:42:05
  std::string track;
  std::string lane;  // "left", "right" or empty
  std::optional<double> dialIn;
  std::optional<double> reaction;
  std::optional<double> sixty;
  std::optional<double> ft330;
  std::optional<double> eighthEt;
  std::optional<double> eighthMph;
  std::optional<double> ft1000;
  std::optional<double> quarterEt;
  std::optional<double> quarterMph;
  Weather weather;  // exactly one of the two pressures above 0 (only the elevation with a gauge)
  // The density altitude a gauge showed (ft), given instead of the weather.
  std::optional<double> gaugeDensityAltitudeFt;
  std::string notes;
};

// The slip's figures at the distances the program predicts.
Figures Actual(const Slip& slip);

// A run as the log keeps it.
struct LogEntry {
  std::int64_t id = 0;
  std::int64_t vehicleKey = 0;  // the vehicle whose run it is (vehicle_key.h); 0: a new one
  std::string vehicle;          // the vehicle's name when the run was logged (UTF-8)
  int slot = 0;                 // its slot in the database then
  Slip slip;
  Air air;            // worked out from the slip's weather when logged
  Figures predicted;  // the prediction for the vehicle as it was, in that weather
  VehicleCopy copy;   // the vehicle's record when logged (read only when asked for)
};

// Which runs a listing takes; empty: all.
struct Filter {
  std::optional<std::int64_t> vehicle;  // the vehicle's key (Folder::Key finds it)
  std::optional<std::string> track;     // the track's name (any case)
};

// The log file. One object owns the connection; every change is one transaction, every value
// a bound parameter. Opening upgrades an older log in place, one schema version at a time.
class RunLog {
 public:
  // The schema version this program writes: 1 kept the slips and the vehicle copies; 2 added
  // the derived air figures and the prediction of each run, and the index by vehicle; 3 the
  // vehicles the log knows, each run keyed to one of them instead of to a name; 4 the
  // racer's mark of a run (left out or taken in) and its reason; 5 the runs
  // whose air is only the density altitude a gauge showed.
  static constexpr int kVersion = 5;
  // Fills `air` and `predicted` of an entry from its slip and copy (for the upgrade from
  // version 1, whose runs carry neither).
  using Derive = std::function<void(LogEntry&)>;

  // How a command opens the log: to write it (created when missing, an older one upgraded),
  // to read it only (nothing changed, not even its journal mode: a log this user may not
  // write), or to read it as a file nobody changes (a log in a folder no one may write, where
  // not even its shared-memory file can be made).
  enum class Access { kWrite, kRead, kReadUnchanging };

  // Opens the log at `path`. Throws SqliteError when the file is no log this program can read
  // (not a database, written by a newer version, its tables not those of its version, or of an
  // older version opened only to read). A run whose numbers are no numbers (a log edited by
  // other means) is left out of every reading, with a note naming it in `notes`.
  RunLog(const std::string& path, const Derive& derive, Access access = Access::kWrite,
         std::vector<std::string>* notes = nullptr);
  ~RunLog();
  RunLog(const RunLog&) = delete;
  RunLog& operator=(const RunLog&) = delete;

  // The schema version of the file (PRAGMA user_version).
  int Version();
  // Adds the entries in one transaction (all or none); returns their ids. An entry without a
  // vehicle key goes to the known vehicle of its slot and name, or to a new one.
  std::vector<std::int64_t> Add(const std::vector<LogEntry>& entries);
  // The runs the filter takes, by date then id; with `copies`, each with its vehicle copy.
  std::vector<LogEntry> Entries(const Filter& filter, bool copies = false);
  // The runs of one vehicle, by date then id.
  std::vector<LogEntry> RunsOf(std::int64_t key) { return Entries({key, std::nullopt}); }
  // Hands each run the filter takes to `each` as it is read, by date then id, so a listing of
  // any length holds one run at a time.
  void Each(const Filter& filter, bool copies, const std::function<void(const LogEntry&)>& each);
  // The run with that id, with its vehicle copy; nothing when there is none.
  std::optional<LogEntry> Find(std::int64_t id);
  // The id of a logged run of the same vehicle, date and time and E.T. as `e` (the E.T. at the
  // finish line: the quarter's, or an eighth-mile run's); nothing when `e` is no duplicate.
  std::optional<std::int64_t> Duplicate(const LogEntry& e);
  // Writes each entry over the logged run of its id (slip, vehicle, air, prediction, copy and
  // key; a key of 0 is the known vehicle of its slot and name, or a new one), in one
  // transaction; false, and nothing written, when one of the ids is no run.
  bool Replace(const std::vector<LogEntry>& entries);
  // The logged runs of a vehicle (and track) at the quarter or the eighth, for the dial-in:
  // those with a logged E.T. and a prediction at that distance.
  // The same runs as the judgement of suspects sees them, in little memory, with their ids.
  void BareRunsAt(std::int64_t key, bool eighth, std::vector<BareRun>& runs,
                  std::vector<std::int64_t>& ids);
  // With `gauge`, also the runs whose air is only a gauge's density altitude (no prediction,
  // marked `gauge`).
  std::vector<LoggedRun> RunsAt(std::int64_t key, const std::optional<std::string>& track,
                                bool eighth, bool gauge = false);
  // How many runs of a vehicle (and track) with an E.T. at that distance have only the density
  // altitude of a gauge for their air.
  std::int64_t GaugeRunsAt(std::int64_t key, const std::optional<std::string>& track, bool eighth);
  // The tracks of the runs of a vehicle (all runs without a key) and how many runs each has,
  // most runs first, then by name.
  std::vector<std::pair<std::string, std::int64_t>> Tracks(std::optional<std::int64_t> key);
  // How many runs each vehicle key holds.
  std::vector<std::pair<std::int64_t, std::int64_t>> RunCounts();
  // The vehicles the log knows, as each was last seen, by key.
  std::vector<KnownVehicle> Vehicles();
  // The key of each vehicle of the database (MatchVehicles), 0 for one it has logged no run
  // of. A vehicle that moved or was renamed is remembered as it is now, and `followed` tells
  // of each (a log that cannot be written is matched all the same, remembering nothing).
  std::vector<std::int64_t> Keys(const std::vector<Sighting>& database,
                                 std::vector<std::string>& followed);
  // Marks one run as left out of the dial-in, taken in (even when it looks like a suspect) or,
  // with kNone, as the program judges it; false when there is no run with that id.
  bool Mark(std::int64_t id, RunMark mark, const std::string& reason);
  // The racer's marks: run id, mark and reason of every marked run.
  std::map<std::int64_t, std::pair<RunMark, std::string>> Marks();
  // Deletes one run; false when there is no run with that id.
  bool Delete(std::int64_t id);

 private:
  void Upgrade(const Derive& derive);
  // True when the row's numbers read sound; otherwise the run is noted as left out.
  bool Sound(Statement& st, std::int64_t id);
  std::unique_ptr<Connection> db_;
  std::vector<std::string>* notes_;
};

}  // namespace runlog
