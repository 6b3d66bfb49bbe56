#include "base/web_address.h"

namespace tarnbeck {

bool IsWebAddress(std::string_view address) {
  for (const std::string_view scheme : {"http://", "https://", "ftp://"}) {
    if (address.size() > scheme.size() && address.substr(0, scheme.size()) == scheme) return true;
  }
  return false;
}

}  // namespace tarnbeck
