// What a load read, printed before the reports in text form.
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

}  // namespace tarnbeck::cli
