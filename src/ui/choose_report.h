// Choosing the report to open when none was named: a list of the stored reports' names.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "store/report_store.h"

namespace tarnbeck {

// The chosen report's name; nothing on Cancel. The store's cursor may move.
using TChooseReport = std::function<std::optional<std::string>(QWidget* parent, TDM1& store)>;

// Asks for one of the stored reports by name. With no report stored it says how to make one.
std::optional<std::string> ChooseReport(QWidget* parent, TDM1& store);

}  // namespace tarnbeck
