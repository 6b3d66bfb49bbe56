// tarnbeck: the desktop program. Opens the main window, obeys the command line and runs until the
// main window closes.

#include <QApplication>
#include <QLocale>

#include "ui/main_window.h"
#include "ui/qt_locale.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tarnbeck"));
  QApplication::setApplicationVersion(QStringLiteral(TARNBECK_VERSION));
  // Ties the windows to the menu entry, whose icon the desktop shows for them.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.tarnbeck.Tarnbeck"));
  tarnbeck::TfrmMain window(QCoreApplication::applicationFilePath().toStdString(),
                            tarnbeck::LocaleFromQt(QLocale::system()));
  window.show();
  window.Start(QCoreApplication::arguments().mid(1));
  return QApplication::exec();
}
