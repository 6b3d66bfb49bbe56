// The engine's Locale filled from a Qt locale: date and time forms, separators, names and currency.
#pragma once

#include <QLocale>
#include <QString>
#include <string>

#include "base/locale.h"

namespace tarnbeck {

// A Qt date or time format ("dd.MM.yyyy", "h:mm:ss AP") as a strftime pattern of Locale; time zone
// and millisecond fields are left out.
std::string StrftimePattern(const QString& qtFormat);

// The C library's collation of the environment is kept.
Locale LocaleFromQt(const QLocale& qtLocale);

}  // namespace tarnbeck
