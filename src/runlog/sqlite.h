// Small owners of a SQLite connection and its prepared statements: every value bound, never
// pasted into the SQL, every handle closed on every way out.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace runlog {

// A fault of the log's database, with SQLite's own words, its result code (extended) and the
// system's error number behind it (0 when none). Code 0: a fault the program found itself,
// its words its own.
class SqliteError : public std::runtime_error {
 public:
  explicit SqliteError(const std::string& what, int code = 0, int systemError = 0)
      : std::runtime_error(what), code_(code), systemError_(systemError) {}
  int code() const { return code_; }
  int systemError() const { return systemError_; }

 private:
  int code_;
  int systemError_;
};

// One open database file.
class Connection {
 public:
  // Opens (creating) the file; throws SqliteError when it cannot be opened. `readOnly` opens
  // an existing file for reading only; `immutable` besides reads it as a file nobody changes
  // (no lock, no shared-memory file: a log in a folder no one may write).
  explicit Connection(const std::string& path, bool readOnly = false, bool immutable = false);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  sqlite3* get() const { return db_; }
  // Runs SQL without values (schema steps, pragmas, transaction control).
  void Execute(const std::string& sql);
  // Runs SQL without values; false when another connection's lock kept it from running
  // (SQLITE_BUSY), a throw on any other fault.
  bool TryExecute(const std::string& sql);
  // SQLite's message of the last fault.
  std::string Message() const;
  // The last fault as a SqliteError, its code and system error number with it.
  SqliteError Fault() const;
  SqliteError Fault(const std::string& what) const;

 private:
  sqlite3* db_ = nullptr;
};

// One prepared statement; values are bound by position from 1.
class Statement {
 public:
  Statement(Connection& c, const std::string& sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  void Bind(int i, const std::string& text);
  void Bind(int i, std::int64_t value);
  void Bind(int i, double value);
  void Bind(int i, const std::optional<double>& value);  // NULL when empty
  void BindBlob(int i, const std::string& bytes);
  // Steps once: true while a row is there to read, false when done. Throws on a fault.
  bool Step();
  // Steps a statement that returns no rows.
  void Run();
  // Back to the start with the same SQL, the bindings cleared.
  void Reset();

  // What a read of a number found that is no finite number (text, a blob, an infinity, or
  // nothing where a value must be): "quarter_et holds "abc"", "" when every read was sound.
  // Cleared by TakeFault.
  std::string TakeFault();

  bool IsNull(int column) const;
  std::int64_t Int(int column) const;
  double Real(int column) const;
  std::optional<double> OptionalReal(int column) const;
  std::string Text(int column) const;
  std::string Blob(int column) const;

 private:
  // Notes a number read of the column that is no finite number.
  void CheckNumber(int column, bool optional) const;

  Connection& c_;
  sqlite3_stmt* st_ = nullptr;
  mutable std::string fault_;
};

// One transaction: begun IMMEDIATE (the write lock taken at once, so two writers queue in
// the busy timeout instead of failing halfway), rolled back unless committed.
class Transaction {
 public:
  explicit Transaction(Connection& c);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit();

 private:
  Connection& c_;
  bool open_ = true;
};

}  // namespace runlog
