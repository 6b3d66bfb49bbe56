// Reverse DNS of a loaded report's client addresses: the mass look-up that names every address it
// can and rewrites the host-name cache, and the single look-up of one address.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/analyze_log.h"
#include "net/reverse_dns.h"

namespace tarnbeck {

struct THostAddress {
  std::string Address;  // the pooled host text, a dotted IPv4 address
  int32_t HostIndex;    // its HostPool index
};

// The distinct host texts of the stored requests that are dotted addresses starting with 1..9,
// sorted, each with its HostPool index.
std::vector<THostAddress> CollectHostAddresses(const TLogAnalyzer& analyzer);

// What the "DNS Lookup" dialog shows; called on the thread that runs the look-ups.
struct TResolveHostsCallbacks {
  std::function<void(const std::string& name)> Status;      // each name found
  std::function<void(size_t done, size_t total)> Progress;  // first (0, total), then per completion
};

struct TResolveHostsResult {
  bool Cancelled = false;
  size_t Addresses = 0;  // looked up
  size_t Resolved = 0;   // named
};

// Looks up every address of CollectHostAddresses. When cancelled nothing changes. Otherwise each
// name found becomes a cache entry dated today and replaces the pooled host text, so that every
// request of that host shows it, and "DNSData.hld" in the analyzer's DataDir is rewritten with the
// valid entries it holds now plus the new ones. Throws TarnbeckError when the resolver cannot be set
// up or the file cannot be written (the file then stays as it was).
TResolveHostsResult ResolveAllHosts(TLogAnalyzer& analyzer, const TReverseLookupOptions& options,
                                    const TResolveHostsCallbacks& callbacks, const std::atomic<bool>& cancel);

// The first name of a dotted address. Nothing for a text that is no such address (it is not looked
// up) or when cancelled. Throws TarnbeckError "IP Address not found, Error #N" when no name came back.
std::optional<std::string> LookUpHostName(std::string_view text, const TReverseLookupOptions& options,
                                          const std::atomic<bool>& cancel);

}  // namespace tarnbeck
