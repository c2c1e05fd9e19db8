/*
 * Runs one input through a real reader and returns an empty string when every property held, or a
 * short text naming the first one that broke. The targets that need a file write the input into
 * the current folder, run the reader on a headless console with keys queued in advance, then check
 * what it left in memory and on disk. Several read a second time, or save and load back, and
 * compare the two results. The files carry state from one step to the next, so two targets cannot
 * work in the same folder at once. The row target works on text in memory alone.
 */
#include "fuzz/targets.h"

#include <cstdio>
#include <memory>
#include <sstream>

#include "devices/config.h"
#include "devices/files.h"
#include "devices/headless.h"
#include "devices/program_exit.h"
#include "help/help_file.h"
#include "help/topic_help.h"
#include "runlog/slip_text.h"
#include "textio/named_cells.h"
#include "textio/textio.h"
#include "textio/vehicle_file.h"
#include "tuning/parameter_file.h"
#include "tuning/ratings_file.h"
#include "vehicle/database.h"
#include "vehicle/run.h"
#include "vehicle/tables.h"

namespace fuzz_targets {

namespace {

// Enough keys for every "Press any key" of a damaged file; the readers never need more.
constexpr std::string_view kKeys =
    "{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}";

// The folder holds the one input file and nothing left from the input before.
void Fresh(const std::string& name, const std::uint8_t* data, std::size_t size) {
  // The result of remove is ignored, since a file that is not there is the normal case.
  for (const char* f : {"DODE007.DB", "DODE007.DBK", "DODE007.TMP", "DODE007.BKT", "DODE016.PRM",
                        "DODE002.RTS", "DODE.CFG"})
    std::remove(f);
  // The length is passed explicitly, so zero bytes inside the input are kept and size 0 gives
  // empty contents, which ImportText uses to start from an empty database.
  devices::WriteFileBytes(name, std::string(reinterpret_cast<const char*>(data), size));
}

// Each call builds a separate run with the same tables and limits, so a second load can be
// compared with the first and nothing carries over between them.
std::unique_ptr<vehicle::Run> NewRun() {
  auto run = std::make_unique<vehicle::Run>();
  vehicle::FillTables(*run);
  // Column 1 of a limit is the lowest value and column 2 the highest.
  for (int k = 1; k <= 84; ++k)
    for (int h = 1; h <= 2; ++h) run->Limits[k][h] = tuning::DefaultLimit(k, h);
  return run;
}

// Loads the database; false when the program ended (after its message).
bool Load(vehicle::Run& run) {
  // EndProgram alone counts as a refusal of the file.
  devices::Headless h;
  h.Keys(kKeys);
  try {
    vehicle::LoadDatabase(h.console(), run);
    return true;
  } catch (const devices::EndProgram&) {
    return false;
  }
}

std::string Bytes(const std::string& name) { return devices::ReadDataFile(name, 1 << 20).bytes; }

}  // namespace

// A refused file must stay byte for byte as it was. An accepted one is upgraded, saved and loaded
// into a second run, which must hold the same vehicles.
std::string Database(const std::uint8_t* data, std::size_t size) {
  Fresh(vehicle::kDatabaseFile, data, size);
  const std::string before(reinterpret_cast<const char*>(data), size);
  auto run = NewRun();
  if (!Load(*run)) {
    if (Bytes(vehicle::kDatabaseFile) != before) return "a refused database was written";
    return "";
  }
  if (run->NextFree < 1 || run->NextFree > vehicle::kMaxVehicles) return "NextFree out of range";
  // The upgrade comes before the save, so the comparison below sets the upgraded values in memory
  // against those that went through the file.
  vehicle::UpgradeRecords(*run);
  // Set by hand because no editor has changed anything here; ImportText does the same before its
  // own save.
  run->DbChanged = 1;
  run->AC = static_cast<float>(run->NextFree);
  devices::Headless h;
  h.Keys(kKeys);
  if (!vehicle::SaveDatabase(h.console(), *run)) return "the save failed";
  if (Bytes(vehicle::kBackupFile) != before) return "the backup is not the file before the save";
  // The vehicles kept, in slot order, are what the saved file loads back.
  std::vector<int> kept;
  for (int b = 1; b <= vehicle::kMaxVehicles; ++b)
    if (vehicle::SlotInUse(*run, b)) kept.push_back(b);
  auto back = NewRun();
  if (!Load(*back)) return "the saved database does not load";
  for (std::size_t i = 0; i < kept.size(); ++i) {
    // The save closes gaps between slots: with slots 1 and 3 in use, kept is {1, 3}, and the
    // vehicle from slot 3 is expected in slot 2.
    const int from = kept[i], to = static_cast<int>(i) + 1;
    if (back->VehicleName[to].substr(0, 24) != run->VehicleName[from].substr(0, 24))
      return "the name of slot " + std::to_string(from) + " changed";
    for (int k = 1; k <= 83; ++k) {
      if (k == 24) continue;
      // The comparison is exact, with no tolerance, so a value must survive the file without any
      // rounding.
      const float a = run->A[from][k], b = back->A[to][k];
      if (a != b) return "parameter " + std::to_string(k) + " of slot " + std::to_string(from);
    }
  }
  return "";
}

// The first read may replace a damaged file. Whatever it leaves must be settled: a second read
// into a new run keeps the bytes and gives the same limits and flag.
std::string LimitsFile(const std::uint8_t* data, std::size_t size) {
  Fresh(vehicle::kLimitsFile, data, size);
  auto run = NewRun();
  devices::Headless h;
  h.Keys(kKeys);
  try {
    tuning::ReadParameterFile(h.console(), *run);
  } catch (const devices::EndProgram&) {
    return "the read ended the program";
  }
  // Taken between the two reads, so that a rewrite by the second one shows.
  const std::string left = Bytes(vehicle::kLimitsFile);
  auto again = NewRun();
  devices::Headless h2;
  h2.Keys(kKeys);
  tuning::ReadParameterFile(h2.console(), *again);
  if (Bytes(vehicle::kLimitsFile) != left) return "the file left behind was rewritten";
  if (again->Limits != run->Limits) return "the file left behind reads other limits";
  if (again->LimitsUnchanged != run->LimitsUnchanged) return "the unchanged flag differs";
  return "";
}

std::string RatingsFile(const std::uint8_t* data, std::size_t size) {
  Fresh(vehicle::kRatingsFile, data, size);
  auto run = NewRun();
  devices::Headless h;
  h.Keys(kKeys);
  tuning::ReadRatingsFile(h.console(), *run);
  for (int k = 0; k <= 84; ++k) {
    const float r = run->Ratings[k];
    // Ratings 32 to 63 alone may be nonzero: rating 31 must be 0, while rating 32 may be anything
    // from -30 to 30.
    if ((k < 32 || k > 63) && r != 0) return "rating " + std::to_string(k) + " outside the parts";
    // Written as a negated range so that a NaN, which fails both comparisons, is reported too.
    if (!(r >= -30 && r <= 30)) return "rating " + std::to_string(k) + " out of range";
  }
  const std::string left = Bytes(vehicle::kRatingsFile);
  auto again = NewRun();
  devices::Headless h2;
  h2.Keys(kKeys);
  tuning::ReadRatingsFile(h2.console(), *again);
  if (Bytes(vehicle::kRatingsFile) != left) return "the file left behind was rewritten";
  return "";
}

std::string ConfigurationFile(const std::uint8_t* data, std::size_t size) {
  Fresh("DODE.CFG", data, size);
  devices::Headless h;
  h.Keys(kKeys);
  devices::ReadConfiguration(h.console());
  // These hold for a damaged file as well, so the reader has to leave usable settings whatever it
  // finds.
  if (h.settings.colourMode != 0 && h.settings.colourMode != 1) return "no such colour mode";
  if (h.settings.printerPort < 1 || h.settings.printerPort > 4) return "no such printer port";
  return "";
}

std::string HelpFile(const std::uint8_t* data, std::size_t size) {
  // An input too short to hold a topic passes at once. The low byte comes first: bytes 5 and 0
  // give topic 5, and 255 and 255 give 65535, which the cast turns into -1.
  if (size < 2) return "";
  // The first two bytes are the topic (a signed 16-bit number: negative forces the range
  // line), the rest the contents of that topic's help file.
  const int topic = static_cast<std::int16_t>(data[0] | data[1] << 8);
  const std::string name = help::HelpFileName(topic);
  // A topic without a help file name leaves nothing to read, so it passes.
  if (name.empty()) return "";
  Fresh(name, data + 2, size - 2);
  const std::string_view contents(reinterpret_cast<const char*>(data + 2), size - 2);
  // The same contents are read by two routes, from the file and straight from memory, and both
  // must agree on error, titles and pages.
  const help::HelpLookup read = help::ReadTopicFile(name, topic);
  const help::HelpLookup parsed = help::FindTopic(contents, topic);
  if (read.error != parsed.error) return "the file and its contents give other results";
  if (read.text.title != parsed.text.title) return "the file and its contents give other titles";
  // Must come before the loop, which uses one index for both page lists.
  if (read.text.pages.size() != parsed.text.pages.size()) return "other pages";
  for (std::size_t p = 0; p < read.text.pages.size(); ++p) {
    if (read.text.pages[p].title != parsed.text.pages[p].title) return "other page titles";
    if (read.text.pages[p].lines != parsed.text.pages[p].lines) return "other page lines";
    for (const std::string& line : read.text.pages[p].lines)
      if (line.size() > help::kTextWidth) return "a line wider than the screen";
  }
  // The display of the topic, page by page, with the range line of a parameter.
  auto run = NewRun();
  devices::Headless h;
  h.Keys(kKeys);
  try {
    // The parameter number comes from the first byte of the contents and stays within 0 to 83: a
    // byte of 87 gives 3. With no contents it is 0.
    help::ShowTopicHelp(h.console(), *run, topic, size > 2 ? data[2] % 84 : 0);
  } catch (const devices::ScriptEnded&) {
    // A topic of more pages than keys: the pages shown were drawn whole.
  }
  return "";
}

// Here the input is the text to import, not the database. A refused import must leave the database
// bytes alone, and any import must keep the two vehicles already there.
std::string ImportText(const std::uint8_t* data, std::size_t size) {
  Fresh(vehicle::kDatabaseFile, data, 0);
  {
    // The database the text is imported into: two finished vehicles.
    auto run = NewRun();
    for (int slot : {1, 2}) {
      run->VehicleName[slot] = slot == 1 ? "MY CAR" : "SECOND CAR";
      auto& p = run->A[slot];
      // Gives 149.9 for slot 1 and 148.9 for slot 2, so the two vehicles differ in more than their
      // names.
      p[1] = 150.9f - static_cast<float>(slot);
      p[2] = 411;
      p[3] = 30;
      p[4] = 7257;
      p[8] = 180;
      p[9] = 3000;
      p[13] = 6500;
      p[14] = 3500;
      p[18] = 9.74f;
    }
    // Slots 1 and 2 are filled, so 3 is the next free one; the last check relies on this number.
    run->NextFree = 3;
    run->DbChanged = 1;
    devices::Headless h;
    if (!vehicle::SaveDatabase(h.console(), *run)) return "the database to import into";
  }
  // Read back after the save, so it holds the file exactly as the import finds it.
  const std::string before = Bytes(vehicle::kDatabaseFile);
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::ostringstream out, err;
  const int status = textio::RunCommand({"import", "-"}, in, out, err);
  if (status != textio::kSuccess && status != textio::kBadInput) return "import status";
  // A message never hands the terminal a control byte of the file.
  for (const char ch : err.str())
    if ((static_cast<unsigned char>(ch) < 0x20 && ch != '\n') || ch == 0x7f)
      return "a message copies a control byte";
  const std::string after = Bytes(vehicle::kDatabaseFile);
  if (status != textio::kSuccess && after != before) return "a refused import changed the database";
  auto back = NewRun();
  if (!Load(*back)) return "the database after the import does not load";
  // Only the start of each name is compared, so whatever follows it in the stored field does not
  // matter.
  if (back->VehicleName[1].substr(0, 6) != "MY CAR" ||
      back->VehicleName[2].substr(0, 10) != "SECOND CAR")
    return "the import changed a vehicle that was there";
  if (status == textio::kSuccess && back->NextFree < 3) return "vehicles lost by the import";
  return "";
}

namespace {

// The fault of a message of the reader: a control byte, or a line long enough to hold a cell.
std::string MessageFault(const std::string& message) {
  // Without the cast, a byte of 0x80 or above would be negative where char is signed and count as
  // a control byte. A line break is refused here, unlike in ImportText, which checks the whole
  // error output.
  for (const char ch : message)
    if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f)
      return "a message copies a control byte";
  if (message.size() > 400) return "a message of " + std::to_string(message.size()) + " bytes";
  return "";
}

}  // namespace

// The same text goes through the vehicle reader twice, as plain text and as JSON, and then through
// the slip reader, whatever format it was meant for.
std::string NamedCellRows(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto run = NewRun();
  const textio::Columns columns(*run);
  for (const bool json : {false, true}) {
    const textio::FileRows vehicles = textio::ReadVehicleText(text, json, columns);
    if (vehicles.rows.size() > vehicle::kMaxVehicles) return "more rows than a database holds";
    for (const std::string& f : vehicles.faults)
      if (std::string broken = MessageFault(f); !broken.empty()) return broken;
    for (const textio::TextRow& row : vehicles.rows) {
      // Names and cells are matched by position, so the two lists must be equally long.
      if (row.columns.size() != row.cells.size()) return "a vehicle row without a cell a name";
      for (const std::string& f : row.faults)
        if (std::string broken = MessageFault(f); !broken.empty()) return broken;
    }
  }
  const runlog::SlipRows slips = runlog::ReadSlipText(text);
  if (slips.rows.size() > runlog::kMostRunsInFile) return "more runs than a file holds";
  for (const std::string& f : slips.faults)
    if (std::string broken = MessageFault(f); !broken.empty()) return broken;
  for (const runlog::SlipRow& row : slips.rows) {
    for (const std::string& f : row.faults)
      if (std::string broken = MessageFault(f); !broken.empty()) return broken;
    // Every cell a slip keeps can be checked: the checks' messages are the terminal's too.
    const runlog::CheckedSlip checked = runlog::CheckSlip(
        row.cells, [](const std::string& name) { return "column " + textio::Quoted(name); });
    for (const std::string& f : checked.faults)
      if (std::string broken = MessageFault(f); !broken.empty()) return broken;
  }
  return "";
}

// Each name is also the seed folder under tests/fuzz/corpus and the test name in the replay test,
// so a new target needs a folder with at least five seeds.
std::vector<NamedTarget> AllTargets() {
  return {{"database", Database},   {"limits", LimitsFile},
          {"ratings", RatingsFile}, {"configuration", ConfigurationFile},
          {"help", HelpFile},       {"import", ImportText},
          {"rows", NamedCellRows}};
}

}  // namespace fuzz_targets
