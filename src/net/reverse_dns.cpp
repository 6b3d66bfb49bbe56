/*
 * Resolves a list of IPv4 addresses to names by keeping a bounded number of c-ares queries in
 * flight on one channel. Run alternates between starting look-ups and waiting for socket events;
 * c-ares then calls OnHost, which passes the result to Complete for counting and reporting.
 * Everything happens on the calling thread, so the counters need no lock; the cancel flag is the
 * one value meant to be set from elsewhere. ParseResolverAddress separately checks the text form
 * of a resolver before it is used.
 */
#include "net/reverse_dns.h"

#include <ares.h>
#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>

#include "base/error.h"

namespace tarnbeck {
namespace {

// How long the event loop waits at most before it looks at the cancel flag again.
constexpr int kCancelPollMs = 100;

[[noreturn]] void FailSetup(int status) {
  throw TarnbeckError(std::string("Cannot set up the DNS resolver: ") + ares_strerror(status));
}

// If the initialisation throws, call_once leaves the flag unset and the next call tries again.
void InitLibrary() {
  static std::once_flag once;
  std::call_once(once, [] {
    const int status = ares_library_init(ARES_LIB_INIT_ALL);
    if (status != ARES_SUCCESS) FailSetup(status);
  });
}

// The buffer has the size of the larger IPv6 form, so it serves both attempts.
bool IsNumericAddress(const std::string& text) {
  unsigned char buffer[sizeof(in6_addr)];
  return inet_pton(AF_INET, text.c_str(), buffer) == 1 || inet_pton(AF_INET6, text.c_str(), buffer) == 1;
}

// The server list in the form c-ares reads: "a.b.c.d:port" or "[v6]:port".
std::string ServerList(const TResolverAddress& resolver) {
  // A colon can only come from IPv6, whose brackets keep the port apart: "::1" with port 53
  // becomes "[::1]:53".
  const bool ipv6 = resolver.Host.find(':') != std::string::npos;
  return (ipv6 ? "[" + resolver.Host + "]" : resolver.Host) + ":" + std::to_string(resolver.Port);
}

using TChannel = std::unique_ptr<ares_channeldata, void (*)(ares_channel)>;

// One run of look-ups over one c-ares channel. Completions are delivered from inside c-ares, so a
// callback's exception is parked and rethrown by Run once c-ares has returned.
class TLookupRun {
 public:
  TLookupRun(const std::vector<std::string>& addresses, const TReverseLookupOptions& options,
             const TReverseLookupCallbacks& callbacks);
  // Destroying the channel completes what is still outstanding with ARES_EDESTRUCTION; those are
  // dropped.
  ~TLookupRun() {
    // Must be set before the reset: destroying the channel calls OnHost for open queries, and the
    // flag keeps those from reaching the caller's callbacks.
    stopping_ = true;
    channel_.reset();
  }
  TLookupRun(const TLookupRun&) = delete;
  TLookupRun& operator=(const TLookupRun&) = delete;

  bool Run(const std::atomic<bool>& cancel);

 private:
  // c-ares hands back a single pointer, so this pairs the run with the index of the address.
  struct TQuery {
    TLookupRun* Run;
    size_t Index;
  };

  static void OnHost(void* arg, int status, int timeouts, hostent* host);
  void Start(size_t index);
  void Complete(size_t index, int status, const hostent* host);
  void WaitForEvents();

  const std::vector<std::string>& addresses_;
  const TReverseLookupCallbacks& callbacks_;
  // c-ares holds pointers to these elements, so the vector must not grow or shrink once look-ups
  // have started.
  std::vector<TQuery> queries_;  // the callback argument of each address
  size_t next_ = 0;
  size_t outstanding_ = 0;
  size_t done_ = 0;
  bool stopping_ = false;
  std::exception_ptr failure_;
  TChannel channel_{nullptr, ares_destroy};
};

TLookupRun::TLookupRun(const std::vector<std::string>& addresses, const TReverseLookupOptions& options,
                       const TReverseLookupCallbacks& callbacks)
    : addresses_(addresses), callbacks_(callbacks) {
  InitLibrary();
  for (size_t i = 0; i < addresses.size(); ++i) queries_.push_back({this, i});
  ares_options settings{};
  int mask = ARES_OPT_TIMEOUTMS | ARES_OPT_TRIES;
  settings.timeout = options.TimeoutMs;
  settings.tries = options.Tries;
  // A given server answers alone: the hosts file of this machine has no say.
  char dnsOnly[] = "b";
  if (!options.Resolver.Host.empty()) {
    settings.lookups = dnsOnly;
    mask |= ARES_OPT_LOOKUPS;
  }
  ares_channel channel = nullptr;
  int status = ares_init_options(&channel, &settings, mask);
  if (status != ARES_SUCCESS) FailSetup(status);
  // The channel gets its owner before the servers are set, so a failure there still destroys it.
  channel_.reset(channel);
  if (!options.Resolver.Host.empty()) {
    status = ares_set_servers_ports_csv(channel, ServerList(options.Resolver).c_str());
    if (status != ARES_SUCCESS) FailSetup(status);
  }
}

// Returns true once all addresses have completed, which is at once for an empty list. Returning
// false leaves the open queries to the destructor.
bool TLookupRun::Run(const std::atomic<bool>& cancel) {
  const size_t total = addresses_.size();
  while (done_ < total) {
    if (cancel.load(std::memory_order_relaxed)) return false;
    while (outstanding_ < kMaxOutstandingLookups && next_ < total && !failure_) Start(next_++);
    // Look-ups can complete inside Start, so there may be nothing left to wait for.
    if (!failure_ && outstanding_ > 0) WaitForEvents();
    if (failure_) std::rethrow_exception(failure_);
  }
  return true;
}

void TLookupRun::Start(size_t index) {
  // Counted before anything can complete, because Complete takes it off again, possibly before
  // Start returns.
  ++outstanding_;
  if (callbacks_.Started) callbacks_.Started(index);
  in_addr address;
  if (inet_aton(addresses_[index].c_str(), &address) == 0) {
    // Text that is no IPv4 address completes here without a query, so it still counts towards the
    // total.
    Complete(index, ARES_EBADNAME, nullptr);
    return;
  }
  // c-ares may complete the look-up before it returns (a hosts-file answer).
  ares_gethostbyaddr(channel_.get(), &address, sizeof address, AF_INET, OnHost, &queries_[index]);
}

void TLookupRun::OnHost(void* arg, int status, int, hostent* host) {
  const TQuery& query = *static_cast<TQuery*>(arg);
  TLookupRun& run = *query.Run;
  // After a first failure, further completions are ignored; Run is about to rethrow and the first
  // exception must not be overwritten.
  if (run.stopping_ || run.failure_) return;
  try {
    run.Complete(query.Index, status, host);
  } catch (...) {
    run.failure_ = std::current_exception();
  }
}

// The counters move before the callbacks run, so Progress already includes this look-up.
void TLookupRun::Complete(size_t index, int status, const hostent* host) {
  --outstanding_;
  ++done_;
  std::vector<std::string> names;
  if (status == ARES_SUCCESS && host != nullptr) {
    if (host->h_name != nullptr && *host->h_name != '\0') names.emplace_back(host->h_name);
    for (char** alias = host->h_aliases; alias != nullptr && *alias != nullptr; ++alias) names.emplace_back(*alias);
  }
  // A successful answer without any name is reported as ARES_ENODATA, so error 0 guarantees at
  // least one name.
  const int error = status != ARES_SUCCESS ? status : names.empty() ? ARES_ENODATA : 0;
  if (callbacks_.Completed) callbacks_.Completed(index, error, names);
  if (callbacks_.Progress) callbacks_.Progress(done_, addresses_.size());
}

// Waits once for socket activity, at most about kCancelPollMs, and lets c-ares handle what
// happened. Without activity c-ares still gets a call, since that is how it notices expired
// queries and retries or fails them.
void TLookupRun::WaitForEvents() {
  ares_socket_t sockets[ARES_GETSOCK_MAXNUM];
  const int bits = ares_getsock(channel_.get(), sockets, ARES_GETSOCK_MAXNUM);
  pollfd fds[ARES_GETSOCK_MAXNUM];
  nfds_t count = 0;
  for (int i = 0; i < ARES_GETSOCK_MAXNUM; ++i) {
    const short events = static_cast<short>((ARES_GETSOCK_READABLE(bits, i) ? POLLIN : 0) |
                                            (ARES_GETSOCK_WRITABLE(bits, i) ? POLLOUT : 0));
    if (events != 0) fds[count++] = {sockets[i], events, 0};
  }
  timeval longest{0, kCancelPollMs * 1000};
  timeval wait;
  const timeval* until = ares_timeout(channel_.get(), &longest, &wait);
  // Rounds microseconds up: 250 µs becomes 1 ms. Rounding down would give 0 and make the loop spin
  // until the deadline.
  const int waitMs = static_cast<int>(until->tv_sec * 1000 + (until->tv_usec + 999) / 1000);
  if (poll(fds, count, waitMs) <= 0) {
    ares_process_fd(channel_.get(), ARES_SOCKET_BAD, ARES_SOCKET_BAD);  // time-outs only
    return;
  }
  for (nfds_t i = 0; i < count; ++i) {
    // Errors and hang-ups count as readable, so c-ares reads the socket and meets the failure
    // itself.
    const bool readable = (fds[i].revents & (POLLIN | POLLERR | POLLHUP)) != 0;
    const bool writable = (fds[i].revents & POLLOUT) != 0;
    ares_process_fd(channel_.get(), readable ? fds[i].fd : ARES_SOCKET_BAD, writable ? fds[i].fd : ARES_SOCKET_BAD);
  }
}

}  // namespace

TResolverAddress ParseResolverAddress(const std::string& text) {
  std::string host = text;
  std::optional<std::string> port;
  if (text.starts_with('[')) {
    const size_t close = text.find(']');
    const std::string rest = close == std::string::npos ? "" : text.substr(close + 1);
    // A missing "]" or stray text after it empties the host, which the numeric check below then
    // rejects. "[::1]:5353" has its bracket at 4, giving host "::1" and port "5353".
    host = close == std::string::npos || !(rest.empty() || rest.starts_with(':')) ? "" : text.substr(1, close - 1);
    if (rest.starts_with(':')) port = rest.substr(1);
  } else if (std::count(text.begin(), text.end(), ':') == 1) {  // more colons: a bare IPv6 address
    const size_t colon = text.find(':');
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
  }
  const bool portValid =
      !port || (!port->empty() && port->size() <= 5 && port->find_first_not_of("0123456789") == std::string::npos &&
                std::stoi(*port) >= 1 && std::stoi(*port) <= 65535);
  if (!IsNumericAddress(host) || !portValid)
    throw TarnbeckError("The resolver \"" + text +
                        "\" is not a numeric IP address with an optional port (HOST[:PORT]).");
  return {host, port ? std::stoi(*port) : 53};
}

bool ReverseLookupAll(const std::vector<std::string>& addresses, const TReverseLookupOptions& options,
                      const TReverseLookupCallbacks& callbacks, const std::atomic<bool>& cancel) {
  // The run keeps references to the addresses and callbacks, which outlive it here; its destructor
  // drops open queries before this function returns.
  TLookupRun run(addresses, options, callbacks);
  return run.Run(cancel);
}

}  // namespace tarnbeck
