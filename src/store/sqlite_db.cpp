/*
 * Runs SQL through the SQLite C API and turns failures to open, prepare, bind, step or execute
 * into TSqliteError by way of Check and Fail. Connections and statements are owned by smart
 * pointers whose deleters close or finalize them. A statement is bound, stepped until Step returns
 * false, and Reset before it is bound again.
 */
#include "store/sqlite_db.h"

#include <sqlite3.h>

namespace tarnbeck {
namespace {

// The message belongs to the latest call on db, so no other call may come between the failure and
// this one. Without a handle, only the code can be explained.
[[noreturn]] void Fail(sqlite3* db, int code) {
  const char* detail = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  throw TSqliteError(detail, db != nullptr ? sqlite3_extended_errcode(db) : code);
}

void Check(sqlite3* db, int code) {
  if (code != SQLITE_OK) Fail(db, code);
}

}  // namespace

void TSqliteStatement::TFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

TSqliteStatement::TSqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
  sqlite3_stmt* statement = nullptr;
  Check(db_, sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr));
  statement_.reset(statement);
}

TSqliteStatement& TSqliteStatement::BindInt(int index, int64_t value) {
  Check(db_, sqlite3_bind_int64(statement_.get(), index, value));
  return *this;
}

TSqliteStatement& TSqliteStatement::BindReal(int index, double value) {
  Check(db_, sqlite3_bind_double(statement_.get(), index, value));
  return *this;
}

// SQLITE_TRANSIENT makes SQLite copy the text, so value need not outlive the call.
TSqliteStatement& TSqliteStatement::BindText(int index, std::string_view value) {
  // The data pointer must not be null even for an empty text, or SQLite binds NULL.
  Check(db_, sqlite3_bind_text64(statement_.get(), index, value.empty() ? "" : value.data(), value.size(),
                                 SQLITE_TRANSIENT, SQLITE_UTF8));
  return *this;
}

bool TSqliteStatement::Step() {
  const int code = sqlite3_step(statement_.get());
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  Fail(db_, code);
}

void TSqliteStatement::Run() {
  while (Step()) {
  }
}

// sqlite3_reset alone keeps the old bindings; clearing them makes a parameter that is not bound
// again NULL instead of the previous row's value.
void TSqliteStatement::Reset() {
  sqlite3_reset(statement_.get());
  sqlite3_clear_bindings(statement_.get());
}

int64_t TSqliteStatement::Int(int column) const { return sqlite3_column_int64(statement_.get(), column); }

double TSqliteStatement::Real(int column) const { return sqlite3_column_double(statement_.get(), column); }

std::string TSqliteStatement::Text(int column) const {
  // Must come before sqlite3_column_bytes: it may convert the value to UTF-8, and the length has
  // to be that of the converted text.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_.get(), column));
  if (text == nullptr) return {};
  return std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement_.get(), column)));
}

// With statements still unfinalized, sqlite3_close_v2 puts off the closing until the last one is
// finalized.
void TSqliteDb::TCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

TSqliteDb::TSqliteDb(const std::string& path, TSqliteOpen mode) {
  sqlite3* db = nullptr;
  const int flags = mode == TSqliteOpen::ReadOnly ? SQLITE_OPEN_READONLY
                    : mode == TSqliteOpen::Create ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                                                  : SQLITE_OPEN_READWRITE;
  const int code = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  db_.reset(db);  // a handle comes back even on failure and must be closed
  if (code != SQLITE_OK) Fail(db, code);
  sqlite3_extended_result_codes(db, 1);
  // Other copies of the program may be writing too: each holds the write lock briefly, but several
  // may be waiting their turn.
  sqlite3_busy_timeout(db, 5000);
}

void TSqliteDb::Execute(const std::string& sql) {
  Check(db_.get(), sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, nullptr));
}

int64_t TSqliteDb::LastInsertId() const { return sqlite3_last_insert_rowid(db_.get()); }

int TSqliteDb::Changes() const { return sqlite3_changes(db_.get()); }

// IMMEDIATE takes the write lock at once, so waiting for another writer happens here and not
// between a read and a write. If it throws, the destructor does not run and nothing is rolled
// back.
TSqliteTransaction::TSqliteTransaction(TSqliteDb& db) : db_(db) { db_.Execute("BEGIN IMMEDIATE"); }

TSqliteTransaction::~TSqliteTransaction() {
  if (!open_) return;
  try {
    db_.Execute("ROLLBACK");
  } catch (const TSqliteError&) {
    // SQLite may already have rolled back on the error that brought us here.
  }
}

void TSqliteTransaction::Commit() {
  db_.Execute("COMMIT");
  // Cleared only after COMMIT succeeds, so that the destructor still rolls back after a failed
  // one.
  open_ = false;
}

}  // namespace tarnbeck
