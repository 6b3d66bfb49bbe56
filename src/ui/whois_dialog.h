// The "Who Is" dialog: asks the who-is server of an address's top-level domain who owns it and shows
// the answer as plain text (page "Result"), and edits the table of who-is servers kept in
// "TopDomain.txt" (page "Servers"). The query runs on a worker thread with a time-out; closing the
// dialog cancels it.
#pragma once

#include <QDialog>
#include <atomic>
#include <memory>
#include <string>

#include "app/whois_servers.h"
#include "grid/vr_tree.h"
#include "net/whois_client.h"
#include "ui/help_hook.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace tarnbeck {

class TVrGrid;
class TWorkerThread;

class TfrmWhoIs : public QDialog {
  Q_OBJECT

 public:
  // The server table is read from "TopDomain.txt" in programFolder; options: port and time-outs of
  // the query (its activity and cancel are the dialog's own).
  TfrmWhoIs(const std::string& programFolder, const TWhoIsOptions& options, QWidget* parent = nullptr,
            THelpHook help = {});
  ~TfrmWhoIs() override;

  // Puts the address into "Domain"; when it is not empty the query runs by itself 100 ms after the
  // dialog opens.
  void SetAddress(const QString& address);
  // Runs the query of the address in "Domain"; a query still running is left to end first.
  void Execute();
  bool Querying() const;
  const TWhoIsServerTable& Servers() const { return servers_; }

  // Asks "Save changes?" when the server table was edited; Cancel keeps the dialog open.
  void done(int result) override;

 private:
  void FillServers();
  void EditServer();
  void SaveServers();
  void ShowActivity(TWhoIsActivity activity);

  const std::string serverFile_;
  TWhoIsOptions options_;
  TWhoIsServerTable servers_;
  TVrTree serverRows_;
  std::atomic<bool> cancel_{false};
  TWorkerThread* worker_;
  int light_ = 0;  // 0 idle; 1 and 2 alternate while data arrives

  QTabWidget* pages_;
  QLineEdit* edDomain_;
  QLineEdit* edServer_;
  QPlainTextEdit* memResult_;
  TVrGrid* grid_;
  QLabel* lblActivity_;
  QPushButton* btnExecute_;
};

// Shows the who-is dialog, started with the address (empty: none).
void ShowWhoIs(QWidget* parent, const std::string& programFolder, const TWhoIsOptions& options, const QString& address,
               THelpHook help);

}  // namespace tarnbeck
