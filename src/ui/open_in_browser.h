// Opening an address of a report in the desktop's browser: http, https and ftp addresses only.
#pragma once

#include <QUrl>
#include <string_view>

namespace tarnbeck {

// The address to open for a text of a report: an http, https or ftp address as it is; a text
// without "://" (a host, perhaps with a path) as an http address. Another scheme, or a text that
// gives no valid address, gives an empty URL.
QUrl BrowserUrl(std::string_view text);

// Opens BrowserUrl(text) with the desktop's browser; false when it is refused or cannot be opened.
bool OpenInBrowser(std::string_view text);

}  // namespace tarnbeck
