// The title of the program's message boxes.
#pragma once

#include <QString>

namespace tarnbeck {

inline QString ProgramTitle() { return QStringLiteral("Tarnbeck File Analyzer"); }

}  // namespace tarnbeck
