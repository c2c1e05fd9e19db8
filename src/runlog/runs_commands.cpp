#include "runlog/runs_commands.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <istream>
#include <map>
#include <ostream>
#include <set>

#include "runlog/plot.h"
#include "runlog/run_text.h"
#include "runlog/slip_text.h"
#include "runlog/sqlite.h"
#include "textio/csv.h"
#include "textio/session.h"
#include "textio/vehicle_text.h"
#include "vehicle/database.h"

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
    "       trapwise predict VEHICLE WEATHER [--eighth] [--track T] [--json]\n";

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
    "WEATHER is --temperature F --barometer INHG --humidity PCT --elevation FT (or\n"
    "--station-pressure INHG instead of the barometer).\n";

std::string Where(const std::string& file) {
  return (std::filesystem::current_path() / file).string();
}

// The database of the folder, the vehicles of the log, and the run the predictions are
// computed in.
class Folder {
 public:
  Folder() : scratch_(textio::MakeRun(mc_, notes_)) {}

  // The database, loaded on first use.
  vehicle::Run& Database() {
    if (!db_) {
      db_ = textio::MakeRun(mc_, notes_);
      textio::LoadFolderDatabase(mc_, *db_);
    }
    return *db_;
  }

  // The slot a VEHICLE argument names (its name in any case, or #SLOT), or the fault.
  std::variant<int, std::string> Find(const std::string& named) {
    vehicle::Run& db = Database();
    const std::string where = Where(vehicle::kDatabaseFile);
    if (named.starts_with("#")) {
      int slot = 0;
      const auto r = std::from_chars(named.data() + 1, named.data() + named.size(), slot);
      if (r.ec != std::errc() || r.ptr != named.data() + named.size() || slot < 1 ||
          slot > vehicle::kMaxVehicles)
        return "\"" + named + "\" is no slot (#1 to #" + std::to_string(vehicle::kMaxVehicles) +
               ")";
      if (slot > db.LastLoaded || !vehicle::SlotInUse(db, slot))
        return "slot " + std::to_string(slot) + " of " + where + " holds no vehicle";
      return slot;
    }
    std::vector<int> slots;
    for (int slot = 1; slot <= db.LastLoaded; ++slot)
      if (vehicle::SlotInUse(db, slot) && Same(textio::NameText(db.VehicleName[slot]), named))
        slots.push_back(slot);
    if (slots.empty()) return "no vehicle \"" + named + "\" in " + where;
    if (slots.size() > 1) {
      std::string list;
      for (int slot : slots) list += (list.empty() ? "#" : ", #") + std::to_string(slot);
      return "\"" + named + "\" names the vehicles " + list + " of " + where +
             "; name one by its slot";
    }
    return slots.front();
  }

  // The slot, or a fault of the command.
  int Slot(const std::string& named) {
    auto found = Find(named);
    if (const std::string* fault = std::get_if<std::string>(&found))
      throw CommandFault{kBadInput, *fault};
    return std::get<int>(found);
  }

  VehicleCopy Copy(int slot) {
    vehicle::Run& db = Database();
    return VehicleCopy{db.VehicleName[slot], db.A[slot]};
  }

  // Works out the air and the prediction of a run; what the computation says is kept, once.
  void Derive(LogEntry& e) {
    e.air = ComputeAir(e.slip.weather);
    std::vector<std::string> said;
    e.predicted = PredictVehicle(*scratch_, e.copy, e.slip.weather, said);
    for (const std::string& line : said) said_.insert(e.vehicle + ": " + line);
  }

  // The log of the folder; nothing when there is none and `create` is false.
  std::unique_ptr<RunLog> Log(bool create) {
    if (!create && !std::filesystem::exists(kRunLogFile)) return nullptr;
    try {
      return std::make_unique<RunLog>(kRunLogFile, [this](LogEntry& e) { Derive(e); });
    } catch (const SqliteError& e) {
      throw CommandFault{kBadInput, Where(kRunLogFile) + ": " + e.what()};
    }
  }

  // The notes of the limits and ratings files and what the computations said.
  void Notes(std::ostream& err) {
    for (const std::string& note : notes_) err << "trapwise: note: " << note << "\n";
    for (const std::string& line : said_) err << "trapwise: note: " << line << "\n";
    notes_.clear();
    said_.clear();
  }

  static bool Same(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(a[i])) !=
          std::tolower(static_cast<unsigned char>(b[i])))
        return false;
    return true;
  }

 private:
  textio::MessageConsole mc_;
  std::vector<std::string> notes_;
  std::set<std::string> said_;
  std::unique_ptr<vehicle::Run> scratch_;
  std::unique_ptr<vehicle::Run> db_;
};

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

std::string Ids(const std::vector<std::int64_t>& ids) {
  if (ids.empty()) return "";
  if (ids.size() == 1) return "id " + std::to_string(ids.front());
  return "ids " + std::to_string(ids.front()) + "-" + std::to_string(ids.back());
}

// The flags of a slip's fields; `values` holds what was typed.
using Given = std::map<std::string, std::string>;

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

// The weather flags of predict and plot.
struct WeatherFlags {
  std::string temperature, barometer, station, humidity, elevation;
  bool Any() const {
    return !(temperature.empty() && barometer.empty() && station.empty() && humidity.empty() &&
             elevation.empty());
  }
};

void AddWeatherFlags(CLI::App& sub, WeatherFlags& w) {
  sub.add_option("--temperature", w.temperature, "air temperature (F)")->type_name("F");
  sub.add_option("--barometer", w.barometer, "barometer corrected to sea level (inHg)")
      ->type_name("INHG");
  sub.add_option("--station-pressure", w.station, "uncorrected station pressure (inHg)")
      ->type_name("INHG");
  sub.add_option("--humidity", w.humidity, "relative humidity (%)")->type_name("PCT");
  sub.add_option("--elevation", w.elevation, "track elevation (ft)")->type_name("FT");
}

// The weather the flags give; a fault of the command when one is missing or unsound.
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

struct Options {
  std::string vehicle, file, track, out, id;
  bool json = false, skipBad = false, eighth = false;
  Given slip;
  WeatherFlags weather;
};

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
  const std::vector<std::int64_t> ids = folder.Log(true)->Add({e});
  e.id = ids.front();
  folder.Notes(io.err);
  io.out << "logged run " << e.id << " of " << e.vehicle << " in " << Where(kRunLogFile) << "\n"
         << RunLines(e);
  return kSuccess;
}

int Import(Options& o, textio::CommandStreams& io) {
  const std::string text = textio::ReadInput(o.file, io.in);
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
  const std::vector<std::int64_t> ids = folder.Log(true)->Add(good);
  folder.Notes(io.err);
  io.out << "imported " << good.size() << (good.size() == 1 ? " run" : " runs") << " (" << Ids(ids)
         << ") into " << Where(kRunLogFile) << "\n";
  if (!faults.empty()) io.out << "skipped the bad rows reported above\n";
  return kSuccess;
}

// The name the log keeps a VEHICLE argument's runs under: #SLOT is the vehicle in that slot
// now; a name is taken as it stands, so the runs of a vehicle since deleted still list.
std::string LoggedName(Folder& folder, const std::string& named) {
  if (!named.starts_with("#")) return named;
  return textio::NameText(folder.Copy(folder.Slot(named)).name);
}

int List(Options& o, textio::CommandStreams& io, bool all) {
  Folder folder;
  Filter filter;
  if (!all && !o.vehicle.empty()) filter.vehicle = LoggedName(folder, o.vehicle);
  if (!all && !o.track.empty()) filter.track = o.track;
  std::unique_ptr<RunLog> log = folder.Log(false);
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

// The dial-in of the vehicle in the weather, from its logged runs at the distance.
struct Forecast {
  std::string vehicle;
  Air air;
  double predicted = 0;
  std::vector<LoggedRun> runs;
  DialIn dialIn;
  std::size_t otherDistance = 0;  // runs logged at the other distance when none at this one
};

Forecast Foresee(Folder& folder, const Options& o, const Weather& w) {
  Forecast f;
  const VehicleCopy copy = folder.Copy(folder.Slot(o.vehicle));
  f.vehicle = textio::NameText(copy.name);
  f.air = ComputeAir(w);
  LogEntry now;
  now.vehicle = f.vehicle;
  now.copy = copy;
  now.slip.weather = w;
  folder.Derive(now);
  const std::optional<double> et = o.eighth ? now.predicted.eighthEt : now.predicted.quarterEt;
  if (!et)
    throw CommandFault{kBadInput, "the program predicts no " +
                                      std::string(o.eighth ? "1/8" : "1/4") + " mile E.T. for " +
                                      f.vehicle};
  f.predicted = *et;
  std::unique_ptr<RunLog> log = folder.Log(false);
  const std::optional<std::string> track =
      o.track.empty() ? std::nullopt : std::optional<std::string>(o.track);
  if (log) f.runs = log->RunsAt(f.vehicle, track, o.eighth);
  f.dialIn = ComputeDialIn(f.runs, f.predicted, f.air.densityAltitudeFt);
  if (f.runs.empty() && log) f.otherDistance = log->RunsAt(f.vehicle, track, !o.eighth).size();
  return f;
}

std::string Fixed(double v, int decimals, bool sign = false) {
  char text[32];
  std::snprintf(text, sizeof text, sign ? "%+.*f" : "%.*f", decimals, v);
  return text;
}

int Predict(Options& o, textio::CommandStreams& io) {
  const Weather w = ReadWeather(o.weather);
  Folder folder;
  const Forecast f = Foresee(folder, o, w);
  folder.Notes(io.err);
  const std::string distance = o.eighth ? "1/8 mile" : "1/4 mile";
  const DialIn& d = f.dialIn;
  if (f.runs.empty())
    io.err << "trapwise: note: no " << distance << " runs of " << f.vehicle << " are logged"
           << (o.track.empty() ? "" : " at " + o.track) << "; the dial-in is the prediction alone"
           << (f.otherDistance == 0
                   ? ""
                   : " (" + std::to_string(f.otherDistance) + " logged at the " +
                         (o.eighth ? "1/4" : "1/8") +
                         " mile: " + (o.eighth ? "leave out --eighth" : "ask with --eighth") + ")")
           << "\n";
  if (o.json) {
    Json j = Json::object();
    j["vehicle"] = f.vehicle;
    j["distance"] = distance;
    j["density_altitude"] = FigureJson(f.air.densityAltitudeFt, 0);
    j["correction_factor"] = FigureJson(f.air.correctionFactor, 4);
    Json physics = Json::object();
    physics["et"] = FigureJson(d.physics.et, 3);
    physics["offset"] = FigureJson(d.physics.offset, 3);
    physics["runs"] = d.physics.runs;
    physics["back_test_error"] = FigureJson(d.physics.backTestError, 3);
    j["physics"] = physics;
    if (d.regression) {
      Json g = Json::object();
      g["et"] = FigureJson(d.regression->et, 3);
      g["slope_per_1000ft"] = FigureJson(d.regression->slopePer1000ft, 4);
      g["intercept"] = FigureJson(d.regression->intercept, 3);
      g["runs"] = d.regression->runs;
      g["back_test_error"] = FigureJson(d.regression->backTestError, 3);
      j["regression"] = g;
    } else {
      j["regression"] = nullptr;
    }
    j["dial_in"] = FigureJson(d.dialIn, 3);
    j["method"] = d.method;
    j["range"] = d.range
                     ? Json::array({FigureJson(d.range->first, 3), FigureJson(d.range->second, 3)})
                     : Json(nullptr);
    io.out << j.dump(2) << "\n";
    return kSuccess;
  }
  io.out << f.vehicle << ", " << distance << (o.track.empty() ? "" : " at " + o.track)
         << ": density altitude " << Fixed(f.air.densityAltitudeFt, 0) << " ft, correction factor "
         << Fixed(f.air.correctionFactor, 3) << "\n";
  io.out << "physics     " << Fixed(d.physics.et, 3) << "  prediction " << Fixed(f.predicted, 2)
         << ", offset " << Fixed(d.physics.offset, 3, true) << " over " << d.physics.runs
         << (d.physics.runs == 1 ? " run" : " runs");
  if (d.physics.backTestError)
    io.out << ", back-test error " << Fixed(*d.physics.backTestError, 3) << " s";
  io.out << "\n";
  if (d.regression) {
    io.out << "regression  " << Fixed(d.regression->et, 3) << "  "
           << Fixed(d.regression->intercept, 3) << " s at 0 ft, "
           << Fixed(d.regression->slopePer1000ft, 3, true) << " s per 1,000 ft over "
           << d.regression->runs << " runs, back-test error "
           << Fixed(d.regression->backTestError, 3) << " s\n";
  } else {
    io.out << "regression  -      needs 3 runs at different density altitudes\n";
  }
  io.out << "dial-in     " << Fixed(d.dialIn, 2) << "   by " << d.method;
  if (d.range)
    io.out << ", expect " << Fixed(d.range->first, 2) << " to " << Fixed(d.range->second, 2);
  io.out << "\n";
  return kSuccess;
}

int Plot(Options& o, textio::CommandStreams& io) {
  Folder folder;
  PlotData data;
  const VehicleCopy copy = folder.Copy(folder.Slot(o.vehicle));
  data.vehicle = textio::NameText(copy.name);
  data.distance = o.eighth ? "1/8 mile" : "1/4 mile";
  std::optional<Forecast> f;
  if (o.weather.Any()) {
    f = Foresee(folder, o, ReadWeather(o.weather));
    data.dialInDensityAltitudeFt = f->air.densityAltitudeFt;
    data.dialInEt = f->dialIn.dialIn;
    data.dialInRange = f->dialIn.range;
  } else {
    std::unique_ptr<RunLog> log = folder.Log(false);
    f = Forecast{};
    if (log)
      f->runs = log->RunsAt(data.vehicle,
                            o.track.empty() ? std::nullopt : std::optional<std::string>(o.track),
                            o.eighth);
    f->dialIn = ComputeDialIn(f->runs, 0, 0);
  }
  for (const LoggedRun& r : f->runs)
    data.runs.push_back({r.densityAltitudeFt, r.actualEt, r.predictedEt});
  if (f->dialIn.regression) {
    data.intercept = f->dialIn.regression->intercept;
    data.slopePer1000ft = f->dialIn.regression->slopePer1000ft;
  }
  folder.Notes(io.err);
  if (data.runs.empty())
    io.err << "trapwise: note: no " << data.distance << " runs of " << data.vehicle
           << " are logged\n";
  const std::string fault = WritePlot(data, o.out);
  if (!fault.empty()) throw CommandFault{kBadInput, o.out + ": " + fault};
  io.out << "drew " << data.runs.size() << (data.runs.size() == 1 ? " run" : " runs") << " of "
         << data.vehicle << " into " << std::filesystem::absolute(o.out).string() << "\n";
  return kSuccess;
}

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

  CLI::App* predict =
      app.add_subcommand("predict", "The next dial-in of VEHICLE for the weather given");
  predict->add_option("VEHICLE", o->vehicle, "the vehicle's name or #SLOT")->required();
  AddWeatherFlags(*predict, o->weather);
  predict->add_flag("--eighth", o->eighth, "the 1/8 mile instead of the 1/4 mile");
  predict->add_option("--track", o->track, "only the runs at this track");
  predict->add_flag("--json", o->json, "JSON instead of text");
  actions[predict] = [o, &io] { return Predict(*o, io); };
}

}  // namespace

textio::CommandGroup RunLogCommands() { return {kUsage, kHelp, AddCommands}; }

}  // namespace runlog
