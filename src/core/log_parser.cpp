// The log line parser: NCSA common/combined lines, W3C extended lines rebuilt into NCSA form,
// the date field, the time zone rule, the period selection and the global exclusion.
#include "core/log_parser.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>
#include <memory>

#include "base/date_time.h"
#include "core/diverse.h"
#include "core/hash_string_list.h"
#include "core/line_reader.h"

namespace tarnbeck {
namespace {

// Two characters taken as decimal digits without checking; -1000 when beyond the text.
int Digits(std::string_view text, size_t pos, size_t count) {
  if (pos + count > text.size()) return -1000;
  int value = 0;
  for (size_t i = 0; i < count; ++i) value = value * 10 + (static_cast<unsigned char>(text[pos + i]) - '0');
  return value;
}

int MonthFromUpperSum(int sum) {
  switch (sum) {
    case 217:
      return 1;
    case 205:
      return 2;
    case 224:
      return 3;
    case 227:
      return 4;
    case 231:
      return 5;
    case 237:
      return 6;
    case 235:
      return 7;
    case 221:
      return 8;
    case 232:
      return 9;
    case 230:
      return 10;
    case 243:
      return 11;
    case 204:
      return 12;
    default:
      return 0;
  }
}

uint8_t MethodCode(std::string_view word) {
  int sum = 0;
  for (const char c : word) sum += static_cast<unsigned char>(c);
  switch (sum) {
    case 224:
      return 1;  // GET
    case 249:
      return 2;  // PUT
    case 274:
      return 3;  // HEAD
    case 326:
      return 4;  // POST
    default:
      return 0;
  }
}

// Decimal number with an optional sign; 0 when the text is no number or leaves the 32-bit range.
int32_t NumberOrZero(std::string_view text) {
  size_t i = 0;
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    i = 1;
  }
  if (i == text.size()) return 0;
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    const unsigned digit = static_cast<unsigned char>(text[i]) - '0';
    if (digit > 9) return 0;
    value = value * 10 + digit;
    if (value > INT32_MAX + (negative ? 1LL : 0LL)) return 0;
  }
  return static_cast<int32_t>(negative ? -value : value);
}

// A byte count: the decimal number, or kMostRequestBytes + 1 for any larger one; 0 when the text is
// no number.
int64_t ByteCountOrZero(std::string_view text) {
  size_t i = !text.empty() && text[0] == '+' ? 1 : 0;
  if (i == text.size()) return 0;
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    const unsigned digit = static_cast<unsigned char>(text[i]) - '0';
    if (digit > 9) return 0;
    value = std::min<int64_t>(value * 10 + digit, int64_t{kMostRequestBytes} + 1);
  }
  return value;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The "zone written in the line" offset: the zone brought to UTC, then to local standard time.
double ZoneOffsetFromLine(std::string_view field, int standardBiasMinutes) {
  const char sign = field.size() > 21 ? field[21] : '\0';
  const bool signed_ = sign == '+' || sign == '-';
  const size_t first = signed_ ? 22 : 21;
  double zone = 0;
  if (!TryEncodeTime(Digits(field, first, 2), Digits(field, first + 2, 2), 0, 0, zone)) zone = 0;
  const double offset = sign == '+' ? -zone : zone;
  return offset - standardBiasMinutes / 1440.0;
}

std::string_view Slice(const char* line, size_t begin, size_t end) {
  return std::string_view(line + begin, end > begin ? end - begin : 0);
}

size_t FindFrom(const char* line, size_t length, size_t from, char c) {
  if (from >= length) return length;
  const void* hit = std::memchr(line + from, c, length - from);
  return hit != nullptr ? static_cast<size_t>(static_cast<const char*>(hit) - line) : length;
}

// The quote that ends a quoted field begun at from: the next one that no backslash escapes (Apache
// writes \" for a quote inside a field and \\ for a backslash).
size_t FindClosingQuote(const char* line, size_t length, size_t from) {
  size_t quote = FindFrom(line, length, from, '"');
  while (quote < length) {
    size_t backslashes = 0;
    while (quote - backslashes > from && line[quote - backslashes - 1] == '\\') ++backslashes;
    if (backslashes % 2 == 0) return quote;
    quote = FindFrom(line, length, quote + 1, '"');
  }
  return length;
}

size_t SkipBlanks(const char* line, size_t length, size_t pos) {
  while (pos < length && line[pos] == ' ') ++pos;
  return pos;
}

// Splits the line into split; returns why the line is left out, or kLineKept.
TLineSkip SplitFields(const TSplitRules& rules, char* line, size_t length, TSplitLine& split) {
  TLogRequest& request = split.Request;

  // Field 1: host.
  size_t end = FindFrom(line, length, 0, ' ');
  std::string_view host = Slice(line, 0, end);
  if (rules.HostNames != nullptr && !rules.HostNames->Empty()) host = rules.HostNames->Lookup(host);
  split.Host.Text = host;
  size_t cursor = SkipBlanks(line, length, end + 1);

  // Field 2: identity, read and discarded.
  if (cursor >= length) return kLineMalformed;
  end = FindFrom(line, length, cursor, ' ');
  cursor = SkipBlanks(line, length, end + 1);

  // Field 3: authenticated user, up to the character before the first "[".
  if (cursor >= length) return kLineMalformed;
  const size_t bracket = FindFrom(line, length, cursor, '[');
  split.User.Text = Slice(line, cursor, bracket > cursor ? bracket - 1 : cursor);
  cursor = bracket;

  // Field 4: date, inside the brackets.
  if (cursor >= length) return kLineMalformed;
  size_t start = cursor + 1;
  end = FindFrom(line, length, start, ']');
  request.Time = rules.ParseDate(Slice(line, start, end));
  if (request.Time <= 0) return kLineMalformed;
  switch (rules.DateSelection) {
    case kDatesFromTo: {
      const double day = WholeDays(request.Time);
      if (day < rules.FromDate || day > rules.ToDate) return kLineOutsidePeriod;
      break;
    }
    case kDatesLastHours:
    case kDatesLastDays:
      if (request.Time < rules.PeriodStart) return kLineOutsidePeriod;
      break;
    case kDatesAll:
      break;
  }
  cursor = SkipBlanks(line, length, end + 1);

  // Field 5: the quoted request: method, target, protocol.
  if (cursor >= length) return kLineKept;
  start = cursor + 1;
  end = FindClosingQuote(line, length, start);
  {
    const std::string_view field = Slice(line, start, end);
    const size_t blank = field.find(' ');
    const std::string_view method = field.substr(0, blank);
    int sum = 0;
    for (const char c : method) sum += static_cast<unsigned char>(c);
    if (sum != 45) {
      request.Method = MethodCode(method);
      std::string_view target;
      std::string_view protocol;
      if (blank != std::string_view::npos) {
        const std::string_view rest = field.substr(blank + 1);
        const size_t targetEnd = rest.find(' ');
        target = rest.substr(0, targetEnd);
        if (targetEnd != std::string_view::npos) protocol = rest.substr(targetEnd + 1);
      }
      if (!rules.Excludes.empty() && rules.IsExcluded(target)) return kLineExcluded;
      split.Url.Text = target == "/" ? std::string_view(rules.RootTarget) : target;
      if (protocol == "HTTP/1.0")
        request.Protocol = 1;
      else if (protocol == "HTTP/1.1")
        request.Protocol = 2;
    }
  }
  cursor = SkipBlanks(line, length, end + 1);

  // Fields 6 and 7: status and bytes.
  if (cursor >= length) return kLineKept;
  end = FindFrom(line, length, cursor, ' ');
  request.Status = line[cursor] == '-' ? 0 : static_cast<uint16_t>(NumberOrZero(Slice(line, cursor, end)));
  cursor = SkipBlanks(line, length, end + 1);
  if (cursor >= length) return kLineKept;
  end = FindFrom(line, length, cursor, ' ');
  if (line[cursor] != '-') {
    const int64_t bytes = ByteCountOrZero(Slice(line, cursor, end));
    split.BytesCut = bytes > kMostRequestBytes;
    request.Bytes = static_cast<int32_t>(std::min<int64_t>(bytes, kMostRequestBytes));
  }
  cursor = SkipBlanks(line, length, end + 1);

  // Field 8: referrer.
  if (cursor >= length) return kLineKept;
  start = cursor + 1;
  end = FindClosingQuote(line, length, start);
  {
    std::string_view referrer = Slice(line, start, end);
    if (!referrer.empty() && referrer[0] == 'F' && referrer.size() >= 6) referrer.remove_prefix(5);
    if (referrer.empty() || referrer[0] != '-') split.Referrer.Text = referrer;
  }
  cursor = SkipBlanks(line, length, end + 1);

  // Field 9: user agent (W3C logs write its blanks as "+").
  if (cursor >= length) return kLineKept;
  start = cursor + 1;
  end = FindClosingQuote(line, length, start);
  if (rules.FormatCode == kFormatW3C)  // written without a branch, so that the loop runs a vector at a time
    for (size_t i = start; i < end; ++i) line[i] = line[i] == '+' ? ' ' : line[i];
  split.Agent.Text = Slice(line, start, end);
  return kLineKept;
}

}  // namespace

int StandardTimeBiasMinutes() {
  tzset();
  return static_cast<int>(timezone / 60);
}

double TimeZoneOffsetDays(int hours) { return hours < -99 ? kTimeZoneFromFiles : hours / 24.0; }

double ParseNcsaDate(std::string_view field, double timeZoneOffset, int standardBiasMinutes) {
  if (field.size() < 20) return 0;
  int monthSum = 0;
  for (size_t i = 3; i <= 5; ++i) {
    unsigned char c = static_cast<unsigned char>(field[i]);
    if (c > 'Z') c = static_cast<unsigned char>(c - 32);
    monthSum += c;
  }
  const int month = MonthFromUpperSum(monthSum);
  double date = 0;
  double time = 0;
  if (month == 0 || !TryEncodeDate(Digits(field, 7, 4), month, Digits(field, 0, 2), date) ||
      !TryEncodeTime(Digits(field, 12, 2), Digits(field, 15, 2), Digits(field, 18, 2), 0, time))
    return 0;
  const double offset =
      timeZoneOffset == kTimeZoneFromFiles ? ZoneOffsetFromLine(field, standardBiasMinutes) : timeZoneOffset;
  const double result = date + time + offset;
  return result < kNoFirstTime ? result : 0;
}

bool TSplitRules::IsExcluded(std::string_view target) const {
  const size_t dot = target.find('.');
  if (dot == std::string_view::npos) return false;
  size_t end = target.rfind('?');
  if (end == std::string_view::npos) end = target.size();
  if (end <= dot + 1) return false;
  const std::string_view extension = target.substr(dot + 1, end - dot - 1);
  const uint16_t hash = StrHash16(extension);
  for (const TExcludeEntry& entry : Excludes)
    if (entry.Hash == hash && entry.Text == extension) return true;
  return false;
}

void TSplitRules::Split(char* line, size_t length, TSplitLine& split) const {
  std::construct_at(&split);  // in place: a temporary would be zeroed and then copied
  split.Line = {line, length};
  split.Skip = SplitFields(*this, line, length, split);
}

void HashTexts(TSplitLine& split) {
  for (TSplitText* text : {&split.Host, &split.User, &split.Url, &split.Referrer, &split.Agent})
    if (!text->Text.empty()) text->Hash = THashStringList::Hash(text->Text);
}

void TSplitRules::ReadW3CHeader(const std::string& path) {
  TLineReader reader(path);
  char* line;
  size_t length;
  while (reader.Next(line, length) && length > 0 && line[0] == '#') {
    const std::string_view text(line, length);
    if (text.find("#Fields:") == std::string_view::npos) continue;
    W3CFields = TW3CFieldMap{};
    std::string_view rest = text;
    SplitTokenView(' ', rest);  // the directive itself
    bool afterDate = false;
    while (W3CFields.Count < TW3CFieldMap::kMaxFields) {
      const std::string_view token = SplitTokenView(' ', rest);
      if (token.empty()) break;
      const std::string name = LowerCase(token);
      if (name == "time" && afterDate) {
        W3CFields.Codes[W3CFields.Count - 1] = kW3CDateTime;
        afterDate = false;
        continue;
      }
      uint8_t code = kW3COther;
      if (name == "c-ip")
        code = kW3CHost;
      else if (name == "cs-username")
        code = kW3CUser;
      else if (name == "date")
        code = kW3CDateOnly;
      else if (name == "time")
        code = kW3CTimeOnly;
      else if (name == "cs-uri-stem")
        code = kW3CTarget;
      else if (name == "cs-method")
        code = kW3CMethod;
      else if (name == "cs-version")
        code = kW3CVersion;
      else if (name == "sc-status")
        code = kW3CStatus;
      else if (name == "sc-bytes")
        code = kW3CBytes;
      else if (name == "cs(referer)")
        code = kW3CReferrer;
      else if (name == "cs(user-agent)")
        code = kW3CAgent;
      W3CFields.Codes[W3CFields.Count++] = code;
      afterDate = code == kW3CDateOnly;
    }
  }
}

namespace {

// The next token of a W3C line and the rest after it, as SplitTokenView(' ', rest) splits them:
// blanks and control characters around the token are dropped.
std::string_view NextW3CToken(std::string_view& rest) {
  size_t begin = 0;
  while (begin < rest.size() && static_cast<unsigned char>(rest[begin]) <= ' ') ++begin;
  const size_t blank = rest.find(' ', begin);
  const size_t end = blank == std::string_view::npos ? rest.size() : blank;
  std::string_view token = rest.substr(begin, end - begin);
  rest.remove_prefix(end);
  while (!token.empty() && static_cast<unsigned char>(token.back()) <= ' ') token.remove_suffix(1);
  return token;
}

}  // namespace

void TSplitRules::RebuildW3CLineInto(std::string_view line, std::string& out) const {
  static constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::string_view host = "-", user = "-", target = "-", status = "-", bytes = "-", referrer = "-", agent = "-",
                   method = "GET", protocol = "HTTP/1.0";
  std::string_view day, time;  // the date's token and the time after it
  int month = 0;               // 0: no date
  std::string_view rest = line;
  for (int k = 0; k < W3CFields.Count; ++k) {
    const std::string_view token = NextW3CToken(rest);
    if (token.empty()) break;
    switch (W3CFields.Codes[k]) {
      case kW3CHost:
        host = token;
        break;
      case kW3CUser:
        user = token;
        break;
      case kW3CTarget:
        target = token;
        break;
      case kW3CMethod:
        method = token;
        break;
      case kW3CVersion:
        protocol = token;
        break;
      case kW3CStatus:
        status = token;
        break;
      case kW3CBytes:
        bytes = token;
        break;
      case kW3CReferrer:
        referrer = token;
        break;
      case kW3CAgent:
        agent = token;
        break;
      case kW3CDateTime: {
        const std::string_view clock = NextW3CToken(rest);
        // yyyy-mm-dd. A month that is no number reads as January; a month number outside
        // 1..12 leaves the line without a date, so it is dropped rather than misdated.
        int number = 1;
        if (token.size() >= 7 && IsDigit(token[5]) && IsDigit(token[6])) number = Digits(token, 5, 2);
        if (token.size() >= 10 && !clock.empty() && number >= 1 && number <= 12) {
          day = token;
          time = clock;
          month = number;
        }
        break;
      }
      default:
        break;
    }
  }
  out.clear();
  out.append(host).append(" - ").append(user).append(" ");
  if (month == 0) {
    out += '-';
  } else {
    out += '[';
    out.append(day.substr(8, 2)).append("/").append(kMonths[month - 1]).append("/");
    out.append(day.substr(0, 4)).append(":").append(time).append(" -0000]");
  }
  if (target != "-")
    out.append(" \"").append(method).append(" ").append(target).append(" ").append(protocol).append("\" ");
  else
    out.append(" \"-\" ");
  out.append(status).append(" ").append(bytes).append(" \"").append(referrer).append("\" \"");
  out.append(agent).append("\"");
}

}  // namespace tarnbeck
