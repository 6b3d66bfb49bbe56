// The "Export" dialog: which reports go into one document, the document's file and its type. The
// list shows the reports of the export list under their categories, all ticked at first; the type
// is the filter last chosen in the save dialog (HTML when it was never used), whatever the
// extension of the name typed.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "app/report_catalog.h"
#include "grid/report_document.h"
#include "ui/help_hook.h"

class QFileDialog;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace tarnbeck {

// What the dialog returns.
struct TExportChoice {
  TExportMode Type = kExportView;             // kExportView: nothing to export (Cancel, or no report ticked)
  std::string FileName;                       // as typed
  std::vector<const TReportAction*> Actions;  // the ticked reports, in list order
};

class TfrmExport : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmExport(QWidget* parent = nullptr);

  // The Help button asks it for the topic "ExportReports"; unset, the button does nothing.
  void SetHelpHook(THelpHook hook) { help_ = std::move(hook); }
  // The choice as the dialog now stands, had it been closed with OK.
  TExportChoice Choice() const;

  // Closes with OK unless the file name is empty: then says "Filename is missing", focuses the
  // file field and stays open.
  void accept() override;

 private:
  void FillList();
  void SetEveryCheck(Qt::CheckState state);
  void InvertReports();
  // A category's new state goes to the reports below it.
  void ItemChanged(QListWidgetItem* item);
  // The save dialog; when confirmed its file goes into the file field and its filter sets the type.
  void Browse();

  THelpHook help_;
  int filterIndex_ = 1;  // of the save dialog's filters, from 1
  bool spreading_ = false;

  QListWidget* lbObjects_;
  QLineEdit* edFilename_;
};

// Shows the dialog; Type kExportView when it was cancelled or nothing was ticked.
TExportChoice ChooseExport(QWidget* parent = nullptr, THelpHook help = {});

}  // namespace tarnbeck
