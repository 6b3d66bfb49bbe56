// Rules for report names and domains shared by every face that edits reports.
#pragma once

#include <functional>
#include <string>

namespace tarnbeck {

constexpr size_t kMaxReportNameLength = 30;

// The first validation message for a report's domain and name, or "" when both pass.
std::string ValidateReportSettings(const std::string& domain, const std::string& name);

// "Copy of NAME", else "Copy (2) of NAME", "Copy (3) of NAME" ... the first that does not exist,
// each cut to the stored name length.
std::string CopyName(const std::string& name, const std::function<bool(const std::string&)>& exists);

}  // namespace tarnbeck
