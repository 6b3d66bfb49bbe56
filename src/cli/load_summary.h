// What a load read, printed before the reports in text form, and the check that it read a log.
#pragma once

#include <string>

#include "core/log_request.h"

namespace tarnbeck {
class TLogAnalyzer;
}  // namespace tarnbeck

namespace tarnbeck::cli {

// The file list, the requests stored, the lines read and left out (malformed, excluded by extension
// or filter, outside the period) and those whose byte count was cut; verbose adds the first lines
// left out with the reason and the first lines cut.
std::string LoadSummary(const TLogFileDataParam& files, const TLogAnalyzer& analyzer, long long loadMs, bool verbose);

// Throws "no log lines recognised in ..." when lines were read and not one of them could be parsed
// (a file that is no log, such as a program), unless the load was interrupted.
void CheckLinesRecognised(const TLogFileDataParam& files, const TLogAnalyzer& analyzer);

}  // namespace tarnbeck::cli
