#include "ui/context_actions.h"

namespace tarnbeck {
namespace {

// The referrer Domains, Pages and URL reports: their first cell is a referring address.
bool IsReferrerReport(int code) { return code >= 16 && code <= 18; }

bool CellFilled(const TVrRow* row, int col) {
  return row != nullptr && col < row->CellCount() && !row->GetText(col).empty();
}

}  // namespace

TContextStates ContextStates(int reportCode, const TVrRow* row) {
  TContextStates states;
  states.JumpURL = IsReferrerReport(reportCode);
  // Column 3 of the referrer reports is the number of targets the referred visitors reached.
  states.TargetHits = states.JumpURL && row != nullptr && row->CellCount() > 3 && row->GetFloat(3) > 0;
  states.DNSLookup = reportCode == 9 || reportCode == 10;
  // Page Referring and Target Referring look up the referrer in their second column.
  if (reportCode == 19 || reportCode == 20)
    states.WhoIs = CellFilled(row, 1);
  else
    states.WhoIs = reportCode == 8 || reportCode == 9 || reportCode == 10 || IsReferrerReport(reportCode);
  return states;
}

std::string AddressDomain(std::string_view address) {
  if (const size_t slashes = address.find("//"); slashes != std::string_view::npos) address.remove_prefix(slashes + 2);
  return std::string(address.substr(0, address.find('/')));
}

}  // namespace tarnbeck
