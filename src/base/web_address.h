// Addresses the program hands to a browser or writes as a link: http, https and ftp only, since
// browsers run javascript: and data: addresses.
#pragma once

#include <string_view>

namespace tarnbeck {

// True when the address starts with "http://", "https://" or "ftp://" and has more after it.
bool IsWebAddress(std::string_view address);

}  // namespace tarnbeck
