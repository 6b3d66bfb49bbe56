/*
 * Turns a text of a report into a URL and opens it on the desktop only when BrowserUrl gives one
 * that isn't empty.
 */
#include "ui/open_in_browser.h"

#include <QDesktopServices>
#include <string>

#include "base/web_address.h"
#include "ui/text_decode.h"

namespace tarnbeck {

QUrl BrowserUrl(std::string_view text) {
  std::string address(text);
  if (!IsWebAddress(address)) {
    if (address.empty() || address.find("://") != std::string::npos) return {};
    address = "http://" + address;
  }
  const QUrl url(DecodeText(address));
  const QString scheme = url.scheme();
  if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https" && scheme != u"ftp"))
    return {};
  return url;
}

bool OpenInBrowser(std::string_view text) {
  const QUrl url = BrowserUrl(text);
  return !url.isEmpty() && QDesktopServices::openUrl(url);
}

}  // namespace tarnbeck
