/*
 * Shows help pages from a local folder in a TBrowserView, with a tool bar driven by the browser's
 * own history. ShowHelpTopic finds or makes the window for a parent, ShowTopic loads the page into
 * it, and HelpFolder decides where pages come from. The folder is looked up again for every topic,
 * while the browser's search path is set once in the constructor.
 */
#include "ui/help_window.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/program_folder.h"
#include "ui/html_view.h"

namespace tarnbeck {

QString HelpFolder() {
  const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help"));
  // A plain file called "help" beside the program does not count.
  if (QFileInfo(beside).isDir()) return beside;
  // The name is appended without a separator, so ShippedDataFolder has to return a path that ends
  // in one.
  return QString::fromStdString(ShippedDataFolder(QCoreApplication::applicationFilePath().toStdString())) +
         QStringLiteral("help");
}

TfrmHelp::TfrmHelp(QWidget* parent) : QDialog(parent), browser_(new TBrowserView(this)) {
  setObjectName(QStringLiteral("frmHelp"));
  setWindowTitle(tr("Tarnbeck Help"));
  resize(640, 560);
  browser_->setObjectName(QStringLiteral("HelpText"));
  browser_->setAccessibleName(tr("Help topic"));
  // TBrowserView ignores local links unless told otherwise, and links between topics would then do
  // nothing.
  browser_->SetFollowLocalLinks(true);
  browser_->setSearchPaths({HelpFolder()});

  auto* bar = new QToolBar(this);
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  QAction* back =
      bar->addAction(QIcon::fromTheme(QStringLiteral("go-previous"), style()->standardIcon(QStyle::SP_ArrowBack)),
                     tr("&Back"), browser_, &QTextBrowser::backward);
  back->setShortcut(QKeySequence::Back);
  // There is no history yet, so both actions start disabled; the two connections below switch them
  // as the browser's history changes.
  back->setEnabled(false);
  QAction* forward =
      bar->addAction(QIcon::fromTheme(QStringLiteral("go-next"), style()->standardIcon(QStyle::SP_ArrowForward)),
                     tr("&Forward"), browser_, &QTextBrowser::forward);
  forward->setShortcut(QKeySequence::Forward);
  forward->setEnabled(false);
  connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(bar);
  layout->addWidget(browser_, 1);
  layout->addWidget(buttons);
}

void TfrmHelp::ShowTopic(const QString& topic) {
  const QString page = topic + QStringLiteral(".html");
  // Topic "GettingStarted" becomes "GettingStarted.html". The file is checked first so that a
  // missing page gives a readable line in place of a failed load.
  if (!QFileInfo::exists(QDir(HelpFolder()).filePath(page))) {
    browser_->setPlainText(tr("The help page \"%1\" is not installed.").arg(page));
    return;
  }
  browser_->setSource(QUrl::fromLocalFile(QDir(HelpFolder()).filePath(page)));
}

void ShowHelpTopic(QWidget* parent, const QString& topic) {
  // Looks at direct children alone, so a help window owned by a dialog below this parent is not
  // taken over. The parent must not be null. Closing merely hides the window, which is why it can
  // be found here again with its history.
  auto* window = parent->findChild<TfrmHelp*>(QString(), Qt::FindDirectChildrenOnly);
  if (window == nullptr) window = new TfrmHelp(parent);
  window->ShowTopic(topic);
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace tarnbeck
