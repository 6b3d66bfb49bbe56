// The print preview window: the pages of a printout with zoom and page buttons, printing and the
// printer set-up. Its texts are Swedish unless English is asked for; the zoom box's last two
// choices read "Hela sidan" (whole page) and "Bredd" (page width) in both languages.
#pragma once

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QPainter;
class QPrintPreviewWidget;
class QPrinter;

namespace tarnbeck {

// Paints every page of a printout on the printer, between begin and end of painter.
using TPaintPages = std::function<void(QPrinter& printer, QPainter& painter)>;

class TfrmPrintPreview : public QDialog {
  Q_OBJECT

 public:
  TfrmPrintPreview(QPrinter& printer, TPaintPages paint, bool english, QWidget* parent = nullptr);

  QPrintPreviewWidget& Preview() const { return *QRPreview_; }

 private:
  void ShowPage(int page);
  void ZoomTo(const QString& choice);
  void UpdateZoomAndPage();
  void PrintPages();
  void SetUpPrinter();

  QPrinter& printer_;
  TPaintPages paint_;
  bool english_;
  QPrintPreviewWidget* QRPreview_;
  QComboBox* cbZoom_;
  QLabel* lblPageNumber_;
};

// Paints the printout on the printer; false when the painter could not begin (no printer).
bool PaintPrintout(QPrinter& printer, const TPaintPages& paint);

// Asks for the printer in the print dialog and prints; a printer that cannot be opened is told.
void PrintWithDialog(QPrinter& printer, const TPaintPages& paint, QWidget* parent);

}  // namespace tarnbeck
