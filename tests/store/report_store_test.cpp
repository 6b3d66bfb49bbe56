/*
 * Exercises TDM1, which keeps reports and filters in two SQLite files and their passwords in a
 * TFileCredentialStore beside them. Inserting or finding a report makes it the current one, and
 * later reads, writes, deletes and filter calls act on that cursor. The ReportStore fixture
 * creates the tables and opens the store; the ReportStoreOpen tests do this themselves, because
 * opening is their subject. A second TSqliteDb connection on the same files plays another program:
 * it looks at raw columns, plants rows or holds a lock.
 */
#include "store/report_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <tuple>

#include "base/error.h"
#include "store/atomic_file.h"
#include "store/credential_store.h"
#include "store/memo_codec.h"
#include "store/sqlite_db.h"
#include "test_support.h"

namespace tarnbeck {
namespace {

// The name is the one text an insert insists on; an empty one is refused.
TReportDefinition Named(const std::string& name) {
  TReportDefinition report;
  report.Name = name;
  return report;
}

class ReportStore : public ::testing::Test {
 protected:
  ReportStore() : credentials_(dir_.Path("credentials")), dm_(dir_.Dir(), credentials_) {
    // The tables have to exist before Open, which throws on a missing file and does not create it.
    CreateDbTables(dir_.Dir());
    dm_.Open();
  }

  // Runs one statement of the test's own on a table file, bypassing the store.
  void Raw(const char* file, const std::string& sql) {
    // The connection is a temporary and closes at the end of this statement, so it holds no lock
    // when the store writes next.
    TSqliteDb(dir_.Path(file), TSqliteOpen::ReadWrite).Execute(sql);
  }

  std::vector<std::string> ListedNames() {
    std::vector<std::string> names;
    for (const TReportDefinition& report : dm_.ListReports()) names.push_back(report.Name);
    return names;
  }

  // The order counts: the folder is made first because the other two take paths in it, and it goes
  // last, after both have let go of their files. The password store likewise outlives dm_, which
  // is constructed with it.
  test::TTempDir dir_;
  TFileCredentialStore credentials_;
  TDM1 dm_;
};

TEST_F(ReportStore, EveryColumnRoundTrips) {
  TReportDefinition report;
  report.Name = "Example";
  report.Domain = "www.example.com";
  report.SiteTree = "products\r\n/widgets.html\r\n";
  report.LogFiles = WriteFlaggedMemo({{true, "/logs/access*.log"}, {false, "/logs/old.log"}});
  report.Targets = "order.html\r\n";
  // The time of day is there to be lost: 15:30 comes back as midnight of the same day, while
  // ToDate is at midnight already.
  report.FromDate = test::At(2001, 3, 4, 15, 30);
  report.ToDate = test::At(2001, 3, 9);
  report.DateSelection = kDatesFromTo;
  report.LastHoures = 12;
  report.FTPSite = "ftp.example.com";
  report.FTPUserName = "ftpuser";
  report.FTPPassword = "ftp-pass";
  report.FTPFiles = "1/logs/access.log\r\n";
  report.TelnetCommands = WriteTelnetMemo({{"login:", "guest"}});
  report.FTPDownload = "/tmp/ftp";
  report.WEBFiles = "1http://www.example.com/logs/access.log\r\n";
  report.WEBUsername = "webuser";
  report.WEBPassword = "web-pass";
  report.TelnetOptions = kTelnetActive | kTelnetAutoClose;
  report.WEBDownload = "/tmp/web";
  report.LastDays = 7;
  report.DefaultPage = "index.htm";
  report.Track = "1search.example\r\n";

  const int32_t id = dm_.InsertReport(report);
  EXPECT_GT(id, 0);
  EXPECT_EQ(dm_.CurrentReportId(), id);
  const TReportDefinition back = dm_.ReadReport();
  EXPECT_EQ(back.ID, id);
  EXPECT_EQ(back.FromDate, test::At(2001, 3, 4));  // a date column keeps no time of day
  TReportDefinition expected = report;
  // The insert assigns the ID and the date column drops the time, so these two fields are taken
  // over before comparing; the others must come back exactly as given.
  expected.ID = id;
  expected.FromDate = back.FromDate;
  // Ties the fields by reference for one comparison. A field added to TReportDefinition goes
  // unchecked until it is listed here and given a value above.
  const auto fields = [](const TReportDefinition& r) {
    return std::tie(r.Name, r.Domain, r.SiteTree, r.LogFiles, r.Targets, r.FromDate, r.ToDate, r.DateSelection,
                    r.LastHoures, r.FTPSite, r.FTPUserName, r.FTPPassword, r.FTPFiles, r.TelnetCommands, r.FTPDownload,
                    r.WEBFiles, r.WEBUsername, r.WEBPassword, r.TelnetOptions, r.WEBDownload, r.LastDays, r.ID,
                    r.DefaultPage, r.Track);
  };
  EXPECT_TRUE(fields(back) == fields(expected));

  // The memo read back names one active wildcard entry and one inactive file.
  const std::vector<TFlaggedEntry> files = ReadFlaggedMemo(back.LogFiles);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_TRUE(files[0].Active);
  EXPECT_FALSE(files[1].Active);
}

TEST_F(ReportStore, PasswordsNeverReachTheTableFiles) {
  TReportDefinition report = Named("Secret site");
  report.FTPPassword = "Ftp-Pa55word-7731";
  report.WEBPassword = "Web-Pa55word-9922";
  dm_.InsertReport(report);
  // Replacing a password matters as well: SQLite may keep old content in unused parts of a file,
  // so the old value is searched for along with the new one.
  report.FTPPassword = "Ftp-Changed-4410";
  dm_.WriteReport(report);

  for (const char* file : {kReportsFileName, kFiltersFileName}) {
    // The raw bytes are searched, not the columns, so that text in free pages would be found too.
    const std::string bytes = ReadWholeFile(dir_.Path(file)).value();
    for (const char* password : {"Ftp-Pa55word-7731", "Ftp-Changed-4410", "Web-Pa55word-9922"})
      EXPECT_EQ(bytes.find(password), std::string::npos) << file << " holds " << password;
  }
  // Reading puts the passwords back into the report, for the current one as well as for the whole
  // list, so callers do not see that they are stored apart.
  EXPECT_EQ(dm_.ReadReport().FTPPassword, "Ftp-Changed-4410");
  EXPECT_EQ(dm_.ListReports().at(0).WEBPassword, "Web-Pa55word-9922");
  EXPECT_EQ(credentials_.Get(dm_.CurrentReportId(), TCredentialKind::Ftp), "Ftp-Changed-4410");
}

TEST_F(ReportStore, TelnetPasswordAnswersAreKeptApartAndTheLinesStay) {
  TReportDefinition report = Named("Telnet secrets");
  // The prompts "Password:" and "PASSPHRASE" mark their answers as secret, whatever the case of
  // the letters; "login:" and "$ " do not, so "guest" and "rotate" stay readable in the table.
  report.TelnetCommands = WriteTelnetMemo(
      {{"login:", "guest"}, {"Password:", "Tel-Secret-5501"}, {"$ ", "rotate"}, {"PASSPHRASE", "Tel-Phrase-6602"}});
  dm_.InsertReport(report);

  const std::string table = ReadWholeFile(dir_.Path(kReportsFileName)).value();
  for (const char* secret : {"Tel-Secret-5501", "Tel-Phrase-6602"})
    EXPECT_EQ(table.find(secret), std::string::npos) << secret;
  {
    // This connection lives in its own block. A SELECT that has been stepped but not finished
    // keeps a read lock, which would stop the commits further down.
    TSqliteDb raw(dir_.Path(kReportsFileName), TSqliteOpen::ReadWrite);
    TSqliteStatement stored = raw.Prepare("SELECT TelnetCommands FROM reports");
    ASSERT_TRUE(stored.Step());
    EXPECT_EQ(stored.Text(0),
              WriteTelnetMemo(
                  {{"login:", "guest"}, {"Password:", "********"}, {"$ ", "rotate"}, {"PASSPHRASE", "********"}}));
  }
  // The asterisks are placeholders in the table; reading fills the kept answers in again at their
  // lines, so the memo equals the one inserted.
  EXPECT_EQ(dm_.ReadReport().TelnetCommands, report.TelnetCommands);

  // A store written before the answers were kept apart: its line in the clear is read as it is, and
  // the next write moves it out of the table.
  Raw(kReportsFileName, "UPDATE reports SET TelnetCommands = '\"pass:\",\"Old-Clear-7703\"' || char(13, 10)");
  // An answer that is not the placeholder is taken from the table as it stands.
  EXPECT_EQ(dm_.ReadReport().TelnetCommands, WriteTelnetMemo({{"pass:", "Old-Clear-7703"}}));
  dm_.WriteReport(dm_.ReadReport());
  EXPECT_EQ(ReadWholeFile(dir_.Path(kReportsFileName)).value().find("Old-Clear-7703"), std::string::npos);
  EXPECT_EQ(dm_.ReadReport().TelnetCommands, WriteTelnetMemo({{"pass:", "Old-Clear-7703"}}));
}

TEST_F(ReportStore, TextsAreCutToTheirColumnWidth) {
  // The name sits exactly at its limit of 30 bytes, because a longer one is refused. The other
  // column texts are cut without an error: 70 bytes of Domain become 64, and 260 of FTPSite become
  // 250.
  TReportDefinition report = Named(std::string(30, 'n'));
  report.Domain = std::string(70, 'd');
  report.FTPSite = std::string(260, 's');
  report.FTPUserName = std::string(40, 'u');
  report.WEBUsername = std::string(40, 'w');
  report.DefaultPage = std::string(70, 'p');
  report.Track = std::string(5000, 't');  // memos have no limit
  dm_.InsertReport(report);
  const TReportDefinition back = dm_.ReadReport();
  EXPECT_EQ(back.Name, std::string(30, 'n'));
  EXPECT_EQ(back.Domain.size(), 64u);
  EXPECT_EQ(back.FTPSite.size(), 250u);
  EXPECT_EQ(back.FTPUserName.size(), 32u);
  EXPECT_EQ(back.WEBUsername.size(), 32u);
  EXPECT_EQ(back.DefaultPage.size(), 64u);
  EXPECT_EQ(back.Track.size(), 5000u);
}

// A name cut short could not be found by the name given: it is refused, and nothing is written.
TEST_F(ReportStore, LongNamesAreRefused) {
  const std::string tooLong(31, 'n');
  EXPECT_THROW(dm_.InsertReport(Named(tooLong)), TarnbeckError);
  EXPECT_EQ(dm_.ReportCount(), 0);
  dm_.InsertReport(Named("Short"));
  TReportDefinition renamed = dm_.ReadReport();
  // Two bytes for the first letter and 29 for the rest: the limit counts bytes, so a name of 30
  // characters can still be too long.
  renamed.Name = "\xce\xb1" + std::string(29, 'n');  // 30 characters, 31 bytes
  try {
    dm_.WriteReport(renamed);
    ADD_FAILURE() << "stored";
  } catch (const TarnbeckError& error) {
    EXPECT_EQ(std::string(error.what()), "The report name \"" + renamed.Name +
                                             "\" is too long: a name has at most 30 bytes (a letter beyond ASCII "
                                             "takes two or more).");
  }
  EXPECT_EQ(ListedNames(), std::vector<std::string>{"Short"});
}

// The name is chosen while the insert holds the store, with the names taken at that moment.
TEST_F(ReportStore, InsertChoosesTheNameInsideItsTransaction) {
  dm_.InsertReport(Named("Taken"));
  TSqliteDb other(dir_.Path(kReportsFileName), TSqliteOpen::ReadWrite);
  // The lock is held by this very thread, so waiting for it could not help; with no busy time the
  // other connection fails at once.
  other.Execute("PRAGMA busy_timeout = 0");
  // "Copy" is just a proposal here: the name the callback returns is the one stored. The callback
  // gets a test for taken names that works on the locked table.
  dm_.InsertReport(Named("Copy"), [&](const TDM1::TNameTaken& taken) {
    EXPECT_TRUE(taken("Taken"));
    EXPECT_FALSE(taken("Free"));
    // Another program cannot write meanwhile: the store is held until the insert ends.
    EXPECT_THROW(other.Execute("BEGIN IMMEDIATE"), TSqliteError);
    return std::string("Free");
  });
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Free", "Taken"}));
  EXPECT_EQ(dm_.ReadReport().Name, "Free");
}

TEST_F(ReportStore, TelnetOptionsAreStoredAsDecimalText) {
  TReportDefinition report = Named("Telnet");
  // The two flags together are 3, and the column holds that number as the text "3".
  report.TelnetOptions = kTelnetActive | kTelnetAutoClose;
  dm_.InsertReport(report);
  dm_.InsertReport(Named("Raw"));
  // A row written by another program: TelnetOptions not a number, the other columns never written.
  Raw(kReportsFileName, "INSERT INTO reports (Name, TelnetOptions) VALUES ('Foreign', 'abc')");
  Raw(kReportsFileName, "UPDATE reports SET TelnetOptions = '2' WHERE Name = 'Raw'");

  TSqliteDb raw(dir_.Path(kReportsFileName), TSqliteOpen::ReadWrite);
  // typeof shows how the value is stored. Reading it as text alone would not tell, since SQLite
  // converts a stored number to text on request.
  TSqliteStatement stored =
      raw.Prepare("SELECT typeof(TelnetOptions), TelnetOptions FROM reports WHERE Name = 'Telnet'");
  ASSERT_TRUE(stored.Step());
  EXPECT_EQ(stored.Text(0), "text");
  EXPECT_EQ(stored.Text(1), "3");

  ASSERT_TRUE(dm_.FindReport("Raw"));
  EXPECT_EQ(dm_.ReadReport().TelnetOptions, kTelnetAutoClose);  // not active, auto close remembered
  // A row of another program must not break reading: text that is no number gives 0, and columns
  // that are NULL give an empty text or 0.
  ASSERT_TRUE(dm_.FindReport("Foreign"));
  const TReportDefinition foreign = dm_.ReadReport();
  EXPECT_EQ(foreign.TelnetOptions, 0);
  EXPECT_EQ(foreign.Domain, "");
  EXPECT_EQ(foreign.FromDate, 0);
  EXPECT_EQ(foreign.LastDays, 0);
}

TEST_F(ReportStore, NameOrderAndCursor) {
  // "Alpha" and "alpha" differ by case and are two reports. The search is exact as well, so "BETA"
  // does not find "beta".
  for (const char* name : {"beta", "Alpha", "gamma", "alpha"}) dm_.InsertReport(Named(name));
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Alpha", "alpha", "beta", "gamma"}));
  EXPECT_EQ(dm_.ReportCount(), 4);

  ASSERT_TRUE(dm_.FindReport("beta"));
  const int32_t beta = dm_.CurrentReportId();
  EXPECT_FALSE(dm_.FindReport("BETA"));
  EXPECT_FALSE(dm_.FindReport("delta"));
  EXPECT_EQ(dm_.CurrentReportId(), beta);  // a failed search leaves the cursor
  // Listing reads the whole table without moving the cursor.
  dm_.ListReports();
  EXPECT_EQ(dm_.CurrentReportId(), beta);
}

TEST_F(ReportStore, DuplicateNameFailsWithNothingWritten) {
  TReportDefinition first = Named("Shop");
  first.FTPPassword = "first-pass";
  dm_.InsertReport(first);
  TReportDefinition second = Named("Blog");
  second.Domain = "blog.example";
  second.FTPPassword = "second-pass";
  const int32_t blog = dm_.InsertReport(second);

  try {
    dm_.InsertReport(Named("Shop"));
    FAIL() << "a second report named Shop was stored";
  } catch (const TarnbeckError& error) {
    EXPECT_STREQ(error.what(), "A report named \"Shop\" already exists.");
  }
  EXPECT_EQ(dm_.ReportCount(), 2);
  // The failed insert also leaves the cursor on the report that was current before it.
  EXPECT_EQ(dm_.CurrentReportId(), blog);

  // Renaming onto another report's name changes neither the row nor the password.
  second.Name = "Shop";
  second.Domain = "changed.example";
  second.FTPPassword = "changed-pass";
  EXPECT_THROW(dm_.WriteReport(second), TarnbeckError);
  const TReportDefinition stored = dm_.ReadReport();
  EXPECT_EQ(stored.Name, "Blog");
  EXPECT_EQ(stored.Domain, "blog.example");
  EXPECT_EQ(stored.FTPPassword, "second-pass");

  EXPECT_THROW(dm_.InsertReport(Named("")), TarnbeckError);
}

TEST_F(ReportStore, WithoutACurrentReportNothingIsReadOrWritten) {
  // An ID of 0 means that no report is current. Calls that need one throw, while the list of
  // filters and the count are simply empty.
  EXPECT_EQ(dm_.CurrentReportId(), 0);
  EXPECT_THROW(dm_.ReadReport(), TarnbeckError);
  EXPECT_THROW(dm_.WriteReport(Named("x")), TarnbeckError);
  EXPECT_THROW(dm_.DeleteReport(), TarnbeckError);
  EXPECT_THROW(dm_.WriteFilter(true, TFilterData{}), TarnbeckError);
  EXPECT_TRUE(dm_.ReportFilters().empty());
  EXPECT_EQ(dm_.ReportCount(), 0);
}

TEST_F(ReportStore, DeleteKeepsFiltersTakesPasswordsAndMovesOn) {
  for (const char* name : {"a", "b", "c"}) {
    TReportDefinition report = Named(name);
    report.WEBPassword = std::string("pass-") + name;
    dm_.InsertReport(report);
    dm_.WriteFilter(true, TFilterData{});
  }
  // Starts in the middle of a, b, c so that the deletes show each way the cursor can go: from b on
  // to c, from c back to a, and from a to no report.
  ASSERT_TRUE(dm_.FindReport("b"));
  const int32_t b = dm_.CurrentReportId();
  dm_.DeleteReport();
  EXPECT_EQ(dm_.ReadReport().Name, "c");  // the next in name order
  EXPECT_EQ(credentials_.Get(b, TCredentialKind::Web), "");
  EXPECT_EQ(dm_.ReadReport().WEBPassword, "pass-c");
  // The filters in view follow the cursor: this is the one written for "c", not the one left
  // behind by "b".
  EXPECT_EQ(dm_.ReportFilters().size(), 1u);

  {
    TSqliteDb raw(dir_.Path(kFiltersFileName), TSqliteOpen::ReadWrite);
    // A filter row carries its report's ID in the ID column. The store shows filters of the
    // current report, so the orphan has to be looked up directly.
    TSqliteStatement orphans = raw.Prepare("SELECT COUNT(*) FROM filters WHERE ID = ?1");
    ASSERT_TRUE(orphans.BindInt(1, b).Step());
    EXPECT_EQ(orphans.Int(0), 1) << "the filters of a deleted report stay";
  }

  dm_.DeleteReport();
  EXPECT_EQ(dm_.ReadReport().Name, "a");  // the last one gone: the one before
  dm_.DeleteReport();
  EXPECT_EQ(dm_.CurrentReportId(), 0);
  EXPECT_EQ(dm_.ReportCount(), 0);
}

TEST_F(ReportStore, RecreateDatabaseEmptiesBothTablesAndForgetsPasswords) {
  TReportDefinition report = Named("Old");
  report.FTPPassword = "old-secret";
  // The ID is kept because the row it belongs to is gone after the next call, and the password can
  // be looked up by ID alone.
  const int32_t old = dm_.InsertReport(report);
  dm_.WriteFilter(true, TFilterData{});

  // Recreating also opens the new tables, so no Open is needed before the next insert.
  dm_.RecreateDatabase();
  EXPECT_TRUE(dm_.IsOpen());
  EXPECT_EQ(dm_.ReportCount(), 0);
  EXPECT_EQ(dm_.CurrentReportId(), 0);
  EXPECT_EQ(credentials_.Get(old, TCredentialKind::Ftp), "");

  // Whichever ID the new report gets, even that of the old one, no filter or password of its
  // predecessor may appear under it.
  const int32_t fresh = dm_.InsertReport(Named("New"));
  EXPECT_GT(fresh, 0);
  EXPECT_TRUE(dm_.ReportFilters().empty());
  EXPECT_EQ(dm_.ReadReport().FTPPassword, "");
}

TEST_F(ReportStore, ACommitThatFailsLeavesThePasswordsAsTheyWere) {
  TReportDefinition report = Named("Kept");
  report.FTPPassword = "before";
  const int32_t id = dm_.InsertReport(report);
  // Another program reading the table holds its lock, so a change can be made but not committed.
  TSqliteDb reader(dir_.Path(kReportsFileName), TSqliteOpen::ReadOnly);
  TSqliteStatement reading = reader.Prepare("SELECT ID FROM reports");
  // Stepping to the first row and stopping there keeps SQLite's shared lock. A writer may prepare
  // changes beside it, but needs the file to itself to commit.
  ASSERT_TRUE(reading.Step());

  report.FTPPassword = "after";
  // The password is stored before the row is committed, so a failed commit has to put the earlier
  // one back. The check on the file itself follows, since the exception alone would not show this.
  EXPECT_THROW(dm_.WriteReport(report), TarnbeckError);
  EXPECT_EQ(credentials_.Get(id, TCredentialKind::Ftp), "before") << "write";
  // A delete takes the passwords along, so it has the same duty when its commit fails.
  EXPECT_THROW(dm_.DeleteReport(), TarnbeckError);
  EXPECT_EQ(credentials_.Get(id, TCredentialKind::Ftp), "before") << "delete";

  // Resetting the statement gives up the read lock, and the same write now goes through.
  reading.Reset();
  dm_.WriteReport(report);
  EXPECT_EQ(credentials_.Get(id, TCredentialKind::Ftp), "after");
}

// The password goes first and the row only after it: a password that cannot be written (the disk is
// full) leaves no report without it, neither a new one nor a changed one.
TEST_F(ReportStore, APasswordThatCannotBeWrittenLeavesTheReportsAsTheyWere) {
  dm_.InsertReport(Named("Kept"));
  // Another report's long password makes every rewrite of the password file larger than the limit.
  credentials_.Set(999, TCredentialKind::Web, std::string(128 * 1024, 'x'));
  TReportDefinition changed = Named("Kept");
  changed.Domain = "changed.example";
  changed.FTPPassword = "changed-secret";
  TReportDefinition added = Named("Added");
  added.FTPPassword = "added-secret";
  {
    // The limit ends with this block, so the checks after it run under normal conditions.
    const test::TFileSizeLimit limit(48 * 1024);
    EXPECT_THROW(dm_.WriteReport(changed), TarnbeckError);
    EXPECT_THROW(dm_.InsertReport(added), TarnbeckError);
  }
  EXPECT_EQ(ListedNames(), std::vector<std::string>{"Kept"});
  ASSERT_TRUE(dm_.FindReport("Kept"));
  // Neither the new domain nor the new password arrived: the row was not changed ahead of the
  // password that failed.
  EXPECT_EQ(dm_.ReadReport().Domain, "");
  EXPECT_EQ(dm_.ReadReport().FTPPassword, "");
}

// A filters table outliving its reports table: the new reports get IDs of their own, not the IDs of
// the old reports whose filters are still there.
TEST_F(ReportStore, NewIdsStayAboveTheFiltersOfOldReports) {
  for (const char* name : {"Old one", "Old two"}) {
    dm_.InsertReport(Named(name));
    dm_.WriteFilter(true, TFilterData{});
  }
  const int32_t oldTwo = dm_.CurrentReportId();
  // Just the reports file goes; the filters of both old reports stay, still filed under their IDs.
  std::filesystem::remove(dir_.Path(kReportsFileName));
  CreateDbTables(dir_.Dir());
  // Opening again is needed: a connection made earlier would keep working on the removed file,
  // which exists on POSIX systems for as long as it is open.
  dm_.Open();

  // A new table would start at 1, the ID of "Old one", and the new report would show that report's
  // filter. The IDs left in the filters table have to count when the next one is chosen.
  EXPECT_GT(dm_.InsertReport(Named("New")), oldTwo);
  EXPECT_TRUE(dm_.ReportFilters().empty());
  const int32_t next = dm_.InsertReport(Named("Newer"));
  EXPECT_TRUE(dm_.ReportFilters().empty());
  // This deletes the report with the highest ID. Taking the highest remaining ID plus one would
  // now give the same number again: with 3 and 4 in use and 4 deleted, the next must be 5 or more.
  dm_.DeleteReport();
  EXPECT_GT(dm_.InsertReport(Named("After a delete")), next) << "an ID is never handed out twice";
}

// Reading, changing and writing back is one transaction: no other program writes in between, so
// none of its changes is lost.
TEST_F(ReportStore, UpdatesHoldTheStoreFromReadToWrite) {
  dm_.InsertReport(Named("Site"));
  dm_.WriteFilter(true, TFilterData{});
  TSqliteDb other(dir_.Path(kReportsFileName), TSqliteOpen::ReadWrite);
  other.Execute("PRAGMA busy_timeout = 0");
  // BEGIN IMMEDIATE asks for the write lock of each attached file. With both tables attached, the
  // other program is turned away whether the store holds the reports or the filters.
  other.Prepare("ATTACH DATABASE ?1 AS filterdb").BindText(1, dir_.Path(kFiltersFileName)).Run();
  const auto otherCannotWrite = [&other] {
    try {
      other.Execute("BEGIN IMMEDIATE");
      ADD_FAILURE() << "another program could write";
    } catch (const TSqliteError& error) {
      // The error code tells a held lock from another failure, such as a mistake in the SQL, which
      // would prove nothing.
      EXPECT_EQ(error.Code(), SQLITE_BUSY) << error.what();
    }
  };

  dm_.UpdateReport([&](TReportDefinition& report) {
    otherCannotWrite();
    report.Track = "0partner.example\r\n";
  });
  // Works on the current filter, the one added at the start of the test; changing the report in
  // between did not move that cursor.
  dm_.UpdateFilter([&](TFilterData& filter) {
    otherCannotWrite();
    filter.Domain = "crawler.example";
  });
  EXPECT_EQ(dm_.ReadReport().Track, "0partner.example\r\n");
  EXPECT_EQ(dm_.ReadFilter().Domain, "crawler.example");
}

TEST_F(ReportStore, AnIdUsedBeforeDoesNotInheritAPassword) {
  // A password left by a store that was deleted behind the program's back.
  credentials_.Set(1, TCredentialKind::Ftp, "stale");
  // The first ID in an empty store is 1, the one the stale password is filed under. The report
  // brings no password, so the insert has to clear the old one and not merely skip the step.
  const int32_t id = dm_.InsertReport(Named("First"));
  EXPECT_EQ(id, 1);
  EXPECT_EQ(dm_.ReadReport().FTPPassword, "");
}

TEST(ReportStoreOpen, MissingOrDamagedTablesLeaveTheStoreClosed) {
  test::TTempDir dir;
  TFileCredentialStore credentials(dir.Path("credentials"));
  TDM1 dm(dir.Dir(), credentials);
  // The message names the file, what is wrong with it and the way out.
  const auto expectOpenError = [&](const char* file, const std::string& problem) {
    try {
      dm.Open();
      ADD_FAILURE() << "opened";
    } catch (const TarnbeckError& error) {
      EXPECT_EQ(std::string(error.what()),
                "Error opening database \"" + dir.Path(file) + "\": " + problem +
                    ". Restore it from a backup, or move reports.dat and filters.dat out of \"" +
                    dir.Dir().substr(0, dir.Dir().size() - 1) +
                    "\" to start again with an empty store (every report and filter is then lost).");
    }
    EXPECT_FALSE(dm.IsOpen());
    EXPECT_THROW(dm.FindReport("x"), TarnbeckError);
  };
  expectOpenError(kReportsFileName, "the file is missing");
  dir.Write(kReportsFileName, "this is not a database, only some text that is long enough to look like one");
  // An empty file is a valid SQLite database without tables, so the filters are unusable too, yet
  // the damaged reports file is the one named.
  dir.Write(kFiltersFileName, "");
  expectOpenError(kReportsFileName, "file is not a database");
  std::filesystem::remove(dir.Path(kReportsFileName));
  // Creates the missing reports file but leaves the empty filters file as it is, so now the
  // missing table inside it is the problem.
  CreateDbTables(dir.Dir());
  expectOpenError(kFiltersFileName, "no such table: filterdb.filters");

  // "Create Database" is the way out.
  dm.RecreateDatabase();
  // Works on a store whose opening has just failed, and leaves it open and ready for an insert.
  EXPECT_TRUE(dm.IsOpen());
  dm.InsertReport(Named("After"));
  EXPECT_TRUE(dm.FindReport("After"));
}

// A commit over both tables cut short by a crash may leave its super-journal behind. Opening for
// writing removes those of the two tables and leaves the journals to SQLite.
TEST(ReportStoreOpen, StaleSuperJournalsAreRemoved) {
  test::TTempDir dir;
  CreateDbTables(dir.Dir());
  // Journals that are there: one of the filters table with nothing to roll back, which SQLite
  // leaves, and one of a database that is not the store's.
  const std::string ownJournal = dir.Write("filters.dat-journal", "");
  const std::string otherJournal = dir.Write("other.dat-journal", "x");
  const std::string reportsJournal = dir.Path("reports.dat-journal");
  // The first three go, though the third lists filters.dat-journal, which exists but is empty. The
  // fourth lists other.dat-journal, which is there with one byte in it, and stays. The fifth is
  // not named after either table and stays even though it lists nothing.
  const struct {
    const char* Name;
    std::string Content;  // the journals it lists, each name ending with a NUL
    bool Kept;
  } cases[] = {
      {"reports.dat-mj0A1B2C3D4", reportsJournal + '\0' + dir.Path("gone.dat-journal") + '\0', false},
      {"reports.dat-mj1A2B3C4D5", "", false},
      {"reports.dat-mj2B3C4D5E6", reportsJournal + '\0' + ownJournal + '\0', false},
      {"reports.dat-mj3C4D5E6F7", reportsJournal + '\0' + otherJournal + '\0', true},
      {"other.dat-mj4D5E6F7A8", "", true},
  };
  for (const auto& c : cases) dir.Write(c.Name, c.Content);

  TFileCredentialStore credentials(dir.Path("credentials"), TStoreAccess::ReadOnly);
  TDM1 dm(dir.Dir(), credentials);
  // Opening for reading comes first, while all the files are still there to be left alone; the
  // second Open is the one that cleans up.
  dm.Open(TStoreAccess::ReadOnly);
  for (const auto& c : cases) EXPECT_TRUE(std::filesystem::exists(dir.Path(c.Name))) << c.Name << " reading only";
  dm.Open();
  for (const auto& c : cases) EXPECT_EQ(std::filesystem::exists(dir.Path(c.Name)), c.Kept) << c.Name;
  EXPECT_TRUE(std::filesystem::exists(ownJournal));
  EXPECT_TRUE(std::filesystem::exists(otherJournal));
}

// A program that ended while writing left a journal to roll back. A reader, which cannot roll it
// back itself, has it rolled back where the folder may be written, and reads the store as it was.
TEST(ReportStoreOpen, AReaderAfterAWriteCutShortReadsTheStoreAsItWas) {
  test::TTempDir dir;
  CreateDbTables(dir.Dir());
  // The row is committed and its connection closed before the fork, since an open SQLite
  // connection must not be carried into a child process.
  TSqliteDb(dir.Path(kReportsFileName), TSqliteOpen::ReadWrite).Execute("INSERT INTO reports (Name) VALUES ('Before')");
  if (fork() == 0) {
    // More rows than its cache holds, so that changed pages reach the file before the commit.
    TSqliteDb writer(dir.Path(kReportsFileName), TSqliteOpen::ReadWrite);
    // The hex form of 100 random bytes has 200 characters, so 200 rows come to some 40,000
    // characters, more than so small a cache holds. If no page reached the file early, the reader
    // would see the old store even without rolling back.
    writer.Execute(
        "PRAGMA cache_size = 1; BEGIN IMMEDIATE; UPDATE reports SET Name = 'Half written';"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
        "INSERT INTO reports (Name) SELECT hex(randomblob(100)) FROM n");
    // _exit runs no destructors, so the connection is not closed and SQLite gets no chance to roll
    // back. It also keeps the child from running the rest of the tests.
    _exit(0);  // as in a crash: neither commit nor rollback
  }
  // Waits for the child to end, so that its locks are gone and the journal is in its final state.
  wait(nullptr);
  ASSERT_TRUE(std::filesystem::exists(dir.Path("reports.dat-journal")));
  TFileCredentialStore credentials(dir.Path("credentials"), TStoreAccess::ReadOnly);
  TDM1 reader(dir.Dir(), credentials);
  reader.Open(TStoreAccess::ReadOnly);
  // Finding the name shows that the update was undone; the count shows that the 200 inserted rows
  // are gone as well.
  EXPECT_TRUE(reader.FindReport("Before"));
  EXPECT_EQ(reader.ReportCount(), 1);
}

TEST(ReportStoreOpen, NewTableFilesAreForTheirOwnerOnly) {
  test::TTempDir dir;
  CreateDbTables(dir.Dir());
  TFileCredentialStore credentials(dir.Path("credentials"));
  TDM1 dm(dir.Dir(), credentials);
  dm.Open();
  // A write comes before the check, so that the modes are tested after the store has changed a
  // file and not just after creation.
  dm.InsertReport(Named("Written"));
  for (const char* file : {kReportsFileName, kFiltersFileName})
    EXPECT_EQ(std::filesystem::status(dir.Path(file)).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
        << file;
}

TEST(ReportStoreOpen, CreateDbTablesLeavesExistingTablesAlone) {
  test::TTempDir dir;
  TFileCredentialStore credentials(dir.Path("credentials"));
  CreateDbTables(dir.Dir());
  {
    TDM1 dm(dir.Dir(), credentials);
    dm.Open();
    dm.InsertReport(Named("Kept"));
  }
  // One of the two files goes, so the next call has to create the filters table while it leaves
  // the reports table with its row alone.
  std::filesystem::remove(dir.Path(kFiltersFileName));
  CreateDbTables(dir.Dir());
  TDM1 dm(dir.Dir(), credentials);
  dm.Open();
  EXPECT_TRUE(dm.FindReport("Kept"));
  EXPECT_TRUE(dm.ReportFilters().empty());
}

// Gives the filter tests a suite name of their own on the same fixture.
class ReportStoreFilters : public ReportStore {};

// Sets each field that FilterFields compares, so a column that is dropped or swapped shows up. The
// dates carry a time of day, which a filter keeps, unlike FromDate of a report. 65535 for StatusTo
// would not survive a signed 16-bit column.
TFilterData SampleFilter() {
  TFilterData filter;
  filter.Exclude = true;
  filter.Filters = kFilterDomain | kFilterDate | kFilterStatus | kFilterReferrer;
  filter.Domain = "crawler.example";
  filter.Referrer = "ref.example";
  filter.UserName = "alice";
  filter.DateFrom = test::At(2001, 3, 4, 6, 30);
  filter.DateTo = test::At(2001, 3, 5, 18, 15, 59);
  filter.DayOfWeek = 7;
  filter.HourOfDay = 23;
  filter.Request = "/cgi-bin/";
  filter.StatusFrom = 404;
  filter.StatusTo = 65535;
  filter.OpSystem = "Linux";
  filter.Browser = "Mozilla";
  filter.RequestType = 4;
  filter.TrackUser = true;
  filter.TrackBackwards = true;
  return filter;
}

// The tuple holds references into the filter, so it may be used just as long as that filter lives;
// the tests compare within one expression. A new field of TFilterData has to be added here to be
// checked.
auto FilterFields(const TFilterData& f) {
  return std::tie(f.Exclude, f.Filters, f.Domain, f.Referrer, f.UserName, f.DateFrom, f.DateTo, f.DayOfWeek,
                  f.HourOfDay, f.Request, f.StatusFrom, f.StatusTo, f.OpSystem, f.Browser, f.RequestType, f.TrackUser,
                  f.TrackBackwards);
}

TEST_F(ReportStoreFilters, FirstFilterBelongsToTheReportAndIsEnabled) {
  const int32_t report = dm_.InsertReport(Named("Site"));
  EXPECT_TRUE(dm_.ReportFilters().empty());
  // With true a filter is added to the current report and its ID returned; with false the current
  // filter is overwritten.
  const int32_t filterId = dm_.WriteFilter(true, SampleFilter());

  const std::vector<TFilterRow> rows = dm_.ReportFilters();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].FilterID, filterId);
  EXPECT_TRUE(rows[0].Enabled);
  EXPECT_TRUE(FilterFields(rows[0].Filter) == FilterFields(SampleFilter()));
  ASSERT_TRUE(dm_.FindFilter(report, filterId));
  EXPECT_TRUE(FilterFields(dm_.ReadFilter()) == FilterFields(SampleFilter()));

  TSqliteDb raw(dir_.Path(kFiltersFileName), TSqliteOpen::ReadWrite);
  // The column says the opposite of the field: Exclude set to true is stored as IncludeFilter 0.
  TSqliteStatement stored = raw.Prepare("SELECT ID, IncludeFilter, TimeFrom IS NULL FROM filters");
  ASSERT_TRUE(stored.Step());
  EXPECT_EQ(stored.Int(0), report);
  EXPECT_EQ(stored.Int(1), 0);  // an exclude filter
  EXPECT_EQ(stored.Int(2), 1);  // never written
}

TEST_F(ReportStoreFilters, EditKeepsEnabledAndCutsTexts) {
  const int32_t report = dm_.InsertReport(Named("Site"));
  const int32_t filterId = dm_.WriteFilter(true, TFilterData{});
  // No search is needed, because adding a filter makes it the current one.
  dm_.WriteFilterEnabled(false);

  TFilterData changed = SampleFilter();
  changed.Exclude = false;
  changed.Domain = std::string(40, 'd');
  changed.Request = std::string(70, 'r');
  ASSERT_TRUE(dm_.FindFilter(report, filterId));
  // The enabled state is not part of TFilterData, so an edit must leave the stored one as it is.
  // The texts are cut as in reports: Domain from 40 to 32 bytes, Request from 70 to 64.
  EXPECT_EQ(dm_.WriteFilter(false, changed), filterId);

  const std::vector<TFilterRow> rows = dm_.ReportFilters();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_FALSE(rows[0].Enabled);
  EXPECT_FALSE(rows[0].Filter.Exclude);
  EXPECT_EQ(rows[0].Filter.Domain, std::string(32, 'd'));
  EXPECT_EQ(rows[0].Filter.Request, std::string(64, 'r'));
}

TEST_F(ReportStoreFilters, OnlyTheCurrentReportsFiltersAreInView) {
  const int32_t first = dm_.InsertReport(Named("First"));
  TFilterData one;
  one.Domain = "one";
  TFilterData two;
  two.Domain = "two";
  const int32_t oneId = dm_.WriteFilter(true, one);
  const int32_t twoId = dm_.WriteFilter(true, two);
  // Inserting moves the report cursor and leaves no filter current. The rows of "First" are still
  // stored, but even their correct IDs do not find them while "Second" is current.
  dm_.InsertReport(Named("Second"));
  EXPECT_TRUE(dm_.ReportFilters().empty());
  EXPECT_EQ(dm_.CurrentFilterId(), 0);
  EXPECT_FALSE(dm_.FindFilter(first, oneId));
  EXPECT_THROW(dm_.ReadFilter(), TarnbeckError);
  EXPECT_THROW(dm_.WriteFilter(false, one), TarnbeckError);

  ASSERT_TRUE(dm_.FindReport("First"));
  const std::vector<TFilterRow> rows = dm_.ReportFilters();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Filter.Domain, "one");  // in the order they were added
  EXPECT_EQ(rows[1].Filter.Domain, "two");
  // An ID beyond both filters of this report; no row has it.
  EXPECT_FALSE(dm_.FindFilter(first, twoId + 100));

  ASSERT_TRUE(dm_.FindFilter(first, oneId));
  // After this no filter is current, unlike deleting a report, which moves on to a neighbour. The
  // other filter of the report stays.
  dm_.DeleteFilter();
  EXPECT_EQ(dm_.CurrentFilterId(), 0);
  ASSERT_EQ(dm_.ReportFilters().size(), 1u);
  EXPECT_EQ(dm_.ReportFilters()[0].FilterID, twoId);
}

}  // namespace
}  // namespace tarnbeck
