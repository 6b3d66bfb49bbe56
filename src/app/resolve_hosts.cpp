/*
 * Turns the client addresses of the stored requests into host names. CollectHostAddresses gathers
 * the distinct addresses, ResolveAllHosts looks them up together, and the names found go into the
 * host pool, the name cache and its file. Nothing is changed until the whole look-up has ended
 * without being cancelled. LookUpHostName asks for one address and leaves pool and cache alone.
 */
#include "app/resolve_hosts.h"

#include <algorithm>

#include "base/error.h"
#include "core/host_name_cache.h"
#include "store/atomic_file.h"

namespace tarnbeck {

std::vector<THostAddress> CollectHostAddresses(const TLogAnalyzer& analyzer) {
  const THashStringList& pool = analyzer.HostPool;
  // One flag per pool entry, so a host with thousands of requests is parsed only once.
  std::vector<bool> seen(pool.DenseCount());
  std::vector<THostAddress> hosts;
  for (int32_t i = 0; i < analyzer.RequestCount; ++i) {
    const int32_t host = analyzer.Requests[static_cast<size_t>(i)].Host;
    const size_t id = pool.DenseId(host);
    if (seen[id]) continue;
    seen[id] = true;
    const std::string_view text = pool.Get(host);
    if (ParseDottedAddress(text)) hosts.push_back({std::string(text), host});
  }
  // std::unique drops only neighbours, so equal addresses must be sorted next to each other first.
  std::sort(hosts.begin(), hosts.end(),
            [](const THostAddress& a, const THostAddress& b) { return a.Address < b.Address; });
  // Two pool entries may hold the same text after names were put into the pool: the first serves.
  hosts.erase(std::unique(hosts.begin(), hosts.end(),
                          [](const THostAddress& a, const THostAddress& b) { return a.Address == b.Address; }),
              hosts.end());
  return hosts;
}

TResolveHostsResult ResolveAllHosts(TLogAnalyzer& analyzer, const TReverseLookupOptions& options,
                                    const TResolveHostsCallbacks& callbacks, const std::atomic<bool>& cancel) {
  const std::vector<THostAddress> hosts = CollectHostAddresses(analyzer);
  std::vector<std::string> addresses;
  for (const THostAddress& host : hosts) addresses.push_back(host.Address);
  // Sized beforehand so that each completion can store its name by index, in whatever order the
  // answers come. An entry left empty means that no name was found.
  std::vector<std::string> names(hosts.size());

  TReverseLookupCallbacks lookups;
  lookups.Completed = [&](size_t index, int error, const std::vector<std::string>& found) {
    if (error != 0) return;
    names[index] = found.front();
    if (callbacks.Status) callbacks.Status(names[index]);
  };
  lookups.Progress = callbacks.Progress;
  if (callbacks.Progress) callbacks.Progress(0, hosts.size());
  TResolveHostsResult result;
  result.Addresses = hosts.size();
  // On cancel the names gathered so far are dropped, although Status may already have shown them.
  if (!ReverseLookupAll(addresses, options, lookups, cancel)) {
    result.Cancelled = true;
    return result;
  }

  const TDateTime today = Today();
  std::vector<THostNameEntry> added;
  for (size_t i = 0; i < hosts.size(); ++i) {
    if (names[i].empty()) continue;
    // Parsed again for the numeric form the cache needs, and before Put, which replaces this very
    // text with the name.
    const std::optional<uint32_t> address = ParseDottedAddress(analyzer.HostPool.Get(hosts[i].HostIndex));
    if (!address) continue;
    added.push_back({*address, names[i], today});
    analyzer.HostPool.Put(hosts[i].HostIndex, names[i]);
  }
  // Counted before the entries are moved into the cache below.
  result.Resolved = added.size();
  // The file as it is now, not as the last load saw it: a report that loaded no file has an empty
  // cache, and rewriting from that would throw every entry away.
  const std::string path = analyzer.DataDir + kHostNameCacheFile;
  analyzer.HostNames.Read(path, today);
  analyzer.HostNames.Merge(std::move(added));
  WriteFileAtomically(path, analyzer.HostNames.FileBytes(), 0644);
  return result;
}

std::optional<std::string> LookUpHostName(std::string_view text, const TReverseLookupOptions& options,
                                          const std::atomic<bool>& cancel) {
  if (!ParseDottedAddress(text)) return std::nullopt;
  int error = 0;
  std::string name;
  TReverseLookupCallbacks callbacks;
  callbacks.Completed = [&](size_t, int code, const std::vector<std::string>& names) {
    error = code;
    if (code == 0) name = names.front();
  };
  // Cancelling is tested before the error code, so a cancelled look-up returns nothing instead of
  // throwing.
  if (!ReverseLookupAll({std::string(text)}, options, callbacks, cancel)) return std::nullopt;
  if (error != 0) throw TarnbeckError("IP Address not found, Error #" + std::to_string(error));
  return name;
}

}  // namespace tarnbeck
