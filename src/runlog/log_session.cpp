#include "runlog/log_session.h"

#include <filesystem>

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

}  // namespace

std::string Where(const std::string& file) {
  return (std::filesystem::current_path() / file).string();
}

Folder::Folder() : scratch_(textio::MakeRun(mc_, notes_)) {}

vehicle::Run& Folder::Database() {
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

int Folder::Slot(const std::string& named) {
  auto found = Find(named);
  if (const std::string* fault = std::get_if<std::string>(&found))
    throw CommandFault{kBadInput, *fault};
  return std::get<int>(found);
}

VehicleCopy Folder::Copy(int slot) {
  vehicle::Run& db = Database();
  return VehicleCopy{db.VehicleName[slot], db.A[slot]};
}

void Folder::Derive(LogEntry& e) {
  e.air = ComputeAir(e.slip.weather);
  std::vector<std::string> said;
  e.predicted = PredictVehicle(*scratch_, e.copy, e.slip.weather, said);
  for (const std::string& line : said) said_.insert(e.vehicle + ": " + line);
}

std::unique_ptr<RunLog> Folder::Log(bool create) {
  if (!create && !std::filesystem::exists(kRunLogFile)) return nullptr;
  try {
    return std::make_unique<RunLog>(kRunLogFile, [this](LogEntry& e) { Derive(e); });
  } catch (const SqliteError& e) {
    throw CommandFault{kBadInput, Where(kRunLogFile) + ": " + e.what()};
  }
}

void Folder::Match(RunLog& log) {
  if (matched_) return;
  vehicle::Run& db = Database();
  for (int slot = 1; slot <= db.LastLoaded; ++slot)
    if (vehicle::SlotInUse(db, slot))
      sightings_.push_back({slot, textio::NameText(db.VehicleName[slot]), Entered(Copy(slot))});
  std::vector<std::string> followed;
  keys_ = log.Keys(sightings_, followed);
  notes_.insert(notes_.end(), followed.begin(), followed.end());
  matched_ = true;
}

std::int64_t Folder::Key(RunLog& log, int slot) {
  Match(log);
  for (std::size_t i = 0; i < sightings_.size(); ++i)
    if (sightings_[i].slot == slot) return keys_[i];
  return 0;
}

std::vector<KnownVehicle> Folder::Departed(RunLog& log, const std::string& name) {
  Match(log);
  std::vector<KnownVehicle> out;
  for (const KnownVehicle& k : log.Vehicles()) {
    if (!name.empty() && !SameName(k.name, name)) continue;
    bool here = false;
    for (std::int64_t key : keys_) here = here || key == k.key;
    if (!here) out.push_back(k);
  }
  return out;
}

void Folder::Notes(std::ostream& err) {
  std::set<std::string> told;
  for (const std::string& note : notes_)
    if (told.insert(note).second) err << "trapwise: note: " << note << "\n";
  for (const std::string& line : said_) err << "trapwise: note: " << line << "\n";
  notes_.clear();
  said_.clear();
}

void CheckTrack(RunLog* log, std::optional<std::int64_t> key, const std::string& whose,
                const std::string& track, const std::string& hint) {
  if (track.empty()) return;
  std::vector<std::pair<std::string, std::int64_t>> tracks;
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
    for (std::size_t i = 0; i < tracks.size(); ++i) {
      const auto& [name, runs] = tracks[i];
      fault += (i == 0 ? "" : ", ") + (name.empty() ? "no track" : "\"" + name + "\"") + " (" +
               std::to_string(runs) + (runs == 1 ? " run)" : " runs)");
    }
  }
  throw CommandFault{kBadInput, fault + hint};
}

// A logged entry of a checked slip of the vehicle in `slot`.
LogEntry Entry(Folder& folder, int slot, const Slip& slip) {
  LogEntry e;
  e.slot = slot;
  e.copy = folder.Copy(slot);
  e.vehicle = textio::NameText(e.copy.name);
  e.slip = slip;
  folder.Derive(e);
  return e;
}

Weather ReadWeather(const WeatherFlags& flags) {
  std::vector<std::string> faults;
  auto value = [&faults](const char* name, const char* flag, const std::string& text,
                         bool needed) -> double {
    if (text.empty()) {
      if (needed) faults.push_back(std::string(flag) + " is missing");
      return 0;
    }
    auto [v, fault] = CheckWeatherValue(name, text);
    if (!v) faults.push_back(std::string(flag) + ": " + fault);
    return v.value_or(0);
  };
  Weather w;
  w.temperatureF = value("temperature", "--temperature", flags.temperature, true);
  w.humidityPct = value("humidity", "--humidity", flags.humidity, true);
  w.elevationFt = value("elevation", "--elevation", flags.elevation, true);
  if (!flags.barometer.empty() && !flags.station.empty()) {
    faults.push_back("give --barometer or --station-pressure, not both");
  } else if (flags.station.empty()) {
    w.barometerInHg = value("barometer", "--barometer", flags.barometer, true);
  } else {
    w.stationPressureInHg = value("station_pressure", "--station-pressure", flags.station, true);
  }
  if (!faults.empty()) {
    std::string all;
    for (const std::string& f : faults) all += (all.empty() ? "" : "; ") + f;
    throw CommandFault{kBadInput, "the weather: " + all};
  }
  return w;
}

}  // namespace runlog
