// When the context actions of the report grid are offered, by the report on show and its selected
// row, and the address that "Open navigator at domain" opens.
#pragma once

#include <string>
#include <string_view>

#include "grid/vr_tree.h"

namespace tarnbeck {

struct TContextStates {
  bool TargetHits = false;  // "Show target hits..."
  bool JumpURL = false;     // "Open navigator at URL" and "Open navigator at domain"
  bool DNSLookup = false;   // "DNS Lookop IP address"
  bool WhoIs = false;       // "Who Is lookup address"
};

// reportCode: the report on show (0: none); row: the grid's selected row, null when none.
TContextStates ContextStates(int reportCode, const TVrRow* row);

// The host part of an address: what follows its first "//" (when it has one), up to the next "/".
std::string AddressDomain(std::string_view address);

}  // namespace tarnbeck
