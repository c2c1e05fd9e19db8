/*
 * Registers the runs, predict and vehicles commands with CLI11 and carries out the work of the run
 * log: adding, importing, listing, exporting, editing, moving, marking and deleting runs.
 * AddCommands binds the command line to one shared Options and stores an action for each command,
 * which runs it through Guarded and then Flushed. A command opens a Folder and gets the log from
 * it, and the pointer can be null where no log exists yet. Slips travel as named cells through
 * CheckSlip, become log entries and are tested against the log for duplicates before they are
 * written. Faults are gathered and reported before the first write, so a refused command leaves
 * the log's runs as they were.
 */
#include "runlog/runs_commands.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <istream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>

#include "runlog/log_session.h"
#include "runlog/run_text.h"
#include "runlog/slip_text.h"
#include "runlog/sqlite.h"
#include "textio/csv.h"
#include "textio/named_cells.h"
#include "textio/session.h"
#include "textio/vehicle_name.h"
#include "textio/vehicle_text.h"

namespace runlog {

namespace {

using textio::CommandFault;
using textio::kBadInput;
using textio::kSuccess;
using textio::kUsageError;

// Written by hand beside the options that AddCommands declares; nothing ties the two together, so
// a flag renamed there has to be renamed here as well.
constexpr const char* kUsage =
    "       trapwise runs add VEHICLE --date D [--quarter-et S ...] [--units U] (runs add --help)\n"
    "       trapwise runs import [--skip-bad] [--units U] FILE\n"
    "       trapwise runs list [VEHICLE] [--track T] [--long] [--json] [--units U]\n"
    "       trapwise runs export [--json]\n"
    "       trapwise runs edit ID --FIELD VALUE ... [--units U]\n"
    "       trapwise runs move ID... --to VEHICLE\n"
    "       trapwise runs delete ID\n"
    "       trapwise runs stats VEHICLE [--track T] [--since DATE] [--eighth] [--json]\n"
    "       trapwise runs mark ID --exclude [--reason TEXT] | --include\n"
    "       trapwise runs plot VEHICLE --out FILE.svg|FILE.png [--eighth] [--track T] [--x date]\n"
    "                  [WEATHER]\n"
    "       trapwise predict VEHICLE WEATHER [--eighth] [--track T [--new-track]] [--json] "
    "[--units U]\n"
    "       trapwise predict VEHICLE --weather-file FILE --elevation FT [--eighth] [--track T]\n"
    "       trapwise vehicles [--json]\n";

constexpr const char* kHelp =
    "\n"
    "runs     the run log, runs.sqlite beside the database: every time slip of a vehicle of\n"
    "         the database (VEHICLE: its name or #SLOT) with the weather it was run in, a copy\n"
    "         of the vehicle as it was and what Trapwise predicted for it. add logs one slip,\n"
    "         import the slips of a CSV or JSON file (one bad slip and nothing is logged,\n"
    "         unless --skip-bad; a run already logged is skipped), list shows them one line\n"
    "         a run (--long: beside their predictions), export writes them with every derived\n"
    "         figure, edit corrects one, move gives runs to another vehicle, delete removes one, "
    "stats gives the bracket figures,\n"
    "         mark leaves one out of the dial-in (or takes it in), plot draws the E.T.s against "
    "density altitude.\n"
    "predict  the next dial-in for the weather given: the physics prediction plus the\n"
    "         vehicle's offset of its recent runs, or the regression of its logged E.T.s on\n"
    "         density altitude, whichever predicted each logged run better from the runs\n"
    "         before it; slow runs that stand out are left out, and the 80 % band says how\n"
    "         close the last dial-ins came. --weather-file: one dial-in a reading of a\n"
    "         CSV or JSON file (time, temperature, barometer or station_pressure, humidity).\n"
    "vehicles the vehicles of the database with their slot, name, mode and the runs logged.\n"
    "WEATHER is --temperature F --barometer INHG --humidity PCT --elevation FT (or\n"
    "--station-pressure INHG instead of the barometer, --dew-point F instead of the humidity).\n"
    "A value may carry its unit: 23C, 1013hPa, 1013mbar, 101.3kPa, 450m. --units metric (or\n"
    "TRAPWISE_UNITS=metric, or a line \"units = metric\" in trapwise.conf of the data folder)\n"
    "reads values without a unit as C, hPa and m, and shows them so.\n";

// Looks only at the first and last id, so the ids must be ascending and without gaps for the range
// to be true: 5, 6, 7 gives "ids 5-7". One id gives "id 5" and none gives an empty text, which
// lets Import drop the brackets.
std::string Ids(const std::vector<std::int64_t>& ids) {
  if (ids.empty()) return "";
  if (ids.size() == 1) return "id " + std::to_string(ids.front());
  return "ids " + std::to_string(ids.front()) + "-" + std::to_string(ids.back());
}
// What a field's value is, for the help: its unit or its form.
std::string ValueName(const std::string& field) {
  // Built once, on the first call. A field that is not in the table falls to "S", seconds, which
  // is how quarter_et or sixty get their value name; a new field in another unit needs an entry
  // here.
  static const std::map<std::string, std::string> names = {
      {"date", "DATE"},          {"track", "NAME"},
      {"lane", "LEFT|RIGHT"},    {"eighth_mph", "MPH"},
      {"quarter_mph", "MPH"},    {"temperature", "F|C"},
      {"barometer", "INHG|HPA"}, {"station_pressure", "INHG|HPA"},
      {"humidity", "PCT"},       {"dew_point", "F|C"},
      {"elevation", "FT|M"},     {"notes", "TEXT"}};
  const auto it = names.find(field);
  return it == names.end() ? "S" : it->second;
}

void AddUnitsFlag(CLI::App& sub, std::string& units) {
  sub.add_option("--units", units,
                 "metric or imperial: the units of values typed without one (default: "
                 "TRAPWISE_UNITS, or trapwise.conf, or imperial)")
      ->type_name("U");
}

// Gives one option to each slip field that has a flag. CLI11 keeps a reference to values[f.name]
// and writes through it while parsing, so the container must stay alive and keep its elements in
// place. Indexing also creates an empty entry for a flag nobody typed, which is why Edit passes
// over empty texts.
void AddSlipFlags(CLI::App& sub, Given& values) {
  for (const SlipField& f : SlipFields()) {
    if (f.flag.empty()) continue;
    sub.add_option(f.flag, values[f.name], f.what)->type_name(ValueName(f.name));
  }
}

// Pairs the weather names with the members that receive them, but takes flag and help text from
// SlipFields, so a weather flag is spelled alike here and in runs add. A name that SlipFields does
// not hold gets no option at all.
void AddWeatherFlags(CLI::App& sub, WeatherFlags& w) {
  const std::pair<const char*, std::string*> flags[] = {
      {"temperature", &w.temperature},  {"barometer", &w.barometer},
      {"station_pressure", &w.station}, {"humidity", &w.humidity},
      {"dew_point", &w.dewPoint},       {"elevation", &w.elevation}};
  for (const auto& [name, value] : flags)
    for (const SlipField& f : SlipFields())
      if (f.name == name) sub.add_option(f.flag, *value, f.what)->type_name(ValueName(f.name));
}

}  // namespace

namespace {

void Warn(const std::vector<std::string>& warnings, std::ostream& err) {
  for (const std::string& w : warnings) err << "trapwise: warning: " << w << "\n";
}

// The run id of an ID argument; a usage fault of `command` when it is none.
std::int64_t RunId(const std::string& text, const std::string& command) {
  std::int64_t id = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), id);
  // from_chars reports an empty text and an overflow through ec and stops at the first character
  // that is no digit, so the pointer has to be compared with the end: "12a" reads 12 but leaves
  // the "a" and is refused. Ids begin at 1, which rules out "0" and "-3".
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || id < 1)
    throw CommandFault{kUsageError, command + ": \"" + text + "\" is no run id (a whole number)",
                       command};
  return id;
}

// The most warnings an import shows one by one.
constexpr std::size_t kWarningsShown = 10;

std::string Duplicated(std::int64_t id) {
  return "run " + std::to_string(id) +
         " of the log is this run (the same vehicle, date and time and E.T.)";
}

// The key of a run's sameness: vehicle, date and time, E.T. at the finish line.
std::string SameRunKey(const LogEntry& e) {
  // A vehicle of no logged run has no key yet: its slot tells it apart.
  const Slip& s = e.slip;
  // The prefix keeps the two distances apart, so an eighth-mile run of 7.9 s never equals a
  // quarter-mile run of 7.9 s. The quarter counts when there is one; to_string writes six
  // decimals, so 12.41 becomes "1/4 12.410000".
  const std::string et = s.quarterEt ? "1/4 " + std::to_string(*s.quarterEt)
                                     : "1/8 " + std::to_string(s.eighthEt.value_or(0));
  // Two vehicles that both still have key 0 differ by slot, as "0#3" and "0#5". The line breaks
  // keep the parts from running into each other.
  return std::to_string(e.vehicleKey) + "#" + std::to_string(e.slot) + "\n" + s.date + "\n" + et;
}

}  // namespace

// Checks the slip and looks up the vehicle before it opens the log, so one call reports the faults
// of both and a refused slip never gets as far as the log.
int Add(Options& o, textio::CommandStreams& io) {
  const SlipContext context{DefaultUnits(o.units), Today()};
  Folder folder;
  SlipCells cells;
  for (const auto& [name, text] : o.slip) cells.emplace_back(name, text);
  CheckedSlip checked = CheckSlip(cells, FlagOf, false, context);
  const std::variant<int, std::string> slot = folder.Find(o.vehicle);
  // The vehicle's fault goes in front of the slip's faults because VEHICLE comes first on the
  // command line.
  if (const std::string* fault = std::get_if<std::string>(&slot))
    checked.faults.insert(checked.faults.begin(), "VEHICLE: " + *fault);
  if (!checked.faults.empty()) {
    for (const std::string& f : checked.faults) io.err << "trapwise: " << f << "\n";
    io.err << "trapwise: nothing was logged\n";
    return kBadInput;
  }
  // Reached only without faults, and that is what makes both accesses valid: slot holds a number
  // and not a fault text, and checked.slip is filled.
  LogEntry e = Entry(folder, std::get<int>(slot), *checked.slip);
  std::unique_ptr<RunLog> log = folder.Log(true, "nothing was logged");
  // The key must be set before the duplicate check, since a run counts as the same only for the
  // same vehicle.
  e.vehicleKey = folder.Key(*log, e.slot);
  if (const std::optional<std::int64_t> same = log->Duplicate(e)) {
    io.err << "trapwise: " << Duplicated(*same) << "; nothing was logged\n";
    return kBadInput;
  }
  // Warnings wait until the run has passed every check, so a refused run shows its faults alone.
  Warn(checked.warnings, io.err);
  // Add takes a list and returns the new ids in a list; the single id is put into the entry so
  // that the lines printed below carry it.
  const std::vector<std::int64_t> ids = log->Add({e});
  e.id = ids.front();
  folder.Notes(io.err);
  io.out << "logged run " << e.id << " of " << e.vehicle << " in " << Where(kRunLogFile) << "\n"
         << RunLines(e, context.units);
  return kSuccess;
}

namespace {

// The prediction a row of `runs export` carries (predicted_sixty ...), nothing when it carries
// none; a figure that is no number is a fault of the row.
std::optional<Figures> CarriedPrediction(const SlipRow& row, std::vector<std::string>& faults) {
  // Starts with every figure empty. Nothing is returned only when the row has none of the five
  // columns; a row that has them with blank cells returns an empty set of figures, and with
  // --keep-predictions that empty set replaces the worked-out prediction.
  Figures f;
  bool any = false;
  const std::pair<const char*, std::optional<double> Figures::*> figures[] = {
      {"predicted_sixty", &Figures::sixty},
      {"predicted_eighth_et", &Figures::eighthEt},
      {"predicted_eighth_mph", &Figures::eighthMph},
      {"predicted_quarter_et", &Figures::quarterEt},
      {"predicted_quarter_mph", &Figures::quarterMph}};
  for (const auto& [name, text] : row.derived)
    for (const auto& [figure, member] : figures) {
      if (name != figure) continue;
      any = true;
      const std::string t = textio::Trim(text);
      if (t.empty()) continue;
      double v = 0;
      const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
      // from_chars also accepts "inf" and "nan", so finiteness is tested on its own. Text after
      // the number, as in "12.4s", is refused by the pointer test, and zero or a negative figure
      // by the last one. The loop goes on after a fault, so one row can report several.
      if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v) || v <= 0) {
        faults.push_back("row " + std::to_string(row.row) + ", column \"" + name +
                         "\": " + textio::Quoted(t) + " is not a predicted figure");
        continue;
      }
      f.*member = v;
    }
  if (!any) return std::nullopt;
  return f;
}

}  // namespace

// Works in stages: read the file, split it into rows, check each row, decide whether to go on, and
// only then open the log and write. The runs go in with a single Add, so the faults of a late row
// are known before an early row is logged.
int Import(Options& o, textio::CommandStreams& io) {
  const SlipContext context{DefaultUnits(o.units), Today(), true};
  std::string text;
  // The fault is caught by reference and thrown on with a bare throw, so the added words reach the
  // caller while its exit status and type stay as they were.
  try {
    text = textio::ReadInput(o.file, io.in, {kMaxRunFileBytes, "any file of 20,000 runs"});
  } catch (CommandFault& fault) {
    fault.message += "; nothing was imported";
    throw;
  }
  Folder folder;
  const SlipRows rows = ReadSlipText(text);
  auto report = [&io, &o](const std::vector<std::string>& faults, const char* kind) {
    for (const std::string& f : faults)
      io.err << "trapwise: " << kind << o.file << ": " << f << "\n";
  };
  // These are faults of the file as a whole and stop the import even with --skip-bad, which
  // applies only to the rows checked further down.
  if (!rows.faults.empty()) {
    report(rows.faults, "");
    io.err << "trapwise: nothing was imported\n";
    return kBadInput;
  }
  if (rows.rows.empty()) {
    io.err << "trapwise: " << o.file << ": the file holds no runs; nothing was imported\n";
    return kBadInput;
  }
  std::vector<LogEntry> good;
  std::vector<std::string> faults, warnings;
  std::size_t carried = 0;  // rows that carry the predictions of an export
  for (const SlipRow& row : rows.rows) {
    std::vector<std::string> predictionFaults;
    const std::optional<Figures> predicted = CarriedPrediction(row, predictionFaults);
    if (predicted) ++carried;
    // Without --keep-predictions the carried figures are not used, so an unreadable one is no
    // reason to refuse the row. The row was counted in carried before this, so the note about
    // carried predictions still appears.
    if (!o.keepPredictions) predictionFaults.clear();
    const std::string where = "row " + std::to_string(row.row);
    // The same check as in Add, but the function handed over names a fault's place by row and
    // column where Add names the flag.
    CheckedSlip checked = CheckSlip(
        row.cells,
        [&where](const std::string& name) { return where + ", column \"" + name + "\""; }, true,
        context);
    // The faults are put in reading order: the vehicle's, inserted at the front further down, then
    // those found when the row was split, then the slip's, then those of the carried prediction.
    checked.faults.insert(checked.faults.begin(), row.faults.begin(), row.faults.end());
    checked.faults.insert(checked.faults.end(), predictionFaults.begin(), predictionFaults.end());
    std::optional<int> slot;
    // slot stays empty when the row names no vehicle or names one that is not found, and only a
    // row with a slot can reach good.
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
      // Entry has already filled the run from the vehicle in the database; only the predicted
      // figures are overwritten, so the run's copy of its vehicle is still today's.
      if (o.keepPredictions && predicted) good.back().predicted = *predicted;
      warnings.insert(warnings.end(), checked.warnings.begin(), checked.warnings.end());
    } else {
      faults.insert(faults.end(), checked.faults.begin(), checked.faults.end());
    }
  }
  report(faults, "");
  // One bad row stops the whole import unless --skip-bad is given, and even then at least one good
  // row is needed. Of three rows with one bad, the plain command logs none and --skip-bad goes on
  // with two.
  if (!faults.empty() && (!o.skipBad || good.empty())) {
    io.err << "trapwise: nothing was imported\n";
    return kBadInput;
  }
  // A file of one mistake made on every row warns a screenful, not a season's worth.
  if (warnings.size() > kWarningsShown) {
    // Counted before the list is cut, since resize drops the rest: 25 warnings become the first 10
    // and a line "15 more warnings like these".
    const std::size_t more = warnings.size() - kWarningsShown;
    warnings.resize(kWarningsShown);
    warnings.push_back(std::to_string(more) + " more warnings like these");
  }
  report(warnings, "warning: ");
  if (carried > 0)
    io.err << "trapwise: note: " << o.file
           << (o.keepPredictions
                   ? ": the predictions the file carries are kept; each run's copy of its "
                     "vehicle is the vehicle as the database holds it now\n"
                   : ": the predictions the file carries are worked out again, for each vehicle "
                     "as the database holds it now (--keep-predictions keeps the file's)\n");
  std::unique_ptr<RunLog> log = folder.Log(true, "nothing was logged");
  for (LogEntry& e : good) e.vehicleKey = folder.Key(*log, e.slot);
  // A run the log holds, or one the file gives twice, is logged once.
  std::vector<LogEntry> fresh;
  // Duplicate can only compare with runs already in the log, and the file's runs all go in
  // together at the end, so repeats inside the file need a set of their own. The key is built
  // before the entry is moved away.
  std::set<std::string> seen;
  for (LogEntry& e : good)
    if (!log->Duplicate(e) && seen.insert(SameRunKey(e)).second) fresh.push_back(std::move(e));
  // Moving an entry out leaves its place in good, so the size is still the number of checked rows
  // and the difference is what was skipped. The entries themselves must not be read after this.
  const std::size_t duplicates = good.size() - fresh.size();
  const std::vector<std::int64_t> ids = log->Add(fresh);
  folder.Notes(io.err);
  io.out << "imported " << fresh.size() << (fresh.size() == 1 ? " run" : " runs")
         << (ids.empty() ? "" : " (" + Ids(ids) + ")") << " into " << Where(kRunLogFile) << "\n";
  if (duplicates > 0)
    io.out << "skipped " << duplicates << (duplicates == 1 ? " duplicate" : " duplicates")
           << " (the same vehicle, date and time and E.T. as a logged run)\n";
  // Faults can be left here only with --skip-bad, and the command still counts as a success
  // because the good rows were handled.
  if (!faults.empty()) io.out << "skipped the bad rows reported above\n";
  return kSuccess;
}

namespace {

// How each listed run stands in its vehicle's dial-in: left out as a suspect (judged at the
// quarter, or at the eighth for a run without a quarter), marked out by hand, or taken in.
struct Standing {
  Json excluded;  // null, "suspect" or "marked"
  std::string reason;
  std::string words;  // for the text listing; empty when the run is taken in
};

// Builds the map in three layers: runs marked out by hand, then suspects at the eighth, then
// suspects at the quarter. A run missing from the result is taken into the dial-in, so List treats
// not found as the normal case.
std::map<std::int64_t, Standing> Standings(RunLog& log, const std::vector<std::int64_t>& vehicles) {
  std::map<std::int64_t, Standing> out;
  for (const auto& [id, mark] : log.Marks())
    if (mark.first == RunMark::kExcluded)
      out[id] = {
          "marked", mark.second,
          "left out of the dial-in by hand" + (mark.second.empty() ? "" : ": " + mark.second)};
  for (const std::int64_t vehicle : vehicles) {
    std::vector<BareRun> logged;
    std::vector<std::int64_t> ids;
    // The order of the two passes matters, because the later one overwrites or erases what the
    // earlier one wrote. A run slow at the eighth but normal at the quarter ends up taken in,
    // while a run without a quarter time keeps the eighth's judgement.
    for (bool eighth : {true, false}) {  // the quarter's judgement stands over the eighth's
      log.BareRunsAt(vehicle, eighth, logged, ids);
      const std::vector<std::optional<double>> slow = SlowRuns(logged);
      for (std::size_t i = 0; i < logged.size(); ++i) {
        // A mark set by hand beats the figures. Without this test a run marked out would be erased
        // below as soon as it looked normal, and a run marked in could be called a suspect.
        if (logged[i].mark != RunMark::kNone) continue;
        if (!slow[i]) {
          // Takes back a suspicion from the eighth-mile pass; in that first pass there is nothing
          // to erase and the call does nothing.
          out.erase(ids[i]);
          continue;
        }
        char words[160];
        std::snprintf(words, sizeof words,
                      "a suspect: %.2f s slower than the runs around it, left out of the dial-in",
                      *slow[i]);
        out[ids[i]] = {"suspect", "", words};
      }
    }
  }
  return out;
}

}  // namespace

// Serves both runs list and runs export. With all set, the vehicle and track filters and the
// dial-in standings are left out and the output is CSV or JSON; otherwise it is the compact lines,
// the long form or JSON. The log may be null, so each use of it is guarded.
int List(Options& o, textio::CommandStreams& io, bool all) {
  const Units units = DefaultUnits(o.units);
  Folder folder;
  Filter filter;
  std::unique_ptr<RunLog> log = folder.Log(false);
  std::string name;
  // ListedKey also fills name, which CheckTrack needs just below, so the vehicle has to be settled
  // before the track.
  if (!all && !o.vehicle.empty())
    filter.vehicle = ListedKey(folder, log.get(), o.vehicle, name, io.err);
  if (!all && !o.track.empty()) {
    CheckTrack(log.get(), filter.vehicle, name, o.track);
    filter.track = o.track;
  }
  // How the listed vehicles' runs stand in their dial-ins (only the runs left out are kept).
  std::map<std::int64_t, Standing> standings;
  // Worked out before the runs are read, because each run is printed as soon as it arrives and
  // must know its standing by then.
  if (log && !all) {
    std::vector<std::int64_t> keys;
    if (filter.vehicle) {
      keys.push_back(*filter.vehicle);
    } else {
      for (const KnownVehicle& k : log->Vehicles()) keys.push_back(k.key);
    }
    standings = Standings(*log, keys);
  }
  folder.Notes(io.err);
  // Each run is written as it is read, so a log of any length takes the memory of one run.
  std::size_t n = 0;
  const bool vehicles = !filter.vehicle.has_value();
  std::vector<std::int64_t> gauged;  // the runs whose air is a gauge's density altitude
  // Called once for each run in the log's order; n tells the first run from the others and so
  // decides on the opening bracket, the CSV header or the heading.
  auto each = [&](const LogEntry& e) {
    const auto standing = standings.find(e.id);
    const bool leftOut = standing != standings.end();
    if (o.json) {
      Json run = RunObject(e);
      if (!all) {
        run["excluded"] = leftOut ? standing->second.excluded : Json(nullptr);
        run["exclude_reason"] = leftOut ? standing->second.reason : "";
      }
      // The replace handler matters: by default dump throws on a byte that is not valid UTF-8,
      // which would break off the list halfway through.
      const std::string object = run.dump(2, ' ', false, Json::error_handler_t::replace);
      std::string indented = "  ";
      // Each line of the object is moved in by two spaces, so the result looks like a whole array
      // written with an indent of 2. Only layout breaks are met here, since dump writes a line
      // break inside a string as an escape.
      for (char ch : object) indented += ch == '\n' ? std::string("\n  ") : std::string(1, ch);
      // The comma is written in front of every object but the first, so no run needs to know
      // whether it is the last. The closing bracket follows once all are read.
      io.out << (n == 0 ? "[\n" : ",\n") << indented;
    } else if (all) {
      if (n == 0) io.out << textio::CsvLine(RunHeader());
      io.out << textio::CsvLine(RunCells(e));
    } else if (o.longForm) {
      io.out << RunLines(e, units);
      if (leftOut) io.out << "     " << standing->second.words << "\n";
    } else {
      if (n == 0) io.out << RunHeading(vehicles, units);
      std::string line = RunLine(e, vehicles, units);
      // The note belongs on the same line, so it is put in just before the final line break; the
      // position size() - 1 is right only when the line ends with one.
      if (leftOut && line.ends_with("\n"))
        line.insert(line.size() - 1, standing->second.excluded == "suspect"
                                         ? "  (suspect, left out)"
                                         : "  (marked out)");
      io.out << line;
      if (e.air.fromGauge) gauged.push_back(e.id);
    }
    ++n;
  };
  if (log) log->Each(filter, false, each);
  if (!gauged.empty()) io.out << GaugeLegend(gauged);
  folder.Notes(io.err);  // the runs left out as they were read
  // With no runs the opening bracket was never written, so the empty array is written whole and
  // the output is valid JSON either way.
  if (o.json) io.out << (n == 0 ? "[]\n" : "\n]\n");
  // The header normally comes with the first run; an empty log still exports a CSV with its column
  // names.
  if (all && !o.json && n == 0) io.out << textio::CsvLine(RunHeader());
  // Goes to the error stream, so a script reading the output gets nothing instead of a sentence.
  // "yet" is added when there is no log at all, as opposed to one without a matching run.
  if (!all && !o.json && n == 0)
    io.err << "trapwise: no runs are logged" << (log ? "" : " yet") << "\n";
  io.out.flush();
  return io.out ? kSuccess : kBadInput;
}

int Delete(Options& o, textio::CommandStreams& io) {
  const std::int64_t id = RunId(o.id, "runs delete");
  Folder folder;
  std::unique_ptr<RunLog> log = folder.Log(false, "nothing was deleted");
  // The run is read before it is deleted, because its vehicle and its lines are printed
  // afterwards, when the log no longer holds it.
  const std::optional<LogEntry> run = log ? log->Find(id) : std::nullopt;
  if (!run || !log->Delete(id))
    throw CommandFault{kBadInput, Where(kRunLogFile) + " holds no run " + std::to_string(id)};
  io.out << "deleted run " << id << " of " << run->vehicle << " from " << Where(kRunLogFile)
         << ":\n"
         << RunLines(*run, DefaultUnits(o.units));
  return kSuccess;
}

namespace {

// The text of a number as the log keeps it, with the log's unit.
std::string Logged(double v, const char* unit = "") {
  // to_chars without a precision writes the shortest text that reads back as the same double, so
  // 12.41 comes out as "12.41" and a field left alone in an edit keeps its exact value.
  char text[64];
  const auto r = std::to_chars(text, text + sizeof text, v);
  return std::string(text, r.ptr) + unit;
}

// The cells of a logged slip, each number with the log's unit, so a check in any default units
// reads them as they were logged.
SlipCells LoggedCells(const Slip& s) {
  SlipCells cells = {{"date", s.date}, {"track", s.track}, {"lane", s.lane}, {"notes", s.notes}};
  const std::pair<const char*, std::optional<double>> figures[] = {
      {"dial_in", s.dialIn}, {"reaction", s.reaction},    {"sixty", s.sixty},
      {"ft330", s.ft330},    {"eighth_et", s.eighthEt},   {"eighth_mph", s.eighthMph},
      {"ft1000", s.ft1000},  {"quarter_et", s.quarterEt}, {"quarter_mph", s.quarterMph}};
  // A figure the slip never had gets no cell, so the check sees it as not given and not as zero.
  for (const auto& [name, v] : figures)
    if (v) cells.emplace_back(name, Logged(*v));
  const Weather& w = s.weather;
  // A slip with a gauge's reading gives only the density altitude and the elevation; it returns
  // here so that no temperature, pressure or humidity cell stands beside them.
  if (s.gaugeDensityAltitudeFt) {
    cells.emplace_back("density_altitude", Logged(*s.gaugeDensityAltitudeFt, "ft"));
    cells.emplace_back("elevation", Logged(w.elevationFt, "ft"));
    return cells;
  }
  cells.emplace_back("temperature", Logged(w.temperatureF, "F"));
  // A pressure of zero means it was not given that way, so only the kind of pressure the slip was
  // logged with becomes a cell.
  if (w.barometerInHg > 0) cells.emplace_back("barometer", Logged(w.barometerInHg, "inHg"));
  if (w.stationPressureInHg > 0)
    cells.emplace_back("station_pressure", Logged(w.stationPressureInHg, "inHg"));
  cells.emplace_back("humidity", Logged(w.humidityPct));
  cells.emplace_back("elevation", Logged(w.elevationFt, "ft"));
  return cells;
}

bool Typed(const SlipCells& typed, const std::string& name) {
  return std::any_of(typed.begin(), typed.end(),
                     [&name](const auto& c) { return c.first == name; });
}

// A logged field the typed ones take the place of: the field itself, or for a pressure or a
// humidity the other way of giving it.
bool Replaced(const SlipCells& typed, const std::string& name) {
  // A gauge's density altitude and the weather take each other's place.
  const bool weather = Typed(typed, "temperature") || Typed(typed, "barometer") ||
                       Typed(typed, "station_pressure") || Typed(typed, "humidity") ||
                       Typed(typed, "dew_point");
  // Typing a temperature for a run logged from a gauge drops the gauge's density altitude, since
  // the two describe the same air in different ways.
  if (name == "density_altitude") return weather || Typed(typed, name);
  // The opposite case: a typed density altitude drops the logged temperature, pressure and
  // humidity. The elevation stays, because it goes with either way of giving the air.
  if (name != "elevation" && Typed(typed, "density_altitude") && !Typed(typed, name) &&
      (name == "temperature" || name == "barometer" || name == "station_pressure" ||
       name == "humidity"))
    return true;
  // The two pressures replace each other. If a run was logged with a barometer and a station
  // pressure is typed, the logged barometer must go, or the slip would carry two pressures.
  if (name == "barometer" || name == "station_pressure")
    return Typed(typed, "barometer") || Typed(typed, "station_pressure");
  if (name == "humidity" || name == "dew_point")
    return Typed(typed, "humidity") || Typed(typed, "dew_point");
  return Typed(typed, name);
}

}  // namespace

// Turns the logged slip back into cells, swaps in the typed ones and checks the whole as if it
// were new, so a change that does not fit the rest of the slip is refused like a wrong entry.
int Edit(Options& o, textio::CommandStreams& io) {
  const std::int64_t id = RunId(o.id, "runs edit");
  const SlipContext context{DefaultUnits(o.units), Today()};
  SlipCells typed;
  // An empty text counts as not given, because AddSlipFlags leaves an empty entry for each flag
  // that was not typed.
  for (const auto& [name, text] : o.slip)
    if (!text.empty()) typed.emplace_back(name, text);
  if (typed.empty())
    throw CommandFault{kUsageError, "runs edit needs a field to change (as --quarter-et 12.41)",
                       "runs edit"};
  Folder folder;
  std::unique_ptr<RunLog> log = folder.Log(false);
  const std::optional<LogEntry> run = log ? log->Find(id) : std::nullopt;
  if (!run)
    throw CommandFault{kBadInput, Where(kRunLogFile) + " holds no run " + std::to_string(id)};
  SlipCells cells;
  // With --quarter-et 12.41 the logged quarter_et is left out here and the typed one is appended
  // below; every other cell goes through unchanged. The logged numbers carry their units, so a
  // default of metric applies only to what was typed.
  for (const auto& cell : LoggedCells(run->slip))
    if (!Replaced(typed, cell.first)) cells.push_back(cell);
  cells.insert(cells.end(), typed.begin(), typed.end());
  const CheckedSlip checked = CheckSlip(cells, FlagOf, false, context);
  if (!checked.faults.empty()) {
    for (const std::string& f : checked.faults) io.err << "trapwise: " << f << "\n";
    io.err << "trapwise: run " << id << " was not changed\n";
    return kBadInput;
  }
  // The run keeps the vehicle it was logged with; its air and prediction are worked out again.
  LogEntry e = *run;
  e.slip = *checked.slip;
  // Must follow the new slip, since the air and the prediction are worked out from it.
  folder.Derive(e);
  if (const std::optional<std::int64_t> same = log->Duplicate(e)) {
    io.err << "trapwise: " << Duplicated(*same) << "; run " << id << " was not changed\n";
    return kBadInput;
  }
  Warn(checked.warnings, io.err);
  log->Replace({e});
  folder.Notes(io.err);
  io.out << "changed run " << id << " of " << e.vehicle << " in " << Where(kRunLogFile) << "\n"
         << RunLines(e, context.units);
  return kSuccess;
}

// Moves all the runs named or none: faults are collected for every id first, and the log is
// written once at the end. Every id is parsed before the folder is opened, so a mistyped one stops
// the command at once.
int Move(Options& o, textio::CommandStreams& io) {
  std::vector<std::int64_t> ids;
  for (const std::string& text : o.ids) ids.push_back(RunId(text, "runs move"));
  Folder folder;
  const int slot = folder.Slot(o.to);
  std::unique_ptr<RunLog> log = folder.Log(false);
  const VehicleCopy copy = folder.Copy(slot);
  const std::int64_t key = log ? folder.Key(*log, slot) : 0;
  // Each run becomes the vehicle's as it is now: its copy, and so its prediction, are the
  // vehicle's own; the slip and its weather stay as they were.
  std::vector<LogEntry> moved;
  std::vector<std::string> faults;
  std::set<std::int64_t> seen;
  for (std::int64_t id : ids) {
    // An id given twice is moved once and printed once.
    if (!seen.insert(id).second) continue;
    const std::optional<LogEntry> run = log ? log->Find(id) : std::nullopt;
    if (!run) {
      faults.push_back(Where(kRunLogFile) + " holds no run " + std::to_string(id));
      continue;
    }
    LogEntry e = *run;
    e.vehicleKey = key;
    e.slot = slot;
    e.copy = copy;
    e.vehicle = textio::NameText(copy.name);
    // Comes after the new copy is in place, because the prediction is worked out from the entry's
    // copy of its vehicle.
    folder.Derive(e);
    // Key 0 stands for a vehicle without a logged run, so there is nothing to compare with. A
    // match with the run's own id is not counted as a duplicate.
    if (key != 0)
      if (const std::optional<std::int64_t> same = log->Duplicate(e); same && *same != id)
        faults.push_back("run " + std::to_string(id) + ": " + Duplicated(*same) + " of " +
                         e.vehicle);
    moved.push_back(std::move(e));
  }
  if (!faults.empty()) {
    for (const std::string& f : faults) io.err << "trapwise: " << f << "\n";
    io.err << "trapwise: no run was moved\n";
    return kBadInput;
  }
  // The log cannot be null here: without one, each id has already become a fault, and AddCommands
  // requires at least one id.
  log->Replace(moved);
  folder.Notes(io.err);
  io.out << "moved " << (moved.size() == 1 ? "run" : "runs");
  for (std::size_t i = 0; i < moved.size(); ++i) io.out << (i == 0 ? " " : ", ") << moved[i].id;
  io.out << " to " << textio::NameText(copy.name) << " (#" << slot << ") in " << Where(kRunLogFile)
         << "; predicted again for the vehicle as it is now\n";
  return kSuccess;
}

// Fills the JSON array and the text table side by side in one pass and writes just one of them at
// the end, so both show the same vehicles and the same counts.
int Vehicles(Options& o, textio::CommandStreams& io) {
  Folder folder;
  vehicle::Run& db = folder.Database();
  std::unique_ptr<RunLog> log = folder.Log(false);
  std::map<std::int64_t, std::int64_t> counts;
  if (log)
    for (const auto& [key, runs] : log->RunCounts()) counts[key] = runs;
  // Gives 0 for key 0 and for a key without an entry in counts, so a vehicle that never ran and a
  // missing log both show as no runs.
  auto runsOf = [&counts](std::int64_t key) {
    const auto it = counts.find(key);
    return key == 0 || it == counts.end() ? std::int64_t{0} : it->second;
  };
  Json all = Json::array();
  std::ostringstream text;
  char line[160];
  std::snprintf(line, sizeof line, "%4s  %-24s  %-26s  %s\n", "slot", "name", "mode", "runs");
  text << line;
  // Slots are numbered from 1 and may have gaps, so the unused ones are skipped and the printed
  // number stays the one that #SLOT refers to.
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
    // In UTF-8 every byte after a character's first has the top bits 10, so counting the other
    // bytes counts characters. "Zoë" is 4 bytes but 3 characters and gets 21 spaces; padding by
    // printf would count bytes and put the next column one place off. A name over 24 characters is
    // not cut.
    for (char c : name) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    for (; chars < 24; ++chars) shown += ' ';
    text << line << shown << "  ";
    std::snprintf(line, sizeof line, "%-26s  %4lld\n", mode.c_str(), static_cast<long long>(runs));
    text << line;
  }
  std::vector<KnownVehicle> departed;
  // Vehicles the log knows but the database no longer holds. Those without runs are passed over,
  // as there would be nothing to list for them.
  if (log)
    for (const KnownVehicle& k : folder.Departed(*log, ""))
      if (runsOf(k.key) > 0) departed.push_back(k);
  for (const KnownVehicle& k : departed) {
    Json v = Json::object();
    // The slot is null because another vehicle may hold that number now; the old one goes under
    // last_slot, a key that only these entries have.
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
    io.out << JsonText(all);
  } else {
    io.out << text.str();
  }
  io.out.flush();
  return io.out ? kSuccess : kBadInput;
}

int Mark(Options& o, textio::CommandStreams& io) {
  std::int64_t id = 0;
  const auto r = std::from_chars(o.id.data(), o.id.data() + o.id.size(), id);
  if (r.ec != std::errc() || r.ptr != o.id.data() + o.id.size() || id < 1)
    throw CommandFault{kUsageError, "runs mark: \"" + o.id + "\" is no run id (a whole number)"};
  // Equal flags mean neither or both were given. CLI11 already refuses both together, so in
  // practice this catches a command with neither.
  if (o.exclude == o.include)
    throw CommandFault{kUsageError, "runs mark: give --exclude or --include"};
  if (o.include && !o.reason.empty())
    throw CommandFault{kUsageError, "runs mark: --reason goes with --exclude"};
  Folder folder;
  std::unique_ptr<RunLog> log = folder.Log(false);
  // A missing log and an unknown id give the same answer. kIncluded is stored as a mark of its own
  // and not as the absence of one: Standings judges only unmarked runs, so a run marked in is
  // never called a suspect again.
  if (!log || !log->Mark(id, o.exclude ? RunMark::kExcluded : RunMark::kIncluded, o.reason))
    throw CommandFault{kBadInput, Where(kRunLogFile) + " holds no run " + std::to_string(id)};
  io.out << (o.exclude ? "run " + std::to_string(id) + " is left out of the dial-in" +
                             (o.reason.empty() ? "" : " (" + o.reason + ")")
                       : "run " + std::to_string(id) +
                             " is taken into the dial-in, even where it looks like a suspect")
         << "\n";
  return kSuccess;
}

namespace {

// The exit status of a command once its output is flushed: a standard output that could not be
// written (a full disk) is said, and is a failure.
int Flushed(textio::CommandStreams& io, int status) {
  // Output may still sit in a buffer, so a full disk may show only at the flush; the stream is
  // tested after it and not before.
  io.out.flush();
  if (io.out) return status;
  // Read straight after the flush, before another call can change it. It may still hold a value
  // from something unrelated, so only errors that fit a failed write are put into words.
  const int why = errno;
  const bool known = why == ENOSPC || why == EFBIG || why == EIO || why == EPIPE || why == EDQUOT;
  io.err << "trapwise: standard output could not be written"
         << (known ? std::string(": ") + std::strerror(why) : std::string()) << "\n";
  return kBadInput;
}

// Runs a command; a fault of the log met on the way is said in words (`after`: what the
// command did not do).
template <typename Command>
int Guarded(Command command, const std::string& after) {
  // Only a fault of SQLite is translated here; a CommandFault thrown by the command passes through
  // with its own message. Either one skips the flush in Flushed, since the command's status is an
  // argument that has to be worked out first.
  try {
    return command();
  } catch (const SqliteError& e) {
    throw CommandFault{kBadInput, LogFault(e, after)};
  }
}

// Refuses an empty VEHICLE or --track: it would name no vehicle or track at all, and read as
// no filter.
std::string NotEmpty(const std::string& text) {
  // In a CLI11 check the returned text is the error message, and an empty one means the value is
  // accepted.
  return text.empty() ? "an empty name names nothing; leave the argument out for every one" : "";
}

void AddCommands(CLI::App& app, textio::CommandActions& actions, textio::CommandStreams& io) {
  // One Options for all commands: VEHICLE of add, list, stats, plot and predict all write to the
  // same field. Every action holds a share of it, so it outlives this function, while io is held
  // by reference and must live until the action has run.
  auto o = std::make_shared<Options>();
  CLI::App* runs = app.add_subcommand("runs", "The run log: time slips beside the prediction");

  CLI::App* add = runs->add_subcommand("add", "Logs one time slip of VEHICLE");
  add->add_option("VEHICLE", o->vehicle, "the vehicle's name or #SLOT")
      ->check(NotEmpty)
      ->required();
  AddSlipFlags(*add, o->slip);
  AddUnitsFlag(*add, o->units);
  // Runs later, when the command line has been parsed; until then the fields of o are still empty.
  // The second text says what was not done if the log fails on the way.
  actions[add] = [o, &io] {
    return Flushed(io, Guarded([&] { return Add(*o, io); }, "nothing was logged"));
  };

  CLI::App* import = runs->add_subcommand("import", "Logs the time slips of a CSV or JSON file");
  import
      ->add_option("FILE", o->file,
                   "one slip a row, named by the run's JSON names, a unit in the name as "
                   "temperature_c (- is standard input)")
      ->required();
  import->add_flag("--skip-bad", o->skipBad, "log the good rows and report the bad ones");
  import->add_flag("--keep-predictions", o->keepPredictions,
                   "keep the predictions a file of runs export carries instead of working "
                   "them out again");
  AddUnitsFlag(*import, o->units);
  actions[import] = [o, &io] {
    return Flushed(io, Guarded([&] { return Import(*o, io); }, "nothing was logged"));
  };

  CLI::App* list = runs->add_subcommand("list", "Shows the logged runs, one line a run");
  list->add_option("VEHICLE", o->vehicle, "only this vehicle's runs (its name or #SLOT)")
      ->check(NotEmpty);
  list->add_option("--track", o->track, "only the runs at this track")->check(NotEmpty);
  list->add_flag("--long", o->longForm, "each run beside its prediction, with its air");
  list->add_flag("--json", o->json, "JSON with every derived figure");
  AddUnitsFlag(*list, o->units);
  actions[list] = [o, &io] {
    return Flushed(io, Guarded([&] { return List(*o, io, false); }, ""));
  };

  CLI::App* exportRuns =
      runs->add_subcommand("export", "Writes every logged run with every derived figure");
  exportRuns->add_flag("--json", o->json, "JSON instead of CSV");
  // The same function and the same --json field as list; only the last argument, true for export,
  // makes it write every run with no filter.
  actions[exportRuns] = [o, &io] {
    return Flushed(io, Guarded([&] { return List(*o, io, true); }, ""));
  };

  CLI::App* edit = runs->add_subcommand("edit", "Corrects fields of one logged run");
  edit->add_option("ID", o->id, "the run's id (runs list shows it)")->required();
  AddSlipFlags(*edit, o->slip);
  AddUnitsFlag(*edit, o->units);
  actions[edit] = [o, &io] {
    return Flushed(io, Guarded([&] { return Edit(*o, io); }, "nothing was changed"));
  };

  CLI::App* move = runs->add_subcommand("move", "Gives logged runs to another vehicle");
  // Bound to a vector, so it takes several ids in a row; they are kept as text so that RunId can
  // refuse a bad one in the command's own words.
  move->add_option("ID", o->ids, "the runs' ids (runs list shows them)")->required();
  move->add_option("--to", o->to, "the vehicle the runs belong to: its name or #SLOT")
      ->required()
      ->type_name("VEHICLE");
  actions[move] = [o, &io] {
    return Flushed(io, Guarded([&] { return Move(*o, io); }, "nothing was moved"));
  };

  CLI::App* del = runs->add_subcommand("delete", "Deletes one logged run");
  del->add_option("ID", o->id, "the run's id (runs list shows it)")->required();
  actions[del] = [o, &io] {
    return Flushed(io, Guarded([&] { return Delete(*o, io); }, "nothing was deleted"));
  };

  CLI::App* stats = runs->add_subcommand("stats", "The bracket figures of VEHICLE's logged runs");
  stats->add_option("VEHICLE", o->vehicle, "the vehicle's name or #SLOT")
      ->check(NotEmpty)
      ->required();
  stats->add_option("--track", o->track, "only the runs at this track")->check(NotEmpty);
  stats->add_option("--since", o->since, "only the runs on or after this date")->type_name("DATE");
  stats->add_flag("--eighth", o->eighth,
                  "the runs of an eighth-mile track instead of the 1/4 mile");
  stats->add_flag("--json", o->json, "JSON instead of text");
  actions[stats] = [o, &io] { return Flushed(io, Guarded([&] { return Stats(*o, io); }, "")); };

  CLI::App* mark = runs->add_subcommand("mark", "Leaves one run out of the dial-in or takes it in");
  mark->add_option("ID", o->id, "the run's id (runs list shows it)")->required();
  CLI::Option* exclude =
      mark->add_flag("--exclude", o->exclude, "leave the run out (a pedal, an abort, a test)");
  CLI::Option* include = mark->add_flag(
      "--include", o->include, "take the run in, also where the program takes it for a suspect");
  // Stops --exclude and --include together while parsing; giving neither is left to Mark to
  // refuse.
  exclude->excludes(include);
  mark->add_option("--reason", o->reason, "why, in a few words")->type_name("TEXT");
  actions[mark] = [o, &io] {
    return Flushed(io, Guarded([&] { return Mark(*o, io); }, "nothing was marked"));
  };

  CLI::App* plot = runs->add_subcommand("plot", "Draws the logged E.T.s against density altitude");
  plot->add_option("VEHICLE", o->vehicle, "the vehicle's name or #SLOT")
      ->check(NotEmpty)
      ->required();
  plot->add_option("--out", o->out, "the picture: FILE.svg or FILE.png")->required();
  plot->add_flag("--eighth", o->eighth, "the 1/8 mile instead of the 1/4 mile");
  plot->add_option("--track", o->track, "only the runs at this track")->check(NotEmpty);
  // Any other word is refused while parsing, so Plot sees one of these two or, without the flag,
  // an empty text.
  plot->add_option("--x", o->x,
                   "across: density-altitude (the default), or date for the season over time")
      ->check(CLI::IsMember({"density-altitude", "date"}));
  AddWeatherFlags(*plot, o->weather);
  AddUnitsFlag(*plot, o->units);
  actions[plot] = [o, &io] { return Flushed(io, Guarded([&] { return Plot(*o, io); }, "")); };

  // Added to the program itself and not under runs, as is predict below, so they are typed as
  // trapwise vehicles and trapwise predict.
  CLI::App* vehicles = app.add_subcommand(
      "vehicles", "Lists the vehicles of the database: slot, name, mode and runs logged");
  vehicles->add_flag("--json", o->json, "JSON instead of text");
  actions[vehicles] = [o, &io] {
    return Flushed(io, Guarded([&] { return Vehicles(*o, io); }, ""));
  };

  CLI::App* predict =
      app.add_subcommand("predict", "The next dial-in of VEHICLE for the weather given");
  predict->add_option("VEHICLE", o->vehicle, "the vehicle's name or #SLOT")
      ->check(NotEmpty)
      ->required();
  AddWeatherFlags(*predict, o->weather);
  predict->add_flag("--eighth", o->eighth, "the 1/8 mile instead of the 1/4 mile");
  predict->add_option("--track", o->track, "only the runs at this track")->check(NotEmpty);
  predict->add_flag("--new-track", o->newTrack,
                    "a first visit to --track: the dial-in from the runs at every track");
  predict->add_flag("--json", o->json, "JSON instead of text");
  AddUnitsFlag(*predict, o->units);
  predict
      ->add_option("--weather-file", o->weatherFile,
                   "one dial-in a reading: CSV or JSON of time, temperature, barometer or "
                   "station_pressure, humidity (- is standard input)")
      ->type_name("FILE");
  actions[predict] = [o, &io] { return Flushed(io, Guarded([&] { return Predict(*o, io); }, "")); };
}

}  // namespace

// Hands over the texts and the function that registers the commands; no option exists until the
// caller runs AddCommands with its app, actions and streams.
textio::CommandGroup RunLogCommands() { return {kUsage, kHelp, AddCommands}; }

}  // namespace runlog
