// A report's list of log files: its active file lines expanded, each file examined for its format
// and the times of its first and last lines.
#pragma once

#include <string>
#include <vector>

#include "core/log_request.h"

namespace tarnbeck {

// Lines beginning with "1" are active; the rest of the line is a path that may hold wildcards. An
// active line that names no regular file is passed over; with notFound given, its path is added
// there.
TLogFileDataParam BuildLogFileList(const std::vector<std::string>& fileLines,
                                   std::vector<std::string>* notFound = nullptr);
// Fills the format code and the first and last times of a plain (not compressed) log file.
void ExamineLogFile(TLogFileData& file);

}  // namespace tarnbeck
