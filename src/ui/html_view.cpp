/*
 * Prepares report HTML for Qt and keeps the browser to local content. Two gates share the IsLocal
 * test: loadResource for whatever a document pulls in, and LinkActivated for what the user clicks.
 */
#include "ui/html_view.h"

#include <QRegularExpression>

#include "ui/open_in_browser.h"
#include "ui/text_decode.h"

namespace tarnbeck {
namespace {

// The host test matters for addresses such as "//host/a.png", which count as relative although
// they name a server.
bool IsLocal(const QUrl& url) { return url.isLocalFile() || (url.isRelative() && url.host().isEmpty()); }

}  // namespace

QString ViewDocumentText(std::string_view html) {
  // Log texts in the document are escaped, so an attribute with its quotes is the writer's own.
  static const QRegularExpression bareColour(QStringLiteral("(COLOR=\")([0-9A-Fa-f]{6}\")"),
                                             QRegularExpression::CaseInsensitiveOption);
  // COLOR="FFDD00" becomes COLOR="#FFDD00"; a value that already has its "#" does not match. The
  // pattern also finds the end of BGCOLOR.
  return DecodeText(html).replace(bareColour, QStringLiteral("\\1#\\2"));
}

TBrowserView::TBrowserView(QWidget* parent) : QTextBrowser(parent) {
  // With Qt's own link handling off, a click changes nothing until LinkActivated decides.
  setOpenLinks(false);
  setOpenExternalLinks(false);
  connect(this, &QTextBrowser::anchorClicked, this, &TBrowserView::LinkActivated);
}

QVariant TBrowserView::loadResource(int type, const QUrl& name) {
  if (!IsLocal(name)) return {};
  return QTextBrowser::loadResource(type, name);
}

void TBrowserView::LinkActivated(const QUrl& link) {
  if (link.scheme() == u"http" || link.scheme() == u"https" || link.scheme() == u"ftp") {
    OpenInBrowser(link.toString(QUrl::FullyEncoded).toStdString());
    return;
  }
  // Links inside a page are usually relative, so they are resolved against the page now shown.
  if (followLocalLinks_ && IsLocal(link)) setSource(source().resolved(link));
}

}  // namespace tarnbeck
