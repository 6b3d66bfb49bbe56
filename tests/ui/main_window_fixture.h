// The main window over a program folder of its own with the sample site: the window, the report
// tree and the waits and dialog answers its tests share.
#pragma once

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>
#include <functional>
#include <memory>
#include <string>

#include "message_box_probe.h"
#include "sample_home.h"
#include "ui/main_window.h"
#include "ui/report_tree.h"

namespace tarnbeck::test {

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
    test::OnNextDialog<T>(this, std::move(answer));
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
