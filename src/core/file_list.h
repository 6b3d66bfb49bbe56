// A report's list of log files: its active file lines expanded, each file examined for its format
// and the times of its first and last lines.
#pragma once

#include <string>
#include <vector>

#include "core/log_request.h"

namespace tarnbeck {

// Lines beginning with "1" are active; the rest of the line is a path that may hold wildcards.
TLogFileDataParam BuildLogFileList(const std::vector<std::string>& fileLines);
// Fills the format code and the first and last times of a plain (not compressed) log file.
void ExamineLogFile(TLogFileData& file);

}  // namespace tarnbeck
