// The main window over a program folder of its own with the sample site: the window, the report
// tree and the waits and dialog answers its tests share.
#pragma once

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/program_folder.h"
#include "app/program_store.h"
#include "store/memo_codec.h"
#include "test_support.h"
#include "ui/main_window.h"
#include "ui/report_tree.h"

namespace tarnbeck::test {

constexpr int kWait = 30000;  // ms a load or a report may take on a busy machine
const char* const kSampleDomain = "tarnbeck-demo.example";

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

class TMainWindowFixture : public QObject {
 protected:
  std::unique_ptr<TSampleHome> home_;
  std::unique_ptr<TfrmMain> window_;
  int choices_ = 0;  // how often the report selection was shown

  TfrmMain& MakeWindow() {
    window_ = std::make_unique<TfrmMain>(std::string(), Locale::C());
    window_->SetReportChooser([this](QWidget*, TDM1&) {
      ++choices_;
      return std::optional<std::string>();
    });
    window_->show();
    return *window_;
  }

  QTreeWidget& Tree() { return *window_->findChild<QTreeWidget*>(QStringLiteral("Tree")); }
  QString Caption() { return window_->findChild<QLabel*>(QStringLiteral("lblCaption"))->text(); }
  QAction* Action(const char* name) { return window_->findChild<QAction*>(QString::fromLatin1(name)); }
  QWidget* Page() { return window_->findChild<QStackedWidget*>()->currentWidget(); }

  static bool Idle(const TfrmMain& window) { return !window.Loading() && !window.Building(); }

  void WaitForGeneral() { QTRY_VERIFY_WITH_TIMEOUT(Idle(*window_) && window_->ReportCode() == 1, kWait); }

  QTreeWidgetItem* NodeOf(const TReportAction& action) {
    for (QTreeWidgetItemIterator it(&Tree()); *it != nullptr; ++it)
      if (NodeAction(*it) == &action) return *it;
    return nullptr;
  }

  // Selects the node of the action and waits for its report.
  void Select(const TReportAction& action) {
    QTreeWidgetItem* node = NodeOf(action);
    QVERIFY(node != nullptr);
    Tree().setCurrentItem(node);
    QTRY_VERIFY_WITH_TIMEOUT(Idle(*window_), kWait);
  }
  void Select(const char* name) { Select(*FindReportAction(name)); }

  // Hands the next modal dialog of type T to answer as soon as it opens.
  template <typename T>
  void OnNextDialog(std::function<void(T&)> answer) {
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [answer, poll] {
      if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
        poll->deleteLater();
        answer(*dialog);
      }
    });
    poll->start(20);
  }

  // Closes the next message box as soon as it opens and keeps its text.
  QString* CloseNextMessageBox() {
    auto* text = new QString;
    OnNextDialog<QMessageBox>([text](QMessageBox& box) {
      *text = box.text();
      box.accept();
    });
    return text;
  }
};

}  // namespace tarnbeck::test
