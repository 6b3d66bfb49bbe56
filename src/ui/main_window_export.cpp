// The report on show leaving the main window: the export of reports on the session's export thread,
// printing, the printer's set-up, and the copy to the clipboard.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>

#include "grid/rtf_writer.h"
#include "ui/export_dialog.h"
#include "ui/grid_report.h"
#include "ui/help_window.h"
#include "ui/image_report.h"
#include "ui/log_data_view.h"
#include "ui/main_window.h"
#include "ui/print_preview.h"
#include "ui/report_build.h"
#include "ui/report_session.h"
#include "ui/text_decode.h"

namespace tarnbeck {

void TfrmMain::ExportReports() {
  if (Analyzer() == nullptr || Loading() || Exporting()) return;
  const TExportChoice choice = ChooseExport(this, [this](const QString& topic) { ShowHelpTopic(this, topic); });
  if (choice.Type == kExportView) return;
  const TExportRequest request{choice.Actions, choice.Type, choice.FileName,
                               programFolder_.empty() ? std::string() : ReadProductUrl(programFolder_)};
  auto outcome = std::make_shared<TExportOutcome>();
  // A report still in work ends first; the General report follows the export.
  const bool started = session_->Export(
      [this, request, outcome, settings = settings_](TLogAnalyzer& analyzer, std::stop_token stop) {
        *outcome = RunExport(request, look_, analyzer, ReportContext(settings, stop), [this](const std::string& text) {
          QMetaObject::invokeMethod(
              this,
              [this, text = DecodeText(text)] {
                SetStatus(text);
                if (!text.isEmpty()) progress_->setValue(progress_->value() + 1);
              },
              Qt::QueuedConnection);
        });
      },
      [this, outcome] { ExportDone(*outcome); });
  if (!started) return;
  pages_->unsetCursor();
  tree_->setEnabled(false);
  progress_->setRange(0, static_cast<int>(choice.Actions.size()));
  progress_->setValue(0);
  progress_->setFormat(QStringLiteral("%v / %m"));
  progress_->show();
  btnCancel_->show();
  ShowReportState();
}

void TfrmMain::ExportDone(TExportOutcome& outcome) {
  progress_->hide();
  btnCancel_->hide();
  tree_->setEnabled(true);
  ShowReportState();
  SetStatus(outcome.Cancelled ? QStringLiteral("Export cancelled") : QString());
  if (!outcome.Error.empty()) ShowError(DecodeText(outcome.Error));
  // The export ran the General report again: the list view shows it.
  QTreeWidgetItem* general = tree_->topLevelItemCount() > 0 ? tree_->topLevelItem(0) : nullptr;
  lastRunNode_ = general;
  Dispatch(*outcome.General.Action, general);
  tree_->setCurrentItem(general);
  ShowBuiltReport(outcome.General);
  tree_->setFocus();
}

void TfrmMain::PrintReport(bool preview) {
  // A report in work would replace the grid under the printout; the Log Data page has no report grid.
  if (Building() || Exporting() || pages_->currentWidget() == logDataView_) return;
  QPrinter& printer = Printer();
  TPaintPages paint;
  std::optional<TVrGridReport> table;
  std::optional<TImageReport> picture;
  try {
    if (view_ == TReportView::Graph) {
      picture.emplace(*chart_);
      printer.setPageOrientation(picture->Orientation);
      paint = [&picture](QPrinter& printer, QPainter& painter) { picture->Paint(printer, painter, QString()); };
    } else {
      table.emplace(*grid_);
      printer.setPageOrientation(table->Orientation);
      paint = [&table, title = lblCaption_->text()](QPrinter& printer, QPainter& painter) {
        table->Paint(printer, painter, title);
      };
    }
  } catch (const std::exception& error) {
    ShowError(DecodeText(error.what()));
    return;
  }
  if (preview) {
    TfrmPrintPreview window(printer, paint, true, this);
    window.exec();
    return;
  }
  PrintWithDialog(printer, paint, this);
}

void TfrmMain::SetUpPrinter() { QPageSetupDialog(&Printer(), this).exec(); }

QPrinter& TfrmMain::Printer() {
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *printer_;
}

void TfrmMain::CopyReport() {
  // The Log Data page copies its selected cells itself; the clipboard then takes the report grid.
  if (pages_->currentWidget() == logDataView_ || grid_ == nullptr) return;
  const TClipboardTexts texts = CopyToClipboard(*grid_);
  auto* data = new QMimeData;
  data->setText(DecodeText(texts.PlainText));
  data->setData(QStringLiteral("text/rtf"), QByteArray::fromStdString(texts.RichText));
  QGuiApplication::clipboard()->setMimeData(data);
}

}  // namespace tarnbeck
