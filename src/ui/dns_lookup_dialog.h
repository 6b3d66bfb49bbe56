// The "DNS Lookup" dialog: names every client address of the loaded report by reverse DNS on a
// worker thread, with a progress bar, the names found on its status line and Cancel. When every
// look-up has ended the names replace the addresses in the store and the host-name cache file is
// rewritten; cancelled or closed early, nothing changes.
#pragma once

#include <QDialog>
#include <atomic>
#include <string>

#include "net/reverse_dns.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace tarnbeck {

class TLogAnalyzer;
class TWorkerThread;

class TfrmDNSLookup : public QDialog {
  Q_OBJECT

 public:
  // Nothing may read the analyzer while the dialog is open: the names go into its store at the end.
  TfrmDNSLookup(TLogAnalyzer& analyzer, const TReverseLookupOptions& options, QWidget* parent = nullptr);
  ~TfrmDNSLookup() override;

  // The failure that ended the look-ups; empty when there was none.
  const std::string& Error() const { return error_; }
  size_t Resolved() const { return resolved_; }

  void reject() override;

 private:
  std::atomic<bool> cancel_{false};
  std::string error_;
  size_t resolved_ = 0;
  TWorkerThread* worker_;
  QProgressBar* progress_;
  QLabel* lblStatus_;
  QPushButton* btnCancel_;
};

}  // namespace tarnbeck
