/*
 * Matches a referrer to a row of the engine table, takes the searched text out of it and cuts that
 * text into words. FindSearchEngine gives a row index, with which the caller picks the
 * TSearchEngine that ExtractSearchPhrase needs; the phrase can then go into SplitKeywords. Only
 * SearchEngineOfReferrer keeps anything between calls, in the analyzer's SearchMatches. Positions
 * from FindSubString and CharPosNth count from 1, so one is subtracted before they index the text.
 */
#include "core/reports/search_phrases.h"

#include "core/analyze_log.h"
#include "core/diverse.h"
#include "core/hash_string_list.h"
#include "core/reports/pool_memo.h"

namespace tarnbeck {
namespace {

// Limits the raw text before decoding, so a phrase with "%XY" codes comes out shorter than this.
constexpr size_t kMaxPhrase = 1024;

int HexValue(char c) {
  c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

// "+" is a blank and "%XY" the character XY, in one pass from the left.
std::string DecodeQuery(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%') {
      // A missing or non-hex digit counts as 0: "%41" gives 4 * 16 + 1 = 65, "A", and a final "%4"
      // gives 64, "@".
      const int high = i + 1 < text.size() ? HexValue(text[i + 1]) : 0;
      const int low = i + 2 < text.size() ? HexValue(text[i + 2]) : 0;
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

int FindSearchEngine(const std::vector<TSearchEngine>& engines, std::string_view referrer) {
  if (referrer.size() < 13) return -1;
  // The host runs from after the scheme's "//" to the next "/". Counting the scheme's own length,
  // rather than a fixed "http://", lets https referrers match host rows too.
  const size_t scheme = referrer.find("://");
  const size_t hostStart = scheme == std::string_view::npos ? 7 : scheme + 3;
  const size_t hostEnd = referrer.find('/', hostStart);
  if (hostEnd == std::string_view::npos || hostEnd <= hostStart) return -1;
  // The 16-bit hash covers the whole host and only rules rows out; different hosts can share one,
  // so the prefix comparison with Url must still confirm the match.
  const int16_t hostHash = static_cast<int16_t>(StrHash16(referrer.substr(hostStart, hostEnd - hostStart)));
  const std::string_view afterScheme = referrer.substr(hostStart);
  for (size_t i = 0; i < engines.size(); ++i) {
    const TSearchEngine& engine = engines[i];
    if (engine.Wildcard) {
      if (FindSubString(engine.Url, referrer) > 0) return static_cast<int>(i);
    } else if (engine.HostHash == hostHash && afterScheme.substr(0, engine.Url.size()) == engine.Url) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

int SearchEngineOfReferrer(const TLogAnalyzer& analyzer, int32_t referrer) {
  if (referrer == 0) return -1;
  const std::vector<TSearchEngine>& engines = analyzer.Tables.SearchEngines;
  return PoolMatch(analyzer.SearchMatches, analyzer.Tables.SearchEnginesVersion, analyzer.ReferrerPool, referrer,
                   [&engines](std::string_view text) { return FindSearchEngine(engines, text); });
}

std::string ExtractSearchPhrase(const TSearchEngine& engine, std::string_view referrer) {
  if (engine.Directory) {
    const int third = CharPosNth('/', 3, referrer);
    if (third < 0) return "<\?\?\?>";
    std::string path(referrer.substr(static_cast<size_t>(third - 1)));
    for (char& c : path)
      if (c == '_') c = ' ';
    return path;
  }
  // Keys are tried in their list order, so an earlier key wins even where a later one stands
  // further left in the referrer.
  for (const std::string& key : engine.PhraseStarts) {
    const int at = FindSubString(key, referrer);
    if (at < 1) continue;
    std::string_view phrase = referrer.substr(static_cast<size_t>(at - 1) + key.size()).substr(0, kMaxPhrase);
    // The cut comes before decoding, so an encoded "&" stays in the phrase: "red%26blue&x=1" gives
    // "red&blue".
    phrase = phrase.substr(0, phrase.find('&'));
    return DecodeQuery(phrase);
  }
  return "<\?\?\?>";
}

std::vector<std::string> SplitKeywords(std::string phrase) {
  std::vector<std::string> keywords;
  std::string t = phrase;
  for (;;) {
    size_t b = std::string::npos;
    // A quote anywhere is taken before the other separators, which keeps blanks inside quotes:
    // "blue sky" in quotes followed by hat gives the keywords blue sky and hat.
    for (const char separator : {'"', '+', '-', ' '}) {
      b = t.find(separator);
      if (b != std::string::npos) break;
    }
    if (b == std::string::npos) {
      const std::string_view rest = Trim(t);
      if (!rest.empty()) keywords.emplace_back(rest);
      return keywords;
    }
    if (b > 0) keywords.push_back(t.substr(0, b));
    t = std::string(Trim(std::string_view(t).substr(b + 1)));
  }
}

}  // namespace tarnbeck
