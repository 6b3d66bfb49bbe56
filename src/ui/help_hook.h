// How a dialog asks for a help topic: the owner opens data/help/<topic>.html, or does nothing.
#pragma once

#include <QString>
#include <functional>

namespace tarnbeck {

using THelpHook = std::function<void(const QString& topic)>;

}  // namespace tarnbeck
