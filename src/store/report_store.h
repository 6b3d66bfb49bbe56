// The report definition store: the reports table ("reports.dat") and the filters table
// ("filters.dat") in the program's folder, held by the data module TDM1 with a current report as
// its cursor. Download passwords and the telnet commands that answer a password prompt live in a
// TCredentialStore, never in the tables.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/filter_data.h"
#include "store/store_access.h"

namespace tarnbeck {

class TCredentialStore;
class TSqliteDb;
class TSqliteTransaction;

constexpr const char* kReportsFileName = "reports.dat";
constexpr const char* kFiltersFileName = "filters.dat";
// A longer name is refused rather than cut, so that a report is always found by the name given.
constexpr size_t kMaxReportNameLength = 30;

// One row of the reports table. Texts longer than their column's width are cut when written, but
// for the name; the memo columns hold lines as encoded by memo_codec.h.
struct TReportDefinition {
  std::string Name;  // at most kMaxReportNameLength bytes, required, unique
  std::string Domain;
  std::string SiteTree;
  std::string LogFiles;
  std::string Targets;
  TDateTime FromDate = 0;  // whole days
  TDateTime ToDate = 0;
  int32_t DateSelection = kDatesAll;  // a TDateSelection: FromDate..ToDate, LastHoures or LastDays
  int32_t LastHoures = 0;
  std::string FTPSite;
  std::string FTPUserName;
  std::string FTPPassword;  // kept by the credential store
  std::string FTPFiles;
  std::string TelnetCommands;  // commands answering a password prompt are kept by the credential store
  std::string FTPDownload;
  std::string WEBFiles;
  std::string WEBUsername;
  std::string WEBPassword;    // kept by the credential store
  int32_t TelnetOptions = 0;  // kTelnetActive | kTelnetAutoClose
  std::string WEBDownload;
  int32_t LastDays = 0;
  int32_t ID = 0;  // assigned by the store
  std::string DefaultPage;
  std::string Track;
};

// One filter of the current report with the columns that TFilterData does not hold.
struct TFilterRow {
  int32_t FilterID = 0;
  bool Enabled = false;
  TFilterData Filter;
};

// Creates, in the folder, each of the two tables that does not exist yet; existing ones are left as
// they are. Throws TarnbeckError naming the file that cannot be created.
void CreateDbTables(const std::string& folder);

class TDM1 {
 public:
  // The store is closed until Open; the credential store must outlive it.
  TDM1(std::string folder, TCredentialStore& credentials);
  ~TDM1();
  TDM1(const TDM1&) = delete;
  TDM1& operator=(const TDM1&) = delete;

  // Opens both tables (ReadOnly: for reading only); throws TarnbeckError "Error opening
  // database", naming the file that is missing or unreadable and the way out, leaving the store
  // closed. A write that a program ending mid-way left half done is rolled back first, which takes
  // write access even for reading; ReadWrite also removes the files of such writes that SQLite no
  // longer needs.
  void Open(TStoreAccess access = TStoreAccess::ReadWrite);
  bool IsOpen() const { return db_ != nullptr; }
  const std::string& Folder() const { return folder_; }
  // Deletes both tables with every report, filter and stored password, creates them empty and
  // opens them.
  void RecreateDatabase();

  // Moves the cursor to the report named exactly name; false leaves it where it was.
  bool FindReport(const std::string& name);
  int32_t CurrentReportId() const { return currentReport_; }  // 0 when none
  int ReportCount() const;
  // Every report in Name order, passwords included; the cursor stays.
  std::vector<TReportDefinition> ListReports() const;
  // The current report. Throws TarnbeckError when there is none.
  TReportDefinition ReadReport() const;
  // Stores every column of the record but ID into the current report.
  void WriteReport(const TReportDefinition& report);
  // Reads the current report, lets change alter the record and stores it, in one transaction: no
  // other program's change can fall between the read and the write and be lost.
  void UpdateReport(const std::function<void(TReportDefinition&)>& change);
  // Adds a report, which becomes the current one; returns its ID, which is above every ID the
  // filters table holds. Throws TarnbeckError for a name that is empty, too long or taken.
  int32_t InsertReport(const TReportDefinition& report);
  // The same under the name chooseName gives. It is asked inside the insert's transaction, with a
  // test for names already taken, so that two programs adding at once cannot choose one name.
  using TNameTaken = std::function<bool(const std::string& name)>;
  using TNameChooser = std::function<std::string(const TNameTaken& taken)>;
  int32_t InsertReport(TReportDefinition report, const TNameChooser& chooseName);
  // Deletes the current report with its filters and passwords; the cursor moves to the next report
  // in Name order, else the previous one, else none.
  void DeleteReport();

  // The current report's filters in the order they were added.
  std::vector<TFilterRow> ReportFilters() const;
  // Moves the filter cursor to the current report's filter with that key.
  bool FindFilter(int32_t reportId, int32_t filterId);
  int32_t CurrentFilterId() const { return currentFilter_; }  // 0 when none
  // The current filter. Throws TarnbeckError when there is none.
  TFilterData ReadFilter() const;
  // Adds a filter to the current report (enabled; it becomes the current filter) or stores the
  // record into the current filter (Enabled unchanged). Returns the filter's FilterID.
  int32_t WriteFilter(bool isNew, const TFilterData& filter);
  // Reads the current filter, lets change alter it and stores it, in one transaction.
  void UpdateFilter(const std::function<void(TFilterData&)>& change);
  void WriteFilterEnabled(bool enabled);
  void DeleteFilter();

 private:
  TSqliteDb& Db() const;
  void RequireReport() const;
  void RequireFilter() const;
  void MoveToReport(int32_t id);
  // The report after id in Name order, else the one before, else 0.
  int32_t NeighbourOf(int32_t id) const;
  // Writes the report's passwords, then commits the transaction that writes its row: a crash between
  // the two leaves at worst passwords that no report reads, never a report without its passwords. A
  // commit that fails puts the passwords back.
  void CommitWithPasswords(TSqliteTransaction& transaction, int32_t id, const TReportDefinition& report);
  // Begins a write transaction, which has SQLite roll back what crashed writes left half done, and
  // holding it removes their super-journals. Nothing while another program is writing.
  void RemoveStaleJournals();

  std::string folder_;
  TCredentialStore& credentials_;
  std::unique_ptr<TSqliteDb> db_;
  int32_t currentReport_ = 0;
  int32_t currentFilter_ = 0;
};

}  // namespace tarnbeck
