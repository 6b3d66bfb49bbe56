#include "store/report_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <variant>

#include "base/error.h"
#include "store/credential_store.h"
#include "store/memo_codec.h"
#include "store/sqlite_db.h"
#include "store/store_schema.h"
#include "store/super_journals.h"

namespace tarnbeck {
namespace {

// How a column of the reports table is stored and which record field it holds.
enum class TKind { Text, Memo, TelnetScript, Date, Integer, IntegerAsText, Password, AutoId };

struct TReportColumn {
  const char* Name;
  TKind Kind;
  size_t Width;  // of a Text column
  std::variant<std::string TReportDefinition::*, TDateTime TReportDefinition::*, int32_t TReportDefinition::*> Field;
};

using R = TReportDefinition;
const TReportColumn kReportColumns[] = {
    {"Name", TKind::Text, kMaxReportNameLength, &R::Name},
    {"Domain", TKind::Text, 64, &R::Domain},
    {"SiteTree", TKind::Memo, 0, &R::SiteTree},
    {"LogFiles", TKind::Memo, 0, &R::LogFiles},
    {"Targets", TKind::Memo, 0, &R::Targets},
    {"FromDate", TKind::Date, 0, &R::FromDate},
    {"ToDate", TKind::Date, 0, &R::ToDate},
    {"DateSelection", TKind::Integer, 0, &R::DateSelection},
    {"LastHoures", TKind::Integer, 0, &R::LastHoures},
    {"FTPSite", TKind::Text, 250, &R::FTPSite},
    {"FTPUserName", TKind::Text, 32, &R::FTPUserName},
    {"FTPPassword", TKind::Password, 0, &R::FTPPassword},
    {"FTPFiles", TKind::Memo, 0, &R::FTPFiles},
    {"TelnetCommands", TKind::TelnetScript, 0, &R::TelnetCommands},
    {"FTPDownload", TKind::Text, 250, &R::FTPDownload},
    {"WEBFiles", TKind::Memo, 0, &R::WEBFiles},
    {"WEBUsername", TKind::Text, 32, &R::WEBUsername},
    {"WEBPassword", TKind::Password, 0, &R::WEBPassword},
    {"TelnetOptions", TKind::IntegerAsText, 0, &R::TelnetOptions},
    {"WEBDownload", TKind::Text, 250, &R::WEBDownload},
    {"LastDays", TKind::Integer, 0, &R::LastDays},
    {"ID", TKind::AutoId, 0, &R::ID},
    {"DefaultPage", TKind::Text, 64, &R::DefaultPage},
    {"Track", TKind::Memo, 0, &R::Track},
};

const char* SqlType(TKind kind) {
  switch (kind) {
    case TKind::Date:
      return "REAL";
    case TKind::Integer:
      return "INTEGER";
    case TKind::AutoId:
      return "INTEGER PRIMARY KEY AUTOINCREMENT";
    default:
      return "TEXT";
  }
}

// "Name1suffix, Name2suffix ..." over the columns that pass the test.
template <typename Test>
std::string ColumnList(Test test, const std::string& suffix) {
  std::string list;
  for (const TReportColumn& column : kReportColumns) {
    if (!test(column)) continue;
    if (!list.empty()) list += ", ";
    list += column.Name + suffix;
  }
  return list;
}

const auto kAll = [](const TReportColumn&) { return true; };
const auto kWritten = [](const TReportColumn& column) { return column.Kind != TKind::AutoId; };

const std::string& SelectReportSql() {
  static const std::string sql = "SELECT " + ColumnList(kAll, "") + " FROM reports";
  return sql;
}

// The written columns, then the ID.
const std::string& InsertReportSql() {
  static const std::string sql = [] {
    std::string values;
    for (const TReportColumn& column : kReportColumns)
      if (kWritten(column)) values += "?, ";
    return "INSERT INTO reports (" + ColumnList(kWritten, "") + ", ID) VALUES (" + values + "?)";
  }();
  return sql;
}

// Above every ID handed out so far (sqlite_sequence keeps the highest one, deleted or not) and every
// ID the filters table holds: a reports table made afresh beside an old filters table must not give
// a new report an old report's filters.
constexpr const char* kNextReportIdSql =
    "SELECT MAX(IFNULL((SELECT MAX(ID) FROM reports), 0), "
    "IFNULL((SELECT seq FROM sqlite_sequence WHERE name = 'reports'), 0), "
    "IFNULL((SELECT MAX(ID) FROM filterdb.filters), 0)) + 1";

const std::string& UpdateReportSql() {
  static const std::string sql = "UPDATE reports SET " + ColumnList(kWritten, " = ?") + " WHERE ID = ?";
  return sql;
}

// What the table keeps of a command that answers a password prompt; the command itself is in the
// credential store.
constexpr const char* kSecretMark = "********";

bool HasPasswordPrompt(const std::vector<TTelnetCommand>& commands) {
  return std::any_of(commands.begin(), commands.end(),
                     [](const TTelnetCommand& command) { return AsksForPassword(command.Prompt); });
}

// The script with every command that answers a password prompt replaced by the mark.
std::string MaskedTelnetMemo(const std::string& memo) {
  std::vector<TTelnetCommand> commands = ReadTelnetMemo(memo);
  if (!HasPasswordPrompt(commands)) return memo;
  for (TTelnetCommand& command : commands)
    if (AsksForPassword(command.Prompt)) command.Command = kSecretMark;
  return WriteTelnetMemo(commands);
}

// The commands that answer password prompts, in script order, one per line (a command holds no line
// break); empty when there are none.
std::string TelnetSecrets(const std::string& memo) {
  std::vector<std::string> secrets;
  for (const TTelnetCommand& command : ReadTelnetMemo(memo))
    if (AsksForPassword(command.Prompt)) secrets.push_back(command.Command);
  std::string joined;
  for (size_t i = 0; i < secrets.size(); ++i) joined += (i > 0 ? "\n" : "") + secrets[i];
  return joined;
}

// The stored script with the marks replaced by the secrets. A command in the clear comes from a store
// written before the secrets were kept apart and stays as it is until the report is written again.
std::string RestoredTelnetMemo(const std::string& memo, const std::string& joinedSecrets) {
  std::vector<TTelnetCommand> commands = ReadTelnetMemo(memo);
  if (!HasPasswordPrompt(commands)) return memo;
  const std::vector<std::string> secrets = ReadMemoLines(joinedSecrets);
  size_t next = 0;
  for (TTelnetCommand& command : commands) {
    if (!AsksForPassword(command.Prompt)) continue;
    const size_t index = next++;
    if (command.Command == kSecretMark) command.Command = index < secrets.size() ? secrets[index] : "";
  }
  return WriteTelnetMemo(commands);
}

int32_t ParseInteger(const std::string& text) {
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

// Binds the written columns from parameter 1 on; returns the next free parameter.
int BindReport(TSqliteStatement& statement, const TReportDefinition& report) {
  int index = 1;
  for (const TReportColumn& column : kReportColumns) {
    switch (column.Kind) {
      case TKind::Text:
        statement.BindText(index, CutText(report.*std::get<0>(column.Field), column.Width));
        break;
      case TKind::Memo:
        statement.BindText(index, report.*std::get<0>(column.Field));
        break;
      case TKind::TelnetScript:
        statement.BindText(index, MaskedTelnetMemo(report.*std::get<0>(column.Field)));
        break;
      case TKind::Password:
        statement.BindText(index, "");
        break;  // the credential store has it
      case TKind::Date:
        statement.BindReal(index, WholeDays(report.*std::get<1>(column.Field)));
        break;
      case TKind::Integer:
        statement.BindInt(index, report.*std::get<2>(column.Field));
        break;
      case TKind::IntegerAsText:
        statement.BindText(index, std::to_string(report.*std::get<2>(column.Field)));
        break;
      case TKind::AutoId:
        continue;
    }
    ++index;
  }
  return index;
}

TPasswords PasswordsOf(const TReportDefinition& report) {
  return {{TCredentialKind::Ftp, report.FTPPassword},
          {TCredentialKind::Web, report.WEBPassword},
          {TCredentialKind::Telnet, TelnetSecrets(report.TelnetCommands)}};
}

TPasswords StoredPasswords(const TCredentialStore& credentials, int32_t id) {
  TPasswords passwords;
  for (const TCredentialKind kind : {TCredentialKind::Ftp, TCredentialKind::Web, TCredentialKind::Telnet})
    passwords.emplace_back(kind, credentials.Get(id, kind));
  return passwords;
}

TReportDefinition ReportFromRow(const TSqliteStatement& row, const TCredentialStore& credentials) {
  TReportDefinition report;
  int index = 0;
  for (const TReportColumn& column : kReportColumns) {
    switch (column.Kind) {
      case TKind::Text:
      case TKind::Memo:
      case TKind::TelnetScript:
        report.*std::get<0>(column.Field) = row.Text(index);
        break;
      case TKind::Password:
        break;
      case TKind::Date:
        report.*std::get<1>(column.Field) = row.Real(index);
        break;
      case TKind::Integer:
      case TKind::AutoId:
        report.*std::get<2>(column.Field) = static_cast<int32_t>(row.Int(index));
        break;
      case TKind::IntegerAsText:
        report.*std::get<2>(column.Field) = ParseInteger(row.Text(index));
        break;
    }
    ++index;
  }
  report.FTPPassword = credentials.Get(report.ID, TCredentialKind::Ftp);
  report.WEBPassword = credentials.Get(report.ID, TCredentialKind::Web);
  report.TelnetCommands =
      RestoredTelnetMemo(report.TelnetCommands, credentials.Get(report.ID, TCredentialKind::Telnet));
  return report;
}

std::string CreateReportsSql() {
  std::string columns;
  for (const TReportColumn& column : kReportColumns) {
    if (!columns.empty()) columns += ", ";
    columns += std::string(column.Name) + " " + SqlType(column.Kind);
    if (std::string_view(column.Name) == "Name") columns += " NOT NULL";
  }
  return "CREATE TABLE reports (" + columns + ");\nCREATE UNIQUE INDEX reports_name ON reports (Name);";
}

// What to do about a store file that cannot be used; both files go together, as filter rows
// belong to report IDs.
[[noreturn]] void FailOpen(const std::filesystem::path& path, const std::string& problem) {
  const std::string folder = path.parent_path().string();
  throw TarnbeckError("Error opening database \"" + path.string() + "\": " + problem +
                      ". Restore it from a backup, or move " + kReportsFileName + " and " + kFiltersFileName +
                      " out of \"" + folder +
                      "\" to start again with an empty store (every report and filter is then lost).");
}

// Creates a database file holding one table, readable by its owner only (SQLite gives its journal
// the same mode); a failure leaves no file behind.
void CreateTableFile(const std::filesystem::path& path, const std::string& schema) {
  std::error_code error;
  if (std::filesystem::exists(path, error)) return;
  // An empty file is an empty database to SQLite, which then keeps the mode it was made with.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) throw TarnbeckError("Cannot create \"" + path.string() + "\": " + std::strerror(errno));
  close(fd);
  try {
    TSqliteDb db(path.string(), TSqliteOpen::Create);
    TSqliteTransaction transaction(db);
    db.Execute(schema);
    transaction.Commit();
  } catch (const TSqliteError& failure) {
    std::filesystem::remove(path, error);
    throw TarnbeckError("Cannot create the report store file \"" + path.string() + "\": " + failure.Reason());
  }
}

// Both tables on one connection, so that a change to both is one transaction; nullptr when a
// program that ended while writing left a journal to roll back and the connection may not write.
std::unique_ptr<TSqliteDb> OpenTables(const std::filesystem::path& reports, const std::filesystem::path& filters,
                                      TSqliteOpen mode) {
  std::unique_ptr<TSqliteDb> db;
  std::filesystem::path file = reports;
  // Preparing reads a file's schema: a file that is no database, or lacks a table or column, fails
  // there.
  try {
    db = std::make_unique<TSqliteDb>(reports.string(), mode);
    db->Prepare(SelectReportSql() + " LIMIT 0");
    file = filters;
    db->Prepare("ATTACH DATABASE ?1 AS filterdb").BindText(1, filters.string()).Run();
    db->Prepare(std::string(kSelectFilterSql) + " LIMIT 0");
  } catch (const TSqliteError& error) {
    if (error.Code() == SQLITE_READONLY_ROLLBACK) return nullptr;
    FailOpen(file, error.Reason());
  }
  return db;
}

void RemoveTableFiles(const std::filesystem::path& path) {
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
    std::filesystem::path file = path;
    file += suffix;
    std::error_code error;
    std::filesystem::remove(file, error);
    if (error) throw TarnbeckError("Cannot delete \"" + file.string() + "\": " + error.message());
  }
}

void CheckName(const TReportDefinition& report) {
  if (report.Name.empty()) throw TarnbeckError("A report needs a name.");
  if (report.Name.size() > kMaxReportNameLength)
    throw TarnbeckError("The report name \"" + report.Name + "\" is too long: a name has at most " +
                        std::to_string(kMaxReportNameLength) + " bytes (a letter beyond ASCII takes two or more).");
}

// Runs a statement that writes a report row, telling a duplicate name apart from other failures.
void RunReportWrite(TSqliteStatement& statement, const TReportDefinition& report) {
  try {
    statement.Run();
  } catch (const TSqliteError& error) {
    if (error.Code() != SQLITE_CONSTRAINT_UNIQUE) throw;
    throw TarnbeckError("A report named \"" + report.Name + "\" already exists.");
  }
}

}  // namespace

void CreateDbTables(const std::string& folder) {
  CreateTableFile(std::filesystem::path(folder) / kReportsFileName, CreateReportsSql());
  CreateTableFile(std::filesystem::path(folder) / kFiltersFileName, kCreateFiltersSql);
}

TDM1::TDM1(std::string folder, TCredentialStore& credentials) : folder_(std::move(folder)), credentials_(credentials) {}

TDM1::~TDM1() = default;

void TDM1::Open(TStoreAccess access) {
  db_.reset();
  MoveToReport(0);
  const std::filesystem::path reports = std::filesystem::path(folder_) / kReportsFileName;
  const std::filesystem::path filters = std::filesystem::path(folder_) / kFiltersFileName;
  for (const std::filesystem::path& path : {reports, filters}) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) FailOpen(path, "the file is missing");
  }
  const TSqliteOpen mode = access == TStoreAccess::ReadOnly ? TSqliteOpen::ReadOnly : TSqliteOpen::ReadWrite;
  db_ = OpenTables(reports, filters, mode);
  if (!db_) {
    // Rolling back what a program that ended while writing left takes a writer; then reading goes on.
    db_ = OpenTables(reports, filters, TSqliteOpen::ReadWrite);
    if (db_) RemoveStaleJournals();
    db_ = OpenTables(reports, filters, mode);
  }
  if (!db_)
    throw TarnbeckError("Error opening database \"" + reports.string() +
                        "\": a program that ended while writing to it left it to be put right, which takes write "
                        "access to \"" +
                        folder_ + "\".");
  if (access == TStoreAccess::ReadWrite) RemoveStaleJournals();
}

void TDM1::RemoveStaleJournals() {
  try {
    // Beginning a write transaction recovers both tables from what a crashed commit left, and
    // holding it keeps every other program's commit out while the leftovers are told apart.
    TSqliteTransaction holding(Db());
    const std::string reports = (std::filesystem::path(folder_) / kReportsFileName).string();
    RemoveStaleSuperJournals(reports, {reports, (std::filesystem::path(folder_) / kFiltersFileName).string()});
  } catch (const TSqliteError&) {
    // Another program is writing: a later open sweeps.
  }
}

TSqliteDb& TDM1::Db() const {
  if (!db_) throw TarnbeckError("The report store is not open.");
  return *db_;
}

void TDM1::RecreateDatabase() {
  // IDs start again in the new tables; no password may outlive its report to reach a newcomer.
  std::vector<int32_t> ids;
  if (db_) {
    TSqliteStatement all = db_->Prepare("SELECT ID FROM reports");
    while (all.Step()) ids.push_back(all.Int(0));
  }
  db_.reset();
  MoveToReport(0);
  RemoveTableFiles(std::filesystem::path(folder_) / kReportsFileName);
  RemoveTableFiles(std::filesystem::path(folder_) / kFiltersFileName);
  CreateDbTables(folder_);
  Open();
  for (const int32_t id : ids) credentials_.Remove(id);
}

void TDM1::RequireReport() const {
  Db();
  if (currentReport_ == 0) throw TarnbeckError("No report is selected.");
}

void TDM1::MoveToReport(int32_t id) {
  currentReport_ = id;
  currentFilter_ = 0;  // the filter view follows the current report
}

void TDM1::CommitWithPasswords(TSqliteTransaction& transaction, int32_t id, const TReportDefinition& report) {
  const TPasswords before = StoredPasswords(credentials_, id);
  credentials_.Set(id, PasswordsOf(report));
  try {
    transaction.Commit();
  } catch (const TSqliteError&) {
    credentials_.Set(id, before);
    throw;
  }
}

int32_t TDM1::NeighbourOf(int32_t id) const {
  TSqliteStatement name = Db().Prepare("SELECT Name FROM reports WHERE ID = ?1");
  if (!name.BindInt(1, id).Step()) return 0;
  for (const char* sql : {"SELECT ID FROM reports WHERE Name > ?1 ORDER BY Name LIMIT 1",
                          "SELECT ID FROM reports WHERE Name < ?1 ORDER BY Name DESC LIMIT 1"}) {
    TSqliteStatement side = Db().Prepare(sql);
    if (side.BindText(1, name.Text(0)).Step()) return static_cast<int32_t>(side.Int(0));
  }
  return 0;
}

bool TDM1::FindReport(const std::string& name) {
  TSqliteStatement find = Db().Prepare("SELECT ID FROM reports WHERE Name = ?1");
  find.BindText(1, name);
  if (!find.Step()) return false;
  MoveToReport(static_cast<int32_t>(find.Int(0)));
  return true;
}

int TDM1::ReportCount() const {
  TSqliteStatement count = Db().Prepare("SELECT COUNT(*) FROM reports");
  count.Step();
  return static_cast<int>(count.Int(0));
}

std::vector<TReportDefinition> TDM1::ListReports() const {
  std::vector<TReportDefinition> reports;
  TSqliteStatement all = Db().Prepare(SelectReportSql() + " ORDER BY Name");
  while (all.Step()) reports.push_back(ReportFromRow(all, credentials_));
  return reports;
}

TReportDefinition TDM1::ReadReport() const {
  RequireReport();
  TSqliteStatement row = Db().Prepare(SelectReportSql() + " WHERE ID = ?1");
  row.BindInt(1, currentReport_);
  if (!row.Step()) throw TarnbeckError("No report is selected.");
  return ReportFromRow(row, credentials_);
}

void TDM1::WriteReport(const TReportDefinition& report) {
  UpdateReport([&report](TReportDefinition& stored) { stored = report; });
}

void TDM1::UpdateReport(const std::function<void(TReportDefinition&)>& change) {
  RequireReport();
  TSqliteTransaction transaction(Db());
  TReportDefinition report = ReadReport();
  change(report);
  CheckName(report);
  TSqliteStatement update = Db().Prepare(UpdateReportSql());
  update.BindInt(BindReport(update, report), currentReport_);
  RunReportWrite(update, report);
  CommitWithPasswords(transaction, currentReport_, report);
}

int32_t TDM1::InsertReport(const TReportDefinition& report) {
  return InsertReport(report, [&](const TNameTaken&) { return report.Name; });
}

int32_t TDM1::InsertReport(TReportDefinition report, const TNameChooser& chooseName) {
  TSqliteTransaction transaction(Db());
  TSqliteStatement find = Db().Prepare("SELECT 1 FROM reports WHERE Name = ?1");
  report.Name = chooseName([&find](const std::string& name) {
    find.Reset();
    return find.BindText(1, name).Step();
  });
  CheckName(report);
  TSqliteStatement next = Db().Prepare(kNextReportIdSql);
  next.Step();
  const auto id = static_cast<int32_t>(next.Int(0));
  TSqliteStatement insert = Db().Prepare(InsertReportSql());
  insert.BindInt(BindReport(insert, report), id);
  RunReportWrite(insert, report);
  // Also clears whatever a report that never came to be left under this ID.
  CommitWithPasswords(transaction, id, report);
  MoveToReport(id);
  return id;
}

void TDM1::DeleteReport() {
  RequireReport();
  const int32_t neighbour = NeighbourOf(currentReport_);
  TSqliteTransaction transaction(Db());
  // The report's filter rows stay in the filters table; report IDs are never handed out again, so
  // no later report can pick them up. Its passwords go once the row has: a crash between the two
  // leaves passwords that no report will read, never a report without its passwords.
  Db().Prepare("DELETE FROM reports WHERE ID = ?1").BindInt(1, currentReport_).Run();
  transaction.Commit();
  credentials_.Remove(currentReport_);
  MoveToReport(neighbour);
}

}  // namespace tarnbeck
