/*
 * Turns remote lines into local paths and drives a download loop over them, leaving the transfer
 * itself to the caller's function. ForEachRemoteFile filters the lines, lets LocalFileName build
 * or refuse the target, and then calls fetch. Refusals travel as TarnbeckError and reach the user
 * through the observer.
 */
#include "net/remote_file.h"

#include <cctype>

#include "base/error.h"

namespace tarnbeck {

bool IsActiveRemoteLine(std::string_view line) {
  return !line.empty() && line[0] == '1' && line.find('/') != std::string_view::npos;
}

// Looser than IsActiveRemoteLine: "1abc" counts here although it has no "/" and would be skipped
// by the loop.
bool HasTickedLine(const std::vector<std::string>& lines) {
  for (const std::string& line : lines)
    if (!line.empty() && line[0] == '1') return true;
  return false;
}

std::string PercentEncodePath(std::string_view path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  // The unsigned type keeps isalnum defined for bytes above 127 and the table index in 0 to 15:
  // byte 0xE9 becomes "%E9".
  for (const unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      encoded += static_cast<char>(c);
    } else {
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 15];
    }
  }
  return encoded;
}

std::string RemoteFileName(std::string_view line) {
  const size_t slash = line.rfind('/');
  return std::string(slash == std::string_view::npos ? line : line.substr(slash + 1));
}

std::string LocalFileName(const std::string& folder, const TDownloadPlace& place, std::string_view line) {
  const std::string name = RemoteFileName(line);
  std::string remote = "\"";
  // Drops the leading digit for the message; the line must not be empty, or substr throws.
  remote.append(line.substr(1)).push_back('"');
  if (name.empty() || name == "." || name == "..")
    throw TarnbeckError(remote + " does not end in a file name to store the download under");
  if (place.IsReservedName && place.IsReservedName(name))
    throw TarnbeckError(remote + " would be stored as \"" + name +
                        "\", the name of one of the program's own files: it is not downloaded");
  std::string local = folder.find_first_not_of(" \t") == std::string::npos ? place.FallbackFolder : folder;
  if (local.empty() || local.back() != '/') local += '/';
  return local + name;
}

std::string TrimBlanks(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  // Both positions are inclusive, hence the + 1: "  ab " has first 2 and last 3, so two characters
  // remain.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

void ForEachRemoteFile(const std::vector<std::string>& lines, const std::string& folder, const TDownloadPlace& place,
                       TNetObserver& observer,
                       const std::function<bool(const std::string& line, const std::string& local)>& fetch) {
  for (const std::string& line : lines) {
    if (!IsActiveRemoteLine(line)) continue;
    std::string local;
    // Two separate try blocks give the two outcomes: a bad name costs one line, an error in fetch
    // ends the loop.
    try {
      local = LocalFileName(folder, place, line);
    } catch (const TarnbeckError& error) {
      observer.Error(error.what());
      continue;
    }
    try {
      if (!fetch(line, local)) return;
    } catch (const TarnbeckError& error) {
      observer.Error(error.what());
      return;
    }
  }
}

}  // namespace tarnbeck
