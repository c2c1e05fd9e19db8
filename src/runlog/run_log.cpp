#include "runlog/run_log.h"

#include <sqlite3.h>

#include <bit>
#include <chrono>
#include <cstdlib>
#include <set>
#include <thread>

#include "runlog/sqlite.h"
#include "textio/vehicle_text.h"

namespace runlog {

namespace {

// The first schema: the slips, the given weather and the copy of the vehicle.
constexpr const char* kSchema1 =
    "CREATE TABLE runs ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " vehicle TEXT NOT NULL,"
    " slot INTEGER NOT NULL,"
    " date TEXT NOT NULL,"
    " track TEXT NOT NULL DEFAULT '',"
    " lane TEXT NOT NULL DEFAULT '',"
    " dial_in REAL, reaction REAL, sixty REAL, ft330 REAL, eighth_et REAL, eighth_mph REAL,"
    " ft1000 REAL, quarter_et REAL, quarter_mph REAL,"
    " temperature REAL NOT NULL, barometer REAL, station_pressure REAL, humidity REAL NOT NULL,"
    " elevation REAL NOT NULL,"
    " notes TEXT NOT NULL DEFAULT '',"
    " vehicle_name BLOB NOT NULL,"
    " vehicle_record BLOB NOT NULL)";

// The second: what is worked out at logging time is kept, so a listing computes nothing and
// a later change of the vehicle or of the program's limits never rewrites a run.
constexpr const char* kSchema2[] = {
    "ALTER TABLE runs ADD COLUMN air_station_pressure REAL",
    "ALTER TABLE runs ADD COLUMN vapor_pressure REAL",
    "ALTER TABLE runs ADD COLUMN density REAL",
    "ALTER TABLE runs ADD COLUMN density_altitude REAL",
    "ALTER TABLE runs ADD COLUMN correction_factor REAL",
    "ALTER TABLE runs ADD COLUMN predicted_sixty REAL",
    "ALTER TABLE runs ADD COLUMN predicted_eighth_et REAL",
    "ALTER TABLE runs ADD COLUMN predicted_eighth_mph REAL",
    "ALTER TABLE runs ADD COLUMN predicted_quarter_et REAL",
    "ALTER TABLE runs ADD COLUMN predicted_quarter_mph REAL",
    "CREATE INDEX runs_by_vehicle ON runs (vehicle COLLATE NOCASE, date, id)",
};

// The third: the vehicles the log knows, each run keyed to one of them. The runs of a log of
// the second schema go to one vehicle for each slot and name they were logged under.
constexpr const char* kSchema3[] = {
    "CREATE TABLE vehicles ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " slot INTEGER NOT NULL,"
    " name TEXT NOT NULL,"
    " entered BLOB NOT NULL)",
    "ALTER TABLE runs ADD COLUMN vehicle_key INTEGER REFERENCES vehicles (id)",
    "DROP INDEX runs_by_vehicle",
    "CREATE INDEX runs_by_key ON runs (vehicle_key, date, id)",
};

// The fourth: the racer's mark of a run (NULL as the program judges it, 1 left out, 0 taken in
// even when the program takes it for a suspect) and its reason.
constexpr const char* kSchema4[] = {
    "ALTER TABLE runs ADD COLUMN excluded INTEGER",
    "ALTER TABLE runs ADD COLUMN exclude_reason TEXT NOT NULL DEFAULT ''",
};

// The fifth: a run whose air is only the density altitude a gauge showed (its weather
// columns hold 0, its density altitude the gauge's, its prediction nothing).
constexpr const char* kSchema5[] = {
    "ALTER TABLE runs ADD COLUMN air_from_gauge INTEGER NOT NULL DEFAULT 0",
};

constexpr const char* kSlipColumns =
    "vehicle, slot, date, track, lane, dial_in, reaction, sixty, ft330, eighth_et, eighth_mph,"
    " ft1000, quarter_et, quarter_mph, temperature, barometer, station_pressure, humidity,"
    " elevation, notes";
constexpr const char* kDerivedColumns =
    "air_station_pressure, vapor_pressure, density, density_altitude, correction_factor,"
    " predicted_sixty, predicted_eighth_et, predicted_eighth_mph, predicted_quarter_et,"
    " predicted_quarter_mph";

std::optional<double> Given(double pressure) {
  if (pressure > 0) return pressure;
  return std::nullopt;
}

// The vehicle's parameters as little-endian singles, 4 bytes each.
std::string EncodeRecord(const VehicleCopy& v) {
  std::string bytes;
  for (float f : v.row) {
    const auto bits = std::bit_cast<std::uint32_t>(f);
    for (int b = 0; b < 4; ++b) bytes += static_cast<char>((bits >> (8 * b)) & 0xFF);
  }
  return bytes;
}

void DecodeRecord(const std::string& bytes, VehicleCopy& v) {
  if (bytes.size() != 4 * v.row.size())
    throw SqliteError("a run's copy of its vehicle is damaged (" + std::to_string(bytes.size()) +
                      " bytes)");
  for (std::size_t k = 0; k < v.row.size(); ++k) {
    std::uint32_t bits = 0;
    for (int b = 0; b < 4; ++b)
      bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[4 * k + b])) << (8 * b);
    v.row[k] = std::bit_cast<float>(bits);
  }
}

// Binds the slip columns in the order of kSlipColumns from position 1; returns the next.
int BindSlip(Statement& st, const LogEntry& e) {
  const Slip& s = e.slip;
  int i = 1;
  st.Bind(i++, e.vehicle);
  st.Bind(i++, static_cast<std::int64_t>(e.slot));
  st.Bind(i++, s.date);
  st.Bind(i++, s.track);
  st.Bind(i++, s.lane);
  for (const std::optional<double>& v : {s.dialIn, s.reaction, s.sixty, s.ft330, s.eighthEt,
                                         s.eighthMph, s.ft1000, s.quarterEt, s.quarterMph})
    st.Bind(i++, v);
  st.Bind(i++, s.weather.temperatureF);
  st.Bind(i++, Given(s.weather.barometerInHg));
  st.Bind(i++, Given(s.weather.stationPressureInHg));
  st.Bind(i++, s.weather.humidityPct);
  st.Bind(i++, s.weather.elevationFt);
  st.Bind(i++, s.notes);
  return i;
}

int BindDerived(Statement& st, int i, const LogEntry& e) {
  st.Bind(i++, e.air.stationPressureInHg);
  st.Bind(i++, e.air.vaporPressureHpa);
  st.Bind(i++, e.air.density);
  st.Bind(i++, e.air.densityAltitudeFt);
  st.Bind(i++, e.air.correctionFactor);
  const Figures& p = e.predicted;
  for (const std::optional<double>& v :
       {p.sixty, p.eighthEt, p.eighthMph, p.quarterEt, p.quarterMph})
    st.Bind(i++, v);
  return i;
}

// Reads the slip columns from column `c` on; returns the next column.
int ReadSlip(const Statement& st, int c, LogEntry& e) {
  Slip& s = e.slip;
  e.vehicle = st.Text(c++);
  e.slot = static_cast<int>(st.Int(c++));
  s.date = st.Text(c++);
  s.track = st.Text(c++);
  s.lane = st.Text(c++);
  for (std::optional<double>* v : {&s.dialIn, &s.reaction, &s.sixty, &s.ft330, &s.eighthEt,
                                   &s.eighthMph, &s.ft1000, &s.quarterEt, &s.quarterMph})
    *v = st.OptionalReal(c++);
  s.weather.temperatureF = st.Real(c++);
  s.weather.barometerInHg = st.OptionalReal(c++).value_or(0);
  s.weather.stationPressureInHg = st.OptionalReal(c++).value_or(0);
  s.weather.humidityPct = st.Real(c++);
  s.weather.elevationFt = st.Real(c++);
  s.notes = st.Text(c++);
  return c;
}

int ReadDerived(const Statement& st, int c, LogEntry& e) {
  e.air.stationPressureInHg = st.Real(c++);
  e.air.vaporPressureHpa = st.Real(c++);
  e.air.density = st.Real(c++);
  e.air.densityAltitudeFt = st.Real(c++);
  e.air.correctionFactor = st.Real(c++);
  Figures& p = e.predicted;
  for (std::optional<double>* v :
       {&p.sixty, &p.eighthEt, &p.eighthMph, &p.quarterEt, &p.quarterMph})
    *v = st.OptionalReal(c++);
  return c;
}

// Reads the gauge mark of column `c`; returns the next column.
int ReadGauge(const Statement& st, int c, LogEntry& e) {
  e.air.fromGauge = st.Int(c++) != 0;
  if (e.air.fromGauge) e.slip.gaugeDensityAltitudeFt = e.air.densityAltitudeFt;
  return c;
}

int ReadVersion(Connection& c) {
  Statement st(c, "PRAGMA user_version");
  return st.Step() ? static_cast<int>(st.Int(0)) : 0;
}

void SetVersion(Connection& c, int version) {
  // A pragma takes no bound values; the version is a number of ours, never input.
  c.Execute("PRAGMA user_version = " + std::to_string(version));
}

SqliteError Newer(int version) {
  return SqliteError("the run log was written by a newer Trapwise (schema version " +
                     std::to_string(version) + "; this one reads up to " +
                     std::to_string(RunLog::kVersion) + ")");
}

// The columns of the runs table each schema version adds (version 0 has no table).
const std::vector<std::string> kAddedColumns[] = {
    {},
    {"id",       "vehicle",    "slot",        "date",         "track",         "lane",
     "dial_in",  "reaction",   "sixty",       "ft330",        "eighth_et",     "eighth_mph",
     "ft1000",   "quarter_et", "quarter_mph", "temperature",  "barometer",     "station_pressure",
     "humidity", "elevation",  "notes",       "vehicle_name", "vehicle_record"},
    {"air_station_pressure", "vapor_pressure", "density", "density_altitude", "correction_factor",
     "predicted_sixty", "predicted_eighth_et", "predicted_eighth_mph", "predicted_quarter_et",
     "predicted_quarter_mph"},
    {"vehicle_key"},
    {"excluded", "exclude_reason"},
    {"air_from_gauge"},
};

// Refuses a log whose runs table is not that of its version: a column of its version or an
// earlier one missing, or one a later version adds already there (the version set back, or
// the table changed by other means), before a step of the upgrade would fail halfway.
void CheckColumns(Connection& c, int version) {
  if (version == 0) return;
  std::set<std::string> have;
  {
    Statement st(c, "SELECT name FROM pragma_table_info('runs')");
    while (st.Step()) have.insert(st.Text(0));
  }
  for (std::size_t v = 1; v < std::size(kAddedColumns); ++v)
    for (const std::string& column : kAddedColumns[v]) {
      const bool expected = static_cast<int>(v) <= version;
      if (expected == have.contains(column)) continue;
      throw SqliteError("the log's version (schema " + std::to_string(version) +
                        ") does not match its columns (" + (expected ? "no column " : "a column ") +
                        column + (expected ? "" : " of a later version") +
                        "); it was changed by other means");
    }
}

// A test of the crash safety holds the transaction open this long before its commit, so the
// process can be killed inside it.
void TestHold() {
  const char* ms = std::getenv("TRAPWISE_RUNLOG_HOLD_MS");
  if (ms != nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(ms)));
}

std::vector<KnownVehicle> ReadVehicles(Connection& c) {
  Statement st(c, "SELECT id, slot, name, entered FROM vehicles ORDER BY id");
  std::vector<KnownVehicle> out;
  while (st.Step()) out.push_back({st.Int(0), static_cast<int>(st.Int(1)), st.Text(2), st.Blob(3)});
  return out;
}

void Remember(Connection& c, std::int64_t key, const Sighting& s) {
  Statement st(c, "UPDATE vehicles SET slot = ?1, name = ?2, entered = ?3 WHERE id = ?4");
  st.Bind(1, static_cast<std::int64_t>(s.slot));
  st.Bind(2, s.name);
  st.BindBlob(3, s.entered);
  st.Bind(4, key);
  st.Run();
}

std::int64_t NewVehicle(Connection& c, const Sighting& s) {
  Statement st(c, "INSERT INTO vehicles (slot, name, entered) VALUES (?1, ?2, ?3) RETURNING id");
  st.Bind(1, static_cast<std::int64_t>(s.slot));
  st.Bind(2, s.name);
  st.BindBlob(3, s.entered);
  const std::int64_t key = st.Step() ? st.Int(0) : 0;
  st.Run();
  return key;
}

// Gives every run of a log of the second schema the vehicle of its slot and name (as the
// last of those runs kept it), the vehicles in the order of their first run.
void KeyLoggedRuns(Connection& c) {
  std::vector<Sighting> groups;
  std::vector<std::vector<std::int64_t>> runs;
  {
    Statement all(c,
                  "SELECT id, slot, vehicle, vehicle_name, vehicle_record FROM runs ORDER BY id");
    while (all.Step()) {
      Sighting s{static_cast<int>(all.Int(1)), all.Text(2), ""};
      VehicleCopy copy;
      copy.name = all.Blob(3);
      DecodeRecord(all.Blob(4), copy);
      s.entered = Entered(copy);
      std::size_t g = 0;
      while (g < groups.size() && !(groups[g].slot == s.slot && groups[g].name == s.name)) ++g;
      if (g == groups.size()) {
        groups.push_back(s);
        runs.emplace_back();
      }
      groups[g].entered = s.entered;
      runs[g].push_back(all.Int(0));
    }
  }
  Statement set(c, "UPDATE runs SET vehicle_key = ?1 WHERE id = ?2");
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const std::int64_t key = NewVehicle(c, groups[g]);
    for (std::int64_t id : runs[g]) {
      set.Bind(1, key);
      set.Bind(2, id);
      set.Run();
      set.Reset();
    }
  }
}

// What changed of the matched vehicles since the log last saw them.
bool Moved(const KnownVehicle& k, const Sighting& s) {
  return k.slot != s.slot || k.name != s.name || k.entered != s.entered;
}

}  // namespace

Figures Actual(const Slip& slip) {
  Figures f;
  f.sixty = slip.sixty;
  f.eighthEt = slip.eighthEt;
  f.eighthMph = slip.eighthMph;
  f.quarterEt = slip.quarterEt;
  f.quarterMph = slip.quarterMph;
  return f;
}

RunLog::RunLog(const std::string& path, const Derive& derive, Access access,
               std::vector<std::string>* notes)
    : db_(std::make_unique<Connection>(path, access != Access::kWrite,
                                       access == Access::kReadUnchanging)),
      notes_(notes) {
  // Another command writing the log at the same time holds its lock for a moment: wait for it.
  db_->Execute("PRAGMA busy_timeout = 30000");
  try {
    if (access != Access::kWrite) {
      const int version = ReadVersion(*db_);
      if (version > kVersion) throw Newer(version);
      if (version < kVersion)
        throw SqliteError("the log is of an older version (schema " + std::to_string(version) +
                          ") and must be brought up to date, which needs it written (the "
                          "file or its folder is read-only)");
      CheckColumns(*db_, version);
      return;
    }
    // The change to WAL takes the file for itself and does not wait in the busy timeout: a
    // new log opened by two commands at once tries again while the other holds it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!db_->TryExecute("PRAGMA journal_mode = WAL")) {
      if (std::chrono::steady_clock::now() > until)
        throw SqliteError("the log stays locked", SQLITE_BUSY);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Upgrade(derive);
  } catch (const SqliteError& e) {
    throw SqliteError(path + ": " + e.what(), e.code(), e.systemError());
  }
}

RunLog::~RunLog() = default;

int RunLog::Version() { return ReadVersion(*db_); }

void RunLog::Upgrade(const Derive& derive) {
  // A log of this version is read and written as it is, without taking the write lock.
  if (ReadVersion(*db_) == kVersion) {
    CheckColumns(*db_, kVersion);
    return;
  }
  for (;;) {
    Transaction t(*db_);
    // Read inside the write lock: two commands opening a new log both see its true version.
    const int version = ReadVersion(*db_);
    if (version == kVersion) return;
    if (version > kVersion) throw Newer(version);
    CheckColumns(*db_, version);
    if (version == 0) {
      Statement tables(*db_, "SELECT count(*) FROM sqlite_master");
      if (tables.Step() && tables.Int(0) != 0)
        throw SqliteError("the file is a database, but not a run log");
      db_->Execute(kSchema1);
    } else if (version == 4) {
      for (const char* sql : kSchema5) db_->Execute(sql);
    } else if (version == 1) {
      for (const char* sql : kSchema2) db_->Execute(sql);
      std::vector<LogEntry> old;
      {
        Statement all(*db_, std::string("SELECT id, ") + kSlipColumns +
                                ", vehicle_name, vehicle_record FROM runs ORDER BY id");
        while (all.Step()) {
          LogEntry e;
          e.id = all.Int(0);
          const int c = ReadSlip(all, 1, e);
          e.copy.name = all.Blob(c);
          DecodeRecord(all.Blob(c + 1), e.copy);
          old.push_back(std::move(e));
        }
      }
      Statement set(*db_,
                    "UPDATE runs SET air_station_pressure = ?1, vapor_pressure = ?2, density = ?3,"
                    " density_altitude = ?4, correction_factor = ?5, predicted_sixty = ?6,"
                    " predicted_eighth_et = ?7, predicted_eighth_mph = ?8,"
                    " predicted_quarter_et = ?9, predicted_quarter_mph = ?10 WHERE id = ?11");
      for (LogEntry& e : old) {
        derive(e);
        const int i = BindDerived(set, 1, e);
        set.Bind(i, e.id);
        set.Run();
        set.Reset();
      }
    } else if (version == 2) {
      for (const char* sql : kSchema3) db_->Execute(sql);
      KeyLoggedRuns(*db_);
    } else if (version == 3) {
      for (const char* sql : kSchema4) db_->Execute(sql);
    }
    SetVersion(*db_, version + 1);
    t.Commit();
  }
}

std::vector<std::int64_t> RunLog::Add(const std::vector<LogEntry>& entries) {
  std::vector<std::int64_t> ids;
  Transaction t(*db_);
  Statement insert(
      *db_, std::string("INSERT INTO runs (") + kSlipColumns + ", " + kDerivedColumns +
                ", vehicle_name, vehicle_record, vehicle_key, air_from_gauge) VALUES (?1, ?2, ?3,"
                " ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20,"
                " ?21, ?22, ?23, ?24, ?25, ?26, ?27, ?28, ?29, ?30, ?31, ?32, ?33, ?34)"
                " RETURNING id");
  // Each vehicle of the entries as this run saw it; entries without a key find theirs here.
  std::vector<std::pair<std::int64_t, Sighting>> seen;
  Statement find(*db_, "SELECT id FROM vehicles WHERE slot = ?1 AND name = ?2 ORDER BY id");
  for (const LogEntry& e : entries) {
    const Sighting s{e.slot, e.vehicle, Entered(e.copy)};
    std::int64_t key = e.vehicleKey;
    if (key == 0) {
      for (const auto& [k, was] : seen)
        if (was.slot == s.slot && was.name == s.name) key = k;
      find.Bind(1, static_cast<std::int64_t>(s.slot));
      find.Bind(2, s.name);
      if (key == 0 && find.Step()) key = find.Int(0);
      find.Reset();
      if (key == 0) key = NewVehicle(*db_, s);
    }
    bool known = false;
    for (auto& [k, was] : seen)
      if (k == key) {
        was = s;
        known = true;
      }
    if (!known) seen.emplace_back(key, s);
    int i = BindSlip(insert, e);
    i = BindDerived(insert, i, e);
    insert.BindBlob(i++, e.copy.name);
    insert.BindBlob(i++, EncodeRecord(e.copy));
    insert.Bind(i++, key);
    insert.Bind(i++, static_cast<std::int64_t>(e.air.fromGauge ? 1 : 0));
    if (insert.Step()) ids.push_back(insert.Int(0));
    insert.Run();
    insert.Reset();
  }
  for (const auto& [key, s] : seen) Remember(*db_, key, s);
  TestHold();
  t.Commit();
  return ids;
}

std::vector<LogEntry> RunLog::Entries(const Filter& filter, bool copies) {
  std::vector<LogEntry> out;
  Each(filter, copies, [&out](const LogEntry& e) { out.push_back(e); });
  return out;
}

void RunLog::Each(const Filter& filter, bool copies,
                  const std::function<void(const LogEntry&)>& each) {
  std::string sql = std::string("SELECT id, vehicle_key, ") + kSlipColumns + ", " +
                    kDerivedColumns + ", air_from_gauge";
  if (copies) sql += ", vehicle_name, vehicle_record";
  sql +=
      " FROM runs WHERE (?1 IS NULL OR vehicle_key = ?1)"
      " AND (?2 IS NULL OR track = ?2 COLLATE NOCASE) ORDER BY date, id";
  Statement st(*db_, sql);
  if (filter.vehicle) st.Bind(1, *filter.vehicle);
  if (filter.track) st.Bind(2, *filter.track);
  LogEntry e;
  while (st.Step()) {
    e = LogEntry{};
    e.id = st.Int(0);
    e.vehicleKey = st.Int(1);
    int c = ReadSlip(st, 2, e);
    c = ReadDerived(st, c, e);
    c = ReadGauge(st, c, e);
    if (!Sound(st, e.id)) continue;
    if (copies) {
      e.copy.name = st.Blob(c);
      DecodeRecord(st.Blob(c + 1), e.copy);
    }
    each(e);
  }
}

std::optional<LogEntry> RunLog::Find(std::int64_t id) {
  Statement st(*db_, std::string("SELECT id, vehicle_key, ") + kSlipColumns + ", " +
                         kDerivedColumns +
                         ", air_from_gauge, vehicle_name, vehicle_record FROM runs WHERE id = ?1");
  st.Bind(1, id);
  if (!st.Step()) return std::nullopt;
  LogEntry e;
  e.id = st.Int(0);
  e.vehicleKey = st.Int(1);
  int c = ReadSlip(st, 2, e);
  c = ReadDerived(st, c, e);
  c = ReadGauge(st, c, e);
  e.copy.name = st.Blob(c);
  DecodeRecord(st.Blob(c + 1), e.copy);
  return e;
}

std::optional<std::int64_t> RunLog::Duplicate(const LogEntry& e) {
  Statement st(*db_,
               "SELECT id FROM runs WHERE vehicle_key = ?1 AND date = ?2"
               " AND ((?3 IS NOT NULL AND quarter_et = ?3)"
               " OR (?3 IS NULL AND quarter_et IS NULL AND eighth_et = ?4))"
               " AND id IS NOT ?5 ORDER BY id LIMIT 1");
  st.Bind(1, e.vehicleKey);
  st.Bind(2, e.slip.date);
  st.Bind(3, e.slip.quarterEt);
  st.Bind(4, e.slip.eighthEt);
  st.Bind(5, e.id);
  if (!st.Step()) return std::nullopt;
  return st.Int(0);
}

bool RunLog::Replace(const std::vector<LogEntry>& entries) {
  Transaction t(*db_);
  Statement st(*db_, std::string("UPDATE runs SET (") + kSlipColumns + ", " + kDerivedColumns +
                         ", vehicle_name, vehicle_record, vehicle_key, air_from_gauge) = (?1, ?2,"
                         " ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18,"
                         " ?19, ?20, ?21, ?22, ?23, ?24, ?25, ?26, ?27, ?28, ?29, ?30, ?31, ?32,"
                         " ?33, ?34) WHERE id = ?35 RETURNING id");
  Statement find(*db_, "SELECT id FROM vehicles WHERE slot = ?1 AND name = ?2 ORDER BY id");
  for (const LogEntry& e : entries) {
    // A run given to a vehicle of no logged run yet: the known vehicle of that slot and name,
    // or a new one.
    std::int64_t key = e.vehicleKey;
    if (key == 0) {
      find.Bind(1, static_cast<std::int64_t>(e.slot));
      find.Bind(2, e.vehicle);
      key = find.Step() ? find.Int(0) : NewVehicle(*db_, {e.slot, e.vehicle, Entered(e.copy)});
      find.Reset();
    }
    int i = BindSlip(st, e);
    i = BindDerived(st, i, e);
    st.BindBlob(i++, e.copy.name);
    st.BindBlob(i++, EncodeRecord(e.copy));
    st.Bind(i++, key);
    st.Bind(i++, static_cast<std::int64_t>(e.air.fromGauge ? 1 : 0));
    st.Bind(i, e.id);
    const bool found = st.Step();
    st.Run();
    st.Reset();
    if (!found) return false;  // the transaction is rolled back
  }
  t.Commit();
  return true;
}

bool RunLog::Sound(Statement& st, std::int64_t id) {
  const std::string fault = st.TakeFault();
  if (fault.empty()) return true;
  if (notes_ != nullptr)
    notes_->push_back("run " + std::to_string(id) + " is left out: its " +
                      textio::Shown(fault, 60) +
                      ", no number (the log was changed by other means; runs delete " +
                      std::to_string(id) + " removes it)");
  return false;
}

std::vector<LoggedRun> RunLog::RunsAt(std::int64_t key, const std::optional<std::string>& track,
                                      bool eighth, bool gauge) {
  const std::string et = eighth ? "eighth_et" : "quarter_et";
  Statement st(*db_, "SELECT density_altitude, " + et + ", predicted_" + et +
                         ", id, date, track, excluded, exclude_reason FROM runs"
                         " WHERE vehicle_key = ?1 AND (?2 IS NULL OR track = ?2 COLLATE NOCASE)"
                         " AND " +
                         et + " IS NOT NULL AND (predicted_" + et +
                         " IS NOT NULL OR (?3 AND air_from_gauge != 0)) ORDER BY date, id");
  st.Bind(1, key);
  if (track) st.Bind(2, *track);
  st.Bind(3, static_cast<std::int64_t>(gauge ? 1 : 0));
  std::vector<LoggedRun> out;
  while (st.Step()) {
    LoggedRun r;
    r.densityAltitudeFt = st.Real(0);
    r.actualEt = st.Real(1);
    // A gauge's run has no prediction: its predicted E.T. stays 0, marked, and is never read.
    const std::optional<double> predicted = st.OptionalReal(2);
    r.gauge = !predicted;
    r.predictedEt = predicted.value_or(0);
    r.id = st.Int(3);
    r.date = st.Text(4);
    r.track = st.Text(5);
    const std::optional<double> mark = st.OptionalReal(6);
    if (mark) r.mark = *mark != 0 ? RunMark::kExcluded : RunMark::kIncluded;
    r.reason = st.Text(7);
    if (Sound(st, st.Int(3))) out.push_back(std::move(r));
  }
  return out;
}

std::int64_t RunLog::GaugeRunsAt(std::int64_t key, const std::optional<std::string>& track,
                                 bool eighth) {
  const std::string et = eighth ? "eighth_et" : "quarter_et";
  Statement st(*db_,
               "SELECT count(*) FROM runs WHERE vehicle_key = ?1"
               " AND (?2 IS NULL OR track = ?2 COLLATE NOCASE) AND air_from_gauge != 0"
               " AND " +
                   et + " IS NOT NULL");
  st.Bind(1, key);
  if (track) st.Bind(2, *track);
  return st.Step() ? st.Int(0) : 0;
}

std::vector<std::pair<std::string, std::int64_t>> RunLog::Tracks(std::optional<std::int64_t> key) {
  Statement st(*db_,
               "SELECT track, count(*) FROM runs WHERE (?1 IS NULL OR vehicle_key = ?1)"
               " GROUP BY track COLLATE NOCASE ORDER BY count(*) DESC, track");
  if (key) st.Bind(1, *key);
  std::vector<std::pair<std::string, std::int64_t>> out;
  while (st.Step()) out.emplace_back(st.Text(0), st.Int(1));
  return out;
}

std::vector<std::pair<std::int64_t, std::int64_t>> RunLog::RunCounts() {
  Statement st(*db_, "SELECT vehicle_key, count(*) FROM runs GROUP BY vehicle_key");
  std::vector<std::pair<std::int64_t, std::int64_t>> out;
  while (st.Step()) out.emplace_back(st.Int(0), st.Int(1));
  return out;
}

std::vector<KnownVehicle> RunLog::Vehicles() { return ReadVehicles(*db_); }

std::vector<std::int64_t> RunLog::Keys(const std::vector<Sighting>& database,
                                       std::vector<std::string>& followed) {
  auto changed = [&database](const std::vector<KnownVehicle>& known,
                             const std::vector<std::int64_t>& keys) {
    for (std::size_t i = 0; i < keys.size(); ++i)
      for (const KnownVehicle& k : known)
        if (k.key == keys[i] && Moved(k, database[i])) return true;
    return false;
  };
  std::vector<KnownVehicle> known = ReadVehicles(*db_);
  std::vector<std::int64_t> keys = MatchVehicles(database, known);
  if (!changed(known, keys)) return keys;
  try {
    // Matched again inside the write lock, so two commands remember one and the same change.
    Transaction t(*db_);
    known = ReadVehicles(*db_);
    keys = MatchVehicles(database, known);
    for (std::size_t i = 0; i < keys.size(); ++i)
      for (const KnownVehicle& k : known) {
        if (k.key != keys[i] || !Moved(k, database[i])) continue;
        const Sighting& s = database[i];
        if (k.name != s.name)
          followed.push_back("the runs logged as " + k.name + " are those of " + s.name + " (#" +
                             std::to_string(s.slot) + "), renamed since");
        else if (k.slot != s.slot)
          followed.push_back("the runs of " + s.name + " follow it from slot #" +
                             std::to_string(k.slot) + " to #" + std::to_string(s.slot));
        Remember(*db_, k.key, s);
      }
    t.Commit();
  } catch (const SqliteError&) {
    // A log this command cannot write (read only, or held by another too long) is read as
    // matched; the next command that can write remembers the change.
  }
  return keys;
}

void RunLog::BareRunsAt(std::int64_t key, bool eighth, std::vector<BareRun>& runs,
                        std::vector<std::int64_t>& ids) {
  const std::string et = eighth ? "eighth_et" : "quarter_et";
  // The track as the dial-in compares it: in any case (ASCII letters, as SameTrack does).
  Statement st(*db_, "SELECT id, " + et + ", predicted_" + et +
                         ", lower(track), excluded FROM runs WHERE vehicle_key = ?1 AND " + et +
                         " IS NOT NULL AND predicted_" + et + " IS NOT NULL ORDER BY date, id");
  st.Bind(1, key);
  std::map<std::string, std::uint32_t> tracks;
  runs.clear();
  ids.clear();
  while (st.Step()) {
    BareRun r;
    r.residual = st.Real(1) - st.Real(2);
    r.track = tracks.emplace(st.Text(3), static_cast<std::uint32_t>(tracks.size())).first->second;
    const std::optional<double> mark = st.OptionalReal(4);
    if (mark) r.mark = *mark != 0 ? RunMark::kExcluded : RunMark::kIncluded;
    runs.push_back(r);
    ids.push_back(st.Int(0));
  }
}

std::map<std::int64_t, std::pair<RunMark, std::string>> RunLog::Marks() {
  Statement st(*db_, "SELECT id, excluded, exclude_reason FROM runs WHERE excluded IS NOT NULL");
  std::map<std::int64_t, std::pair<RunMark, std::string>> out;
  while (st.Step())
    out[st.Int(0)] = {st.Int(1) != 0 ? RunMark::kExcluded : RunMark::kIncluded, st.Text(2)};
  return out;
}

bool RunLog::Mark(std::int64_t id, RunMark mark, const std::string& reason) {
  Transaction t(*db_);
  Statement st(*db_,
               "UPDATE runs SET excluded = ?1, exclude_reason = ?2 WHERE id = ?3 RETURNING id");
  if (mark == RunMark::kExcluded) st.Bind(1, static_cast<std::int64_t>(1));
  if (mark == RunMark::kIncluded) st.Bind(1, static_cast<std::int64_t>(0));
  st.Bind(2, reason);
  st.Bind(3, id);
  const bool found = st.Step();
  st.Run();
  t.Commit();
  return found;
}

bool RunLog::Delete(std::int64_t id) {
  Transaction t(*db_);
  Statement st(*db_, "DELETE FROM runs WHERE id = ?1 RETURNING id");
  st.Bind(1, id);
  const bool found = st.Step();
  st.Run();
  t.Commit();
  return found;
}

}  // namespace runlog
