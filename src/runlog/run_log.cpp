#include "runlog/run_log.h"

#include <bit>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "runlog/sqlite.h"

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

int ReadVersion(Connection& c) {
  Statement st(c, "PRAGMA user_version");
  return st.Step() ? static_cast<int>(st.Int(0)) : 0;
}

void SetVersion(Connection& c, int version) {
  // A pragma takes no bound values; the version is a number of ours, never input.
  c.Execute("PRAGMA user_version = " + std::to_string(version));
}

// A test of the crash safety holds the transaction open this long before its commit, so the
// process can be killed inside it.
void TestHold() {
  const char* ms = std::getenv("TRAPWISE_RUNLOG_HOLD_MS");
  if (ms != nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(ms)));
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

RunLog::RunLog(const std::string& path, const Derive& derive)
    : db_(std::make_unique<Connection>(path)) {
  // Another command writing the log at the same time holds its lock for a moment: wait for it.
  db_->Execute("PRAGMA busy_timeout = 30000");
  try {
    // The change to WAL takes the file for itself and does not wait in the busy timeout: a
    // new log opened by two commands at once tries again while the other holds it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!db_->TryExecute("PRAGMA journal_mode = WAL")) {
      if (std::chrono::steady_clock::now() > until) throw SqliteError("the log stays locked");
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Upgrade(derive);
  } catch (const SqliteError& e) {
    throw SqliteError(path + ": " + e.what());
  }
}

RunLog::~RunLog() = default;

int RunLog::Version() { return ReadVersion(*db_); }

void RunLog::Upgrade(const Derive& derive) {
  // A log of this version is read and written as it is, without taking the write lock.
  if (ReadVersion(*db_) == kVersion) return;
  for (;;) {
    Transaction t(*db_);
    // Read inside the write lock: two commands opening a new log both see its true version.
    const int version = ReadVersion(*db_);
    if (version == kVersion) return;
    if (version > kVersion)
      throw SqliteError("the run log was written by a newer Trapwise (schema version " +
                        std::to_string(version) + "; this one reads up to " +
                        std::to_string(kVersion) + ")");
    if (version == 0) {
      Statement tables(*db_, "SELECT count(*) FROM sqlite_master");
      if (tables.Step() && tables.Int(0) != 0)
        throw SqliteError("the file is a database, but not a run log");
      db_->Execute(kSchema1);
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
    }
    SetVersion(*db_, version + 1);
    t.Commit();
  }
}

std::vector<std::int64_t> RunLog::Add(const std::vector<LogEntry>& entries) {
  std::vector<std::int64_t> ids;
  Transaction t(*db_);
  Statement insert(*db_, std::string("INSERT INTO runs (") + kSlipColumns + ", " + kDerivedColumns +
                             ", vehicle_name, vehicle_record) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7,"
                             " ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20,"
                             " ?21, ?22, ?23, ?24, ?25, ?26, ?27, ?28, ?29, ?30, ?31, ?32)"
                             " RETURNING id");
  for (const LogEntry& e : entries) {
    int i = BindSlip(insert, e);
    i = BindDerived(insert, i, e);
    insert.BindBlob(i++, e.copy.name);
    insert.BindBlob(i++, EncodeRecord(e.copy));
    if (insert.Step()) ids.push_back(insert.Int(0));
    insert.Run();
    insert.Reset();
  }
  TestHold();
  t.Commit();
  return ids;
}

std::vector<LogEntry> RunLog::Entries(const Filter& filter, bool copies) {
  std::string sql = std::string("SELECT id, ") + kSlipColumns + ", " + kDerivedColumns;
  if (copies) sql += ", vehicle_name, vehicle_record";
  sql +=
      " FROM runs WHERE (?1 IS NULL OR vehicle = ?1 COLLATE NOCASE)"
      " AND (?2 IS NULL OR track = ?2 COLLATE NOCASE) ORDER BY date, id";
  Statement st(*db_, sql);
  if (filter.vehicle) st.Bind(1, *filter.vehicle);
  if (filter.track) st.Bind(2, *filter.track);
  std::vector<LogEntry> out;
  while (st.Step()) {
    LogEntry e;
    e.id = st.Int(0);
    int c = ReadSlip(st, 1, e);
    c = ReadDerived(st, c, e);
    if (copies) {
      e.copy.name = st.Blob(c);
      DecodeRecord(st.Blob(c + 1), e.copy);
    }
    out.push_back(std::move(e));
  }
  return out;
}

std::vector<LoggedRun> RunLog::RunsAt(const std::string& vehicle,
                                      const std::optional<std::string>& track, bool eighth) {
  const std::string et = eighth ? "eighth_et" : "quarter_et";
  Statement st(*db_, "SELECT density_altitude, " + et + ", predicted_" + et +
                         " FROM runs WHERE vehicle = ?1 COLLATE NOCASE"
                         " AND (?2 IS NULL OR track = ?2 COLLATE NOCASE)"
                         " AND " +
                         et + " IS NOT NULL AND predicted_" + et +
                         " IS NOT NULL ORDER BY date, id");
  st.Bind(1, vehicle);
  if (track) st.Bind(2, *track);
  std::vector<LoggedRun> out;
  while (st.Step()) out.push_back({st.Real(0), st.Real(1), st.Real(2)});
  return out;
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
