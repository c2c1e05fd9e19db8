// What the run-log commands share: the folder's database and log, the vehicle a VEHICLE
// argument names, the air and prediction of a run, the weather of predict's flags, and the
// commands themselves.
#pragma once

#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "runlog/run_log.h"
#include "runlog/units.h"
#include "textio/message_console.h"
#include "textio/textio.h"
#include "vehicle/run.h"

namespace runlog {

// A file of the current folder as a message names it.
std::string Where(const std::string& file);

class SqliteError;
// A fault of the log as a racer can act on it: the file, what went wrong in words (a read-only
// file or folder, a full disk, the file-size limit, a lock held too long, a damaged file),
// then `after` ("nothing was logged") when given.
std::string LogFault(const SqliteError& e, const std::string& after = "");

// The database of the folder, the vehicles of the log, and the run the predictions are
// computed in.
class Folder {
 public:
  Folder();

  // The database, loaded on first use.
  vehicle::Run& Database();
  // The slot a VEHICLE argument names (its name in any case, or #SLOT), or the fault.
  std::variant<int, std::string> Find(const std::string& named);
  // The slots of the vehicles of that name (any case).
  std::vector<int> Named(const std::string& name);
  // The slot, or a fault of the command.
  int Slot(const std::string& named);
  // The record of the vehicle in the slot, as a run keeps it.
  VehicleCopy Copy(int slot);
  // Works out the air and the prediction of a run; what the computation says is kept, once.
  void Derive(LogEntry& e);
  // The log of the folder; nothing when there is none and `create` is false. A log that is
  // there but cannot be reached (a broken link, no file, unreadable, damaged) is a fault of
  // the command; one this user may not write is opened to be read only, unless `create` (a
  // command that logs, whose faults end in `after`).
  std::unique_ptr<RunLog> Log(bool create, const std::string& after = "");
  // The log's key of the vehicle in `slot`: its runs are the log's runs of that key (RunsOf,
  // RunsAt, Filter). 0 when none of its runs is logged yet. The whole database is matched
  // with the log once (vehicle_key.h); what the log follows is told in the notes.
  std::int64_t Key(RunLog& log, int slot);
  // The log's vehicles of that name (empty: of any name) that are in no slot of the database
  // now (deleted, or changed past recognition), by key.
  std::vector<KnownVehicle> Departed(RunLog& log, const std::string& name);
  // The notes of the limits and ratings files and what the computations said, once each.
  void Notes(std::ostream& err);

 private:
  textio::MessageConsole mc_;
  std::vector<std::string> notes_;
  std::set<std::string> said_;
  std::unique_ptr<vehicle::Run> scratch_;
  std::unique_ptr<vehicle::Run> db_;
  std::vector<Sighting> sightings_;
  std::vector<std::int64_t> keys_;
  bool matched_ = false;
  void Match(RunLog& log);
};

// Refuses a --track `track` at which no run of the vehicle `key` (all runs when none; 0: a
// vehicle of no logged run) is logged, with the tracks its runs are at; `whose` names the
// vehicle in the message ("MY NOVA"; empty: the log), `hint` ends it.
void CheckTrack(RunLog* log, std::optional<std::int64_t> key, const std::string& whose,
                const std::string& track, const std::string& hint = "");

// The key of the vehicle a VEHICLE argument names: the vehicle of the database (by name or
// #SLOT), or else one the log keeps runs of under that name that is no longer in the database,
// so the runs of a vehicle since deleted still list. 0: a vehicle of no logged run.
// `name` is set to the vehicle's name.
std::int64_t ListedKey(Folder& folder, RunLog* log, const std::string& named, std::string& name,
                       std::ostream& err);

// A logged entry of a checked slip of the vehicle in `slot`, its air and prediction worked out.
LogEntry Entry(Folder& folder, int slot, const Slip& slip);

// The flags of a slip's fields; `values` holds what was typed.
using Given = std::map<std::string, std::string>;
// The weather flags of predict and plot.
struct WeatherFlags {
  std::string temperature, barometer, station, humidity, dewPoint, elevation;
  bool Any() const {
    return !(temperature.empty() && barometer.empty() && station.empty() && humidity.empty() &&
             dewPoint.empty() && elevation.empty());
  }
};

// The flag of a slip's field ("--quarter-et" of "quarter_et").
std::string FlagOf(const std::string& name);

// The weather the flags give, read in `units` where a value has no unit; a fault of the
// command when one is missing or unsound. Warnings of a likely mix-up go to `err`.
Weather ReadWeather(const WeatherFlags& flags, Units units, std::ostream& err);

// What the command line gave.
struct Options {
  std::string vehicle, file, track, out, id, units, since, to, weatherFile, reason;
  std::vector<std::string> ids;
  std::string x = "density-altitude";  // runs plot --x: density-altitude or date
  bool json = false, skipBad = false, eighth = false, longForm = false, newTrack = false,
       keepPredictions = false, exclude = false, include = false;
  Given slip;
  WeatherFlags weather;
};

// The commands; each returns its exit status.
int Add(Options& o, textio::CommandStreams& io);
int Import(Options& o, textio::CommandStreams& io);
int List(Options& o, textio::CommandStreams& io, bool all);
int Delete(Options& o, textio::CommandStreams& io);
int Edit(Options& o, textio::CommandStreams& io);
int Move(Options& o, textio::CommandStreams& io);
int Stats(Options& o, textio::CommandStreams& io);
int Mark(Options& o, textio::CommandStreams& io);
int Predict(Options& o, textio::CommandStreams& io);
int Plot(Options& o, textio::CommandStreams& io);
int Vehicles(Options& o, textio::CommandStreams& io);

}  // namespace runlog
