// The dashboard's style sheet, written inline into its head: a responsive layout from 360 px wide
// up, light and dark colours by prefers-color-scheme, and a print form of one report per page.
#pragma once

#include <string_view>

namespace tarnbeck {

extern const std::string_view kDashboardStyle;

}  // namespace tarnbeck
