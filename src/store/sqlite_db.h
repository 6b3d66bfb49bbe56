// A small RAII wrapper of the SQLite C API: a connection, prepared statements and transactions.
// Values only ever reach SQL through Bind*, never through the statement text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/error.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tarnbeck {

// A failed SQLite call: "Database error: " and SQLite's reason; Code() is SQLite's extended result
// code.
class TSqliteError : public TarnbeckError {
 public:
  TSqliteError(const std::string& reason, int code)
      : TarnbeckError("Database error: " + reason), reason_(reason), code_(code) {}
  const std::string& Reason() const { return reason_; }
  int Code() const { return code_; }

 private:
  std::string reason_;
  int code_;
};

class TSqliteStatement {
 public:
  TSqliteStatement(sqlite3* db, std::string_view sql);

  // Parameters are numbered from 1.
  TSqliteStatement& BindInt(int index, int64_t value);
  TSqliteStatement& BindReal(int index, double value);
  TSqliteStatement& BindText(int index, std::string_view value);

  // True while a result row is ready; false once the statement is done.
  bool Step();
  // Steps to the end, for statements without a result.
  void Run();
  void Reset();

  // Columns are numbered from 0; NULL reads as 0 or the empty text.
  int64_t Int(int column) const;
  double Real(int column) const;
  std::string Text(int column) const;

 private:
  struct TFinalizer {
    void operator()(sqlite3_stmt* statement) const;
  };
  sqlite3* db_;
  std::unique_ptr<sqlite3_stmt, TFinalizer> statement_;
};

enum class TSqliteOpen { ReadWrite, Create, ReadOnly };

class TSqliteDb {
 public:
  // Opens the database file; unless mode is Create, a missing file is an error. Files attached
  // later are opened the same way.
  TSqliteDb(const std::string& path, TSqliteOpen mode);

  TSqliteStatement Prepare(std::string_view sql) { return TSqliteStatement(db_.get(), sql); }
  // Runs statements whose text is fixed by the program (schema, transaction control).
  void Execute(const std::string& sql);
  int64_t LastInsertId() const;
  // Rows changed by the last INSERT, UPDATE or DELETE.
  int Changes() const;

 private:
  struct TCloser {
    void operator()(sqlite3* db) const;
  };
  std::unique_ptr<sqlite3, TCloser> db_;
};

// Begins a write transaction; rolls it back when it goes out of scope uncommitted.
class TSqliteTransaction {
 public:
  explicit TSqliteTransaction(TSqliteDb& db);
  ~TSqliteTransaction();
  TSqliteTransaction(const TSqliteTransaction&) = delete;
  TSqliteTransaction& operator=(const TSqliteTransaction&) = delete;
  void Commit();

 private:
  TSqliteDb& db_;
  bool open_ = true;
};

}  // namespace tarnbeck
