// Remote log lines ("1" or "0" followed by a path or an address) and the local names of their copies.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "net/net_observer.h"

namespace tarnbeck {

// An active line: it begins with "1" and holds a "/".
bool IsActiveRemoteLine(std::string_view line);

// A download runs only when some line of its list begins with "1".
bool HasTickedLine(const std::vector<std::string>& lines);

// The path percent-encoded for a URL: "/" kept, every byte that is not a letter, a digit or one of
// "-._~" written as %XX.
std::string PercentEncodePath(std::string_view path);

// The text after the last "/" of the line.
std::string RemoteFileName(std::string_view line);

// Where downloads may land when a report names no folder, and the names they must never take (the
// files the program keeps for itself, wherever the download folder is).
struct TDownloadPlace {
  std::string FallbackFolder;
  std::function<bool(std::string_view name)> IsReservedName;  // empty: every name may be taken
};

// The download folder (the fallback folder when it is blank) joined with the remote name. Throws
// TarnbeckError for a name that is empty, "." or "..", which would not name a file in the folder,
// and for a reserved name.
std::string LocalFileName(const std::string& folder, const TDownloadPlace& place, std::string_view line);

// The text without blanks and tabs at either end.
std::string TrimBlanks(const std::string& text);

// Calls fetch(line, local path) for every active line in order until it returns false. A line whose
// local name is refused is reported and passed over; a TarnbeckError of fetch (a local file that
// cannot be written) is reported and ends the sequence.
void ForEachRemoteFile(const std::vector<std::string>& lines, const std::string& folder, const TDownloadPlace& place,
                       TNetObserver& observer,
                       const std::function<bool(const std::string& line, const std::string& local)>& fetch);

}  // namespace tarnbeck
