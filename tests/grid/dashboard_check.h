// Runs tests/grid/dashboard_check.py, which reads an HTML dashboard back with Python's html5lib.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace tarnbeck::test {

struct DashboardCheck {
  int ExitCode = -1;
  std::vector<std::string> Lines;  // its findings, one a line (see the script)

  // The lines that start with prefix ("row: id shown", "parse-error:" ...).
  std::vector<std::string> With(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& line : Lines)
      if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
  }
};

// page: the dashboard; json: the JSON output of the same reports, or empty.
inline DashboardCheck CheckDashboard(const std::string& page, const std::string& json = {}) {
  std::string command =
      "/usr/bin/python3 '" + std::string(TARNBECK_SOURCE_DIR) + "/tests/grid/dashboard_check.py' '" + page + "'";
  if (!json.empty()) command += " '" + json + "'";
  command += " 2>&1";
  DashboardCheck check;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return check;
  std::string output;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  const int status = pclose(pipe);
  check.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  for (size_t start = 0; start < output.size();) {
    const size_t end = output.find('\n', start);
    check.Lines.push_back(output.substr(start, end == std::string::npos ? std::string::npos : end - start));
    start = end == std::string::npos ? output.size() : end + 1;
  }
  return check;
}

}  // namespace tarnbeck::test
