// loggen: writes synthetic but realistic web-server access logs.
//
//   loggen sample DIR
//       Three weeks of traffic for a small demo site: a gzip'd combined log,
//       a plain combined log and a W3C extended log.
//   loggen big --lines N --out FILE [--format combined|w3c] [--seed S] [--days D]
//       A large log for benchmarks (N lines over D days ending 2026-11-30).
//
// Traffic is modelled as sessions: people reading a few pages together with
// the images, stylesheets and scripts those pages pull in, crawlers walking the
// site, feed readers, link-preview bots, scripts and vulnerability scanners.
// Sessions overlap in time and are merged into one time-ordered stream.
//
// All randomness comes from a self-contained xoshiro256** generator and plain
// integer / IEEE arithmetic, so the same arguments always give byte-identical
// files. Gzip output uses zlib's gzopen, whose header carries no timestamp.
// Keep at most one draw from the generator per expression (unless the draws
// are sequenced by ?:, && or ||): the order in which the operands of + or the
// arguments of a call are evaluated differs between compilers.
//
// Build: g++ -O2 -std=c++20 -Wall -Wextra -o loggen bench/loggen.cpp -lz

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <queue>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Random numbers
// ---------------------------------------------------------------------------

uint64_t splitmix64(uint64_t& state) {
  // The caller's state moves on by an odd constant, so repeated calls pass through all 2^64 states
  // before one recurs. The two steps that follow scramble only the local copy z, and each can be
  // undone, so different states give different results.
  uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// Stateless scrambling of a number, used to derive stable attributes from ids.
uint64_t mix64(uint64_t x) { return splitmix64(x); }

// FNV-1a; std::hash is not guaranteed to be the same everywhere.
uint64_t fnv1a(std::string_view s) {
  // Returned unchanged for an empty string, since the loop then has nothing to mix in.
  uint64_t h = 0xcbf29ce484222325ULL;
  // Read as unsigned char so that bytes from 0x80 up hash alike whether plain char is signed or
  // not. A sign-extended byte would flip the upper bits of h too.
  for (unsigned char c : s) {
    h ^= c;
    h *= 0x100000001b3ULL;
  }
  return h;
}

// Natural logarithm from basic IEEE arithmetic only, so results do not depend
// on the C library's implementation.
double ln(double x) {
  // Requires x > 0; exponential, the caller here, passes values in (0, 1].
  int e = 0;
  double m = std::frexp(x, &e);  // x = m * 2^e, m in [0.5, 1)
  // Moves m into the range from about 0.707 to 1.414, centred on 1, where the series below
  // converges fast. For x = 8, frexp gives m = 0.5 and e = 4; this turns them into m = 1 and e =
  // 3, so the result is exactly 3 times ln 2.
  if (m < 0.70710678118654752) {
    m *= 2;
    --e;
  }
  // Uses ln m = 2 * (s + s^3/3 + s^5/5 + ...). With m in the range above, s stays within about
  // 0.172 of zero.
  const double s = (m - 1) / (m + 1);
  const double s2 = s * s;
  double term = s;
  double sum = 0;
  // Twenty odd terms, k = 1 to 39. Each power is at least some 33 times smaller than the one
  // before, so the last terms lie far below the precision of a double.
  for (int k = 1; k < 40; k += 2) {
    sum += term / k;
    term *= s2;
  }
  return 2 * sum + e * 0.69314718055994530942;
}

// The run shares one of these through World, so adding, removing or reordering a draw anywhere
// changes everything generated after it. Code that must not disturb that stream makes its own Rng
// from a derived seed, as browser_client and build_site do.
class Rng {
 public:
  // The seed is a private copy that splitmix64 advances four times. Since only one splitmix64
  // state maps to zero, the four words cannot all be zero, a state this generator could never
  // leave.
  explicit Rng(uint64_t seed) {
    for (auto& w : s_) w = splitmix64(seed);
  }

  uint64_t next() {
    // Computed from the old s_[1], before the state is updated.
    const uint64_t result = std::rotl(s_[1] * 5, 7) * 9;
    // Must be saved before s_[1] is overwritten below; it is mixed into s_[2] only near the end.
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = std::rotl(s_[3], 45);
    return result;
  }

  // Uniform in [0, n), n > 0, without modulo bias.
  uint64_t below(uint64_t n) {
    // This is 2^64 mod n, the count of surplus values that would favour small remainders. For n =
    // 6 it is 4, so draws 0 to 3 are rejected and the rest divide evenly into sixes. For a power
    // of two it is 0 and nothing is rejected.
    const uint64_t threshold = (0 - n) % n;
    uint64_t x = next();
    while (x < threshold) x = next();
    return x % n;
  }

  // Uniform in [lo, hi].
  int64_t between(int64_t lo, int64_t hi) {
    // The width is taken in unsigned arithmetic, so negative bounds work: between(-40, 40) is
    // below(81) - 40. Requires lo <= hi. When both are equal the answer is fixed, but a draw is
    // still used.
    return lo + static_cast<int64_t>(below(static_cast<uint64_t>(hi - lo) + 1));
  }

  // Uniform in [0, 1).
  double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

  // Uses exactly one draw whatever p is. With p = 0 it is never true, because unit() is not below
  // 0; with p = 1 it is always true, because unit() stays below 1.
  bool chance(double p) { return unit() < p; }

  // Subtracting from 1 turns [0, 1) into (0, 1], which keeps zero away from ln. The result is
  // never negative and at most about 37 times the mean.
  double exponential(double mean) { return -mean * ln(1.0 - unit()); }

  // Number of failures before the first success.
  int geometric(double p, int cap) {
    // The result lies in 0 to cap. A run that stops at n < cap has used n + 1 draws, one that
    // reaches the cap has used cap.
    int n = 0;
    while (n < cap && !chance(p)) ++n;
    return n;
  }

  template <class T, size_t N>
  const T& pick(const T (&items)[N]) {
    // N comes from the array type, so a table can grow or shrink without a count to maintain.
    return items[below(N)];
  }

  template <class T>
  const T& pick(const std::vector<T>& items) {
    // The vector must not be empty, because below(0) would divide by zero.
    return items[below(items.size())];
  }

 private:
  uint64_t s_[4];
};

// Picks from a table whose rows have an integer `weight`.
template <class T, size_t N>
const T& weighted(Rng& r, const T (&items)[N]) {
  // Weights are relative and need not add up to 100, but they must not be negative and their sum
  // must be above zero.
  uint64_t total = 0;
  for (const T& item : items) total += static_cast<uint64_t>(item.weight);
  // One draw in [0, total) is then walked down the rows. With the small site's downloads, weighted
  // 50, 18, 7 and 15, a draw of 60 passes the first row, leaves 10, and picks the second because
  // 10 < 18.
  uint64_t x = r.below(total);
  for (const T& item : items) {
    if (x < static_cast<uint64_t>(item.weight)) return item;
    x -= static_cast<uint64_t>(item.weight);
  }
  // With non-negative weights the loop has already returned, since x starts below their sum; this
  // only gives the function a value on its last path.
  return items[N - 1];
}

// An index in [0, n) whose popularity falls off roughly as 1/rank: choose one
// of the power-of-two bands [2^b - 1, 2^(b+1) - 1) evenly, then a member of it.
size_t popular_index(Rng& r, size_t n) {
  // Requires n > 0. For n = 10 there are four bands: index 0, indexes 1-2, 3-6 and 7-9. Each is
  // chosen a quarter of the time, so index 0 gets 1/4 of the picks, index 1 gets 1/8 and index 9
  // gets 1/12.
  const int bands = std::bit_width(n);
  const int b = static_cast<int>(r.below(static_cast<uint64_t>(bands)));
  const size_t lo = (size_t{1} << b) - 1;
  // The last band is usually cut short by n. It still holds at least one index, because bit_width
  // makes its lower edge at most n - 1.
  const size_t hi = std::min(n, (size_t{2} << b) - 1);
  return lo + static_cast<size_t>(r.below(hi - lo));
}

// ---------------------------------------------------------------------------
// Small string helpers
// ---------------------------------------------------------------------------

std::string num(int64_t v) {
  // An int64_t needs at most 20 characters with its sign. to_chars writes no terminating zero, so
  // the length is taken from res.ptr, and it ignores the locale.
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

// Same conversion as num, but written straight into the line being built, which saves a temporary
// string for each number in the log.
void append_num(std::string& out, int64_t v) {
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, res.ptr);
}

std::string dotted(int a, int b, int c, int d) { return num(a) + '.' + num(b) + '.' + num(c) + '.' + num(d); }

std::string dashed(int a, int b, int c, int d) { return num(a) + '-' + num(b) + '-' + num(c) + '-' + num(d); }

// Two digits per octet, padded with zeros, so the result is always eight characters: 91, 10, 28,
// 45 becomes 5b0a1c2d.
std::string hex_octets(int a, int b, int c, int d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02x%02x%02x%02x", a & 255, b & 255, c & 255, d & 255);
  return buf;
}

// Random letters and digits, as in short-link ids and click ids.
std::string token(Rng& r, int length) {
  static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string s;
  // The - 1 leaves out the array's terminating zero, which would otherwise turn up inside tokens.
  // Each character takes its own draws, in order from left to right.
  for (int i = 0; i < length; ++i) s.push_back(kChars[r.below(sizeof kChars - 1)]);
  return s;
}

// Form-encodes a search phrase the way browsers put it into a query string.
std::string encode_query(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Works on UTF-8 bytes, not characters, so "ö" becomes %C3%B6. The unsigned type keeps c >> 4
  // within 0 to 15 for such bytes.
  for (unsigned char c : text) {
    if (c == ' ') {
      out.push_back('+');
    } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
               c == '.' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

// Blank-separated word lists in the tables below.
size_t count_words(const char* list) {
  size_t n = 0;
  for (const char* p = list; *p;) {
    while (*p == ' ') ++p;
    // Blanks at the end of the list lead here, so they do not count as one more word.
    if (!*p) break;
    ++n;
    while (*p && *p != ' ') ++p;
  }
  return n;
}

// The view points into the list, so the list has to outlive it; the tables pass string literals. A
// k beyond the last word yields an empty view, because p then stays on the terminating zero.
std::string_view nth_word(const char* list, size_t k) {
  const char* p = list;
  for (;;) {
    while (*p == ' ') ++p;
    const char* start = p;
    while (*p && *p != ' ') ++p;
    if (k == 0) return std::string_view(start, static_cast<size_t>(p - start));
    --k;
  }
}

// ---------------------------------------------------------------------------
// Calendar. Times are seconds since 1970-01-01 00:00 on the server's own
// clock, which runs at +0100; W3C logs are written in UTC, one hour earlier.
// ---------------------------------------------------------------------------

constexpr int64_t kDay = 86400;
// Subtracted when a W3C line is formatted, and added to the limits of W3C jobs so that such a file
// begins and ends on UTC midnight.
constexpr int64_t kZoneShift = 3600;

const char* const kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Counts in years that begin in March, which puts the leap day at the very end of a year. Works
// for any Gregorian date; 2 November 2026 gives 20759.
int64_t days_from_civil(int64_t y, unsigned m, unsigned d) {
  // January and February belong to the year that began the previous March.
  y -= m <= 2;
  // Rounds down for negative years too, so that the year within the 400-year era stays in 0 to
  // 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned mp = m > 2 ? m - 3 : m + 9;
  // (153 * mp + 2) / 5 is the number of days before month mp, counted from March. For November mp
  // is 8, giving 245, so 2 November is day 246, counted from 0.
  const unsigned doy = (153 * mp + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era has 146097 days, and 719468 is the distance from 1 March of year 0 to 1 January 1970.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct Civil {
  int y;
  unsigned m;
  unsigned d;
};

// Inverse of days_from_civil: the same March-based eras, taken apart in the opposite order.
Civil civil_from_days(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The corrections take out leap days before dividing by 365; without them the last days of an
  // era would land in a year too many.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  // Months 1 and 2 were counted with the year before, so the year goes up by one for them.
  return {static_cast<int>(y + (m <= 2)), m, d};
}

// Knows no time zone: the result is midnight on the server's clock, and W3C jobs add kZoneShift to
// it themselves.
int64_t midnight(int y, unsigned m, unsigned d) { return days_from_civil(y, m, d) * kDay; }

// Day of the week, 0 = Sunday (1 January 1970 was a Thursday).
int weekday_of(int64_t t) { return static_cast<int>((t / kDay + 4) % 7); }

// Formats timestamps, caching the date part because consecutive lines share it.
class Stamp {
 public:
  // t must not be negative, here and in w3c, because the division and remainder that split it into
  // day and second round towards zero.
  void combined(std::string& out, int64_t t) {  // 02/Nov/2026:13:05:09
    set_day(t / kDay);
    out.append(clf_);
    out.push_back(':');
    clock(out, t % kDay);
  }

  void w3c(std::string& out, int64_t t) {  // 2026-11-02 13:05:09
    set_day(t / kDay);
    out.append(iso_);
    out.push_back(' ');
    clock(out, t % kDay);
  }

 private:
  static void two(std::string& out, int64_t v) {
    out.push_back(static_cast<char>('0' + v / 10));
    out.push_back(static_cast<char>('0' + v % 10));
  }

  // Takes the second within the day, 0 to 86399. For 47109 the three parts are 13, 785 % 60 = 5
  // and 9, which prints 13:05:09.
  static void clock(std::string& out, int64_t s) {
    two(out, s / 3600);
    out.push_back(':');
    two(out, s / 60 % 60);
    out.push_back(':');
    two(out, s % 60);
  }

  void set_day(int64_t day) {
    // The usual case, since log lines come in time order. Lines from the two formats share one
    // cached day, so both texts are rebuilt together below.
    if (day == day_) return;
    day_ = day;
    const Civil c = civil_from_days(day);
    // The month name comes from a table instead of strftime, so the locale cannot change the
    // output.
    std::snprintf(clf_, sizeof clf_, "%02u/%s/%04d", c.d, kMonthNames[c.m - 1], c.y);
    std::snprintf(iso_, sizeof iso_, "%04d-%02u-%02u", c.y, c.m, c.d);
  }

  // No day from 1970 on has this number, so the first call fills both texts.
  int64_t day_ = -1;
  char clf_[32] = {};
  char iso_[32] = {};
};

// ---------------------------------------------------------------------------
// Daily rhythm. People come during the day, most in the afternoon, fewer at
// weekends; robots come around the clock.
// ---------------------------------------------------------------------------

const double kHourShape[24] = {0.55, 0.36, 0.24, 0.17, 0.15, 0.19, 0.34, 0.68, 1.15, 1.62, 1.95, 2.12,
                               2.05, 2.18, 2.45, 2.66, 2.70, 2.52, 2.21, 2.02, 1.93, 1.72, 1.32, 0.90};
// Indexed by weekday_of, so Sunday has to stay first.
const double kWeekdayFactor[7] = {0.62, 1.00, 1.04, 1.02, 0.98, 0.88, 0.66};  // Sunday first
// Added to the human level of each minute. When that level is 0.15, at night, robots start 0.36 /
// 0.51 or about 71 percent of sessions; when it is 2.70, in the afternoon, about 12 percent.
constexpr double kRobotLevel = 0.36;

// Session arrival intensity per minute over the covered period, and the
// mapping from a position along its running total back to a time.
class Timeline {
 public:
  Timeline(int64_t begin, int64_t end, uint64_t seed) : begin_(begin), end_(end) {
    // end is inclusive, hence the + 1; the + 59 rounds a partial last minute up. A week gives
    // 604800 / 60 = 10080 minutes.
    const int64_t minutes = (end - begin + 1 + 59) / 60;
    human_.reserve(static_cast<size_t>(minutes));
    cum_.reserve(static_cast<size_t>(minutes) + 1);
    // cum_ has one entry more than human_: cum_[i] is the total before minute i, and the last
    // entry is the total for the period.
    cum_.push_back(0);
    for (int64_t i = 0; i < minutes; ++i) {
      const int64_t t = begin + i * 60;
      const int64_t day = t / kDay;
      // Besides the weekday, each day gets a factor of its own between 0.88 and 1.12. It is hashed
      // from day number and seed, so it costs no draw and a given day keeps it in whichever file
      // covers it.
      const double day_factor =
          kWeekdayFactor[weekday_of(t)] *
          (0.88 + 0.24 * static_cast<double>(mix64(static_cast<uint64_t>(day) ^ seed) >> 11) / 9007199254740992.0);
      const int64_t second = t % kDay;
      const int hour = static_cast<int>(second / 3600);
      const double frac = static_cast<double>(second % 3600) / 3600.0;
      // Interpolates between the full hours so that the rate does not jump, and wraps from 23 back
      // to 0. At 13:30 this is halfway between 2.18 and 2.45, about 2.32.
      const double level = kHourShape[hour] + (kHourShape[(hour + 1) % 24] - kHourShape[hour]) * frac;
      human_.push_back(day_factor * level);
      // The robot level makes each step positive, so the totals rise strictly. time_at depends on
      // that when it divides by the difference of two neighbours.
      cum_.push_back(cum_.back() + day_factor * level + kRobotLevel);
    }
  }

  double total() const { return cum_.back(); }

  int64_t time_at(double pos) const {
    // Positions at or past the end map to the last second of the period, which also keeps the
    // index i + 1 below in range.
    if (pos >= total()) return end_;
    // Finds the first total above pos; the minute that contains pos is the one before it. Busy
    // minutes cover a longer stretch of the running total, so evenly spread positions fall into
    // them more often.
    const auto it = std::upper_bound(cum_.begin(), cum_.end(), pos);
    const size_t i = static_cast<size_t>(it - cum_.begin()) - 1;
    const double frac = (pos - cum_[i]) / (cum_[i + 1] - cum_[i]);
    int64_t sec = static_cast<int64_t>(frac * 60);
    sec = std::clamp<int64_t>(sec, 0, 59);
    // The last minute may reach past the end when the period is not a whole number of minutes.
    return std::min(end_, begin_ + static_cast<int64_t>(i) * 60 + sec);
  }

  // Share of sessions starting at time t that are robots rather than people.
  double robot_share(int64_t t) const {
    // Clamped so that a time outside the period uses its first or last minute.
    const size_t i =
        static_cast<size_t>(std::clamp<int64_t>((t - begin_) / 60, 0, static_cast<int64_t>(human_.size()) - 1));
    return kRobotLevel / (kRobotLevel + human_[i]);
  }

 private:
  int64_t begin_;
  int64_t end_;
  // Level of human visits for each minute, without the robots, for robot_share.
  std::vector<double> human_;
  // Running total of people and robots together, in the same units as the positions write_log
  // steps through.
  std::vector<double> cum_;
};

// ---------------------------------------------------------------------------
// The site
// ---------------------------------------------------------------------------

const char* const kSiteOrigin = "https://www.tarnbeck-demo.example";

// The target has to start with a slash, and it is appended as it is, without further encoding.
std::string site_url(std::string_view target) { return kSiteOrigin + std::string(target); }

// An unscoped enum because its values are used as array indexes and shift counts. Their order must
// match kImageDirs.
enum Section : int {
  kHome,
  kProducts,
  kBlog,
  kDocs,
  kSupport,
  kDownloads,
  kMembers,
  kShop,
  kForum,
  kTags,
  kSectionCount
};

constexpr unsigned bit(Section s) { return 1u << s; }
// Ten sections give 1023, the ten lowest bits set. A new section placed before kSectionCount is
// included without a change here.
constexpr unsigned kAllSections = (1u << kSectionCount) - 1;

// One entry for each Section, in the same order.
const char* const kImageDirs[kSectionCount] = {
    "/images/",           "/images/products/", "/images/blog/", "/images/docs/",  "/images/support/",
    "/images/downloads/", "/members/images/",  "/images/shop/", "/images/forum/", "/images/tags/"};

// Pages present on both the small and the large site, most visited first.
struct CorePage {
  // Also the key by which phrases, links and code look a page up with Site::find, so renaming a
  // page means changing those too.
  const char* path;
  int size;
  Section section;
  // Pictures on the small site; the large site caps this at one.
  int images;
  bool nav;  // reachable through ordinary links
};

// Row order is data: popular_index favours low positions, so moving a row up brings that page more
// visits. Rows marked false stay out of the navigation list and are reached by name or through the
// members list.
const CorePage kCorePages[] = {
    {"/", 14211, kHome, 3, true},
    {"/products/", 11873, kProducts, 2, true},
    {"/products/widget-a.html", 9312, kProducts, 6, true},
    {"/docs/install.html", 16544, kDocs, 2, true},
    {"/blog/", 12980, kBlog, 2, true},
    {"/index.html", 14211, kHome, 3, true},
    {"/downloads/", 7722, kDownloads, 2, true},
    {"/docs/", 8841, kDocs, 1, true},
    {"/products/widget-b.html", 8877, kProducts, 3, true},
    {"/blog/2026/11/log-file-analyzer-comparison.html", 23119, kBlog, 3, true},
    {"/docs/quickstart.html", 12405, kDocs, 3, true},
    {"/about.html", 7310, kHome, 4, true},
    {"/products/pricing.html", 10022, kProducts, 1, true},
    {"/docs/log-formats.html", 19877, kDocs, 2, true},
    {"/blog/2026/05/reading-access-logs.html", 21455, kBlog, 3, true},
    {"/products/widget-c.html", 8410, kProducts, 3, true},
    {"/docs/configuration.html", 24310, kDocs, 2, true},
    {"/contact.html", 5120, kHome, 1, true},
    {"/products/gadget-x.html", 9933, kProducts, 6, true},
    {"/blog/2026/09/tarnbeck-1-2-released.html", 14203, kBlog, 2, true},
    {"/docs/faq.html", 15530, kDocs, 1, true},
    {"/products/compare.html", 13380, kProducts, 2, true},
    {"/support/", 6610, kSupport, 1, true},
    {"/products/index.html", 11873, kProducts, 2, true},
    {"/docs/reports.html", 17702, kDocs, 5, true},
    {"/blog/2026/08/caching-tips.html", 18233, kBlog, 2, true},
    {"/products/gadget-y.html", 9120, kProducts, 3, true},
    {"/news.html", 8020, kHome, 2, true},
    {"/docs/filters.html", 11207, kDocs, 2, true},
    {"/docs/index.html", 8841, kDocs, 1, true},
    {"/blog/2026/", 10440, kBlog, 1, true},
    {"/support/contact.php", 5890, kSupport, 1, true},
    {"/blog/2026/03/widget-a-launch.html", 15310, kBlog, 5, true},
    {"/docs/changelog.html", 20112, kDocs, 1, true},
    {"/products/accessories.html", 10876, kProducts, 8, true},
    {"/docs/api/", 6620, kDocs, 1, true},
    {"/docs/api/reference.html", 41233, kDocs, 2, true},
    {"/blog/2026/10/user-stories.html", 16650, kBlog, 5, true},
    {"/team.html", 6710, kHome, 8, true},
    {"/blog/2026/06/summer-sale.html", 9830, kBlog, 2, true},
    {"/blog/2026/01/new-year-plans.html", 11020, kBlog, 2, true},
    {"/support/tickets.php", 7420, kSupport, 1, true},
    {"/blog/2025/", 9210, kBlog, 1, true},
    {"/blog/2025/12/year-in-review.html", 19005, kBlog, 4, true},
    {"/blog/2025/11/hello-world.html", 6120, kBlog, 1, true},
    {"/press.html", 7450, kHome, 3, true},
    {"/jobs.html", 6388, kHome, 2, true},
    {"/privacy.html", 12873, kHome, 0, true},
    {"/imprint.html", 4410, kHome, 0, true},
    {"/sitemap.html", 9012, kHome, 0, true},
    {"/downloads/checksums.txt", 512, kDownloads, 0, true},
    {"/blog/feed.xml", 24566, kBlog, 0, false},
    {"/search.php", 6100, kSupport, 0, false},
    {"/shop/cart.php", 7710, kShop, 0, false},
    {"/shop/checkout.php", 9140, kShop, 1, false},
    {"/members/", 6020, kMembers, 1, false},
    {"/members/index.html", 6020, kMembers, 1, false},
    {"/members/profile.php", 5540, kMembers, 1, false},
    {"/members/downloads.html", 7180, kMembers, 1, false},
    {"/members/licenses.html", 5010, kMembers, 0, false},
    {"/members/settings.php", 6290, kMembers, 0, false},
    {"/members/billing.html", 6655, kMembers, 0, false},
};

// Stylesheets, scripts, fonts and icons shared by many pages.
struct SharedAsset {
  const char* path;
  int size;
  unsigned sections;  // sections whose pages use it
  const char* via;    // fonts and sprites are requested by the stylesheet, not the page
};

// Row order is the order in which a browser asks for them. They are attached to a page before its
// own pictures, so stylesheets and scripts come first in the log.
const SharedAsset kSmallSiteAssets[] = {
    {"/css/site.css", 28412, kAllSections, nullptr},
    {"/css/print.css", 2210, kAllSections, nullptr},
    {"/js/vendor.js", 91877, kAllSections, nullptr},
    {"/js/app.js", 18233, kAllSections, nullptr},
    {"/images/logo.png", 9843, kAllSections, nullptr},
    {"/fonts/inter-regular.woff2", 48256, kAllSections, "/css/site.css"},
    {"/fonts/inter-bold.woff2", 49120, bit(kHome) | bit(kProducts) | bit(kBlog), "/css/site.css"},
    {"/images/icons/sprite.svg", 12380, kAllSections, "/css/site.css"},
    {"/js/analytics.js", 6120, kAllSections & ~bit(kMembers), nullptr},
    {"/css/blog.css", 7330, bit(kBlog), nullptr},
    {"/css/docs.css", 9120, bit(kDocs), nullptr},
    {"/js/highlight.js", 33120, bit(kDocs) | bit(kBlog), nullptr},
    {"/js/shop.js", 14550, bit(kProducts) | bit(kShop), nullptr},
    {"/members/assets/members.css", 4120, bit(kMembers), nullptr},
};

const SharedAsset kLargeSiteAssets[] = {
    {"/assets/site.4f2a9c1e.css", 61230, kAllSections, nullptr},
    {"/assets/app.8d1e07b3.js", 148770, kAllSections, nullptr},
    {"/assets/shop.2c77e1a0.js", 22310, bit(kShop) | bit(kProducts), nullptr},
    {"/assets/forum.91ab3f02.css", 12044, bit(kForum), nullptr},
    {"/assets/docs.5d0e8b19.js", 41200, bit(kDocs), nullptr},
    {"/members/assets/members.css", 4120, bit(kMembers), nullptr},
};

struct Download {
  const char* path;
  int64_t size;
  // Relative to the other rows of the same table.
  int weight;
};

// The first row is also the file that command-line tools fetch, on either site; see Robot::tool.
const Download kSmallDownloads[] = {
    {"/downloads/tarnbeck-demo-1.2.tar.gz", 4718305, 50},
    {"/downloads/tarnbeck-demo-1.2.zip", 5102337, 18},
    {"/downloads/tarnbeck-demo-1.1.tar.gz", 4522190, 7},
    {"/downloads/tarnbeck-manual-1.2.pdf", 1853442, 15},
};

const Download kLargeDownloads[] = {
    {"/downloads/tarnbeck-demo-1.2.tar.gz", 4718305, 50}, {"/downloads/tarnbeck-demo-1.2.zip", 5102337, 18},
    {"/downloads/tarnbeck-demo-1.1.tar.gz", 4522190, 7},  {"/downloads/tarnbeck-demo-1.0.tar.gz", 4301877, 3},
    {"/downloads/tarnbeck-manual-1.2.pdf", 1853442, 15},  {"/media/intro-2026.mp4", 48211337, 8},
    {"/media/widget-a-demo.webm", 22904112, 5},
};

// Words the large site's generated pages are named from.
const char* const kAdjectives[] = {"blue",    "red",      "green", "black",   "compact",  "deluxe",
                                   "steel",   "wooden",   "smart", "quiet",   "portable", "classic",
                                   "rugged",  "mini",     "pro",   "ultra",   "eco",      "vintage",
                                   "modular", "wireless", "solar", "folding", "magnetic", "precision"};
const char* const kNouns[] = {"widget", "gadget",  "sprocket", "gizmo",   "bracket", "lamp",    "hinge",   "valve",
                              "sensor", "adapter", "cable",    "clamp",   "gear",    "spindle", "pump",    "filter",
                              "switch", "module",  "mount",    "toolkit", "drill",   "kettle",  "charger", "speaker"};
const char* const kShopCategories[] = {"widgets",     "gadgets",     "tools",  "spare-parts",
                                       "accessories", "electronics", "garden", "outdoor"};
const char* const kBlogOpenings[] = {"how-to-",       "notes-on-",      "a-guide-to-",   "why-we-like-",
                                     "lessons-from-", "five-tips-for-", "the-state-of-", "understanding-",
                                     "debugging-",    "measuring-"};
const char* const kBlogTopics[] = {"access-logs",     "caching",      "widget-care",  "release-notes", "performance",
                                   "security",        "monitoring",   "nginx",        "apache",        "iis",
                                   "reverse-proxies", "log-rotation", "geoip",        "bots",          "crawlers",
                                   "dashboards",      "privacy",      "http2",        "compression",   "cdn-setups",
                                   "status-codes",    "referrers",    "search-terms", "user-agents",   "time-zones"};
// The empty string fills three of the eight places, so about three posts in eight have no ending.
const char* const kBlogEndings[] = {"", "", "", "-part-2", "-revisited", "-in-practice", "-for-beginners", "-at-scale"};
const char* const kForumBoards[] = {"general",       "help",      "show-and-tell", "development",
                                    "announcements", "off-topic", "hardware",      "scripts"};
const char* const kForumWords[] = {"problem",  "widget",  "after",  "update",   "cannot", "parse",   "logs",
                                   "question", "gadget",  "config", "error",    "slow",   "report",  "install",
                                   "windows",  "linux",   "docker", "timezone", "gzip",   "wrong",   "numbers",
                                   "feature",  "request", "export", "csv",      "crash",  "upgrade", "help"};
const char* const kDocVersions[] = {"1.0", "1.1", "1.2", "2.0-beta"};
const char* const kDocTopics[] = {
    "install",   "quickstart",      "configuration",  "log-formats", "reports",      "filters",
    "faq",       "changelog",       "command-line",   "output-html", "output-csv",   "output-json",
    "aliases",   "time-zones",      "dns-lookups",    "caching",     "cron",         "windows",
    "macos",     "linux",           "docker",         "performance", "large-logs",   "compressed-logs",
    "w3c-logs",  "combined-logs",   "custom-formats", "referrers",   "search-terms", "user-agents",
    "robots",    "status-codes",    "file-types",     "hosts",       "domains",      "sessions",
    "languages", "troubleshooting", "upgrading",      "license"};

// Decides how a page behaves: a Folder can be requested without its slash, a Script is generated
// for each request, and Other loads no stylesheets, scripts or pictures of the shared tables.
enum class PageKind : uint8_t { Html, Folder, Script, Other };

// Pages are referred to by their index in Site::pages.
struct Page {
  std::string path;
  int size = 0;
  Section section = kHome;
  PageKind kind = PageKind::Html;
  bool dynamic = false;     // generated per request: size varies, never 304
  int sub_pages = 0;        // forum threads and listings have ?page=2.. variants
  // Holds indexes into Site::assets, shared assets first and the page's own pictures after them.
  std::vector<int> assets;  // what a browser loads along with it, in order
};

struct Asset {
  std::string path;
  int64_t size = 0;
  int status = 200;  // 404 for the odd broken link
  std::string via;   // referrer when not the page itself
};

// Looks at the ending only and is case-sensitive. SVG sprites and icons do not count as pictures
// here.
bool is_picture(std::string_view path) {
  return path.ends_with(".jpg") || path.ends_with(".png") || path.ends_with(".webp") || path.ends_with(".gif");
}

// Expects a path without a query string, since only the ending is tested.
PageKind kind_of(std::string_view path) {
  if (path.ends_with("/")) return PageKind::Folder;
  if (path.ends_with(".php")) return PageKind::Script;
  if (path.ends_with(".html")) return PageKind::Html;
  return PageKind::Other;
}

// The name a page's pictures are filed under: its file name, or the folder
// name for index pages.
std::string picture_stem(std::string_view path) {
  // Turns /products/index.html into /products/, so both spellings of an index page give the same
  // stem and share their picture files.
  if (path.ends_with("index.html")) path.remove_suffix(10);
  if (path.ends_with("/")) {
    path.remove_suffix(1);
    // For the root the path is empty by now and rfind returns npos; npos + 1 wraps to 0, the name
    // comes out empty and "home" takes its place.
    const size_t slash = path.rfind('/');
    std::string_view name = path.substr(slash + 1);
    return name.empty() ? "home" : std::string(name);
  }
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  // Takes what lies between the last slash and the last dot: /docs/faq.html gives faq.
  return std::string(path.substr(slash + 1, dot - slash - 1));
}

// Pages and assets are only ever appended, so an id, which is an index into its vector, stays
// valid for the life of the site. A reference into pages does not: the next add_page may move the
// vector.
class Site {
 public:
  explicit Site(bool large) : large_(large) {}

  std::vector<Page> pages;
  std::vector<Asset> assets;
  std::vector<int> nav;                      // browsable pages, most visited first
  std::vector<int> sections[kSectionCount];  // the same, per section
  std::vector<int> members;                  // members-only pages
  std::vector<int> products;                 // generated shop items (large site)
  int home = 0;

  // Assets are unique by path. When a path is already known, its id is returned and the size,
  // status and referrer passed in are ignored, so the first registration decides.
  int add_asset(const std::string& path, int64_t size, int status = 200, const char* via = nullptr) {
    auto it = asset_ids_.find(path);
    if (it != asset_ids_.end()) return it->second;
    const int id = static_cast<int>(assets.size());
    assets.push_back({path, size, status, via ? via : ""});
    asset_ids_.emplace(path, id);
    return id;
  }

  int add_page(std::string path, int size, Section section) {
    Page p;
    // Has to be read from the path before the path is moved into the page.
    p.kind = kind_of(path);
    p.dynamic = p.kind == PageKind::Script;
    p.path = std::move(path);
    p.size = size;
    p.section = section;
    // Plain text and feeds load nothing else.
    if (p.kind != PageKind::Other) {
      for (const SharedAsset& a : shared_assets()) {
        if (a.sections & bit(section)) p.assets.push_back(add_asset(a.path, a.size, 200, a.via));
      }
    }
    const int id = static_cast<int>(pages.size());
    // Needs p.path, so it must come before the page is moved into the vector. If a path is added
    // twice, find keeps returning the first page.
    page_ids_.emplace(p.path, id);
    pages.push_back(std::move(p));
    return id;
  }

  // Adds `count` pictures named after the page.
  void add_pictures(int page, int count) {
    // The reference survives the loop because add_asset grows only the assets vector, never pages.
    Page& p = pages[static_cast<size_t>(page)];
    const std::string stem = picture_stem(p.path);
    for (int i = 1; i <= count; ++i) {
      static const char* const kExt[] = {".jpg", ".png", ".webp"};
      const std::string base = kImageDirs[p.section] + stem + '-' + num(i);
      // Size and file type both follow from the name, so they cost no draw and a picture shared by
      // two pages is the same for both. Sizes run from 6000 to 245999 bytes.
      const uint64_t h = fnv1a(base);
      const int64_t size = 6000 + static_cast<int64_t>(h % 240000);
      p.assets.push_back(add_asset(base + kExt[h % 3], size));
    }
  }

  // Exact match on the path without a query; -1 when there is no such page. Several callers use
  // the result as an index at once, so the paths they pass must exist in kCorePages.
  int find(std::string_view path) const {
    auto it = page_ids_.find(std::string(path));
    return it == page_ids_.end() ? -1 : it->second;
  }

  bool large() const { return large_; }

 private:
  // A span lets one loop run over two tables of different length.
  std::span<const SharedAsset> shared_assets() const {
    if (large_) return kLargeSiteAssets;
    return kSmallSiteAssets;
  }

  bool large_;
  std::unordered_map<std::string, int> asset_ids_;
  std::unordered_map<std::string, int> page_ids_;
};

// Generated pages of the large site: a shop catalogue, a blog archive, a
// forum, versioned documentation and tag listings.
std::vector<int> add_generated_pages(Site& site, uint64_t seed) {
  // Collects the new ids in order of creation; build_site shuffles them before they enter the
  // navigation list.
  std::vector<int> added;
  auto add = [&](std::string path, int size, Section section) {
    const int id = site.add_page(std::move(path), size, section);
    added.push_back(id);
    return id;
  };

  // Listings are marked dynamic and get 40 result pages, from which Visit::query_for picks.
  for (const char* cat : kShopCategories) {
    const int p = add(std::string("/shop/") + cat + "/", 21000 + static_cast<int>(fnv1a(cat) % 9000), kShop);
    site.pages[static_cast<size_t>(p)].dynamic = true;
    site.pages[static_cast<size_t>(p)].sub_pages = 40;
    site.add_pictures(p, 1);
  }

  for (int i = 0; i < 16000; ++i) {
    // Attributes are hashed from seed and item number, so an item does not depend on the ones
    // before it. The offsets of the three loops are far enough apart (20743, 45324 and 61600) that
    // no two items of different loops hash the same number.
    const uint64_t h = mix64(seed ^ (0x5107ULL + static_cast<uint64_t>(i)));
    // Different bit ranges of h pick the adjective and the noun. The running number, 1000 to
    // 16999, makes the name unique; search_referral cuts it off again at the last dash, and
    // shopping draws item numbers from the same range.
    const std::string slug = std::string(kAdjectives[h % std::size(kAdjectives)]) + '-' +
                             kNouns[(h >> 16) % std::size(kNouns)] + '-' + num(1000 + i);
    // Categories take turns, so each gets 2000 of the 16000 products.
    const std::string path =
        std::string("/shop/") + kShopCategories[i % std::size(kShopCategories)] + '/' + slug + ".html";
    const int p = add(path, 18000 + static_cast<int>((h >> 24) % 30000), kShop);
    // Kept in order of creation, which serves as the popularity ranking for product searches.
    site.products.push_back(p);
    Page& page = site.pages[static_cast<size_t>(p)];
    page.assets.push_back(
        site.add_asset("/images/products/" + slug + ".jpg", 40000 + static_cast<int64_t>((h >> 32) % 260000)));
  }

  std::unordered_set<std::string> blog_paths;
  for (int i = 0; i < 2400; ++i) {
    const uint64_t h = mix64(seed ^ (0xb10cULL + static_cast<uint64_t>(i)));
    // Integer arithmetic spreads the posts evenly over 2014 to 2026: the last one, i = 2399, gives
    // 31187 / 2400 = 12 years after 2014.
    const int year = 2014 + i * 13 / 2400;
    const int month = 1 + static_cast<int>(h % 12);
    std::string slug = std::string(kBlogOpenings[(h >> 8) % std::size(kBlogOpenings)]) +
                       kBlogTopics[(h >> 16) % std::size(kBlogTopics)] +
                       kBlogEndings[(h >> 24) % std::size(kBlogEndings)];
    char folder[32];
    std::snprintf(folder, sizeof folder, "/blog/%d/%02d/", year, month);
    std::string path = folder + slug + ".html";
    // The word lists allow the same title twice in one month. The later post gets its running
    // number appended, which also changes the names of its pictures below.
    if (!blog_paths.insert(path).second) {
      slug += '-' + num(i);
      path = folder + slug + ".html";
      blog_paths.insert(path);
    }
    const int p = add(path, 12000 + static_cast<int>((h >> 32) % 28000), kBlog);
    Page& page = site.pages[static_cast<size_t>(p)];
    // None, one or two pictures.
    const int pictures = static_cast<int>((h >> 40) % 3);
    for (int k = 1; k <= pictures; ++k) {
      // The picture's path holds the year but not the month, so posts of one year with the same
      // title share picture files, with the size the first of them registered.
      page.assets.push_back(site.add_asset("/images/blog/" + num(year) + '/' + slug + '-' + num(k) + ".png",
                                           15000 + static_cast<int64_t>(mix64(h + static_cast<uint64_t>(k)) % 200000)));
    }
  }

  for (int i = 0; i < 16000; ++i) {
    const uint64_t h = mix64(seed ^ (0xf0a0ULL + static_cast<uint64_t>(i)));
    // The number makes the path unique whatever three words follow it.
    std::string path = std::string("/forum/") + kForumBoards[h % std::size(kForumBoards)] + '/' + num(10000 + i);
    for (int k = 0; k < 3; ++k) path += std::string("-") + kForumWords[(h >> (8 + 8 * k)) % std::size(kForumWords)];
    path += ".html";
    const int p = add(path, 15000 + static_cast<int>((h >> 40) % 75000), kForum);
    Page& page = site.pages[static_cast<size_t>(p)];
    page.dynamic = true;
    // 0 to 11 further pages; with 0 the thread fits on one page and gets no page query.
    page.sub_pages = static_cast<int>((h >> 50) % 12);
    const int avatars = 1 + static_cast<int>((h >> 56) % 3);
    for (int k = 0; k < avatars; ++k) {
      // Avatars come from a pool of 3000, so the same ones turn up in many threads. The size is
      // computed from the avatar number alone and is therefore the same wherever it appears.
      const uint64_t a = mix64(h + static_cast<uint64_t>(k)) % 3000;
      page.assets.push_back(site.add_asset("/images/avatars/" + num(static_cast<int64_t>(a)) + ".png",
                                           2000 + static_cast<int64_t>(a * 7 % 9000)));
    }
  }

  for (const char* version : kDocVersions) {
    for (const char* topic : kDocTopics) {
      const std::string path = std::string("/docs/") + version + '/' + topic + ".html";
      const int p = add(path, 9000 + static_cast<int>(fnv1a(path) % 30000), kDocs);
      // Tested on the topic without the version, so the versions of a topic agree on having a
      // picture. Its path has no version either, so they share one file.
      if (fnv1a(topic) % 3 == 0) {
        site.pages[static_cast<size_t>(p)].assets.push_back(site.add_asset(
            std::string("/images/docs/") + topic + ".png", 20000 + static_cast<int64_t>(fnv1a(topic) % 90000)));
      }
    }
  }

  for (const char* word : kAdjectives) add(std::string("/tag/") + word + "/", 14000, kTags);
  for (const char* word : kNouns) add(std::string("/tag/") + word + "/", 14000, kTags);
  // Only tag pages get this; the section test leaves the values set above for listings and threads
  // alone.
  for (int p : added) {
    if (site.pages[static_cast<size_t>(p)].section == kTags) site.pages[static_cast<size_t>(p)].sub_pages = 6;
  }
  return added;
}

// The order matters. Core pages are added first and lead the navigation list, then come the
// lookups by path, then the generated pages, and the section lists are filled last from the
// finished navigation list.
Site build_site(bool large, uint64_t seed) {
  Site site(large);
  std::vector<int> nav;
  for (const CorePage& c : kCorePages) {
    const int p = site.add_page(c.path, c.size, c.section);
    // The large site's pages are leaner: one picture at most.
    site.add_pictures(p, large ? std::min(c.images, 1) : c.images);
    // Members' pages go into their own list and not into nav, so ordinary browsing and crawling
    // cannot pick them. Remaining pages without the nav flag are only found by path.
    if (c.section == kMembers) {
      site.members.push_back(p);
    } else if (c.nav) {
      nav.push_back(p);
    }
  }
  site.home = site.find("/");

  // A picture that went missing from an old post; every reader's browser gets a 404.
  const int review = site.find("/blog/2025/12/year-in-review.html");
  // The size 0 is not used: a status other than 200 makes load_assets take the size of the error
  // page.
  site.pages[static_cast<size_t>(review)].assets.push_back(site.add_asset("/images/blog/banner-2025.gif", 0, 404));
  // For this page the number is a range of ticket numbers, not of further pages: query_for turns
  // it into ids 1000 to 1300.
  site.pages[static_cast<size_t>(site.find("/support/tickets.php"))].sub_pages = 300;

  if (large) {
    std::vector<int> generated = add_generated_pages(site, seed);
    // Which generated pages are popular is a matter of chance.
    Rng r(seed ^ 0x5eedf00dULL);
    // A Fisher-Yates shuffle with one pick per step. It has its own generator, so the large site's
    // extra draws leave the main stream alone. Only the generated pages are shuffled; the core
    // pages keep the top ranks.
    for (size_t i = generated.size(); i > 1; --i) std::swap(generated[i - 1], generated[r.below(i)]);
    nav.insert(nav.end(), generated.begin(), generated.end());
  }
  site.nav = nav;
  // Walking nav in order gives each section list the same ranking. The list for members stays
  // empty, which landing_in and next_page allow for.
  for (int p : nav) site.sections[site.pages[static_cast<size_t>(p)].section].push_back(p);
  return site;
}

// ---------------------------------------------------------------------------
// Where visitors come from
// ---------------------------------------------------------------------------

struct Phrase {
  const char* text;
  // Must be the path of a core page, because search_referral uses the result of find without
  // checking it.
  const char* landing;
  int weight;
};

const Phrase kPhrases[] = {
    {"log file analyzer", "/", 30},
    {"widget a review", "/products/widget-a.html", 22},
    {"tarnbeck demo download", "/downloads/", 18},
    {"tarnbeck", "/", 14},
    {"blue widgets price", "/products/pricing.html", 9},
    {"widget a vs widget b", "/products/compare.html", 8},
    {"how to read apache access logs", "/blog/2026/05/reading-access-logs.html", 10},
    {"combined log format", "/docs/log-formats.html", 9},
    {"w3c extended log format fields", "/docs/log-formats.html", 5},
    {"tarnbeck install", "/docs/install.html", 8},
    {"tarnbeck configuration example", "/docs/configuration.html", 5},
    {"gadget x manual", "/products/gadget-x.html", 5},
    {"web server statistics tool", "/", 7},
    {"http caching tips", "/blog/2026/08/caching-tips.html", 6},
    {"access log 304 status meaning", "/docs/faq.html", 4},
    {"tarnbeck 1.2 release notes", "/blog/2026/09/tarnbeck-1-2-released.html", 4},
    {"log analyzer comparison 2026", "/blog/2026/11/log-file-analyzer-comparison.html", 6},
    {"widget accessories", "/products/accessories.html", 3},
    {"widget größe tabelle", "/products/widget-b.html", 2},
    {"анализатор логов", "/", 2},
};

struct Engine {
  const char* prefix;  // followed by the encoded phrase
  const char* suffix;
  const char* bare;  // what is sent when the engine hides the query, or nullptr
  // Relative share among the engines, used for phrases in plain ASCII; others get their engine by
  // alphabet.
  int weight;
};

const Engine kEngines[] = {
    {"https://www.google.com/search?q=", "", "https://www.google.com/", 42},
    {"https://www.google.de/search?q=", "", "https://www.google.de/", 8},
    {"https://www.google.co.uk/search?q=", "", "https://www.google.co.uk/", 5},
    {"https://www.bing.com/search?q=", "&form=QBLH", nullptr, 12},
    {"https://duckduckgo.com/?q=", "&ia=web", "https://duckduckgo.com/", 9},
    {"https://search.yahoo.com/search?p=", "&fr=yfp-t", nullptr, 4},
    {"https://yandex.ru/search/?text=", "&lr=213", nullptr, 3},
    {"https://www.ecosia.org/search?q=", "", nullptr, 3},
    {"https://www.baidu.com/s?wd=", "", nullptr, 1},
};

// This and the next engine are chosen directly by search_referrer, so their weight has no effect.
const Engine kYandex = {"https://yandex.ru/search/?text=", "&lr=213", nullptr, 1};
const Engine kGoogleDe = {"https://www.google.de/search?q=", "", "https://www.google.de/", 1};

// Two of the eight places are empty, so a quarter of product searches have no ending.
const char* const kPhraseEndings[] = {"", "", "price", "review", "buy", "manual", "spare parts", "vs"};

struct ExternalLink {
  const char* url;
  const char* landing;
  int weight;
};

// The rows that point to /old-page.html are there to fail: the site has no such page, and
// outside_link turns them into a 404 with a referrer.
const ExternalLink kExternalLinks[] = {
    {"https://news.ycombinator.com/item?id=45871203", "/blog/2026/11/log-file-analyzer-comparison.html", 6},
    {"https://www.reddit.com/r/selfhosted/comments/1op4k2x/lightweight_log_analyzer/", "/", 6},
    {"https://www.reddit.com/r/sysadmin/comments/1oj9c3m/reading_access_logs/",
     "/blog/2026/05/reading-access-logs.html", 4},
    {"https://stackoverflow.com/questions/79412233/parse-apache-combined-log-format", "/docs/log-formats.html", 5},
    {"https://github.com/tarnbeck/tarnbeck-demo", "/downloads/", 4},
    {"http://www.widget-fans.net/links.html", "/old-page.html", 4},
    {"https://forum.homelab-talk.org/t/which-log-analyzer/8812", "/", 3},
    {"https://lobste.rs/s/k3xq9a/tarnbeck_1_2", "/blog/2026/09/tarnbeck-1-2-released.html", 2},
    {"https://alternativeto.net/software/tarnbeck/about/", "/", 2},
    {"https://blog.kvernes.no/2026/10/small-tools-i-like.html", "/products/widget-a.html", 2},
    {"https://www.gadgetfreunde.de/forum/thread/4711-widget-a-erfahrungen", "/products/widget-a.html", 2},
    {"https://en.wikipedia.org/wiki/Common_Log_Format", "/docs/log-formats.html", 2},
    {"https://www.widgetworld.net/reviews/widget-b/", "/products/widget-b.html", 2},
    {"http://bookmarks.oldwebring.org/tools.html", "/old-page.html", 1},
};

// Hosts of forums and blogs that link to pages of the large site.
const char* const kLinkingSites[] = {"forum.homelab-talk.org/t/",      "community.widgetworld.net/threads/",
                                     "discuss.sysadmin-cafe.io/t/",    "www.gadgetfreunde.de/forum/thread/",
                                     "blog.kvernes.no/2026/",          "www.reddit.com/r/homeimprovement/comments/",
                                     "board.werkstatt-talk.de/topic/", "www.diyforums.co.uk/threads/"};

enum class SocialSite { Twitter, Facebook, LinkedIn, Mastodon };

struct SocialSource {
  SocialSite site;
  int weight;
};

const SocialSource kSocialSources[] = {
    {SocialSite::Twitter, 4}, {SocialSite::Facebook, 4}, {SocialSite::LinkedIn, 2}, {SocialSite::Mastodon, 2}};

// Pages that moved (answered 301) and pages that are gone (404) but still asked for.
const char* const kMovedPages[] = {"/products.html",        "/download.html",  "/index.php?page=about",
                                   "/docs/v1/install.html", "/blog/index.php", "/widget-a.html"};
// None of these may be added to the site's pages, or the crawler would log a 404 for a page that
// visitors get with a 200.
const char* const kGonePages[] = {"/old-page.html", "/blog/2019/07/spring-sale.html", "/products/widget-z.html",
                                  "/beta/", "/docs/old/setup.html"};

// ---------------------------------------------------------------------------
// Clients: user agents and network addresses
// ---------------------------------------------------------------------------

struct AgentRow {
  // Relative to the other rows; the sums differ from table to table.
  int weight;
  const char* agent;
};

const AgentRow kBrowsers[] = {
    {170,
     "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/142.0.0.0 Safari/537.36"},
    {55,
     "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/141.0.0.0 Safari/537.36"},
    {25,
     "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/143.0.0.0 Safari/537.36"},
    {60,
     "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/142.0.0.0 Safari/537.36 "
     "Edg/142.0.0.0"},
    {18,
     "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/141.0.0.0 Safari/537.36 "
     "Edg/141.0.0.0"},
    {40, "Mozilla/5.0 (Windows NT 10.0; Win64; x64; rv:145.0) Gecko/20100101 Firefox/145.0"},
    {9, "Mozilla/5.0 (Windows NT 10.0; Win64; x64; rv:140.0) Gecko/20100101 Firefox/140.0"},
    {8,
     "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/142.0.0.0 Safari/537.36 "
     "OPR/125.0.0.0"},
    {70,
     "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/142.0.0.0 "
     "Safari/537.36"},
    {55,
     "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/26.1 "
     "Safari/605.1.15"},
    {12,
     "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/18.6 "
     "Safari/605.1.15"},
    {15, "Mozilla/5.0 (Macintosh; Intel Mac OS X 10.15; rv:145.0) Gecko/20100101 Firefox/145.0"},
    {6,
     "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/142.0.0.0 "
     "Safari/537.36 Edg/142.0.0.0"},
    {25, "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/142.0.0.0 Safari/537.36"},
    {18, "Mozilla/5.0 (X11; Linux x86_64; rv:145.0) Gecko/20100101 Firefox/145.0"},
    {8, "Mozilla/5.0 (X11; Ubuntu; Linux x86_64; rv:144.0) Gecko/20100101 Firefox/144.0"},
    {5,
     "Mozilla/5.0 (X11; CrOS x86_64 14541.0.0) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/142.0.0.0 Safari/537.36"},
    {150,
     "Mozilla/5.0 (Linux; Android 10; K) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/142.0.0.0 Mobile Safari/537.36"},
    {40,
     "Mozilla/5.0 (Linux; Android 10; K) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/141.0.0.0 Mobile Safari/537.36"},
    {25,
     "Mozilla/5.0 (Linux; Android 10; K) AppleWebKit/537.36 (KHTML, like Gecko) SamsungBrowser/29.0 Chrome/136.0.0.0 "
     "Mobile Safari/537.36"},
    {8, "Mozilla/5.0 (Android 16; Mobile; rv:145.0) Gecko/145.0 Firefox/145.0"},
    {10, "Mozilla/5.0 (Linux; Android 10; K) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/142.0.0.0 Safari/537.36"},
    {110,
     "Mozilla/5.0 (iPhone; CPU iPhone OS 18_7 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/26.1 "
     "Mobile/15E148 Safari/604.1"},
    {30,
     "Mozilla/5.0 (iPhone; CPU iPhone OS 18_6_2 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/18.6 "
     "Mobile/15E148 Safari/604.1"},
    {20,
     "Mozilla/5.0 (iPhone; CPU iPhone OS 18_7 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) "
     "CriOS/142.0.7444.128 Mobile/15E148 Safari/604.1"},
    {15,
     "Mozilla/5.0 (iPad; CPU OS 18_7 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/26.1 "
     "Mobile/15E148 Safari/604.1"},
};

// Selects how robot_address forms the host name; None logs the bare address.
enum class Rdns { None, Google, Bing, Yandex, Baidu, Apple, Ahrefs };
// Pages fetches documents only, Rendered now and then adds the stylesheets and scripts of a page,
// and Images asks for pictures instead of pages.
enum class CrawlStyle { Pages, Rendered, Images };

// Page counts, gap, robots share and style are read by Crawl only. Previewers and feed readers use
// the agent, the weight and the networks.
struct BotProfile {
  const char* agent;
  int weight;
  // First three octets each, separated by blanks; robot_address adds the last one.
  const char* nets;  // /24 networks it comes from
  Rdns rdns;
  // Bounds for the length of a crawl, both included; the small site cuts the result down to 12.
  int min_pages;
  int max_pages;
  int mean_gap;        // seconds between fetches
  int robots_percent;  // visits that start with /robots.txt
  CrawlStyle style;
};

// A macro so that the crawlers that share these networks can use one string literal inside the
// table.
#define GOOGLE_NETS \
  "66.249.64 66.249.65 66.249.66 66.249.68 66.249.70 66.249.72 66.249.73 66.249.75 66.249.77 66.249.79"

const BotProfile kCrawlers[] = {
    {"Mozilla/5.0 (compatible; Googlebot/2.1; +http://www.google.com/bot.html)", 16, GOOGLE_NETS, Rdns::Google, 3, 120,
     25, 40, CrawlStyle::Pages},
    {"Mozilla/5.0 (Linux; Android 6.0.1; Nexus 5X Build/MMB29P) AppleWebKit/537.36 (KHTML, like Gecko) "
     "Chrome/142.0.7444.59 Mobile Safari/537.36 (compatible; Googlebot/2.1; +http://www.google.com/bot.html)",
     16, GOOGLE_NETS, Rdns::Google, 3, 100, 25, 30, CrawlStyle::Rendered},
    {"Googlebot-Image/1.0", 4, GOOGLE_NETS, Rdns::Google, 2, 40, 30, 20, CrawlStyle::Images},
    {"Mozilla/5.0 AppleWebKit/537.36 (KHTML, like Gecko; compatible; bingbot/2.0; +http://www.bing.com/bingbot.htm) "
     "Chrome/116.0.1938.76 Safari/537.36",
     12, "157.55.39 207.46.13 40.77.167 40.77.177 52.167.144", Rdns::Bing, 2, 60, 30, 50, CrawlStyle::Rendered},
    {"Mozilla/5.0 (compatible; YandexBot/3.0; +http://yandex.com/bots)", 6,
     "5.255.253 5.255.231 213.180.203 87.250.224 95.108.213", Rdns::Yandex, 2, 40, 40, 60, CrawlStyle::Pages},
    {"Mozilla/5.0 (compatible; Baiduspider/2.0; +http://www.baidu.com/search/spider.html)", 4,
     "220.181.108 116.179.32 180.76.15", Rdns::Baidu, 1, 15, 60, 30, CrawlStyle::Pages},
    {"DuckDuckBot/1.1; (+http://duckduckgo.com/duckduckbot.html)", 3, "20.191.45 40.88.21 52.142.26", Rdns::None, 1, 10,
     20, 50, CrawlStyle::Pages},
    {"Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.4 "
     "Safari/605.1.15 (Applebot/0.1; +http://www.apple.com/go/applebot)",
     4, "17.241.219 17.241.227 17.22.237 17.58.101", Rdns::Apple, 2, 30, 30, 60, CrawlStyle::Pages},
    {"Mozilla/5.0 (compatible; AhrefsBot/7.0; +http://ahrefs.com/robot/)", 8, "54.36.148 54.36.149 51.222.253 5.39.1",
     Rdns::Ahrefs, 10, 150, 8, 70, CrawlStyle::Pages},
    {"Mozilla/5.0 (compatible; SemrushBot/7~bl; +http://www.semrush.com/bot.html)", 7,
     "85.208.96 85.208.98 185.191.171", Rdns::None, 10, 100, 10, 70, CrawlStyle::Pages},
    {"Mozilla/5.0 AppleWebKit/537.36 (KHTML, like Gecko); compatible; GPTBot/1.2; +https://openai.com/gptbot", 8,
     "20.171.207 52.230.152 4.227.36", Rdns::None, 5, 200, 3, 60, CrawlStyle::Pages},
    {"Mozilla/5.0 AppleWebKit/537.36 (KHTML, like Gecko; compatible; ClaudeBot/1.0; +claudebot@anthropic.com)", 7,
     "216.73.216 216.73.217", Rdns::None, 5, 150, 4, 70, CrawlStyle::Pages},
};

// Fetch one shared page (plus its preview picture) when someone posts a link.
const BotProfile kPreviewers[] = {
    {"facebookexternalhit/1.1 (+http://www.facebook.com/externalhit_uatext.php)", 10,
     "69.63.184 173.252.83 31.13.103 66.220.149", Rdns::None, 1, 1, 0, 0, CrawlStyle::Pages},
    {"Twitterbot/1.0", 5, "199.16.157 199.59.150", Rdns::None, 1, 1, 0, 0, CrawlStyle::Pages},
    {"Slackbot-LinkExpanding 1.0 (+https://api.slack.com/robots)", 3, "3.88.202 54.209.13", Rdns::None, 1, 1, 0, 0,
     CrawlStyle::Pages},
    {"Mozilla/5.0 (compatible; Discordbot/2.0; +https://discordapp.com)", 3, "35.227.62 34.75.19", Rdns::None, 1, 1, 0,
     0, CrawlStyle::Pages},
    {"LinkedInBot/1.0 (compatible; Mozilla/5.0; Apache-HttpClient +http://www.linkedin.com)", 2, "108.174.2 108.174.5",
     Rdns::None, 1, 1, 0, 0, CrawlStyle::Pages},
};

const BotProfile kFeedReaders[] = {
    {"Feedly/1.0 (+http://www.feedly.com/fetcher.html; 37 subscribers; like FeedFetcher-Google)", 8,
     "52.201.112 54.174.52", Rdns::None, 1, 1, 0, 0, CrawlStyle::Pages},
    {"NewsBlur Feed Fetcher - 9 subscribers - https://www.newsblur.com/site/7421934/tarnbeck-demo-blog "
     "(Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.1 "
     "Safari/605.1.15)",
     4, "159.203.81 104.131.55", Rdns::None, 1, 1, 0, 0, CrawlStyle::Pages},
    {"Mozilla/5.0 (compatible; inoreader.com; 6 subscribers)", 4, "144.76.59 148.251.9", Rdns::None, 1, 1, 0, 0,
     CrawlStyle::Pages},
    {"Tiny Tiny RSS/24.09 (Unsupported) (https://tt-rss.org/)", 3, "88.198.47 95.217.180 178.63.12", Rdns::None, 1, 1,
     0, 0, CrawlStyle::Pages},
    {"FreshRSS/1.24.3 (Linux; https://freshrss.org)", 3, "82.165.71 85.214.132 217.160.48", Rdns::None, 1, 1, 0, 0,
     CrawlStyle::Pages},
};

// The uptime monitor checking the home page around the clock.
const char* const kMonitorAgent = "Mozilla/5.0+(compatible; UptimeRobot/2.0; http://www.uptimerobot.com/)";
const char* const kMonitorAddress = "216.144.250.150";

const AgentRow kToolAgents[] = {
    {10, "curl/8.11.1"}, {5, "curl/7.81.0"},        {10, "python-requests/2.32.3"}, {4, "python-requests/2.31.0"},
    {6, "Wget/1.21.4"},  {4, "Go-http-client/1.1"}, {2, "Python-urllib/3.12"},      {2, "axios/1.7.9"},
};

const AgentRow kScannerAgents[] = {
    {8, "python-requests/2.32.3"},
    {4, "curl/8.5.0"},
    {8, "Go-http-client/1.1"},
    {5, "Mozilla/5.0 zgrab/0.x"},
    {3, "Mozilla/5.0 (compatible; CensysInspect/1.1; +https://about.censys.io/)"},
    {6,
     "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/91.0.4472.124 "
     "Safari/537.36"},
    {4, "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 Safari/537.36"},
    {3, "Mozilla/5.0 (Windows NT 6.1; Win64; x64; rv:47.0) Gecko/20100101 Firefox/47.0"},
};

enum class Method : uint8_t { Get, Head, Post };

// The switch has no default, so a compiler can warn when a new method is not handled. Get leaves
// the switch and is returned at the end, which gives the function a value on each path.
const char* method_name(Method m) {
  switch (m) {
    case Method::Head:
      return "HEAD";
    case Method::Post:
      return "POST";
    case Method::Get:
      break;
  }
  return "GET";
}

// What scanners try: software the site does not run, and files nobody should see.
struct Probe {
  const char* target;
  // Also selects the size: scan writes the 403 body for 403 and the 404 body otherwise.
  int status;
  Method method;
};

const Probe kProbes[] = {
    {"/wp-login.php", 404, Method::Get},
    {"/wp-admin/", 404, Method::Get},
    {"/xmlrpc.php", 404, Method::Post},
    {"/wp-content/plugins/wp-file-manager/readme.txt", 404, Method::Get},
    {"/.env", 403, Method::Get},
    {"/.git/config", 403, Method::Get},
    {"/.aws/credentials", 403, Method::Get},
    {"/phpmyadmin/", 404, Method::Get},
    {"/admin/", 404, Method::Get},
    {"/administrator/index.php", 404, Method::Get},
    {"/config.php.bak", 404, Method::Get},
    {"/vendor/phpunit/phpunit/src/Util/PHP/eval-stdin.php", 404, Method::Post},
    {"/cgi-bin/luci/;stok=/locale", 404, Method::Get},
    {"/server-status", 403, Method::Get},
    {"/actuator/env", 404, Method::Get},
    {"/owa/auth/logon.aspx", 404, Method::Get},
    {"/boaform/admin/formLogin", 404, Method::Post},
    {"/.DS_Store", 404, Method::Get},
    {"/backup.zip", 404, Method::Get},
    {"/HNAP1/", 404, Method::Get},
    {"/solr/admin/info/system?wt=json", 404, Method::Get},
    {"/.well-known/security.txt", 404, Method::Get},
    {"/api/v1/pods", 404, Method::Get},
    {"/telescope/requests", 404, Method::Get},
};

// Each value has its own case in make_address, which fixes the range of first octets and the form
// of the host name.
enum class Net {
  Plain,
  V6,
  TOnline,
  RoadRunner,
  Comcast,
  BT,
  Telefonica,
  Orange,
  Verizon,
  Vodafone,
  Amazon,
  Hetzner,
  Ovh
};

struct NetRow {
  Net net;
  int weight;
};

const NetRow kHomeNets[] = {{Net::Plain, 44},  {Net::V6, 6},       {Net::TOnline, 9},    {Net::RoadRunner, 7},
                            {Net::Comcast, 8}, {Net::BT, 4},       {Net::Telefonica, 4}, {Net::Orange, 5},
                            {Net::Verizon, 5}, {Net::Vodafone, 4}, {Net::Amazon, 2},     {Net::Hetzner, 2}};
// Used for scanners and scripts; home connections draw from the table above.
const NetRow kServerNets[] = {{Net::Plain, 50}, {Net::Amazon, 20}, {Net::Hetzner, 15}, {Net::Ovh, 15}};

// First octets of networks in public use (no private, reserved or multicast ranges).
const int kPublicFirstOctets[] = {
    2,   5,   23,  31,  37,  41,  45,  46,  49,  58,  59,  60,  61,  62,  64,  65,  77,  78,  79,  80,  81,  82,
    83,  84,  85,  86,  87,  88,  89,  90,  91,  92,  93,  94,  95,  101, 103, 106, 109, 110, 111, 112, 113, 114,
    115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 130, 131, 138, 141, 145, 146, 151, 152, 154, 157, 158,
    159, 161, 162, 163, 164, 173, 175, 176, 177, 178, 179, 180, 181, 182, 183, 185, 186, 187, 188, 189, 190, 191,
    193, 194, 195, 196, 197, 200, 201, 202, 210, 211, 212, 213, 217, 218, 219, 220, 221, 222};

const char* const kV6Prefixes[] = {"2a02:8108", "2003:e5",   "2001:16b8", "2a01:cb19", "2600:1700",
                                   "2601:647",  "2a00:23c7", "2406:3003", "2a02:a45a", "2804:14c"};
const char* const kRoadRunnerRegions[] = {"nyc",      "socal", "austin", "carolina", "twcny",
                                          "columbus", "kc",    "neo",    "rochester"};
const char* const kComcastStates[] = {"ca", "wa", "ma", "il", "pa", "fl", "co", "ga", "mi", "nj", "tx", "or"};
const char* const kOrangeCities[] = {"par", "lyo", "mar", "tou", "bor", "nan", "lil", "idf", "ncy", "rns"};
const char* const kVerizonRegions[] = {"nycmny", "washdc", "phlapa", "bstnma", "nwrknj", "tampfl", "dllstx", "lsanca"};

// Both are filled in either way. If there is no name, host repeats the address, so the formatters
// need no special case.
struct Address {
  std::string ip;    // what IIS logs (c-ip)
  std::string host;  // what Apache logs with name lookups on: the name if reverse DNS answers
};

Address make_address(Rng& r, Net net) {
  auto octet = [&r] { return static_cast<int>(r.below(256)); };
  // Leaves out 0 and 255, which are not ordinary host addresses in a /24 network.
  auto last = [&r] { return static_cast<int>(r.between(1, 254)); };
  auto choose = [&r](std::initializer_list<int> firsts) {
    return *(firsts.begin() + static_cast<std::ptrdiff_t>(r.below(firsts.size())));
  };
  int a = 0;
  // Three separate statements keep the order of the draws fixed. They are made for IPv6 as well,
  // where the values go unused; skipping them would change what follows.
  int b = octet();
  int c = octet();
  int d = last();
  std::string host;
  switch (net) {
    case Net::Plain:
      a = r.pick(kPublicFirstOctets);
      break;
    case Net::V6: {
      std::string ip = r.pick(kV6Prefixes);
      // Counts the groups the prefix already has: "2a02:8108" has one colon and so two groups,
      // which leaves 8 - 1 - 1 = 6 to add.
      const int groups = 8 - static_cast<int>(std::count(ip.begin(), ip.end(), ':')) - 1;
      char buf[8];
      for (int i = 0; i < groups; ++i) {
        std::snprintf(buf, sizeof buf, ":%x", static_cast<unsigned>(r.below(65536)));
        ip += buf;
      }
      // IPv6 clients are logged by address in both formats and skip the name test at the end.
      return {ip, ip};
    }
    case Net::TOnline:
      a = choose({79, 80, 84, 87, 91, 93, 217});
      host = 'p' + hex_octets(a, b, c, d) + ".dip0.t-ipconnect.de";
      break;
    case Net::RoadRunner:
      a = choose({24, 66, 67, 70, 72, 74, 75, 76, 97, 98, 174});
      host = "cpe-" + dashed(a, b, c, d) + '.' + r.pick(kRoadRunnerRegions) + ".res.rr.com";
      break;
    case Net::Comcast:
      a = choose({24, 50, 67, 68, 69, 71, 73, 75, 76, 98});
      host = "c-" + dashed(a, b, c, d) + ".hsd1." + r.pick(kComcastStates) + ".comcast.net";
      break;
    case Net::BT:
      a = choose({81, 86, 109});
      host = "host" + dashed(a, b, c, d) + ".range" + num(a) + '-' + num(b) + ".btcentralplus.com";
      break;
    case Net::Telefonica:
      a = choose({77, 78, 89, 95});
      host = 'x' + hex_octets(a, b, c, d) + ".dyn.telefonica.de";
      break;
    case Net::Orange: {
      a = choose({2, 86, 90, 92});
      // City, line and port are drawn in statements of their own because the long expression below
      // could otherwise draw them in any order.
      const std::string city = r.pick(kOrangeCities);
      const int64_t line = r.between(100, 1999);
      const int64_t port = r.between(1, 250);
      host = "lfbn-" + city + "-1-" + num(line) + '-' + num(port) + ".w" + num(a) + '-' + num(b) + ".abo.wanadoo.fr";
      break;
    }
    case Net::Verizon:
      a = choose({71, 72, 96, 108, 173});
      host = "pool-" + dashed(a, b, c, d) + '.' + r.pick(kVerizonRegions) + ".fios.verizon.net";
      break;
    case Net::Vodafone:
      a = choose({95, 178, 188});
      host = "ip" + hex_octets(a, b, c, d) + ".dynamic.kabel-deutschland.de";
      break;
    case Net::Amazon:
      a = choose({3, 18, 34, 52, 54});
      host = "ec2-" + dashed(a, b, c, d) +
             (r.chance(0.5) ? ".compute-1.amazonaws.com" : ".eu-central-1.compute.amazonaws.com");
      break;
    case Net::Hetzner:
      a = choose({5, 78, 88, 95, 116, 135, 136, 138, 142, 144, 148, 159, 162, 167, 168, 176, 188});
      // This provider's names list the octets in reverse, last one first.
      host = "static." + dotted(d, c, b, a) + ".clients.your-server.de";
      break;
    case Net::Ovh:
      a = choose({51, 54, 137, 141, 145, 146, 147, 149, 151, 158, 164, 176, 178});
      host = "ns" + num(r.between(300000, 3299999)) + ".ip-" + num(a) + '-' + num(b) + '-' + num(c) + ".eu";
      break;
  }
  // Whether the name is dropped is hashed from this string, not drawn, so an address keeps or
  // loses its name consistently. About one in ten loses it.
  std::string ip = dotted(a, b, c, d);
  // Reverse DNS does not always answer; then the address is logged.
  if (host.empty() || (mix64(fnv1a(ip)) % 10) == 0) host = ip;
  return {ip, host};
}

// Address of one of a robot's machines; each robot uses a fixed pool.
Address robot_address(Rng& r, const BotProfile& bot, int pool) {
  const size_t nets = count_words(bot.nets);
  // The machine's number within the pool. The rest of the function follows from it, so a robot has
  // at most `pool` different addresses.
  const uint64_t k = r.below(static_cast<uint64_t>(pool));
  // Machines are dealt out over the networks in turn: with three networks, machine 4 is in the
  // second one.
  const std::string net(nth_word(bot.nets, k % nets));
  // The agent is hashed in so that robots with the same machine number differ. The result is 1 to
  // 254; two machines of one robot may land on the same value.
  const int d = 1 + static_cast<int>(mix64(fnv1a(bot.agent) + k) % 254);
  const std::string ip = net + '.' + num(d);
  std::string dashes = ip;
  std::replace(dashes.begin(), dashes.end(), '.', '-');
  switch (bot.rdns) {
    case Rdns::Google:
      return {ip, "crawl-" + dashes + ".googlebot.com"};
    case Rdns::Bing:
      return {ip, "msnbot-" + dashes + ".search.msn.com"};
    case Rdns::Yandex:
      return {ip, dashes + ".spider.yandex.com"};
    case Rdns::Baidu:
      return {ip, "baiduspider-" + dashes + ".crawl.baidu.com"};
    case Rdns::Apple:
      return {ip, dashes + ".applebot.apple.com"};
    case Rdns::Ahrefs:
      return {ip, "ip-" + dashes + ".a.ahrefs.com"};
    case Rdns::None:
      break;
  }
  return {ip, ip};
}

// User names of the large site's members, built from a member number.
const char* const kFirstNames[] = {"anna",  "ben",  "chris", "dana", "eva",    "felix", "gina",  "hannes", "ida",
                                   "jonas", "kim",  "lena",  "mark", "nina",   "oskar", "paula", "quinn",  "rosa",
                                   "sven",  "tina", "uwe",   "vera", "walter", "xenia", "yusuf", "zoe"};
const char* const kLastNames[] = {"berg",   "schmidt",  "smith",  "novak",  "jensen", "rossi",   "meyer",
                                  "garcia", "kowalski", "dubois", "larsen", "weber",  "fischer", "lopez",
                                  "hansen", "wagner",   "brown",  "silva",  "klein",  "wolf"};

// Depends on the number alone, so a member has the same name at each visit and in each file.
// Nothing prevents two numbers from getting the same name.
std::string member_name(uint64_t id) {
  const uint64_t h = mix64(id ^ 0xa11ceULL);
  const std::string first = kFirstNames[h % std::size(kFirstNames)];
  const std::string last = kLastNames[(h >> 8) % std::size(kLastNames)];
  switch ((h >> 16) % 4) {
    case 0:
      return first + '.' + last;
    case 1:
      return first.substr(0, 1) + last;
    case 2:
      // 10 to 99, so the name always ends in two digits.
      return first + num(static_cast<int64_t>((h >> 24) % 90 + 10));
    default:
      return first + '_' + last.substr(0, 1) + num(static_cast<int64_t>(id % 100));
  }
}

// ---------------------------------------------------------------------------
// Requests and sessions
// ---------------------------------------------------------------------------

constexpr int64_t kNoBytes = -1;  // written as "-"
constexpr int64_t kNotFoundBytes = 1874;
constexpr int64_t kForbiddenBytes = 319;
constexpr int64_t kUnauthorizedBytes = 381;
constexpr int64_t kServerErrorBytes = 607;
constexpr int64_t kUnavailableBytes = 299;

// The answer grows with the address it was asked for: /docs, five characters, gives 237 bytes.
int64_t redirect_bytes(std::string_view target) { return 232 + static_cast<int64_t>(target.size()); }

int64_t error_bytes(int status) {
  switch (status) {
    case 401:
      return kUnauthorizedBytes;
    case 403:
      return kForbiddenBytes;
    case 500:
      return kServerErrorBytes;
    case 503:
      return kUnavailableBytes;
    // Stands for 404 and for any status without a size of its own.
    default:
      return kNotFoundBytes;
  }
}

// One log line before formatting. The client's details are kept once per session in Client.
struct Hit {
  // On the server's clock, also for W3C files; format_w3c converts it.
  int64_t t = 0;
  std::string target;    // path and query as requested
  std::string referrer;  // empty when none was sent
  int status = 200;
  int64_t bytes = kNoBytes;
  Method method = Method::Get;
  bool authed = false;      // carried the session's login
  bool no_request = false;  // connection closed before a request line arrived
};

struct Client {
  std::string ip;
  std::string host;
  std::string agent;
  // Written only for hits marked authed; elsewhere the log shows "-".
  std::string user;  // login for the members area
  bool http10 = false;
};

// Planned completely in advance, then emptied hit by hit while write_log merges it with others.
struct Session {
  Client client;
  std::vector<Hit> hits;
  // Index of the next hit to write. Hits before it are already in the log, and the hits must be in
  // time order by then.
  size_t next = 0;
};

// Everything that persists across the files written in one run.
struct World {
  // The site is built from the seed and not from rng, so changes to the site's construction leave
  // the main stream alone. The last value is a first guess at the session length, which write_log
  // replaces with a measured one.
  World(bool large_site, uint64_t seed_value)
      : large(large_site),
        seed(seed_value),
        rng(seed_value),
        site(build_site(large_site, seed_value)),
        typical_session(large_site ? 7.5 : 13.0) {}

  bool large;
  uint64_t seed;
  Rng rng;
  Site site;
  // Grows by one for each new visitor. plan_session picks returning ones from the newest 40000.
  std::vector<uint64_t> visitors;  // everybody who came so far, for return visits
  uint64_t next_visitor = 1;
  // Must be filled before a log is written for the small site, because plan_session picks from it
  // without checking that it holds anyone.
  std::vector<Client> members;                       // the small site's regulars, each on their usual machine
  int64_t favicon_since = 0;                         // /favicon.ico was missing before this moment
  std::vector<std::pair<int64_t, int64_t>> outages;  // short periods answered with 503
  bool w3c = false;                                  // the file being written is W3C
  uint64_t host_pool = 0;      // when set, people come from this many machines and servers from few
  double typical_session = 0;  // lines per session, to pace session starts

  // The start belongs to an outage, the end does not. The list is short, so a linear search for
  // each request is enough.
  bool in_outage(int64_t t) const {
    for (const auto& o : outages) {
      if (t >= o.first && t < o.second) return true;
    }
    return false;
  }
};

// A browser visitor; agent and home network follow from the visitor number,
// the address from the salt (people on dynamic addresses come back with a new one).
Client browser_client(const World& w, uint64_t visitor, uint64_t address_salt) {
  // A generator of its own, seeded from visitor and world, so the same visitor gets the same
  // browser and network however much else was drawn in between. The order of the draws below is
  // part of that identity.
  Rng r(mix64(visitor * 0x9e3779b97f4a7c15ULL ^ w.seed));
  Client c;
  c.agent = weighted(r, kBrowsers).agent;
  c.http10 = r.chance(0.01);
  const Net net = weighted(r, kHomeNets).net;
  // The address depends on the visitor and the salt together. Salt 0 gives the usual address;
  // another salt gives a new one from the same kind of network.
  Rng ar(mix64(r.next() ^ address_salt));
  Address a = make_address(ar, net);
  c.ip = std::move(a.ip);
  c.host = std::move(a.host);
  return c;
}

// Records requests of one session, keeping their times in order.
class Planner {
 public:
  // Session and world are held by reference and must outlive the planner. Draws come from the
  // world's generator, shared with whatever else plans sessions.
  Planner(World& w, Session& s, int64_t start, int64_t end) : w_(w), s_(s), r_(w.rng), t_(start), end_(end) {}

 protected:
  // Returns the status actually answered (503 while the site is down).
  int add(Method method, std::string target, int status, int64_t bytes, std::string referrer = {},
          bool authed = false) {
    // An outage is judged by the time of this request, so a visit can begin normally and run into
    // errors. A 408 is left as it is because no request reached the site.
    if (w_.in_outage(t_) && status != 408) {
      status = 503;
      // An answer to HEAD has no body, so no size is logged for it.
      bytes = method == Method::Head ? kNoBytes : kUnavailableBytes;
    }
    Hit h;
    h.t = t_;
    h.target = std::move(target);
    h.referrer = std::move(referrer);
    h.status = status;
    h.bytes = bytes;
    h.method = method;
    h.authed = authed;
    s_.hits.push_back(std::move(h));
    // Callers that react to the answer, such as view, must use this value and not the one they
    // passed in.
    return status;
  }

  // Tells planners to stop making requests. It is only checked between steps, so a few hits may
  // still lie past the end; plan_session removes those.
  bool over() const { return t_ > end_; }

  World& w_;
  Session& s_;
  Rng& r_;
  // The session's own clock. Each request gets its current value, and it only moves forward.
  int64_t t_;
  int64_t end_;
};

// A person with a browser: lands on a page, then clicks around for a while.
class Visit : public Planner {
 public:
  // The base is built first, so r_ can be used in the body. A returning visitor has a filled cache
  // without a draw being spent on it.
  Visit(World& w, Session& s, int64_t start, int64_t end, bool returning)
      : Planner(w, s, start, end), site_(w.site), returning_(returning) {
    // Somebody seen for the first time may well have been here before the log began.
    cached_ = returning || r_.chance(w.large ? 0.55 : 0.12);
  }

  void browse() {
    if (!enter()) return;
    // One page for about half of the visitors, otherwise two or more, up to 20.
    const int pages = r_.chance(w_.large ? 0.58 : 0.5) ? 1 : 2 + r_.geometric(0.38, 18);
    // Starts at 1 because enter has already shown the first page. A search or a purchase on the
    // way adds pages beyond this count.
    for (int i = 1; i < pages && !over(); ++i) {
      think();
      const int page = next_page();
      view(page, query_for(page), here_);
      side_trip();
    }
  }

  // A member: logs in to the members area, and maybe reads something else too.
  void member_visit() {
    // Otherwise the visitor opens the members area directly, and its first requests have no
    // referrer.
    if (r_.chance(0.4)) {
      view(site_.home, "", "");
      think();
    }
    members_area();
    const int more = static_cast<int>(r_.below(3));
    for (int i = 0; i < more && !over(); ++i) {
      think();
      view(next_page(), "", here_);
    }
  }

 private:
  // The first page, and where the visitor came from. False if the visit ends there.
  bool enter() {
    // One roll shares out the visits: 34 percent direct, 38 from searches, 14 from links
    // elsewhere, 8 from social sites and 6 from the newsletter.
    const int roll = static_cast<int>(r_.below(100));
    if (roll < 34) {  // typed in or bookmarked
      view(direct_landing(), "", "");
    } else if (roll < 72) {
      search_referral();
    } else if (roll < 86) {
      // Returns at once because outside_link makes its own side trip, and because only it can end
      // the visit.
      return outside_link();
    } else if (roll < 94) {
      social_link();
    } else {
      const int p = landing_in(kBlog);
      view(p, "?utm_source=newsletter&utm_medium=email&utm_campaign=2026-11", "");
    }
    side_trip();
    return true;
  }

  int direct_landing() {
    if (r_.chance(0.5)) return site_.home;
    return site_.nav[popular_index(r_, site_.nav.size())];
  }

  int landing_in(Section s) {
    const auto& list = site_.sections[s];
    // The home page stands in for a section without browsable pages, since popular_index needs a
    // list that is not empty.
    if (list.empty()) return site_.home;
    return list[popular_index(r_, list.size())];
  }

  void search_referral() {
    std::string phrase;
    int page = -1;
    // Generated products exist only on the large site. The size test comes first, so the small
    // site spends no draw here.
    if (site_.large() && r_.chance(0.55)) {
      // Somebody looking for a particular product.
      page = site_.products[popular_index(r_, site_.products.size())];
      const std::string& path = site_.pages[static_cast<size_t>(page)].path;
      const size_t slash = path.rfind('/');
      // Cuts the product's words out of the file name: blue-widget-1000.html gives blue-widget,
      // and the dash then becomes a blank.
      std::string words = path.substr(slash + 1, path.rfind('-') - slash - 1);
      std::replace(words.begin(), words.end(), '-', ' ');
      if (r_.chance(0.3)) {
        const size_t dash = path.rfind('-');
        words += ' ' + path.substr(dash + 1, path.size() - dash - 1 - 5);  // the model number, without ".html"
      }
      // Drawn into a variable first, because the choice below needs to know whether it is empty.
      const std::string ending = r_.pick(kPhraseEndings);
      phrase = ending.empty() ? words : words + ' ' + ending;
    } else {
      const Phrase& p = weighted(r_, kPhrases);
      phrase = p.text;
      page = site_.find(p.landing);
    }
    view(page, "", search_referrer(phrase));
  }

  std::string search_referrer(const std::string& phrase) {
    // Drawn even when the phrase then decides the engine, so a table row with special letters uses
    // the generator like any other.
    const Engine* engine = &weighted(r_, kEngines);
    // Finds the first byte outside ASCII, which is the lead byte of a UTF-8 letter.
    const auto high = std::find_if(phrase.begin(), phrase.end(), [](char c) { return c & 0x80; });
    if (high != phrase.end()) {
      // Cyrillic phrases come from Yandex, German ones from Google Germany.
      const unsigned char lead = static_cast<unsigned char>(*high);
      // 0xd0 and 0xd1 begin the usual Cyrillic letters. In "größe" the first such byte is 0xc3,
      // which leads to the German engine.
      engine = (lead == 0xd0 || lead == 0xd1) ? &kYandex : &kGoogleDe;
    }
    // Where an engine can hide the query, about a third of its visitors arrive without the phrase.
    // Engines without a bare address skip the draw.
    if (engine->bare && r_.chance(0.35)) return engine->bare;
    return engine->prefix + encode_query(phrase) + engine->suffix;
  }

  bool outside_link() {
    std::string from;
    int page = -1;
    std::string landing;
    if (site_.large() && r_.chance(0.6)) {
      // The page is known already, so landing stays empty and the branch for stale links below is
      // not taken.
      page = site_.nav[popular_index(r_, site_.nav.size())];
      // Site, number and words are drawn one per statement and joined afterwards, which keeps
      // their order the same with each compiler.
      const std::string site = r_.pick(kLinkingSites);
      const int64_t thread = r_.between(1000, 99999);
      const std::string word = r_.pick(kForumWords);
      const std::string noun = r_.pick(kNouns);
      from = "https://" + site + num(thread) + '-' + word + '-' + noun + '/';
    } else {
      const ExternalLink& link = weighted(r_, kExternalLinks);
      from = link.url;
      landing = link.landing;
      page = site_.find(landing);
    }
    if (page < 0) {
      // A stale link: the page is gone. Some try the home page instead.
      add(Method::Get, landing, 404, kNotFoundBytes, from);
      // Nothing has been viewed at this point, so current_ is still unset; browse must stop here
      // because next_page relies on it.
      if (!r_.chance(0.55)) return false;
      t_ += r_.between(4, 30);
      // The referrer is the address of the missing page, as when somebody follows a link on its
      // error page.
      view(site_.home, "", site_url(landing));
      return true;
    }
    view(page, "", from);
    side_trip();
    return true;
  }

  void social_link() {
    // The page is drawn before the social site, so the tracking query added below cannot influence
    // which page is shared.
    const int page = r_.chance(0.7) ? landing_in(kBlog) : direct_landing();
    switch (weighted(r_, kSocialSources).site) {
      case SocialSite::Twitter:
        view(page, "?utm_source=twitter&utm_medium=social", "https://t.co/" + token(r_, 10));
        break;
      case SocialSite::Facebook:
        view(page, "?fbclid=IwAR" + token(r_, 44), "https://l.facebook.com/");
        break;
      case SocialSite::LinkedIn:
        view(page, "", "https://www.linkedin.com/");
        break;
      case SocialSite::Mastodon:
        view(page, "", "https://mastodon.social/");
        break;
    }
  }

  // Query strings that belong to a page: later pages of a thread or listing, ticket numbers.
  std::string query_for(int page) {
    const Page& p = site_.pages[static_cast<size_t>(page)];
    // Pages without further pages leave before a draw is made. The others are opened without a
    // query six times out of ten.
    if (p.sub_pages <= 0 || r_.chance(0.6)) return {};
    if (p.path == "/support/tickets.php") return "?id=" + num(r_.between(1000, 1000 + p.sub_pages));
    // Listings are sorted and numbered from 1. Threads and tag pages, below, start at 2, because
    // their first page is the address without a query.
    if (p.section == kShop && p.kind == PageKind::Folder) {
      static const char* const kSorts[] = {"price", "name", "rating", "newest"};
      const std::string sort = r_.pick(kSorts);
      return "?sort=" + sort + "&page=" + num(r_.between(1, p.sub_pages));
    }
    // With sub_pages = 6 this gives page 2 to 7.
    return "?page=" + num(r_.between(2, 1 + p.sub_pages));
  }

  int next_page() {
    const double roll = r_.unit();
    // Needs a page on screen, so view must have run before; current_ is -1 until then.
    const auto& same = site_.sections[site_.pages[static_cast<size_t>(current_)].section];
    // Nearly half of all clicks stay in the section. If the section has fewer than two browsable
    // pages, as in the members area, the roll falls through and leads to the home page instead.
    if (roll < 0.45 && same.size() > 1) return same[popular_index(r_, same.size())];
    if (roll < 0.55) return site_.home;
    return site_.nav[popular_index(r_, site_.nav.size())];
  }

  // Two seconds plus a random time of 38 seconds on average, so most pauses are short and a few
  // last minutes.
  void think() { t_ += std::clamp<int64_t>(2 + static_cast<int64_t>(r_.exponential(38)), 2, 1500); }

  // Relies on logged_in_, which members_area sets after the refused requests and clears when it is
  // done.
  bool members_path(std::string_view target) const { return logged_in_ && target.starts_with("/members/"); }

  int64_t page_bytes(const Page& p) {
    if (!p.dynamic) return p.size;
    // Varies by up to an eighth either way: a page of 16000 bytes is logged with 14000 to 18000.
    return p.size + r_.between(-p.size / 8, p.size / 8);
  }

  void view(int page, const std::string& query, const std::string& referrer) {
    // The site is not changed while sessions are planned, so this reference stays valid
    // throughout.
    const Page& p = site_.pages[static_cast<size_t>(page)];
    // A folder typed without its slash is redirected first.
    if (p.kind == PageKind::Folder && p.path.size() > 1 && r_.chance(0.03)) {
      const std::string bare = p.path.substr(0, p.path.size() - 1);
      // The query is not part of the short form. The request that follows keeps the original
      // referrer, since a redirect does not change it.
      add(Method::Get, bare, 301, redirect_bytes(bare), referrer);
      t_ += static_cast<int64_t>(r_.below(2));
    }
    std::string target = p.path + query;
    int status = 200;
    int64_t bytes = page_bytes(p);
    // Only generated pages fail this way, and only static ones can be answered with 304, which
    // also needs a visitor who has been here before.
    if (p.dynamic && r_.chance(site_.large() ? 0.003 : 0.02)) {
      status = 500;
      bytes = kServerErrorBytes;
    } else if (returning_ && !p.dynamic && r_.chance(0.3)) {
      status = 304;
      bytes = kNoBytes;
    }
    const bool authed = members_path(target);
    // Overwritten with the actual answer so that an outage is seen below.
    status = add(Method::Get, target, status, bytes, referrer, authed);
    // Callers pass here_ itself as the referrer, so it may only be replaced after the last use of
    // referrer. It must also be set before load_assets, which sends it as the referrer of pictures
    // and scripts.
    here_ = site_url(target);
    current_ = page;
    // An error page brings no pictures or scripts. A 304 does, because the browser still shows its
    // stored copy.
    if (status == 200 || status == 304) load_assets(p);
    first_view_ = false;
  }

  void load_assets(const Page& p) {
    for (int id : p.assets) {
      // Each file is considered once per visit, however many pages use it. It is marked as loaded
      // even if it came from the cache and left no line.
      if (std::find(loaded_.begin(), loaded_.end(), id) != loaded_.end()) continue;
      loaded_.push_back(id);
      const Asset& a = site_.assets[static_cast<size_t>(id)];
      // Fonts and sprites name the stylesheet that asked for them instead of the page.
      const std::string referrer = a.via.empty() ? here_ : site_url(a.via);
      const bool authed = members_path(a.path);
      // Advances the clock only now and then, so many files share the second of their page.
      if (r_.chance(0.3)) ++t_;
      // A missing file is asked for even with a filled cache, because there is no stored copy of
      // it.
      if (a.status != 200) {
        add(Method::Get, a.path, a.status, error_bytes(a.status), referrer, authed);
      } else if (cached_ && r_.chance(0.7)) {
        // Still cached; some are revalidated.
        if (r_.chance(0.35)) add(Method::Get, a.path, 304, kNoBytes, referrer, authed);
      } else {
        add(Method::Get, a.path, 200, a.size, referrer, authed);
      }
    }
    // Browsers ask for the site's icon once, with the first page. If that page failed, load_assets
    // was not called and the icon is not requested in this visit.
    if (!first_view_) return;
    if (!cached_ || r_.chance(0.1)) {
      if (r_.chance(0.3)) ++t_;
      // Compared with the time of this request, not of the visit, so a log can change from 404 to
      // 200 in the middle of a session.
      const bool present = t_ >= w_.favicon_since;
      add(Method::Get, "/favicon.ico", present ? 200 : 404, present ? 5430 : kNotFoundBytes, here_);
    }
    const std::string& agent = s_.client.agent;
    if ((agent.find("iPhone") != std::string::npos || agent.find("iPad") != std::string::npos) && r_.chance(0.4)) {
      // These devices try both names in turn, send no referrer, and find neither on this site.
      add(Method::Get, "/apple-touch-icon-precomposed.png", 404, kNotFoundBytes);
      add(Method::Get, "/apple-touch-icon.png", 404, kNotFoundBytes);
    }
  }

  // Occasional things done on the way: the search box, the contact form, the shop, a download.
  void side_trip() {
    if (over() || current_ < 0) return;
    const Page& p = site_.pages[static_cast<size_t>(current_)];
    // The conditional draws once in either case. The tests after it are reached only if the
    // earlier ones failed, so at most one detour is made per page.
    if (p.section == kDownloads ? r_.chance(0.45) : r_.chance(0.012)) {
      t_ += r_.between(3, 40);
      download(here_);
    } else if (r_.chance(0.03)) {
      search_box();
    } else if (p.path == "/support/contact.php" && r_.chance(0.3)) {
      t_ += r_.between(30, 240);
      // The form answers with a redirect, and the browser fetches the confirmation a second later,
      // naming the form as referrer.
      add(Method::Post, "/support/contact.php", 302, kNoBytes, here_);
      t_ += 1;
      add(Method::Get, "/support/contact.php?sent=1", 200, 6020 + r_.between(-40, 40),
          site_url("/support/contact.php"));
    } else if ((p.section == kShop || p.section == kProducts) && r_.chance(0.05)) {
      shopping();
    }
  }

  void search_box() {
    t_ += r_.between(5, 40);
    const Phrase& ph = weighted(r_, kPhrases);
    const std::string target = "/search.php?q=" + encode_query(ph.text);
    add(Method::Get, target, 200, 6100 + r_.between(-600, 2400), here_);
    // Makes the result list the referrer of the click that may follow. current_ is left alone, so
    // the next ordinary click still starts from the section of the previous page.
    here_ = site_url(target);
    if (r_.chance(0.6)) {
      t_ += r_.between(3, 25);
      const int page = site_.find(ph.landing);
      if (page >= 0) view(page, "", here_);
    }
  }

  void shopping() {
    t_ += r_.between(5, 60);
    // On the large site these are the numbers in the generated product names, 1000 to 16999.
    std::string item = "?item=" + num(site_.large() ? r_.between(1000, 16999) : r_.between(1, 12));
    add(Method::Post, "/shop/cart.php" + item, 302, kNoBytes, here_);
    t_ += 1;
    const int cart = site_.find("/shop/cart.php");
    // The redirect after the POST keeps the product page as referrer, because here_ has not
    // changed yet.
    view(cart, "", here_);
    if (r_.chance(0.4)) {
      think();
      view(site_.find("/shop/checkout.php"), "", here_);
      if (r_.chance(0.6)) {
        t_ += r_.between(30, 300);
        // Drawn first so that status and size below agree; the size of a good answer is drawn only
        // when there is one.
        const bool failed = r_.chance(0.02);
        add(Method::Post, "/shop/checkout.php", failed ? 500 : 200,
            failed ? kServerErrorBytes : 4210 + r_.between(-100, 100), here_);
      }
    }
  }

  // Fetching a large file: whole, interrupted and resumed, by a download
  // manager in parallel ranges, or as a resumption of an earlier attempt.
  void download(const std::string& referrer) {
    const Download& d = site_.large() ? weighted(r_, kLargeDownloads) : weighted(r_, kSmallDownloads);
    const double roll = r_.unit();
    if (roll < 0.55) {
      add(Method::Get, d.path, 200, d.size, referrer);
    } else if (roll < 0.72) {
      // Works in whole percent on 64-bit values, so multiplying first cannot overflow for the
      // files in the tables.
      const int64_t got = d.size * r_.between(5, 90) / 100;
      // The server had already announced success when the connection broke, so the line shows 200
      // with fewer bytes than the file has. The resumed part brings the sum to the full size.
      add(Method::Get, d.path, 200, got, referrer);
      t_ += r_.between(20, 600);
      add(Method::Get, d.path, 206, d.size - got, referrer);
    } else if (roll < 0.87) {
      // The last range takes what the division leaves over: 4718305 bytes become three parts of
      // 1179576 and one of 1179577.
      const int64_t part = d.size / 4;
      for (int i = 0; i < 4; ++i) {
        add(Method::Get, d.path, 206, i < 3 ? part : d.size - 3 * part, referrer);
        t_ += static_cast<int64_t>(r_.below(2));
      }
    } else {
      const int64_t offset = d.size * r_.between(10, 95) / 100;
      add(Method::Get, d.path, 206, d.size - offset, referrer);
    }
  }

  // HTTP basic authentication: the first request is refused until the
  // browser asks for the password and sends it along.
  void members_area() {
    // Copied because view replaces here_, and the requests for the login page should all name the
    // page the visitor came from.
    const std::string from = here_;
    add(Method::Get, "/members/", 401, kUnauthorizedBytes, from);
    t_ += r_.between(3, 12);
    if (r_.chance(0.12)) {  // mistyped password: the name is logged with the refusal
      // The last argument marks the request as carrying a login, which puts the user name into a
      // line with status 401.
      add(Method::Get, "/members/", 401, kUnauthorizedBytes, from, true);
      t_ += r_.between(3, 10);
    }
    // Has to come after the refusals and before view, so that the first successful page and its
    // files are logged with the user name.
    logged_in_ = true;
    view(site_.find("/members/"), "", from);
    const int pages = 1 + static_cast<int>(r_.below(4));
    for (int i = 0; i < pages && !over(); ++i) {
      think();
      // Starting with the current page makes the loop run at least once and repeat until another
      // page is picked. It ends because the members area has several pages.
      int p = current_;
      while (p == current_) p = site_.members[popular_index(r_, site_.members.size())];
      view(p, "", here_);
      if (site_.pages[static_cast<size_t>(p)].path == "/members/downloads.html" && r_.chance(0.5)) {
        t_ += r_.between(3, 30);
        // The archive is not a page of the site, so it is logged directly and the login is stated
        // by hand.
        add(Method::Get, "/members/files/tarnbeck-pro-1.2.tar.gz", 200, 6204117, here_, true);
      }
    }
    // Ends the marking of requests; the pages read after this come from lists that hold no
    // members' pages.
    logged_in_ = false;
  }

  const Site& site_;
  bool returning_;
  bool cached_;  // the browser cache still holds the site's files
  bool first_view_ = true;
  bool logged_in_ = false;
  // Index into the site's pages; -1 until the first view.
  int current_ = -1;
  std::string here_;  // URL of the page on screen
  // Ids of files already dealt with. A visit meets few of them, so a plain list is searched.
  std::vector<int> loaded_;
};

// A search-engine or AI crawler working through the site.
class Crawl : public Planner {
 public:
  // The profile is kept by reference, which works because plan_session passes a row of a table
  // that lives as long as the program.
  Crawl(World& w, Session& s, int64_t start, int64_t end, const BotProfile& bot)
      : Planner(w, s, start, end), bot_(bot) {}

  void run() {
    const Site& site = w_.site;
    if (static_cast<int>(r_.below(100)) < bot_.robots_percent) add(Method::Get, "/robots.txt", 200, 412);
    if (r_.chance(0.06)) {
      t_ += 1;
      add(Method::Get, "/sitemap.xml", 200, site.large() ? 8120 : 5233);
    }
    int n = static_cast<int>(r_.between(bot_.min_pages, bot_.max_pages));
    // Keeps a single crawler from filling the small log, whose files have only a few thousand
    // lines.
    if (!site.large()) n = std::min(n, 12);
    for (int i = 0; i < n; ++i) {
      // At least one second passes between fetches, even when the random part rounds down to zero.
      t_ += 1 + static_cast<int64_t>(r_.exponential(bot_.mean_gap));
      if (over()) break;
      if (bot_.style == CrawlStyle::Images) {
        const Asset& a = site.assets[r_.below(site.assets.size())];
        // The pick may be a script or a missing file; that turn is then used up without a request,
        // so an image crawl makes fewer than n fetches.
        if (a.status == 200 && is_picture(a.path)) add(Method::Get, a.path, 200, a.size);
        continue;
      }
      fetch_page(site);
    }
  }

 private:
  void fetch_page(const Site& site) {
    const double roll = r_.unit();
    if (roll < 0.025) {
      const std::string target = r_.pick(kMovedPages);
      add(Method::Get, target, 301, redirect_bytes(target));
      return;
    }
    if (roll < 0.05) {
      std::string target = r_.pick(kGonePages);
      if (site.large() && r_.chance(0.7)) {
        const std::string category = r_.pick(kShopCategories);
        target = "/shop/" + category + "/discontinued-" + num(r_.between(1, 6000)) + ".html";
      }
      add(Method::Get, target, 404, kNotFoundBytes);
      return;
    }
    // Half of the fetches follow popularity and half are spread evenly, so the crawler also
    // reaches pages that people rarely open.
    const int page =
        r_.chance(0.5) ? site.nav[popular_index(r_, site.nav.size())] : site.nav[r_.below(site.nav.size())];
    const Page& p = site.pages[static_cast<size_t>(page)];
    std::string target = p.path;
    if (p.sub_pages > 0 && r_.chance(0.3)) target += "?page=" + num(r_.between(2, 1 + p.sub_pages));
    // Only this crawler sends conditional requests here, and only static pages can be unchanged.
    const bool google = bot_.rdns == Rdns::Google;
    if (google && !p.dynamic && r_.chance(0.15)) {
      add(Method::Get, target, 304, kNoBytes);
      return;
    }
    const int status = add(Method::Get, target, 200, p.dynamic ? p.size + r_.between(-p.size / 8, p.size / 8) : p.size);
    // Tests the status returned by add, so during an outage no stylesheets follow. Rendering is
    // simulated for one page in five.
    if (status == 200 && bot_.style == CrawlStyle::Rendered && r_.chance(0.2)) {
      // Rendering the page needs its stylesheets and scripts.
      for (int id : p.assets) {
        const Asset& a = site.assets[static_cast<size_t>(id)];
        // Fetched in the same second as the page and without a referrer; pictures are left out.
        if (a.path.ends_with(".css") || a.path.ends_with(".js")) add(Method::Get, a.path, 200, a.size);
      }
    }
  }

  const BotProfile& bot_;
};

// Robots other than crawlers, and the occasional broken connection.
class Robot : public Planner {
 public:
  using Planner::Planner;

  // A link was posted somewhere; the site fetches the page for its preview card.
  void preview() {
    const Site& site = w_.site;
    // The test for an empty list follows the draw but comes before popular_index, which cannot
    // handle length zero.
    const int page = r_.chance(0.7) && !site.sections[kBlog].empty()
                         ? site.sections[kBlog][popular_index(r_, site.sections[kBlog].size())]
                         : site.nav[popular_index(r_, site.nav.size())];
    const Page& p = site.pages[static_cast<size_t>(page)];
    std::string target = p.path;
    // Reads the agent from the session, so plan_session has to set the client before it calls
    // this.
    if (s_.client.agent.starts_with("facebook") && r_.chance(0.5)) target += "?fbclid=IwAR" + token(r_, 44);
    add(Method::Get, target, 200, p.size);
    // Only the first picture is wanted, so the loop ends there even if that file is missing.
    // Shared files come first, so on the small site it is the logo.
    for (int id : p.assets) {
      const Asset& a = site.assets[static_cast<size_t>(id)];
      if (is_picture(a.path)) {
        t_ += static_cast<int64_t>(r_.below(2));
        if (a.status == 200) add(Method::Get, a.path, 200, a.size);
        break;
      }
    }
  }

  void feed() {
    // Stored once so that status and size describe the same outcome.
    const bool changed = r_.chance(0.35);
    add(Method::Get, "/blog/feed.xml", changed ? 200 : 304, changed ? 24566 : kNoBytes);
  }

  // Scripts and command-line tools: downloads, health checks, feeds, APIs.
  void tool() {
    const double roll = r_.unit();
    // A fixed file that both sites offer, so tools ask for the same path in each kind of log.
    const Download& d = kSmallDownloads[0];
    if (roll < 0.35) {
      if (r_.chance(0.3)) {
        add(Method::Head, d.path, 200, kNoBytes);
        t_ += 1;
      }
      add(Method::Get, d.path, 200, d.size);
    } else if (roll < 0.55) {
      add(Method::Head, "/", 200, kNoBytes);
    } else if (roll < 0.8) {
      const int n = 1 + static_cast<int>(r_.below(3));
      for (int i = 0; i < n; ++i) {
        add(Method::Get, "/api/v1/status.json", 200, 88 + r_.between(0, 6));
        t_ += r_.between(1, 30);
      }
    } else {
      add(Method::Get, "/robots.txt", 200, 412);
      t_ += 1;
      add(Method::Get, "/", 200, 14211);
    }
  }

  // Working down a list of paths that are vulnerable elsewhere.
  void scan() {
    // Half of the scanners try up to three paths, the others work through 4 to 24.
    const int n = r_.chance(0.5) ? static_cast<int>(r_.between(1, 3)) : static_cast<int>(r_.between(4, 24));
    for (int i = 0; i < n; ++i) {
      // Each path is picked on its own, so one scan can try the same path twice.
      const Probe& p = r_.pick(kProbes);
      add(p.method, p.target, p.status, p.status == 403 ? kForbiddenBytes : kNotFoundBytes);
      t_ += static_cast<int64_t>(r_.below(3));
    }
  }

  // The client opened a connection and sent nothing: the server logs a 408.
  void timeout() {
    add(Method::Get, "", 408, kNoBytes);
    // Marks the hit just added. format_combined then prints "-" for the request, whatever the
    // target and method say.
    s_.hits.back().no_request = true;
  }

  void monitor(int64_t every) {
    // `every` must be positive or the loop would not end; write_log checks that. Checks that fall
    // into an outage are turned into 503 by add.
    for (; !over(); t_ += every) add(Method::Head, "/", 200, kNoBytes);
  }
};

// ---------------------------------------------------------------------------
// Output
// ---------------------------------------------------------------------------

class Output {
 public:
  // Call once, before write. Exactly one of the two handles is set, and flush uses whichever it
  // finds.
  bool open(const std::string& path, bool gzip) {
    path_ = path;
    if (gzip) {
      // The 9 asks for the strongest compression.
      gz_ = gzopen(path.c_str(), "wb9");
      return gz_ != nullptr;
    }
    file_ = std::fopen(path.c_str(), "wb");
    return file_ != nullptr;
  }

  void write(std::string_view s) {
    buf_.append(s);
    // Collects about a megabyte before writing, so that single log lines do not each cost a
    // library call.
    if (buf_.size() >= (1u << 20)) flush();
  }

  // Must be called: there is no destructor that would write the rest of the buffer. It also
  // reports failures of earlier writes, which write itself does not.
  bool close() {
    flush();
    // Closing writes what the library still holds, so a full disk may show up only here.
    if (gz_ && gzclose(gz_) != Z_OK) ok_ = false;
    if (file_ && std::fclose(file_) != 0) ok_ = false;
    gz_ = nullptr;
    file_ = nullptr;
    if (!ok_) std::fprintf(stderr, "loggen: error writing %s\n", path_.c_str());
    return ok_;
  }

 private:
  void flush() {
    if (buf_.empty()) return;
    if (gz_) {
      // gzwrite returns the number of uncompressed bytes it took, so anything other than the full
      // length is a failure.
      if (gzwrite(gz_, buf_.data(), static_cast<unsigned>(buf_.size())) != static_cast<int>(buf_.size())) ok_ = false;
    } else if (file_) {
      if (std::fwrite(buf_.data(), 1, buf_.size(), file_) != buf_.size()) ok_ = false;
    }
    // Emptied after a failure too, so the buffer does not keep growing; the loss is remembered in
    // ok_.
    buf_.clear();
  }

  std::string path_;
  FILE* file_ = nullptr;
  gzFile gz_ = nullptr;
  std::string buf_;
  bool ok_ = true;
};

void format_combined(std::string& out, Stamp& stamp, const Client& c, const Hit& h) {
  out += c.host;
  out += " - ";
  // The name needs both a login on this request and a client that has one.
  out += (h.authed && !c.user.empty()) ? c.user : "-";
  out += " [";
  stamp.combined(out, h.t);
  out += " +0100] \"";
  // Without a request line there is no method, address, referrer or agent to print, so the line is
  // finished here.
  if (h.no_request) {
    out += "-\" ";
    append_num(out, h.status);
    out += " - \"-\" \"-\"\n";
    return;
  }
  out += method_name(h.method);
  out += ' ';
  out += h.target;
  out += c.http10 ? " HTTP/1.0\" " : " HTTP/1.1\" ";
  append_num(out, h.status);
  out += ' ';
  if (h.bytes < 0) {
    out += '-';
  } else {
    append_num(out, h.bytes);
  }
  out += " \"";
  // Both branches are views, so no string is copied just to choose between the two.
  out += h.referrer.empty() ? std::string_view("-") : std::string_view(h.referrer);
  out += "\" \"";
  out += c.agent;
  out += "\"\n";
}

// W3C fields: date time c-ip cs-username cs-method cs-uri-stem cs-uri-query
// sc-status sc-bytes cs-version cs(User-Agent) cs(Referer)
void format_w3c(std::string& out, Stamp& stamp, const Client& c, const Hit& h) {
  stamp.w3c(out, h.t - kZoneShift);
  out += ' ';
  // The address and not the host name, which the combined format prints in this place.
  out += c.ip;
  out += ' ';
  out += (h.authed && !c.user.empty()) ? c.user : "-";
  out += ' ';
  // There is no branch for connections without a request, because plan_session replaces those
  // sessions when the file is W3C.
  out += method_name(h.method);
  out += ' ';
  // Path and query are separate fields here, divided at the first question mark and written
  // without it. An absent query is written as "-".
  const size_t q = h.target.find('?');
  if (q == std::string::npos) {
    out += h.target;
    out += " -";
  } else {
    out.append(h.target, 0, q);
    out += ' ';
    out.append(h.target, q + 1);
  }
  out += ' ';
  append_num(out, h.status);
  out += ' ';
  if (h.bytes < 0) {
    out += '-';
  } else {
    append_num(out, h.bytes);
  }
  out += c.http10 ? " HTTP/1.0 " : " HTTP/1.1 ";
  // Fields are separated by blanks, so blanks inside the agent have to become plus signs or the
  // line would have too many fields.
  for (char ch : c.agent) out += ch == ' ' ? '+' : ch;
  out += ' ';
  out += h.referrer.empty() ? std::string_view("-") : std::string_view(h.referrer);
  out += '\n';
}

// ---------------------------------------------------------------------------
// Writing one log file
// ---------------------------------------------------------------------------

struct LogFile {
  std::string path;
  bool w3c = false;
  bool gzip = false;
  int64_t begin = 0;  // first second covered, server clock
  int64_t end = 0;    // last second covered, inclusive
  // Number of log lines to write, without the header lines of a W3C file.
  int64_t lines = 0;
  int late_count = 0;     // exactly this many lines are written late ...
  double late_share = 0;  // ... or this share of them
  // Seconds between two checks of the uptime monitor; 0 means there is none.
  int64_t monitor_every = 0;
};

enum class RobotKind { Crawler, Preview, Feed, Scanner, Tool, Timeout };

struct RobotKindRow {
  RobotKind kind;
  int weight;
};

// Crawlers make long sessions; on the large site fewer of them keep the share of people up.
const RobotKindRow kSmallSiteRobots[] = {{RobotKind::Crawler, 30}, {RobotKind::Preview, 8}, {RobotKind::Feed, 18},
                                         {RobotKind::Scanner, 10}, {RobotKind::Tool, 10},   {RobotKind::Timeout, 3}};
// Weights count sessions, not lines. A crawl can bring a hundred lines and a feed reader one, so
// the share of lines looks quite different.
const RobotKindRow kLargeSiteRobots[] = {{RobotKind::Crawler, 9},  {RobotKind::Preview, 10}, {RobotKind::Feed, 22},
                                         {RobotKind::Scanner, 12}, {RobotKind::Tool, 16},    {RobotKind::Timeout, 2}};

// A server's address; with a host pool, one of a few dozen that come back again and again.
Address server_address(World& w, Net net) {
  if (w.host_pool == 0) return make_address(w.rng, net);
  // The pool is not stored. One of 48 seeds is drawn, and a generator started from it gives the
  // same address each time for the same kind of network.
  Rng pooled(mix64(w.seed ^ (0x5e7e7ULL + w.rng.below(48))));
  return make_address(pooled, net);
}

// Plans the session that starts at time t; hits after the end of the log are dropped.
Session plan_session(World& w, const LogFile& job, const Timeline& timeline, int64_t t) {
  Session s;
  Rng& r = w.rng;
  // The first decision uses the time of day, so robots make up most sessions at night and few in
  // the afternoon.
  if (r.chance(timeline.robot_share(t))) {
    RobotKind kind = w.large ? weighted(r, kLargeSiteRobots).kind : weighted(r, kSmallSiteRobots).kind;
    // Replaced after the draw, so both formats take the same number of draws to choose the kind.
    if (kind == RobotKind::Timeout && w.w3c) kind = RobotKind::Tool;  // IIS logs these elsewhere
    // Holds a reference to the session, so the client assigned in the cases below is visible to
    // it. Crawlers use a planner of their own instead.
    Robot robot(w, s, t, job.end);
    switch (kind) {
      case RobotKind::Crawler: {
        const BotProfile& bot = weighted(r, kCrawlers);
        // The large log spreads a crawler over up to 250 machines; the small one uses three, so
        // the same addresses return.
        const Address a = robot_address(r, bot, w.large ? 250 : 3);
        s.client = {a.ip, a.host, bot.agent, "", false};
        Crawl crawl(w, s, t, job.end, bot);
        crawl.run();
        break;
      }
      case RobotKind::Preview: {
        const BotProfile& bot = weighted(r, kPreviewers);
        const Address a = robot_address(r, bot, w.large ? 40 : 3);
        s.client = {a.ip, a.host, bot.agent, "", false};
        robot.preview();
        break;
      }
      case RobotKind::Feed: {
        const BotProfile& bot = weighted(r, kFeedReaders);
        const Address a = robot_address(r, bot, 2);
        s.client = {a.ip, a.host, bot.agent, "", false};
        robot.feed();
        break;
      }
      case RobotKind::Scanner: {
        const Address a = server_address(w, weighted(r, kServerNets).net);
        s.client = {a.ip, a.host, weighted(r, kScannerAgents).agent, "", false};
        s.client.http10 = r.chance(0.3);
        robot.scan();
        break;
      }
      case RobotKind::Tool: {
        const Address a = server_address(w, weighted(r, kServerNets).net);
        s.client = {a.ip, a.host, weighted(r, kToolAgents).agent, "", false};
        s.client.http10 = r.chance(0.1);
        robot.tool();
        break;
      }
      case RobotKind::Timeout: {
        const Address a = server_address(w, weighted(r, kHomeNets).net);
        s.client = {a.ip, a.host, "-", "", false};
        robot.timeout();
        break;
      }
    }
  } else if (r.chance(w.large ? 0.015 : 0.07)) {
    // A member of the site.
    if (w.large) {
      const uint64_t id = r.below(2500);
      // The offset keeps members' numbers apart from those of ordinary visitors, which count up
      // from 1. Half of the time a member uses the usual address, otherwise a new one.
      s.client = browser_client(w, 0x4d454d00ULL + id, r.chance(0.5) ? 0 : r.next());
      s.client.user = member_name(id);
    } else {
      s.client = w.members[r.below(w.members.size())];
    }
    Visit visit(w, s, t, job.end, true);
    visit.member_visit();
  } else if (w.host_pool > 0) {
    // The same people on the same machines, day after day.
    const uint64_t id = 1 + r.below(w.host_pool);
    // Salt 0 gives each number one fixed address, which limits how many different people's
    // addresses the log can contain.
    s.client = browser_client(w, id, 0);
    Visit visit(w, s, t, job.end, r.chance(0.8));
    visit.browse();
  } else {
    // Nobody can return before somebody has come, and that test comes first so that picking from
    // an empty list is impossible.
    bool returning = !w.visitors.empty() && r.chance(w.large ? 0.1 : 0.3);
    uint64_t id = 0;
    if (returning) {
      const size_t recent = std::min<size_t>(w.visitors.size(), 40000);
      // Counts back from the newest visitor, so each of the last 40000 is equally likely. Someone
      // who came often is still in the list only once.
      id = w.visitors[w.visitors.size() - 1 - r.below(recent)];
    } else {
      id = w.next_visitor++;
      w.visitors.push_back(id);
    }
    // People on dynamic addresses come back with a different one.
    const uint64_t salt = returning && r.chance(w.large ? 0.6 : 0.25) ? r.next() : 0;
    s.client = browser_client(w, id, salt);
    Visit visit(w, s, t, job.end, returning);
    visit.browse();
  }
  // Stable, so requests in the same second keep the order they were made in and a page stays ahead
  // of its pictures. The trimming below looks only at the last hit and therefore needs this order.
  // The result can be empty.
  std::stable_sort(s.hits.begin(), s.hits.end(), [](const Hit& a, const Hit& b) { return a.t < b.t; });
  while (!s.hits.empty() && s.hits.back().t > job.end) s.hits.pop_back();
  return s;
}

// Lines that a slow worker writes a little after their time.
class LateLines {
 public:
  // The line must be complete with its line break, since it is written later exactly as it is.
  void hold(int64_t release, std::string line) { held_.push_back({release, std::move(line)}); }

  // Writes the held lines that are due before a line stamped `now`.
  void release(Output& out, int64_t now) {
    for (size_t i = 0; i < held_.size();) {
      if (now >= held_[i].release) {
        out.write(held_[i].line);
        // Erasing moves the next entry to index i, so i is not advanced here. Lines that fall due
        // together keep the order in which they were held.
        held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
  }

  // Writes what is left at the end of the log, whether due or not, so that no line is lost from
  // the count.
  void flush(Output& out) {
    for (const Held& h : held_) out.write(h.line);
    held_.clear();
  }

 private:
  struct Held {
    int64_t release;
    std::string line;
  };
  std::vector<Held> held_;
};

// The queue has one entry per running session, standing for its next hit. The hits themselves stay
// in the session's slot.
struct Queued {
  int64_t t;
  // Rises with each push and breaks ties: of two entries with the same second, the one queued
  // earlier is written first. Without it the order would be up to the heap.
  uint64_t seq;
  uint32_t slot;
  // std::greater turns the queue into one that yields the smallest entry, so this makes the
  // earliest time come out first.
  bool operator>(const Queued& o) const { return t != o.t ? t > o.t : seq > o.seq; }
};

// Merges overlapping sessions into one time-ordered log of exactly job.lines lines.
//
// Sessions start at random along the day's rhythm. The start rate is steered
// so that the planned lines fill the period: the remaining lines are spread
// over what is left of the period, divided by the average session length.
bool write_log(World& w, const LogFile& job) {
  // Set before any session is planned, because plan_session asks it which kinds of session the
  // format can hold.
  w.w3c = job.w3c;
  Output out;
  if (!out.open(job.path, job.gzip)) {
    std::fprintf(stderr, "loggen: cannot create %s\n", job.path.c_str());
    return false;
  }
  Stamp stamp;
  std::string line;
  if (job.w3c) {
    line = "#Software: Microsoft Internet Information Services 10.0\n#Version: 1.0\n#Date: ";
    stamp.w3c(line, job.begin - kZoneShift);
    line +=
        "\n#Fields: date time c-ip cs-username cs-method cs-uri-stem cs-uri-query sc-status sc-bytes "
        "cs-version cs(User-Agent) cs(Referer)\n";
    // Written directly and not counted, so a W3C file has job.lines lines plus this header.
    out.write(line);
  }

  Rng& r = w.rng;
  const Timeline timeline(job.begin, job.end, w.seed);
  // Slots are reused through free_slots, so memory follows the number of sessions running at once
  // and not the size of the log.
  std::vector<Session> slots;
  std::vector<uint32_t> free_slots;
  std::priority_queue<Queued, std::vector<Queued>, std::greater<Queued>> queue;
  uint64_t seq = 0;
  // Hits of the sessions planned so far, written or still waiting. Planning stops once this
  // reaches job.lines.
  int64_t planned = 0;
  int64_t session_lines = 0;
  int64_t sessions = 0;

  // The session must have at least one hit, because the first one's time goes into the queue.
  // Adding a slot can move the vector, so no reference into slots may be kept across a call.
  auto enqueue = [&](Session&& s) {
    uint32_t slot = 0;
    if (free_slots.empty()) {
      slot = static_cast<uint32_t>(slots.size());
      slots.push_back(std::move(s));
    } else {
      slot = free_slots.back();
      free_slots.pop_back();
      slots[slot] = std::move(s);
    }
    queue.push({slots[slot].hits.front().t, seq++, slot});
  };

  // The monitor is planned in one go for the whole period. Its lines count as planned, but not
  // towards the average session length, which one session this long would distort.
  if (job.monitor_every > 0) {
    Session m;
    m.client = {kMonitorAddress, kMonitorAddress, kMonitorAgent, "", false};
    // Begins at a random second of the first interval, so the checks do not fall on the full hour.
    Robot robot(w, m, job.begin + r.between(0, job.monitor_every - 1), job.end);
    robot.monitor(job.monitor_every);
    if (!m.hits.empty()) {
      planned += static_cast<int64_t>(m.hits.size());
      enqueue(std::move(m));
    }
  }

  // Which lines are written late.
  std::vector<int64_t> late_at;
  for (int k = 0; k < job.late_count; ++k) {
    // Spreads the positions evenly and shifts each by up to 40 lines. With 2400 lines and five
    // late ones they lie near 400, 800, 1200, 1600 and 2000.
    late_at.push_back(job.lines * (k + 1) / (job.late_count + 1) + r.between(-40, 40));
  }
  LateLines late;
  // Carried over to later lines when the chosen one cannot be overtaken, so the wish is postponed
  // and not dropped.
  int want_late = 0;  // lines due to be held back at the next opportunity

  // Position along the running total of the timeline. Steps of equal size take little time in busy
  // hours and much at night.
  double pos = 0;
  int64_t next_start = job.begin;
  auto advance = [&] {
    const int64_t need = job.lines - planned;
    // Enough lines are planned, so no further start is needed and no draw is made.
    if (need <= 0) return;
    // Starts out as if 20 sessions of typical length had been seen. That gives a usable value
    // before the first session and keeps a few unusual ones from swinging the rate.
    const double average =
        (static_cast<double>(session_lines) + w.typical_session * 20) / (static_cast<double>(sessions) + 20);
    const double remaining = timeline.total() - pos;
    // The average step is what remains divided by the number of sessions still needed. With 1000
    // left, 2000 lines to go and 10 lines per session, 200 sessions are needed and the mean step
    // is 5. Once the total is reached, starts stay at the last second until enough lines are
    // planned.
    pos = std::min(timeline.total(), pos + r.exponential(1.0) * remaining * average / static_cast<double>(need));
    next_start = timeline.time_at(pos);
  };
  advance();

  int64_t written = 0;
  while (written < job.lines) {
    // A session's hits are not earlier than its start. So before a queued hit is written, each
    // session that starts at or before it has to be planned, or its lines would come too late.
    if (planned < job.lines && (queue.empty() || next_start <= queue.top().t)) {
      Session s = plan_session(w, job, timeline, next_start);
      // A session can come back empty when it starts near the end; it is skipped and another one
      // is planned.
      if (!s.hits.empty()) {
        planned += static_cast<int64_t>(s.hits.size());
        session_lines += static_cast<int64_t>(s.hits.size());
        ++sessions;
        enqueue(std::move(s));
      }
      // Comes after the counters are updated, so the next gap already takes this session into
      // account.
      advance();
      continue;
    }
    if (queue.empty()) break;
    // Copied because pop removes the entry.
    const Queued top = queue.top();
    queue.pop();
    // Stays valid down to the release of the slot, since no session is added in between.
    Session& s = slots[top.slot];
    const int64_t t = s.hits[s.next].t;
    line.clear();
    if (job.w3c) {
      format_w3c(line, stamp, s.client, s.hits[s.next]);
    } else {
      format_combined(line, stamp, s.client, s.hits[s.next]);
    }
    if (++s.next < s.hits.size()) {
      // The next hit enters the queue only now and with a new number, so sessions that are active
      // in the same second take turns.
      queue.push({s.hits[s.next].t, seq++, top.slot});
    } else {
      // Frees the session's memory at once and leaves an empty object for the next session that
      // takes the slot.
      s = Session();
      free_slots.push_back(top.slot);
    }

    // A line is held back only if another one will overtake it.
    if (job.late_count > 0 ? std::find(late_at.begin(), late_at.end(), written) != late_at.end()
                           : r.chance(job.late_share)) {
      ++want_late;
    }
    // The earliest line that could follow this one. When more sessions are to come, the start of
    // the next one counts too.
    int64_t upcoming = queue.empty() ? INT64_MAX : queue.top().t;
    if (planned < job.lines) upcoming = std::min(upcoming, next_start);
    bool held = false;
    if (want_late > 0) {
      const double roll = r.unit();
      // Most delays are short: 60 percent up to 20 seconds, 30 percent up to two minutes and 10
      // percent up to five.
      const int64_t delay = roll < 0.6 ? r.between(2, 20) : roll < 0.9 ? r.between(20, 120) : r.between(120, 300);
      // The following line must have a later second and fall within the delay. Holding the line
      // back otherwise would leave the log in order.
      if (upcoming > t && upcoming < t + delay) {
        late.hold(t + delay, line);
        --want_late;
        held = true;
      }
    }
    if (!held) {
      // Lines that are due go out before the current one. Held lines keep their original time
      // stamp, which is what puts them out of order.
      late.release(out, t);
      out.write(line);
    }
    // Counts a held line as well, because it is certain to be written, at the latest by the flush
    // below.
    ++written;
  }
  late.flush(out);
  // Handed on to the next file of the same run, whose pacing then starts from a measured length
  // instead of the initial guess.
  if (sessions > 0) w.typical_session = static_cast<double>(session_lines) / static_cast<double>(sessions);
  return out.close();
}

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------

// The small site's members, each on their usual machine.
std::vector<Client> sample_members() {
  // Fields in order: address, host name, agent, user name and whether the client speaks HTTP/1.0.
  // They are fixed, so these users look the same in each file.
  return {
      {"91.10.28.45", "p5b0a1c2d.dip0.t-ipconnect.de",
       "Mozilla/5.0 (Windows NT 10.0; Win64; x64; rv:145.0) Gecko/20100101 Firefox/145.0", "alice", false},
      {"24.59.1.2", "cpe-24-59-1-2.nyc.res.rr.com",
       "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/26.1 "
       "Safari/605.1.15",
       "bob", false},
      {"73.162.41.7", "c-73-162-41-7.hsd1.ca.comcast.net",
       "Mozilla/5.0 (Linux; Android 10; K) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/142.0.0.0 Mobile "
       "Safari/537.36",
       "carol", false},
      {"2a02:8108:1cbf:a200:5c1e:3f2b:9d0a:71c4", "2a02:8108:1cbf:a200:5c1e:3f2b:9d0a:71c4",
       "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/142.0.0.0 Safari/537.36", "dave",
       false},
  };
}

int run_sample(const std::string& dir) {
  // With an error code the call does not throw, and a directory that already exists is not an
  // error.
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "loggen: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }
  // The seed is fixed, so the sample files come out the same each time.
  World w(false, 0x7a2bec4e20261102ULL);
  w.members = sample_members();
  w.favicon_since = midnight(2026, 11, 5) + 14 * 3600 + 20 * 60;  // the webmaster added one that afternoon
  // The database fell over one afternoon.
  w.outages.push_back({midnight(2026, 11, 12) + 14 * 3600 + 2 * 60, midnight(2026, 11, 12) + 14 * 3600 + 31 * 60});
  const std::string base = dir.ends_with("/") ? dir : dir + "/";

  LogFile week1;
  week1.path = base + "access-week1.log.gz";
  week1.gzip = true;
  week1.begin = midnight(2026, 11, 2);
  // The last second is included, so this is one less than the next file's beginning, and the files
  // neither overlap nor leave a gap.
  week1.end = midnight(2026, 11, 9) - 1;
  week1.lines = 2250;
  // Once an hour makes 168 of the week's lines.
  week1.monitor_every = 3600;

  LogFile week2;
  week2.path = base + "access-week2.log";
  week2.begin = midnight(2026, 11, 9);
  week2.end = midnight(2026, 11, 16) - 1;
  week2.lines = 2400;
  week2.late_count = 5;
  week2.monitor_every = 3600;

  // The W3C log covers the UTC days 16 to 22 November.
  LogFile week3;
  week3.path = base + "ex-week3.log";
  week3.w3c = true;
  // UTC midnight is one o'clock on the server's clock, which all times in a job refer to. The hour
  // between the end of week 2 and this start is in neither file.
  week3.begin = midnight(2026, 11, 16) + kZoneShift;
  week3.end = midnight(2026, 11, 23) + kZoneShift - 1;
  week3.lines = 2300;
  week3.monitor_every = 3600;

  // The files share one world and are written in order, so visitors of the first week can return
  // in the second. Changing one job also changes the files after it.
  for (const LogFile* job : {&week1, &week2, &week3}) {
    if (!write_log(w, *job)) return 1;
  }
  return 0;
}

// The whole text must be a number: "12k" and an empty value are refused, as are numbers that do
// not fit. `out` may have been changed even when the result is false, so callers must not use it
// then.
bool parse_int(std::string_view s, int64_t& out) {
  const auto res = std::from_chars(s.data(), s.data() + s.size(), out);
  return res.ec == std::errc() && res.ptr == s.data() + s.size();
}

// Returns the exit status so that callers can print the help and leave in one statement; failed
// writes exit with 1 instead.
int usage() {
  std::fprintf(stderr,
               "usage: loggen sample DIR\n"
               "       loggen big --lines N --out FILE [--format combined|w3c] [--seed S] [--days D]\n"
               "                  [--traffic varied|few-hosts]\n"
               "  few-hosts: the small site's pages over and over, from some 3,000 machines, long visits\n");
  return 2;
}

int run_big(int argc, char** argv) {
  int64_t lines = 1000000;
  int64_t days = 28;
  int64_t seed = 1;
  std::string path;
  bool w3c = false;
  bool fewHosts = false;
  // argv[2] is the first option after the command. Options come in pairs, and the index moves
  // twice per round.
  for (int i = 2; i < argc; ++i) {
    const std::string_view opt = argv[i];
    if (i + 1 >= argc) return usage();
    const std::string_view value = argv[++i];
    bool ok = true;
    if (opt == "--lines") {
      ok = parse_int(value, lines) && lines > 0;
    } else if (opt == "--days") {
      ok = parse_int(value, days) && days > 0 && days <= 3650;
    } else if (opt == "--seed") {
      ok = parse_int(value, seed);
    } else if (opt == "--out") {
      path = value;
    } else if (opt == "--format") {
      ok = value == "combined" || value == "w3c";
      w3c = value == "w3c";
    } else if (opt == "--traffic") {
      ok = value == "varied" || value == "few-hosts";
      fewHosts = value == "few-hosts";
    } else {
      ok = false;
    }
    if (!ok) {
      // i already stands on the value, so the option's name is one place before it.
      std::fprintf(stderr, "loggen: bad option %s %s\n", argv[i - 1], argv[i]);
      return usage();
    }
  }
  if (path.empty()) return usage();

  // Multiplying spreads small seeds such as 1 and 2 over the whole 64-bit range. The cast to
  // unsigned makes a negative seed acceptable and lets the product wrap. Without few-hosts the
  // large site is used.
  World w(!fewHosts, static_cast<uint64_t>(seed) * 0x9e3779b97f4a7c15ULL + 0x1f2e3d4cULL);
  if (fewHosts) {
    w.members = sample_members();
    // Besides limiting the people, a value above zero makes scanners and scripts reuse a small set
    // of addresses.
    w.host_pool = 3000;
  }
  // A few short outages, each a handful of minutes.
  for (int64_t d = 4; d < days; d += 9) {
    // The fifth day of the period and each ninth day after it get one, at a random second. With 28
    // days that makes three; with four days or fewer there is none.
    const int64_t start = midnight(2026, 12, 1) - (days - d) * kDay + w.rng.between(0, kDay - 1);
    // The start has a statement of its own, so the two draws happen in a fixed order.
    w.outages.push_back({start, start + w.rng.between(180, 600)});
  }

  // The log ends on 30 November at midnight on the file's own clock.
  LogFile job;
  job.path = path;
  job.w3c = w3c;
  // W3C lines are an hour behind the server's clock, so the period moves an hour later to end at
  // midnight in the file.
  const int64_t shift = w3c ? kZoneShift : 0;
  job.end = midnight(2026, 12, 1) + shift - 1;
  // The end is inclusive, so the + 1 makes the period exactly `days` days long.
  job.begin = job.end + 1 - days * kDay;
  job.lines = lines;
  // late_count stays 0, so each line is judged on its own and about one in 200 is held back.
  job.late_share = 0.005;
  // The monitor checks every five minutes, less often in short logs so it stays a small share.
  job.monitor_every = std::max<int64_t>(300, days * kDay / std::max<int64_t>(1, lines / 120));
  return write_log(w, job) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Takes exactly one directory. Anything missing or extra ends in the usage text below.
  if (argc == 3 && std::string_view(argv[1]) == "sample") return run_sample(argv[2]);
  if (argc >= 2 && std::string_view(argv[1]) == "big") return run_big(argc, argv);
  return usage();
}
