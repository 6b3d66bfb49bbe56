// Reverse (PTR) look-ups of IPv4 addresses through c-ares, many at once.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace tarnbeck {

// The most look-ups that are outstanding at any moment.
constexpr size_t kMaxOutstandingLookups = 64;

// Where the look-ups go. An empty Host means the system's resolver configuration.
struct TResolverAddress {
  std::string Host;  // a numeric IPv4 or IPv6 address
  int Port = 53;
};

// "HOST", "HOST:PORT", "[IPV6]" or "[IPV6]:PORT" with a numeric address; throws TarnbeckError.
TResolverAddress ParseResolverAddress(const std::string& text);

struct TReverseLookupOptions {
  TResolverAddress Resolver;
  int TimeoutMs = 2000;  // for the first try; c-ares lengthens it for the next
  int Tries = 2;
};

// All of them are called on the thread that runs the look-ups.
struct TReverseLookupCallbacks {
  std::function<void(size_t index)> Started;
  // error is 0 when the look-up gave at least one name (the first is the primary name), otherwise
  // the resolver's error number.
  std::function<void(size_t index, int error, const std::vector<std::string>& names)> Completed;
  std::function<void(size_t done, size_t total)> Progress;
};

// Looks up each dotted address; every look-up completes exactly once, in any order. Returns false
// when cancel was set before all had completed: the outstanding ones are dropped without a
// completion. Throws TarnbeckError when the resolver cannot be set up.
bool ReverseLookupAll(const std::vector<std::string>& addresses, const TReverseLookupOptions& options,
                      const TReverseLookupCallbacks& callbacks, const std::atomic<bool>& cancel);

}  // namespace tarnbeck
