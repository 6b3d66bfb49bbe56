/*
 * Shows a printout in a preview window and sends it to the printer. One callback paints the pages
 * for both, so the preview and the paper come from the same drawing code. Buttons, menu and keys
 * lead to ShowPage, ZoomTo, PrintPages and SetUpPrinter. The preview widget holds the current page
 * and zoom; UpdateZoomAndPage reads them back into the toolbar after a change. The dialog works on
 * the caller's printer, so choices made in the printer dialogs stay in it afterwards.
 */
#include "ui/print_preview.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarnbeck {
namespace {

// ZoomTo recognizes these two choices by comparing the text, so the combo box entries and the two
// fit buttons must all pass these constants.
const QString kWholePage = QStringLiteral("Hela sidan");
const QString kPageWidth = QStringLiteral("Bredd");

QIcon ThemeIcon(const char* name, QStyle::StandardPixmap fallback, const QStyle& style) {
  return QIcon::fromTheme(QString::fromLatin1(name), style.standardIcon(fallback));
}

}  // namespace

// QPrinter can't be copied; the dialog refers to the caller's object, which must outlive it.
TfrmPrintPreview::TfrmPrintPreview(QPrinter& printer, TPaintPages paint, bool english, QWidget* parent)
    : QDialog(parent), printer_(printer), paint_(std::move(paint)), english_(english) {
  setObjectName(QStringLiteral("frmPrintPreview"));
  setWindowTitle(english ? tr("Print Preview") : QStringLiteral("Granska utskrift"));
  setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
  setWindowState(Qt::WindowMaximized);
  // The size it comes back to, and the size where no window manager maximizes it.
  if (const QScreen* shown = screen()) resize(shown->availableGeometry().size() * 0.9);

  QRPreview_ = new QPrintPreviewWidget(&printer_, this);
  QRPreview_->setObjectName(QStringLiteral("QRPreview"));
  QRPreview_->setAccessibleName(english ? tr("Pages") : QStringLiteral("Sidor"));
  // Runs whenever the widget needs the pages anew. It paints on the printer the widget passes in,
  // and when the painter can't start, the callback isn't called. The painter's destructor ends the
  // painting.
  connect(QRPreview_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* target) {
    QPainter painter;
    if (painter.begin(target)) paint_(*target, painter);
  });
  // The slot writes to cbZoom_ and lblPageNumber_, which are made further down, so the constructor
  // must not trigger a preview update before they exist.
  connect(QRPreview_, &QPrintPreviewWidget::previewChanged, this, &TfrmPrintPreview::UpdateZoomAndPage);

  auto* closeAction = new QAction(ThemeIcon("window-close", QStyle::SP_DialogCloseButton, *style()),
                                  english ? tr("&Close") : QStringLiteral("St\u00e4&ng"), this);
  auto* printAction = new QAction(ThemeIcon("document-print", QStyle::SP_DialogSaveButton, *style()),
                                  english ? tr("&Print") : QStringLiteral("&Skriv ut"), this);
  auto* setupAction =
      new QAction(ThemeIcon("document-page-setup", QStyle::SP_FileDialogDetailedView, *style()),
                  english ? tr("Printer &setup....") : QStringLiteral("S&krivarinst\u00e4llning..."), this);
  printAction->setShortcut(QKeySequence::Print);
  connect(closeAction, &QAction::triggered, this, &QDialog::accept);
  connect(printAction, &QAction::triggered, this, &TfrmPrintPreview::PrintPages);
  connect(setupAction, &QAction::triggered, this, &TfrmPrintPreview::SetUpPrinter);
  auto* menus = new QMenuBar(this);
  QMenu* file = menus->addMenu(english ? tr("&File") : QStringLiteral("&Arkiv"));
  file->addActions({printAction, setupAction});
  file->addSeparator();
  file->addAction(closeAction);

  auto* bar = new QToolBar(this);
  bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  bar->addAction(closeAction);
  bar->addSeparator();
  bar->addAction(printAction);
  bar->addAction(setupAction);
  bar->addSeparator();
  // Adds one toolbar action. The tool button exists only once the action is in the bar, so its
  // name can be set only after addAction. The bar shows icons only, hence the text as accessible
  // name. The lambda captures locals by reference and must not be kept beyond the constructor.
  const auto button = [&](const char* name, const char* icon, QStyle::StandardPixmap fallback, const QString& text) {
    auto* action = new QAction(ThemeIcon(icon, fallback, *style()), text, this);
    bar->addAction(action);
    bar->widgetForAction(action)->setObjectName(QString::fromLatin1(name));
    bar->widgetForAction(action)->setAccessibleName(text);
    return action;
  };
  QAction* fitPage = button("btnWholePage", "zoom-fit-best", QStyle::SP_TitleBarMaxButton, kWholePage);
  QAction* fitWidth = button("btnPageWidth", "zoom-fit-width", QStyle::SP_ToolBarHorizontalExtensionButton, kPageWidth);
  connect(fitPage, &QAction::triggered, this, [this] { ZoomTo(kWholePage); });
  connect(fitWidth, &QAction::triggered, this, [this] { ZoomTo(kPageWidth); });

  cbZoom_ = new QComboBox(this);
  cbZoom_->setObjectName(QStringLiteral("cbZoom"));
  cbZoom_->setAccessibleName(english ? tr("Zoom") : QStringLiteral("Zoom"));
  // Editable so that the box can show a zoom that isn't in the list, such as 87 % after fitting to
  // the width; NoInsert keeps typed text from becoming an entry.
  cbZoom_->setEditable(true);
  cbZoom_->setInsertPolicy(QComboBox::NoInsert);
  cbZoom_->addItems({QStringLiteral("25 %"), QStringLiteral("50 %"), QStringLiteral("100 %"), QStringLiteral("150 %"),
                     QStringLiteral("200 %"), QStringLiteral("300 %"), kWholePage, kPageWidth});
  cbZoom_->setMinimumContentsLength(10);
  connect(cbZoom_, &QComboBox::textActivated, this, &TfrmPrintPreview::ZoomTo);
  bar->addWidget(cbZoom_);
  bar->addSeparator();

  const bool sv = !english;
  QAction* first =
      button("btnFirstPage", "go-first", QStyle::SP_MediaSkipBackward, sv ? "F\u00f6rsta sidan" : "First page");
  QAction* previous = button("btnPrevPage", "go-previous", QStyle::SP_MediaSeekBackward,
                             sv ? "F\u00f6reg\u00e5ende sida" : "Previous page");
  QAction* next = button("btnNextPage", "go-next", QStyle::SP_MediaSeekForward, sv ? "N\u00e4sta sida" : "Next page");
  QAction* last = button("btnLastPage", "go-last", QStyle::SP_MediaSkipForward, sv ? "Sista sidan" : "Last page");
  connect(first, &QAction::triggered, this, [this] { ShowPage(1); });
  // May ask for page 0 on the first page, as "next" may ask for one past the last; ShowPage brings
  // both back into range.
  connect(previous, &QAction::triggered, this, [this] { ShowPage(QRPreview_->currentPage() - 1); });
  connect(next, &QAction::triggered, this, [this] { ShowPage(QRPreview_->currentPage() + 1); });
  connect(last, &QAction::triggered, this, [this] { ShowPage(QRPreview_->pageCount()); });
  lblPageNumber_ = new QLabel(this);
  lblPageNumber_->setObjectName(QStringLiteral("lblPageNumber"));
  lblPageNumber_->setContentsMargins(8, 0, 8, 0);
  bar->addWidget(lblPageNumber_);

  // Page Up and Down with Ctrl go to the first and the last page.
  const struct {
    QKeyCombination Key;
    // A function and not a number, because the current page and the page count are known only when
    // the key is pressed.
    std::function<int()> Page;
  } keys[] = {
      {Qt::Key_PageUp, [this] { return QRPreview_->currentPage() - 1; }},
      {Qt::CTRL | Qt::Key_PageUp, [] { return 1; }},
      {Qt::Key_PageDown, [this] { return QRPreview_->currentPage() + 1; }},
      {Qt::CTRL | Qt::Key_PageDown, [this] { return QRPreview_->pageCount(); }},
      {Qt::Key_Home, [] { return 1; }},
      {Qt::Key_End, [this] { return QRPreview_->pageCount(); }},
  };
  for (const auto& key : keys) {
    auto* shortcut = new QShortcut(QKeySequence(key.Key), this);
    // Copies the function into the handler: the array and the loop variable are gone when the
    // shortcut fires.
    connect(shortcut, &QShortcut::activated, this, [this, page = key.Page] { ShowPage(page()); });
  }

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(menus);
  layout->addWidget(bar);
  layout->addWidget(QRPreview_, 1);
  QRPreview_->setFocus();
}

void TfrmPrintPreview::ShowPage(int page) {
  // With 5 pages, 0 becomes 1 and 6 becomes 5. The inner max keeps the upper limit at 1 when there
  // are no pages yet; std::clamp is undefined when the upper limit is below the lower.
  QRPreview_->setCurrentPage(std::clamp(page, 1, std::max(1, QRPreview_->pageCount())));
  UpdateZoomAndPage();
}

void TfrmPrintPreview::ZoomTo(const QString& choice) {
  if (choice == kWholePage) {
    QRPreview_->fitInView();
  } else if (choice == kPageWidth) {
    QRPreview_->fitToWidth();
  } else {
    bool number = false;
    // "150 %" loses its sign and blanks and gives 150, a factor of 1.5. Text that is no number,
    // zero or a negative value leaves the zoom alone, and the update at the end puts the real zoom
    // back into the box.
    const double percent = QString(choice).remove(u'%').trimmed().toDouble(&number);
    if (number && percent > 0) {
      QRPreview_->setZoomMode(QPrintPreviewWidget::CustomZoom);
      QRPreview_->setZoomFactor(percent / 100);
    }
  }
  UpdateZoomAndPage();
}

void TfrmPrintPreview::UpdateZoomAndPage() {
  // A factor of 0.867 is shown as "87 %". Setting the text from code doesn't emit textActivated,
  // so this doesn't call ZoomTo again.
  cbZoom_->setEditText(QString::number(qRound(QRPreview_->zoomFactor() * 100)) + QStringLiteral(" %"));
  const QString n = QString::number(QRPreview_->currentPage());
  const QString m = QString::number(QRPreview_->pageCount());
  lblPageNumber_->setText(english_ ? QStringLiteral("Page ") + n + QStringLiteral(" of ") + m
                                   : QStringLiteral("Sida ") + n + QStringLiteral(" av ") + m);
}

void TfrmPrintPreview::PrintPages() { PrintWithDialog(printer_, paint_, this); }

void TfrmPrintPreview::SetUpPrinter() {
  QPageSetupDialog dialog(&printer_, this);
  // The page setup dialog has changed the printer itself when it is accepted; the update then has
  // the pages painted again for the new paper and margins. After a cancel the preview stays as it
  // is.
  if (dialog.exec() == QDialog::Accepted) QRPreview_->updatePreview();
}

// False when the printer can't be started, in which case the callback isn't called, or when
// finishing fails. The callback must leave the painter active, since end() on one already ended
// returns false.
bool PaintPrintout(QPrinter& printer, const TPaintPages& paint) {
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  paint(printer, painter);
  return painter.end();
}

void PrintWithDialog(QPrinter& printer, const TPaintPages& paint, QWidget* parent) {
  QPrintDialog dialog(&printer, parent);
  // A cancelled dialog is no failure, so it ends without a message.
  if (dialog.exec() != QDialog::Accepted) return;
  // The message names the printer, or the output file when the printer has no name, as when
  // printing to a file.
  if (!PaintPrintout(printer, paint))
    QMessageBox::warning(parent, dialog.windowTitle(),
                         QObject::tr("The printer \"%1\" could not be opened: nothing was printed.")
                             .arg(printer.printerName().isEmpty() ? printer.outputFileName() : printer.printerName()));
}

}  // namespace tarnbeck
