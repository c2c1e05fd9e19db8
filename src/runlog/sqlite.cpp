/*
 * Wraps SQLite's C calls so that failures are thrown as SqliteError and destructors release the
 * handles. A Statement is prepared, bound, stepped and read, then Reset before it is bound again;
 * it and Transaction keep a reference to their Connection, which must outlive them. Reading a
 * number of the wrong kind does not throw: the first such fault is noted in the statement until
 * TakeFault collects it.
 */
#include "runlog/sqlite.h"

#include <sqlite3.h>

#include <cctype>
#include <cmath>

namespace runlog {

Connection::Connection(const std::string& path, bool readOnly, bool immutable) {
  std::string name = path;
  int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  if (immutable) {
    // A URI of the file; its name is percent-encoded wherever it is not plain.
    static const char kHex[] = "0123456789ABCDEF";
    name = "file:";
    // Characters such as ?, # and % have a meaning in a URI and would change the path: "/a b.db"
    // becomes "file:/a%20b.db?immutable=1". The bytes are unsigned so that those above 127 index
    // kHex correctly.
    for (const unsigned char ch : path) {
      if (std::isalnum(ch) || ch == '/' || ch == '.' || ch == '-' || ch == '_') {
        name += static_cast<char>(ch);
      } else {
        name += '%';
        name += kHex[ch >> 4];
        name += kHex[ch & 15];
      }
    }
    name += "?immutable=1";
    flags |= SQLITE_OPEN_URI;
  }
  const int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    // A failed open usually still yields a handle that holds the message, so all is read before
    // closing. The close is needed here because a constructor that throws gets no destructor call.
    const std::string said = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    const int code = db_ ? sqlite3_extended_errcode(db_) : rc;
    const int system = db_ ? sqlite3_system_errno(db_) : 0;
    sqlite3_close(db_);
    db_ = nullptr;
    throw SqliteError(path + ": cannot be opened: " + said, code, system);
  }
  sqlite3_extended_result_codes(db_, 1);
}

// SQLite refuses to close a connection with unfinalized statements, so every Statement must be
// gone first.
Connection::~Connection() { sqlite3_close(db_); }

void Connection::Execute(const std::string& sql) {
  char* said = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &said) != SQLITE_OK) {
    // The message belongs to the caller, so it is copied before it is freed.
    const std::string message = said ? said : Message();
    sqlite3_free(said);
    throw Fault(message);
  }
}

bool Connection::TryExecute(const std::string& sql) {
  const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
  // Extended codes are on, so only the low byte is compared: SQLITE_BUSY_SNAPSHOT, 517, masks to
  // 5, SQLITE_BUSY.
  if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED) return false;
  if (rc != SQLITE_OK) throw Fault();
  return true;
}

std::string Connection::Message() const { return sqlite3_errmsg(db_); }

SqliteError Connection::Fault() const { return Fault(Message()); }

SqliteError Connection::Fault(const std::string& what) const {
  return SqliteError(what, sqlite3_extended_errcode(db_), sqlite3_system_errno(db_));
}

Statement::Statement(Connection& c, const std::string& sql) : c_(c) {
  // Only the first statement in the SQL is compiled.
  if (sqlite3_prepare_v2(c.get(), sql.c_str(), -1, &st_, nullptr) != SQLITE_OK) throw c.Fault();
}

Statement::~Statement() { sqlite3_finalize(st_); }

namespace {

void Check(Connection& c, int rc) {
  if (rc != SQLITE_OK) throw c.Fault();
}

}  // namespace

void Statement::Bind(int i, const std::string& text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's string may go before Step runs.
  Check(c_,
        sqlite3_bind_text(st_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
}

void Statement::Bind(int i, std::int64_t value) { Check(c_, sqlite3_bind_int64(st_, i, value)); }

void Statement::Bind(int i, double value) { Check(c_, sqlite3_bind_double(st_, i, value)); }

void Statement::Bind(int i, const std::optional<double>& value) {
  if (value) {
    Bind(i, *value);
  } else {
    Check(c_, sqlite3_bind_null(st_, i));
  }
}

void Statement::BindBlob(int i, const std::string& bytes) {
  Check(c_,
        sqlite3_bind_blob(st_, i, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT));
}

bool Statement::Step() {
  const int rc = sqlite3_step(st_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  throw c_.Fault();
}

void Statement::Run() {
  while (Step()) {
  }
}

void Statement::Reset() {
  // The result repeats a failure Step has already thrown, so it is ignored. Without the clearing,
  // a value not bound again would carry over from the last run. A noted number fault survives a
  // Reset.
  sqlite3_reset(st_);
  sqlite3_clear_bindings(st_);
}

bool Statement::IsNull(int column) const { return sqlite3_column_type(st_, column) == SQLITE_NULL; }

std::int64_t Statement::Int(int column) const { return sqlite3_column_int64(st_, column); }

std::string Statement::TakeFault() {
  std::string fault;
  fault.swap(fault_);
  return fault;
}

void Statement::CheckNumber(int column, bool optional) const {
  if (!fault_.empty()) return;
  // The type is asked before the text is read, since that read may convert the value and leave its
  // type undefined.
  const int type = sqlite3_column_type(st_, column);
  const char* name = sqlite3_column_name(st_, column);
  const std::string what = name ? name : "a column";
  if (type == SQLITE_NULL) {
    if (!optional) fault_ = what + " holds nothing";
  } else if (type == SQLITE_TEXT || type == SQLITE_BLOB) {
    const unsigned char* text = sqlite3_column_text(st_, column);
    fault_ = what + " holds \"" +
             std::string(text ? reinterpret_cast<const char*>(text) : "").substr(0, 40) + "\"";
  } else if (!std::isfinite(sqlite3_column_double(st_, column))) {
    fault_ = what + " holds " + (sqlite3_column_double(st_, column) > 0 ? "inf" : "-inf");
  }
}

double Statement::Real(int column) const {
  // A faulty value is still returned as SQLite converts it, "abc" or NULL as 0, so the result
  // counts only once TakeFault gives "".
  CheckNumber(column, false);
  return sqlite3_column_double(st_, column);
}

std::optional<double> Statement::OptionalReal(int column) const {
  CheckNumber(column, true);
  if (IsNull(column)) return std::nullopt;
  return sqlite3_column_double(st_, column);
}

std::string Statement::Text(int column) const {
  // The text is fetched before its length because the fetch may convert the value and change the
  // byte count. NULL and empty text both give ""; IsNull tells them apart.
  const unsigned char* text = sqlite3_column_text(st_, column);
  if (text == nullptr) return "";
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<std::size_t>(sqlite3_column_bytes(st_, column)));
}

std::string Statement::Blob(int column) const {
  const void* bytes = sqlite3_column_blob(st_, column);
  if (bytes == nullptr) return "";
  return std::string(static_cast<const char*>(bytes),
                     static_cast<std::size_t>(sqlite3_column_bytes(st_, column)));
}

Transaction::Transaction(Connection& c) : c_(c) { c_.Execute("BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
  // Called directly because Execute can throw, and a throw from a destructor ends the program.
  if (open_) sqlite3_exec(c_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::Commit() {
  c_.Execute("COMMIT");
  // Reached only when COMMIT succeeded; after a failed one the destructor still rolls back.
  open_ = false;
}

}  // namespace runlog
