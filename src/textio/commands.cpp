/*
 * Turns the command line into one run of a text tool and an exit status. RunCommand answers help
 * and version itself and passes the rest to Dispatch, which registers the commands with CLI11,
 * parses the arguments, checks them and only then runs the action stored for the command reached.
 * Export and Import work inside a FolderGuard on the database's folder, so bare file names there
 * mean the files beside that database. Faults in the command line or the input travel up as
 * CommandFault, and RunCommand turns them into a message, for a usage error the fitting usage
 * lines, and the status.
 */
#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstring>
#include <istream>
#include <ostream>
#include <sstream>

#include "devices/files.h"
#include "devices/number_form.h"
#include "textio/compare_command.h"
#include "textio/compute_command.h"
#include "textio/csv.h"
#include "textio/database_claim.h"
#include "textio/named_cells.h"
#include "textio/session.h"
#include "textio/textio.h"
#include "textio/vehicle_file.h"
#include "vehicle/database.h"
#include "vehicle/database_guard.h"

namespace textio {

namespace {

// UsageOf searches these lines for "trapwise " followed directly by the command name, so a new
// line must keep that form to be found. The seven spaces of indent match the width of "Usage: ",
// which UsageOf puts before the first line it picks.
constexpr const char* kUsage =
    "Usage: trapwise                                  the interactive program\n"
    "       trapwise export [--json] [DBFILE]\n"
    "       trapwise import [--json] [--skip-bad] FILE [DBFILE]\n"
    "       trapwise compute [--json] FILE\n"
    "       trapwise compare [--json] A B\n";
// Kept apart from kUsage so that Usage can put the lines of further command groups before it.
constexpr const char* kUsageEnd = "       trapwise --help | --version | COMMAND --help\n";

constexpr const char* kHelp =
    "\n"
    "export   writes every vehicle of the database to standard output as CSV (a header row,\n"
    "         then one row per vehicle: slot, name, one column per stored parameter) or,\n"
    "         with --json, as an array of objects with the same names.\n"
    "import   adds the vehicles of FILE to the database in its next free slots. Every value\n"
    "         is checked against the limits file; one bad row and nothing is written, unless\n"
    "         --skip-bad, which imports the good rows and reports the bad ones. The database\n"
    "         is saved as the program saves it, with DODE007.DBK as the backup.\n"
    "compute  computes each vehicle of FILE and writes what the results screen shows for it,\n"
    "         and for a detailed vehicle its engine figures: CSV, or JSON with --json.\n"
    "compare  computes two vehicles of the database (A and B: a name or #SLOT) as compute\n"
    "         does and shows the inputs that differ and the results side by side, for a\n"
    "         detailed vehicle also the ratings that moved; JSON with --json.\n"
    "\n"
    "FILE is CSV or JSON, recognised by how it begins (import --json reads it as JSON in any\n"
    "case); - is standard input. DBFILE is a file named DODE007.DB or its folder; without\n"
    "it, DODE007.DB of the current folder (through ./trapwise: of the data folder). The limits\n"
    "and ratings files of that folder apply; where they are missing, the built-in values.\n"
    "Exit status: 0 success, 1 bad input (the message on standard error), 2 usage error.\n"
    "COMMAND --help shows the arguments and options of one command.\n";

// What the parse fills in for Export and Import. The meaning of files goes by position: for Export
// the first is the database, for Import the first is the vehicle file and the second, when given,
// the database.
struct Arguments {
  std::string command;
  bool json = false;
  bool skipBad = false;
  std::vector<std::string> files;
};

// Each line gets its own program name and prefix, so a note "x" comes out as "trapwise: note: x".
void PrintLines(std::ostream& err, const std::string& prefix,
                const std::vector<std::string>& lines) {
  for (const std::string& line : lines) err << "trapwise: " << prefix << line << "\n";
}

// Builds the whole text in memory and writes it in one go at the end, so an exception while
// loading or formatting leaves standard output empty instead of cut off.
int Export(const Arguments& a, std::ostream& out, std::ostream& err) {
  const std::optional<std::string> dbfile =
      a.files.empty() ? std::nullopt : std::optional<std::string>(a.files[0]);
  // Must come before MakeRun and the load, which are to find the limits, ratings and database
  // files of the chosen folder.
  FolderGuard folder(DatabaseFolder(dbfile));
  MessageConsole mc;
  std::vector<std::string> notes;
  auto run = MakeRun(mc, notes);
  LoadFolderDatabase(mc, *run);
  PrintLines(err, "note: ", notes);
  const Columns columns(*run);
  std::ostringstream text;
  if (a.json) {
    // Starts as an array, not as a null value, so a database without vehicles is written as [] and
    // readers still get a list.
    Json all = Json::array();
    // Slots count from 1 and may have gaps. An empty slot is passed over but the others keep their
    // own numbers: with slots 1 and 3 in use the output names 1 and 3.
    for (int slot = 1; slot <= run->LastLoaded; ++slot)
      if (vehicle::SlotInUse(*run, slot))
        all.push_back(VehicleObject(columns, slot, run->VehicleName[slot], run->A[slot]));
    text << all.dump(2) << "\n";
  } else {
    text << CsvLine(columns.Header());
    for (int slot = 1; slot <= run->LastLoaded; ++slot)
      if (vehicle::SlotInUse(*run, slot))
        text << CsvLine(VehicleCells(columns, slot, run->VehicleName[slot], run->A[slot]));
  }
  return WriteOutput(text.str(), out, err);
}

// An unfinished vehicle that was never computed: the save drops it once it lies more than two
// slots before the next free slot.
bool Droppable(const vehicle::Run& run, int slot) {
  return run.A[slot][18] == 0 && run.VehicleName[slot].starts_with("INCOMPLETE");
}

// Why a save failed, in the command line's words: ": " and the reason, "" when not known.
std::string SaveFailure(int error) {
  if (error == 0) return "";
  // These three errors mean that writing is not permitted, so the message names the folder. That
  // relies on the caller's FolderGuard still being in force, which makes the current path the
  // database's folder.
  if (error == EACCES || error == EPERM || error == EROFS)
    return ": the folder " + std::filesystem::current_path().string() + " cannot be written (" +
           std::strerror(error) + ")";
  return std::string(": ") + std::strerror(error);
}

// Works in three stages: read and check all the rows, claim and load the database, then place the
// vehicles after the last loaded slot and save. Each refusal returns or throws before the save, or
// comes from the save itself, so there is no partly done import.
int Import(const Arguments& a, std::istream& in, std::ostream& out, std::ostream& err) {
  const std::string& file = a.files[0];
  std::string text;
  try {
    // Read before FolderGuard moves to the database's folder, so that a relative FILE is looked up
    // from where the user typed the command.
    text = ReadInput(file, in);
  } catch (CommandFault& fault) {
    // Caught by reference and rethrown with a bare throw, so RunCommand sees the longer message
    // together with the original status.
    fault.message += "; nothing was imported";
    throw;
  }
  const std::optional<std::string> dbfile =
      a.files.size() > 1 ? std::optional<std::string>(a.files[1]) : std::nullopt;
  FolderGuard folder(DatabaseFolder(dbfile));
  const std::string where = (std::filesystem::current_path() / vehicle::kDatabaseFile).string();
  MessageConsole mc;
  std::vector<std::string> notes;
  auto run = MakeRun(mc, notes);
  const Columns columns(*run);

  const FileRows rows = ReadVehicleText(text, a.json || LooksLikeJson(text), columns);
  // Faults reported for the file's text rather than by CheckRow stop the import even with
  // --skip-bad, which applies only to the row checks below.
  if (!rows.faults.empty()) {
    PrintLines(err, file + ": ", rows.faults);
    err << "trapwise: nothing was imported\n";
    return kBadInput;
  }
  if (rows.rows.empty()) {
    err << "trapwise: " << file << ": the file holds no vehicles; nothing was imported\n";
    return kBadInput;
  }
  std::vector<VehicleText> good;
  std::vector<std::string> faults;
  for (const TextRow& row : rows.rows) {
    CheckedRow checked = CheckRow(*run, columns, row);
    // The save would drop such a vehicle later, so it is refused here. As an ordinary row fault it
    // follows the same --skip-bad rule as a value out of limits.
    if (checked.vehicle && checked.vehicle->p[18] == 0 &&
        checked.vehicle->name.starts_with("INCOMPLETE"))
      checked.faults.push_back("row " + std::to_string(row.row) +
                               ": an unfinished vehicle (\"INCOMPLETE\") that was never "
                               "computed; the program's save drops such vehicles");
    if (checked.faults.empty()) {
      good.push_back(*checked.vehicle);
    } else {
      faults.insert(faults.end(), checked.faults.begin(), checked.faults.end());
    }
  }
  PrintLines(err, file + ": ", faults);
  // With three rows of which one is bad, the import stops without --skip-bad and goes on with two
  // vehicles with it. When no good row is left it stops either way.
  if (!faults.empty() && (!a.skipBad || good.empty())) {
    err << "trapwise: nothing was imported\n";
    return kBadInput;
  }

  // From its load to its save this import is the database's only writer; its save checks the
  // lock again before it replaces anything.
  devices::WriterLock lock = ClaimForImport(where);
  // Declared after the lock, so it is destroyed first and the lock outlives the guarding of the
  // saves.
  const vehicle::GuardedSaves guarded(lock);
  if (devices::FileExists(vehicle::kDatabaseFile)) {
    LoadFolderDatabase(mc, *run);
  } else {
    notes.push_back(where + " does not exist yet; a new database is made");
    // These values describe an empty database: held becomes 0 below and the first vehicle goes
    // into slot 1.
    run->NextFree = 1;
    run->LastLoaded = 0;
    run->DbVersion = static_cast<float>(devices::ParseNumber(vehicle::kVersionText));
    // A database that appears before the save is another program's: not saved over.
    run->OnDisk = vehicle::DiskCopy{true, false, {}};
  }
  // What killed imports and cut-short saves left beside the database goes, as at the start of
  // the program.
  vehicle::RemoveSaveLeftovers();
  // Counting goes from the last loaded slot and not from NextFree, because in a full database
  // NextFree stands on the last slot, which is occupied. Gaps between earlier vehicles are not
  // filled.
  const int held = run->LastLoaded;
  const int first = held + 1;
  const int count = static_cast<int>(good.size());
  // With a limit of 115 and 113 vehicles held, two more fit exactly and three are refused as a
  // whole.
  if (held + count > vehicle::kMaxVehicles) {
    err << "trapwise: " << where << " holds " << held << " vehicles; " << count
        << " more would pass the limit of " << vehicle::kMaxVehicles
        << " vehicles; nothing was imported\n";
    return kBadInput;
  }
  // Filling the last slot would put the next free one past the end of the tables, so it is held at
  // the last slot, as the vehicle cycle does for a full database.
  const int nextFree = std::min(first + count, vehicle::kMaxVehicles);
  for (int b = 1; b <= held; ++b) {
    // Refuses only when this import would cause the loss. With NextFree 11 and one vehicle added,
    // nextFree is 12: slot 9 is kept today (9 is not below 9) but would go (9 is below 10), so the
    // import stops. Slot 8 is already below 9, would be dropped by a save without the import too,
    // and does not stop it.
    if (Droppable(*run, b) && b < nextFree - 2 && !(b < run->NextFree - 2)) {
      err << "trapwise: " << where << ": slot " << b
          << " holds an unfinished vehicle that the save would drop once more vehicles follow "
             "it; finish or delete it in the program first; nothing was imported\n";
      return kBadInput;
    }
  }
  for (int i = 0; i < count; ++i) {
    const int slot = first + i;
    auto& p = run->A[static_cast<std::size_t>(slot)];
    p = good[static_cast<std::size_t>(i)].p;
    // As the load takes it: a nitrous answer without its horsepower means no nitrous.
    if (p[10] == 0 || p[11] == 0) {
      p[10] = 2;
      p[11] = 0;
    }
    run->VehicleName[static_cast<std::size_t>(slot)] = good[static_cast<std::size_t>(i)].name;
  }
  run->NextFree = nextFree;
  run->AC = static_cast<float>(first);
  run->DbChanged = 1;
  const vehicle::SaveResult saved =
      vehicle::SaveDatabaseChecked(mc.console(), *run, vehicle::OnConflict::kRefuse);
  mc.Collect();
  // The messages are taken without being printed; the result of the save is told from saved, in
  // the command line's own words.
  mc.TakeMessages();
  if (saved.end == vehicle::SaveResult::End::kConflict) {
    err << "trapwise: " << saved.reason
        << "; it was not saved over, and nothing was imported: import again\n";
    return kBadInput;
  }
  if (saved.end == vehicle::SaveResult::End::kFailed) {
    err << "trapwise: " << where << ": UNABLE TO SAVE VEHICLE DATABASE" << SaveFailure(saved.error)
        << "; the database is as it was, nothing was imported\n";
    return kBadInput;
  }
  // Held back until the save has succeeded, so an import that failed does not claim that a new
  // database is made.
  PrintLines(err, "note: ", notes);
  // One vehicle at slot 11 reads "into slot 11", three read "into slots 11-13".
  out << "imported " << count << (count == 1 ? " vehicle" : " vehicles") << " into slot"
      << (count == 1 ? " " + std::to_string(first)
                     : "s " + std::to_string(first) + "-" + std::to_string(first + count - 1))
      << " of " << where << "\n";
  // Faults can reach this point only with --skip-bad; without it the import has already returned.
  if (!faults.empty()) out << "skipped the bad rows reported above\n";
  return kSuccess;
}

std::string Usage(const std::vector<CommandGroup>& more) {
  std::string usage = kUsage;
  for (const CommandGroup& g : more) usage += g.usage;
  return usage + kUsageEnd;
}

// The lines of the usage of one command ("runs list", or "runs" for all of its own), headed
// "Usage:"; the whole usage when the command has no line of its own.
std::string UsageOf(const std::string& usage, const std::string& command) {
  if (command.empty()) return usage;
  std::string lines;
  std::size_t at = 0;
  while (at < usage.size()) {
    const std::size_t end = usage.find('\n', at);
    // The line keeps its newline. The last piece of a text that ends without one is taken to the
    // end.
    const std::string line = usage.substr(at, end == std::string::npos ? end : end - at + 1);
    at = end == std::string::npos ? usage.size() : end + 1;
    const std::size_t named = line.find("trapwise " + command);
    // 9 is the length of "trapwise ", so this is the position just behind the command name. When
    // nothing was found the sum wraps round, which does no harm because the test below looks at
    // named first.
    const std::size_t after = named + 9 + command.size();
    // The name must end at a space, a newline or the end of the line, so "run" does not pick the
    // lines of "runs", while "runs" picks "runs list" and "runs add".
    if (named != std::string::npos &&
        (after >= line.size() || line[after] == ' ' || line[after] == '\n'))
      lines += lines.empty() ? "Usage: " + line.substr(named) : line;
  }
  if (lines.empty()) return usage;
  return lines + "       trapwise " + command + " --help\n";
}

// The command a parse reached: the deepest subcommand chosen, and its name as typed
// ("export", "runs add").
CLI::App* Reached(CLI::App& app, std::string& name) {
  // Without a filter get_subcommands gives only the commands the parse has chosen, so this also
  // works after a parse that threw. The name is appended to, so the caller passes an empty string.
  CLI::App* at = &app;
  for (;;) {
    const std::vector<CLI::App*> chosen = at->get_subcommands();
    if (chosen.empty()) return at;
    at = chosen.front();
    name += (name.empty() ? "" : " ") + at->get_name();
  }
}

// The text tools of this folder on the command line.
void AddTextTools(CLI::App& app, CommandActions& actions, CommandStreams& io, Arguments& a,
                  std::string& file, std::string& dbfile) {
  CLI::App* exportCommand =
      app.add_subcommand("export", "Writes every vehicle of the database as CSV or JSON");
  exportCommand->add_flag("--json", a.json, "JSON instead of CSV");
  exportCommand->add_option("DBFILE", dbfile,
                            "DODE007.DB or its folder (default: the current one)");
  // The actions hold references to the arguments and streams, so they may run only while
  // Dispatch's locals exist. An empty DBFILE counts as not given.
  actions[exportCommand] = [&] {
    if (!dbfile.empty()) a.files.push_back(dbfile);
    return Export(a, io.out, io.err);
  };

  CLI::App* importCommand =
      app.add_subcommand("import", "Adds the vehicles of FILE to the database");
  importCommand->add_flag("--json", a.json, "read FILE as JSON");
  importCommand->add_flag("--skip-bad", a.skipBad, "import the good rows and report the bad ones");
  importCommand->add_option("FILE", file, "CSV or JSON file of vehicles (- is standard input)")
      ->required();
  importCommand->add_option("DBFILE", dbfile,
                            "DODE007.DB or its folder (default: the current one)");
  actions[importCommand] = [&] {
    // FILE goes in first because Import reads it as files[0] and takes files[1] for the database.
    a.files.push_back(file);
    if (!dbfile.empty()) a.files.push_back(dbfile);
    return Import(a, io.in, io.out, io.err);
  };

  CLI::App* computeCommand = app.add_subcommand(
      "compute", "Computes each vehicle of FILE and writes what the results screen shows");
  computeCommand->add_flag("--json", a.json, "JSON instead of CSV");
  computeCommand->add_option("FILE", file, "CSV or JSON file of vehicles (- is standard input)")
      ->required();
  actions[computeCommand] = [&] {
    return ComputeVehicles(file, ReadInput(file, io.in), a.json, io.out, io.err);
  };

  CLI::App* compareCommand = app.add_subcommand(
      "compare", "Computes two vehicles of the database and sets their results side by side");
  compareCommand->add_flag("--json", a.json, "JSON instead of text");
  // Compare has no file arguments and borrows the two shared strings for its vehicles; only one
  // command runs per call, so they cannot clash.
  compareCommand->add_option("A", file, "the first vehicle: its name or #SLOT")->required();
  compareCommand->add_option("B", dbfile, "the second vehicle: its name or #SLOT")->required();
  actions[compareCommand] = [&] { return CompareVehicles(file, dbfile, a.json, io.out, io.err); };
}

// Parses the command line and runs what it names. Throws CommandFault for a command line it
// does not understand.
int Dispatch(const std::vector<std::string>& args, CommandStreams& io,
             const std::vector<CommandGroup>& more) {
  CLI::App app("Trapwise", "trapwise");
  Arguments a;
  std::string file, dbfile;
  CommandActions actions;
  AddTextTools(app, actions, io, a, file, dbfile);
  for (const CommandGroup& g : more) g.add(app, actions, io);
  // Arguments a command does not take are kept, so the message can name them as before.
  std::vector<CLI::App*> pending = app.get_subcommands([](CLI::App*) { return true; });
  // Walks the whole tree of commands, nested ones included, after the groups have added theirs.
  // The filter that accepts everything is needed because nothing is parsed yet.
  while (!pending.empty()) {
    CLI::App* sub = pending.back();
    pending.pop_back();
    sub->allow_extras();
    for (CLI::App* inner : sub->get_subcommands([](CLI::App*) { return true; }))
      pending.push_back(inner);
  }
  // Needs at least one argument, which RunCommand has checked.
  const std::string& first = args[0];
  bool known = false;
  for (const CLI::App* sub : app.get_subcommands([](CLI::App*) { return true; }))
    known = known || sub->check_name(first);
  // Tested before the parse so that an unknown first word gets this message and not the library's.
  // A lone "-" is reported as a command, not as an option.
  if (!known)
    throw CommandFault{
        kUsageError,
        (first.size() > 1 && first[0] == '-' ? "unknown option " : "unknown command ") + first};
  // This form of parse expects the arguments in reverse order and uses the vector up, so it gets a
  // copy.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  std::string name;
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    Reached(app, name);
    // The library passes the request on to the chosen subcommand, so "export --help" prints the
    // help of export.
    io.out << app.help();
    return kSuccess;
  } catch (const CLI::RequiredError& e) {
    // This handler and the one for help stand before ParseError because both types derive from it
    // and would be caught there.
    Reached(app, name);
    std::string what = e.what();
    const std::string tail = " is required";
    // Rewords the library's text: "FILE is required" for import becomes "import needs a FILE".
    if (what.ends_with(tail))
      throw CommandFault{kUsageError,
                         name + " needs a " + what.substr(0, what.size() - tail.size()), name};
    throw CommandFault{kUsageError, name + ": " + what, name};
  } catch (const CLI::ParseError& e) {
    Reached(app, name);
    throw CommandFault{kUsageError, name + ": " + e.what(), name};
  }
  CLI::App* reached = Reached(app, name);
  // "--" ends the options; what follows it is an argument like any other.
  std::vector<std::string> extra = reached->remaining();
  std::erase(extra, "--");
  // Only commands that do something have an action; a group that merely holds other commands is
  // not found here.
  const auto action = actions.find(reached);
  // A group of commands given something that is none of its commands ("runs ''").
  if (!extra.empty() && action == actions.end() && !extra.front().starts_with("-")) {
    std::string commands;
    for (const CLI::App* sub : reached->get_subcommands([](CLI::App*) { return true; }))
      commands += (commands.empty() ? "" : ", ") + sub->get_name();
    throw CommandFault{kUsageError,
                       Quoted(extra.front()) + " is no command of " + name + " (" + commands + ")"};
  }
  if (!extra.empty()) {
    const std::string& x = extra.front();
    // A lone "-" stands for standard input and therefore counts as an argument, not as an option.
    if (x.size() > 1 && x[0] == '-')
      throw CommandFault{kUsageError, "unknown option " + x + " for " + name, name};
    throw CommandFault{kUsageError, "too many arguments for " + name, name};
  }
  if (action == actions.end()) {
    std::string commands;
    for (const CLI::App* sub : reached->get_subcommands([](CLI::App*) { return true; }))
      commands += (commands.empty() ? "" : ", ") + sub->get_name();
    throw CommandFault{kUsageError, name + " needs a command (" + commands + ")", name};
  }
  a.command = name;
  // Runs only after all checks of the command line have passed, so a mistyped option reads and
  // changes no database.
  return action->second();
}

}  // namespace

// Any argument counts, even an unknown word, which RunCommand then answers with a usage error.
bool IsCommand(const std::vector<std::string>& args) { return !args.empty(); }

int RunCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err, const std::vector<CommandGroup>& more) {
  try {
    if (args.empty()) throw CommandFault{kUsageError, "no command given"};
    const std::string& command = args[0];
    // Recognised only as the first argument; after a command name, --help is left to the parser.
    if (command == "--help" || command == "-h" || command == "help") {
      out << Usage(more) << kHelp;
      for (const CommandGroup& g : more) out << g.help;
      return kSuccess;
    }
    if (command == "--version") {
      if (args.size() > 1) throw CommandFault{kUsageError, "--version takes no arguments"};
      out << "Trapwise " << vehicle::kVersionText << "\n";
      return kSuccess;
    }
    CommandStreams io{in, out, err};
    return Dispatch(args, io, more);
  } catch (const CommandFault& fault) {
    err << "trapwise: " << fault.message << "\n";
    // Only a usage error brings the usage lines: those of the command named in the fault, or the
    // whole list when it names none. Bad input gets just its message.
    if (fault.status == kUsageError) err << UsageOf(Usage(more), fault.command);
    return fault.status;
  } catch (const std::exception& e) {
    // Other exceptions, such as a file system error, end as bad input with their own text, so they
    // do not leave this function.
    err << "trapwise: " << e.what() << "\n";
    return kBadInput;
  }
}

}  // namespace textio
