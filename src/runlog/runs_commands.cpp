#include "runlog/runs_commands.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <istream>
#include <map>
#include <ostream>
#include <sstream>

#include "runlog/log_session.h"
#include "runlog/run_text.h"
#include "runlog/slip_text.h"
#include "textio/csv.h"
#include "textio/session.h"
#include "textio/vehicle_name.h"
#include "textio/vehicle_text.h"

namespace runlog {

namespace {

using textio::CommandFault;
using textio::kBadInput;
using textio::kSuccess;
using textio::kUsageError;

constexpr const char* kUsage =
    "       trapwise runs add VEHICLE --date D [--quarter-et S ...] (trapwise runs add --help)\n"
    "       trapwise runs import [--skip-bad] FILE\n"
    "       trapwise runs list [VEHICLE] [--track T] [--json]\n"
    "       trapwise runs export [--json]\n"
    "       trapwise runs delete ID\n"
    "       trapwise runs plot VEHICLE --out FILE.svg|FILE.png [--eighth] [--track T] [WEATHER]\n"
    "       trapwise predict VEHICLE WEATHER [--eighth] [--track T [--new-track]] [--json]\n"
    "       trapwise vehicles [--json]\n";

constexpr const char* kHelp =
    "\n"
    "runs     the run log, runs.sqlite beside the database: every time slip of a vehicle of\n"
    "         the database (VEHICLE: its name or #SLOT) with the weather it was run in, a copy\n"
    "         of the vehicle as it was and what Trapwise predicted for it. add logs one slip,\n"
    "         import the slips of a CSV or JSON file (one bad slip and nothing is logged,\n"
    "         unless --skip-bad), list shows them beside their predictions, export writes\n"
    "         them with every derived figure, delete removes one, plot draws the E.T.s\n"
    "         against density altitude.\n"
    "predict  the next dial-in for the weather given: the physics prediction plus the\n"
    "         vehicle's offset, or the regression of its logged E.T.s on density altitude,\n"
    "         whichever predicted the log better.\n"
    "vehicles the vehicles of the database with their slot, name, mode and the runs logged.\n"
    "WEATHER is --temperature F --barometer INHG --humidity PCT --elevation FT (or\n"
    "--station-pressure INHG instead of the barometer).\n";
std::string Ids(const std::vector<std::int64_t>& ids) {
  if (ids.empty()) return "";
  if (ids.size() == 1) return "id " + std::to_string(ids.front());
  return "ids " + std::to_string(ids.front()) + "-" + std::to_string(ids.back());
}
// What a field's value is, for the help: its unit or its form.
std::string ValueName(const std::string& field) {
  static const std::map<std::string, std::string> names = {
      {"date", "DATE"},       {"track", "NAME"},
      {"lane", "LEFT|RIGHT"}, {"eighth_mph", "MPH"},
      {"quarter_mph", "MPH"}, {"temperature", "F"},
      {"barometer", "INHG"},  {"station_pressure", "INHG"},
      {"humidity", "PCT"},    {"elevation", "FT"},
      {"notes", "TEXT"}};
  const auto it = names.find(field);
  return it == names.end() ? "S" : it->second;
}

void AddSlipFlags(CLI::App& sub, Given& values) {
  for (const SlipField& f : SlipFields()) {
    if (f.flag.empty()) continue;
    sub.add_option(f.flag, values[f.name], f.what)->type_name(ValueName(f.name));
  }
}
void AddWeatherFlags(CLI::App& sub, WeatherFlags& w) {
  sub.add_option("--temperature", w.temperature, "air temperature (F)")->type_name("F");
  sub.add_option("--barometer", w.barometer, "barometer corrected to sea level (inHg)")
      ->type_name("INHG");
  sub.add_option("--station-pressure", w.station, "uncorrected station pressure (inHg)")
      ->type_name("INHG");
  sub.add_option("--humidity", w.humidity, "relative humidity (%)")->type_name("PCT");
  sub.add_option("--elevation", w.elevation, "track elevation (ft)")->type_name("FT");
}
}  // namespace

int Add(Options& o, textio::CommandStreams& io) {
  Folder folder;
  std::vector<std::pair<std::string, std::optional<std::string>>> cells;
  for (const auto& [name, text] : o.slip) cells.emplace_back(name, text);
  auto flagOf = [](const std::string& name) {
    for (const SlipField& f : SlipFields())
      if (f.name == name) return f.flag;
    return name;
  };
  CheckedSlip checked = CheckSlip(cells, flagOf, false);
  const std::variant<int, std::string> slot = folder.Find(o.vehicle);
  if (const std::string* fault = std::get_if<std::string>(&slot))
    checked.faults.insert(checked.faults.begin(), "VEHICLE: " + *fault);
  if (!checked.faults.empty()) {
    for (const std::string& f : checked.faults) io.err << "trapwise: " << f << "\n";
    io.err << "trapwise: nothing was logged\n";
    return kBadInput;
  }
  LogEntry e = Entry(folder, std::get<int>(slot), *checked.slip);
  std::unique_ptr<RunLog> log = folder.Log(true);
  e.vehicleKey = folder.Key(*log, e.slot);
  const std::vector<std::int64_t> ids = log->Add({e});
  e.id = ids.front();
  folder.Notes(io.err);
  io.out << "logged run " << e.id << " of " << e.vehicle << " in " << Where(kRunLogFile) << "\n"
         << RunLines(e);
  return kSuccess;
}

int Import(Options& o, textio::CommandStreams& io) {
  std::string text;
  try {
    text = textio::ReadInput(o.file, io.in, {kMaxRunFileBytes, "any file of 20,000 runs"});
  } catch (CommandFault& fault) {
    fault.message += "; nothing was imported";
    throw;
  }
  Folder folder;
  const SlipRows rows = ReadSlipText(text);
  auto report = [&io, &o](const std::vector<std::string>& faults) {
    for (const std::string& f : faults) io.err << "trapwise: " << o.file << ": " << f << "\n";
  };
  if (!rows.faults.empty()) {
    report(rows.faults);
    io.err << "trapwise: nothing was imported\n";
    return kBadInput;
  }
  if (rows.rows.empty()) {
    io.err << "trapwise: " << o.file << ": the file holds no runs; nothing was imported\n";
    return kBadInput;
  }
  std::vector<LogEntry> good;
  std::vector<std::string> faults;
  for (const SlipRow& row : rows.rows) {
    const std::string where = "row " + std::to_string(row.row);
    CheckedSlip checked = CheckSlip(row.cells, [&where](const std::string& name) {
      return where + ", column \"" + name + "\"";
    });
    checked.faults.insert(checked.faults.begin(), row.faults.begin(), row.faults.end());
    std::optional<int> slot;
    if (!checked.vehicle.empty()) {
      const std::variant<int, std::string> found = folder.Find(checked.vehicle);
      if (const std::string* fault = std::get_if<std::string>(&found)) {
        checked.faults.insert(checked.faults.begin(), where + ", column \"vehicle\": " + *fault);
      } else {
        slot = std::get<int>(found);
      }
    }
    if (checked.faults.empty() && slot) {
      good.push_back(Entry(folder, *slot, *checked.slip));
    } else {
      faults.insert(faults.end(), checked.faults.begin(), checked.faults.end());
    }
  }
  report(faults);
  if (!faults.empty() && (!o.skipBad || good.empty())) {
    io.err << "trapwise: nothing was imported\n";
    return kBadInput;
  }
  std::unique_ptr<RunLog> log = folder.Log(true);
  for (LogEntry& e : good) e.vehicleKey = folder.Key(*log, e.slot);
  const std::vector<std::int64_t> ids = log->Add(good);
  folder.Notes(io.err);
  io.out << "imported " << good.size() << (good.size() == 1 ? " run" : " runs") << " (" << Ids(ids)
         << ") into " << Where(kRunLogFile) << "\n";
  if (!faults.empty()) io.out << "skipped the bad rows reported above\n";
  return kSuccess;
}

namespace {

// The key of the vehicle a VEHICLE argument names: the vehicle of the database (by name or
// #SLOT), or else one the log keeps runs of under that name that is no longer in the database,
// so the runs of a vehicle since deleted still list. 0: a vehicle of no logged run. `name` is
// set to the vehicle's name.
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

}  // namespace

int List(Options& o, textio::CommandStreams& io, bool all) {
  Folder folder;
  Filter filter;
  std::unique_ptr<RunLog> log = folder.Log(false);
  std::string name;
  if (!all && !o.vehicle.empty())
    filter.vehicle = ListedKey(folder, log.get(), o.vehicle, name, io.err);
  if (!all && !o.track.empty()) {
    CheckTrack(log.get(), filter.vehicle, name, o.track);
    filter.track = o.track;
  }
  const std::vector<LogEntry> runs = log ? log->Entries(filter) : std::vector<LogEntry>{};
  folder.Notes(io.err);
  if (o.json) {
    Json out = Json::array();
    for (const LogEntry& e : runs) out.push_back(RunObject(e));
    io.out << out.dump(2) << "\n";
  } else if (all) {
    io.out << textio::CsvLine(RunHeader());
    for (const LogEntry& e : runs) io.out << textio::CsvLine(RunCells(e));
  } else {
    if (runs.empty()) io.err << "trapwise: no runs are logged" << (log ? "" : " yet") << "\n";
    for (const LogEntry& e : runs) io.out << RunLines(e);
  }
  io.out.flush();
  return io.out ? kSuccess : kBadInput;
}

int Delete(Options& o, textio::CommandStreams& io) {
  std::int64_t id = 0;
  const auto r = std::from_chars(o.id.data(), o.id.data() + o.id.size(), id);
  if (r.ec != std::errc() || r.ptr != o.id.data() + o.id.size() || id < 1)
    throw CommandFault{kUsageError, "runs delete: \"" + o.id + "\" is no run id (a whole number)"};
  Folder folder;
  std::unique_ptr<RunLog> log = folder.Log(false);
  if (!log || !log->Delete(id))
    throw CommandFault{kBadInput, Where(kRunLogFile) + " holds no run " + std::to_string(id)};
  io.out << "deleted run " << id << " from " << Where(kRunLogFile) << "\n";
  return kSuccess;
}

int Vehicles(Options& o, textio::CommandStreams& io) {
  Folder folder;
  vehicle::Run& db = folder.Database();
  std::unique_ptr<RunLog> log = folder.Log(false);
  std::map<std::int64_t, std::int64_t> counts;
  if (log)
    for (const auto& [key, runs] : log->RunCounts()) counts[key] = runs;
  auto runsOf = [&counts](std::int64_t key) {
    const auto it = counts.find(key);
    return key == 0 || it == counts.end() ? std::int64_t{0} : it->second;
  };
  Json all = Json::array();
  std::ostringstream text;
  char line[160];
  std::snprintf(line, sizeof line, "%4s  %-24s  %-26s  %s\n", "slot", "name", "mode", "runs");
  text << line;
  for (int slot = 1; slot <= db.LastLoaded; ++slot) {
    if (!vehicle::SlotInUse(db, slot)) continue;
    const std::string name = textio::NameText(db.VehicleName[slot]);
    const std::string mode = textio::ModeWords(db.A[slot][vehicle::kModeCode]);
    const std::int64_t runs = runsOf(log ? folder.Key(*log, slot) : 0);
    Json v = Json::object();
    v["slot"] = slot;
    v["name"] = name;
    v["mode"] = mode;
    v["runs"] = runs;
    all.push_back(v);
    std::snprintf(line, sizeof line, "%4d  ", slot);
    // The name in 24 characters of the terminal, however many bytes they take.
    std::string shown = name;
    std::size_t chars = 0;
    for (char c : name) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    for (; chars < 24; ++chars) shown += ' ';
    text << line << shown << "  ";
    std::snprintf(line, sizeof line, "%-26s  %4lld\n", mode.c_str(), static_cast<long long>(runs));
    text << line;
  }
  std::vector<KnownVehicle> departed;
  if (log)
    for (const KnownVehicle& k : folder.Departed(*log, ""))
      if (runsOf(k.key) > 0) departed.push_back(k);
  for (const KnownVehicle& k : departed) {
    Json v = Json::object();
    v["slot"] = nullptr;
    v["last_slot"] = k.slot;
    v["name"] = k.name;
    v["mode"] = nullptr;
    v["runs"] = runsOf(k.key);
    all.push_back(v);
  }
  if (!departed.empty()) {
    text << "runs of vehicles no longer in the database (runs list NAME shows them):\n";
    for (const KnownVehicle& k : departed)
      text << "      " << k.name << " (last seen in #" << k.slot << "): " << runsOf(k.key)
           << (runsOf(k.key) == 1 ? " run\n" : " runs\n");
  }
  folder.Notes(io.err);
  if (o.json) {
    io.out << all.dump(2) << "\n";
  } else {
    io.out << text.str();
  }
  io.out.flush();
  return io.out ? kSuccess : kBadInput;
}

namespace {

void AddCommands(CLI::App& app, textio::CommandActions& actions, textio::CommandStreams& io) {
  auto o = std::make_shared<Options>();
  CLI::App* runs = app.add_subcommand("runs", "The run log: time slips beside the prediction");

  CLI::App* add = runs->add_subcommand("add", "Logs one time slip of VEHICLE");
  add->add_option("VEHICLE", o->vehicle, "the vehicle's name or #SLOT")->required();
  AddSlipFlags(*add, o->slip);
  actions[add] = [o, &io] { return Add(*o, io); };

  CLI::App* import = runs->add_subcommand("import", "Logs the time slips of a CSV or JSON file");
  import
      ->add_option("FILE", o->file,
                   "one slip a row, named by the run's JSON names (- is standard input)")
      ->required();
  import->add_flag("--skip-bad", o->skipBad, "log the good rows and report the bad ones");
  actions[import] = [o, &io] { return Import(*o, io); };

  CLI::App* list = runs->add_subcommand("list", "Shows the logged runs beside their predictions");
  list->add_option("VEHICLE", o->vehicle, "only this vehicle's runs (its name or #SLOT)");
  list->add_option("--track", o->track, "only the runs at this track");
  list->add_flag("--json", o->json, "JSON with every derived figure");
  actions[list] = [o, &io] { return List(*o, io, false); };

  CLI::App* exportRuns =
      runs->add_subcommand("export", "Writes every logged run with every derived figure");
  exportRuns->add_flag("--json", o->json, "JSON instead of CSV");
  actions[exportRuns] = [o, &io] { return List(*o, io, true); };

  CLI::App* del = runs->add_subcommand("delete", "Deletes one logged run");
  del->add_option("ID", o->id, "the run's id (runs list shows it)")->required();
  actions[del] = [o, &io] { return Delete(*o, io); };

  CLI::App* plot = runs->add_subcommand("plot", "Draws the logged E.T.s against density altitude");
  plot->add_option("VEHICLE", o->vehicle, "the vehicle's name or #SLOT")->required();
  plot->add_option("--out", o->out, "the picture: FILE.svg or FILE.png")->required();
  plot->add_flag("--eighth", o->eighth, "the 1/8 mile instead of the 1/4 mile");
  plot->add_option("--track", o->track, "only the runs at this track");
  AddWeatherFlags(*plot, o->weather);
  actions[plot] = [o, &io] { return Plot(*o, io); };

  CLI::App* vehicles = app.add_subcommand(
      "vehicles", "Lists the vehicles of the database: slot, name, mode and runs logged");
  vehicles->add_flag("--json", o->json, "JSON instead of text");
  actions[vehicles] = [o, &io] { return Vehicles(*o, io); };

  CLI::App* predict =
      app.add_subcommand("predict", "The next dial-in of VEHICLE for the weather given");
  predict->add_option("VEHICLE", o->vehicle, "the vehicle's name or #SLOT")->required();
  AddWeatherFlags(*predict, o->weather);
  predict->add_flag("--eighth", o->eighth, "the 1/8 mile instead of the 1/4 mile");
  predict->add_option("--track", o->track, "only the runs at this track");
  predict->add_flag("--new-track", o->newTrack,
                    "a first visit to --track: the dial-in from the runs at every track");
  predict->add_flag("--json", o->json, "JSON instead of text");
  actions[predict] = [o, &io] { return Predict(*o, io); };
}

}  // namespace

textio::CommandGroup RunLogCommands() { return {kUsage, kHelp, AddCommands}; }

}  // namespace runlog
