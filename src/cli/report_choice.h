// The reports a user names with --report: by action name, caption, or category and caption.
#pragma once

#include <string>
#include <vector>

#include "app/report_catalog.h"

namespace tarnbeck::cli {

// The reports that a --report value names. The value is one name or several separated by commas;
// a name is "all" (every report of the export list), an action name ("actRefDomains"), a caption
// ("Browser"), or a caption with its category ("Referring Domains", "referring/domains",
// "Referring - Domains"), in any case. Throws UsageError for an unknown name, with the closest
// names, and for a caption that more than one category has.
std::vector<const TReportAction*> ResolveReportNames(const std::string& value);

// "Category/Caption", or the caption alone for a report without a category.
std::string CategoryCaption(const TReportAction& action);

}  // namespace tarnbeck::cli
