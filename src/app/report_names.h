// Rules for report names and domains shared by every face that edits reports.
#pragma once

#include <functional>
#include <string>

#include "store/report_store.h"

namespace tarnbeck {

// The first validation message for a report's domain and name, or "" when both pass.
std::string ValidateReportSettings(const std::string& domain, const std::string& name);

// "Copy of NAME", else "Copy (2) of NAME", "Copy (3) of NAME" ... the first that does not exist,
// each cut to the stored name length.
std::string CopyName(const std::string& name, const std::function<bool(const std::string&)>& exists);

// Adds a copy of the current report under its CopyName, chosen as the copy is stored so that
// copies made at once by two programs get names of their own; the copy becomes the current
// report. Returns its name.
std::string CopyReport(TDM1& store);

}  // namespace tarnbeck
