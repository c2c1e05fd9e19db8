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

std::int64_t ListedKey(Folder& folder, RunLog* log, const std::string& named, std::string& name,
                       std::ostream& err) {
  const std::variant<int, std::string> found = folder.Find(named);
  if (const int* slot = std::get_if<int>(&found)) {
    name = textio::NameText(folder.Copy(*slot).name);
    return log ? folder.Key(*log, *slot) : 0;
  }
  const std::string& fault = std::get<std::string>(found);
  if (log == nullptr || named.starts_with("#") || !folder.Named(named).empty())
    throw CommandFault{kBadInput, fault};
  const std::vector<KnownVehicle> departed = folder.Departed(*log, named);
  if (departed.empty()) throw CommandFault{kBadInput, fault};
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
  folder.Derive(e);
  return e;
}

std::string FlagOf(const std::string& name) {
  for (const SlipField& f : SlipFields())
    if (f.name == name) return f.flag;
  return name;
}

Weather ReadWeather(const WeatherFlags& flags, Units units, std::ostream& err) {
  const SlipCells cells = {{"temperature", flags.temperature},  {"barometer", flags.barometer},
                           {"station_pressure", flags.station}, {"humidity", flags.humidity},
                           {"dew_point", flags.dewPoint},       {"elevation", flags.elevation}};
  std::vector<std::string> warnings;
  auto checked = CheckWeather(cells, FlagOf, SlipContext{units, Today()}, warnings);
  if (const auto* faults = std::get_if<std::vector<std::string>>(&checked)) {
    std::string all;
    for (const std::string& f : *faults) all += (all.empty() ? "" : "; ") + f;
    throw CommandFault{kBadInput, "the weather: " + all};
  }
  for (const std::string& w : warnings) err << "trapwise: warning: " << w << "\n";
  return std::get<Weather>(checked);
}

}  // namespace runlog
