// A text browser for documents the program shows (a report's HTML, help topics) that never loads
// anything from the network: only local files are read, links to http, https and ftp addresses
// open in the desktop's browser, and local links are followed only where the owner allows it.
#pragma once

#include <QTextBrowser>
#include <string_view>

namespace tarnbeck {

// A report's HTML document as the view shows it: decoded like every log text, and with the bare
// hexadecimal colours of the written file ("FFDD00") as Qt reads them ("#FFDD00").
QString ViewDocumentText(std::string_view html);

class TBrowserView : public QTextBrowser {
  Q_OBJECT

 public:
  explicit TBrowserView(QWidget* parent = nullptr);

  // Help topics link to each other; a report's document is shown on its own.
  void SetFollowLocalLinks(bool follow) { followLocalLinks_ = follow; }

  QVariant loadResource(int type, const QUrl& name) override;

 private:
  void LinkActivated(const QUrl& link);

  bool followLocalLinks_ = false;
};

}  // namespace tarnbeck
