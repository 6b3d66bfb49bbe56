// A program folder for the desktop tests: the report "Sample site" over data/samples, and
// optionally "Big site" over a generated log.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/program_folder.h"
#include "app/program_store.h"
#include "store/memo_codec.h"
#include "test_support.h"

namespace tarnbeck::test {

inline constexpr int kWait = 30000;  // ms a load or a report may take on a busy machine
inline constexpr const char* kSampleDomain = "tarnbeck-demo.example";

// A program folder with the report "Sample site" over data/samples, and "Big site" over a generated
// log of bigLines lines (none when 0).
class TSampleHome {
 public:
  explicit TSampleHome(int bigLines = 0) {
    setenv("TARNBECK_HOME", dir_.Dir().c_str(), 1);
    setenv("XDG_CONFIG_HOME", dir_.Path("config").c_str(), 1);
    ProgramFolder({});  // gives the folder the shipped tables
    AddReport("Sample site", {{true, kSampleLogs}});
    if (bigLines > 0) AddReport("Big site", {{true, WriteBigLog(bigLines)}});
  }
  ~TSampleHome() { unsetenv("TARNBECK_HOME"); }

  const TTempDir& Dir() const { return dir_; }

  void AddReport(const std::string& name, const std::vector<TFlaggedEntry>& logs) const {
    TProgramStore program(dir_.Dir());
    TReportDefinition report;
    report.Name = name;
    report.Domain = kSampleDomain;
    report.DefaultPage = "index.html";
    report.LogFiles = WriteFlaggedMemo(logs);
    program.Store().InsertReport(report);
  }

  // The stored report of that name; an empty one when there is none.
  TReportDefinition StoredReport(const std::string& name) const {
    TProgramStore program(dir_.Dir());
    if (!program.Store().FindReport(name)) return {};
    return program.Store().ReadReport();
  }

  // Reads the stored report, lets change edit it and writes it back.
  void ChangeReport(const std::string& name, const std::function<void(TReportDefinition&)>& change) const {
    TProgramStore program(dir_.Dir());
    if (!program.Store().FindReport(name)) throw std::runtime_error("no stored report " + name);
    TReportDefinition report = program.Store().ReadReport();
    change(report);
    program.Store().WriteReport(report);
  }

  static constexpr const char* kSampleLogs = TARNBECK_SOURCE_DIR "/data/samples/*";

 private:
  // Visits of five requests from many hosts over a few days.
  std::string WriteBigLog(int lines) const {
    const std::string path = dir_.Path("big.log");
    std::ofstream out(path, std::ios::binary);
    const char* pages[] = {"/index.html", "/docs/a.html", "/docs/b.html", "/img/logo.png", "/missing.html"};
    for (int i = 0; i < lines; ++i) {
      const int visit = i / 5;
      char clock[16];
      std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", visit / 3600 % 24, visit / 60 % 60, visit % 60);
      const std::string host = "10." + std::to_string(visit / 65536 % 256) + "." + std::to_string(visit / 256 % 256) +
                               "." + std::to_string(visit % 256);
      out << Combined(host, clock, pages[i % 5], i % 5 == 4 ? 404 : 200, std::to_string(10 + visit / 86400 % 5))
          << '\n';
    }
    return path;
  }

  TTempDir dir_;
};

}  // namespace tarnbeck::test
