#include "app/report_names.h"

namespace tarnbeck {

std::string ValidateReportSettings(const std::string& domain, const std::string& name) {
  if (domain.empty()) return "Domain Name is missing";
  if (name.empty()) return "Report Name is missing";
  if (domain.rfind("www.", 0) == 0 || domain.rfind("ww.", 0) == 0) return "Invalid Domain Name";
  return "";
}

std::string CopyName(const std::string& name, const std::function<bool(const std::string&)>& exists) {
  // Names are kept to 30 characters: compare the name as it will be stored, so that a long name's
  // copies still get names of their own.
  const auto stored = [](const std::string& text) { return text.substr(0, kMaxReportNameLength); };
  std::string copy = stored("Copy of " + name);
  for (int n = 2; exists(copy); ++n) copy = stored("Copy (" + std::to_string(n) + ") of " + name);
  return copy;
}

std::string CopyReport(TDM1& store) {
  const TReportDefinition original = store.ReadReport();
  std::string name;
  store.InsertReport(original, [&](const TDM1::TNameTaken& taken) {
    name = CopyName(original.Name, taken);
    return name;
  });
  return name;
}

}  // namespace tarnbeck
