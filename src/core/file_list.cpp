/*
 * Turns the marked lines of a log file list into the regular files they match and notes each
 * file's size, format and time range. BuildLogFileList expands the patterns and hands files
 * without a compressed extension to ExamineLogFile, which reads at most 4096 bytes from each end
 * instead of the whole log. The format found at the head decides which parser reads the first and
 * last lines; those parsers give 0 for a line they cannot read.
 */
#include "core/file_list.h"

#include <glob.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "base/date_time.h"
#include "core/analyze_log.h"
#include "core/diverse.h"

namespace tarnbeck {
namespace {

constexpr size_t kExamineBytes = 4096;
constexpr size_t kMaxPathLength = 1024;

// Gives -1 when the text is too short or holds anything but digits in that range.
// Digits("2024-05", 5, 2) is 5.
int Digits(std::string_view text, size_t pos, size_t count) {
  if (pos + count > text.size()) return -1;
  int value = 0;
  for (size_t i = 0; i < count; ++i) {
    // A character below '0' wraps to a large unsigned value, so the single test for > 9 rejects
    // both sides.
    const unsigned digit = static_cast<unsigned char>(text[pos + i]) - '0';
    if (digit > 9) return -1;
    value = value * 10 + static_cast<int>(digit);
  }
  return value;
}

// yyyy-mm-dd hh:mm:ss at fixed positions, as written.
double W3CLineTime(std::string_view line) {
  double date = 0;
  double time = 0;
  // Only the digits are checked, not the separators between them, and no time zone is applied.
  if (!TryEncodeDate(Digits(line, 0, 4), Digits(line, 5, 2), Digits(line, 8, 2), date) ||
      !TryEncodeTime(Digits(line, 11, 2), Digits(line, 14, 2), Digits(line, 17, 2), 0, time))
    return 0;
  return date + time;
}

// The NCSA date between the line's first "[" and first "]", with the zone of the line applied;
// an unknown month name counts as January.
double NcsaLineTime(std::string_view line) {
  const size_t open = line.find('[');
  const size_t close = line.find(']');
  if (open == std::string_view::npos || close == std::string_view::npos || close <= open) return 0;
  std::string field(line.substr(open + 1, close - open - 1));
  // "dd/mmm/yyyy:hh:mm:ss" has 20 characters. The check also keeps the month access at index 3
  // within the field.
  if (field.size() < 20) return 0;
  static constexpr const char* kMonths[12] = {"jan", "feb", "mar", "apr", "may", "jun",
                                              "jul", "aug", "sep", "oct", "nov", "dec"};
  const std::string month = LowerCase(field.substr(3, 3));
  int number = 1;
  for (int i = 0; i < 12; ++i)
    if (month == kMonths[i]) number = i + 1;
  // Rewrite the month as its English name, so the parser's own date rule reads it.
  static constexpr const char* kNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // Three characters replace three, so everything behind the month stays in place. "MAR" and "mar"
  // both become "Mar".
  field.replace(3, 3, kNames[number - 1]);
  const double time = ParseNcsaDate(field, kTimeZoneFromFiles, StandardTimeBiasMinutes());
  return time > 0 ? time : 0;
}

// Returns fewer bytes than asked for near the end of the file. Such a short read sets the stream's
// fail state, which must be cleared or the next seek would fail.
std::string ReadBytes(std::ifstream& in, uint64_t offset, size_t count) {
  std::string bytes(count, '\0');
  in.seekg(static_cast<std::streamoff>(offset));
  in.read(bytes.data(), static_cast<std::streamsize>(count));
  bytes.resize(static_cast<size_t>(in.gcount()));
  in.clear();
  return bytes;
}

std::string_view FirstLine(std::string_view text) {
  const size_t end = text.find_first_of("\r\n");
  return end == std::string_view::npos ? text : text.substr(0, end);
}

}  // namespace

// If the file cannot be opened, the entry is left untouched.
void ExamineLogFile(TLogFileData& file) {
  std::ifstream in(file.FileName, std::ios::binary);
  if (!in) return;
  in.seekg(0, std::ios::end);
  const uint64_t size = static_cast<uint64_t>(in.tellg());
  const std::string head = ReadBytes(in, 0, kExamineBytes);
  const size_t fields = head.find("#Fields:");
  // The marker may stand anywhere in the first 4096 bytes; without it a file counts as NCSA, even
  // an empty one.
  file.FormatCode = fields != std::string::npos ? kFormatW3C : kFormatNcsa;

  // The comparison keeps the unsigned subtraction from wrapping; a small file is read again from
  // its start.
  const uint64_t tailStart = size > kExamineBytes ? size - kExamineBytes : 0;
  const std::string tail = ReadBytes(in, tailStart, kExamineBytes);
  // The last line starts after the last break that lies at least 10 bytes before the end.
  std::string_view lastLine;
  if (tail.size() >= 10) {
    // Leaving out the last 9 bytes hides the line break that usually ends a log, which would
    // otherwise be found and give an empty last line.
    const size_t brk = std::string_view(tail).substr(0, tail.size() - 9).find_last_of("\r\n");
    if (brk != std::string_view::npos) lastLine = FirstLine(std::string_view(tail).substr(brk + 1));
  }

  if (file.FormatCode == kFormatW3C) {
    std::string_view after = std::string_view(head).substr(fields + 8);
    // Ten characters hold " date time" with its leading blank. W3CLineTime reads fixed positions,
    // so date and time must be the first two columns; otherwise only the format is set.
    std::string_view directive = after.substr(0, 10);
    while (!directive.empty() && static_cast<unsigned char>(directive.front()) <= ' ') directive.remove_prefix(1);
    while (!directive.empty() && static_cast<unsigned char>(directive.back()) <= ' ') directive.remove_suffix(1);
    if (directive != "date time") return;
    const size_t brk = after.find_first_of("\r\n");
    if (brk == std::string_view::npos) return;
    // The first record is taken to be the next non-empty line after the directive.
    std::string_view rest = after.substr(brk);
    while (!rest.empty() && (rest.front() == '\r' || rest.front() == '\n')) rest.remove_prefix(1);
    file.FirstTime = W3CLineTime(FirstLine(rest));
    file.LastTime = W3CLineTime(lastLine);
    return;
  }
  file.FirstTime = NcsaLineTime(FirstLine(head));
  file.LastTime = NcsaLineTime(lastLine);
}

// Only lines starting with "1" are used, and the rest of the line is the pattern: "1/logs/a*.log"
// looks for "/logs/a*.log". A file matched by two lines is listed twice.
TLogFileDataParam BuildLogFileList(const std::vector<std::string>& fileLines, std::vector<std::string>* notFound) {
  TLogFileDataParam files;
  for (const std::string& line : fileLines) {
    if (line.empty() || line[0] != '1') continue;
    const std::string pattern = line.substr(1, kMaxPathLength);
    const size_t filesBefore = files.size();
    std::vector<std::string> paths;
    glob_t found{};
    // GLOB_NOESCAPE makes a backslash an ordinary character of the name.
    if (glob(pattern.c_str(), GLOB_NOESCAPE, nullptr, &found) == 0)
      paths.assign(found.gl_pathv, found.gl_pathv + found.gl_pathc);
    // The paths were copied above because this call frees the strings glob allocated.
    globfree(&found);
    // A file whose own name holds wildcard characters ("access[1].log") matches no pattern of it.
    if (paths.empty()) paths.push_back(pattern);
    for (const std::string& path : paths) {
      struct stat info {};
      // Skips folders and names that do not exist, including a pattern that was added as a plain
      // name.
      if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
      TLogFileData file;
      file.FileName = path;
      file.Size = static_cast<uint64_t>(info.st_size);
      const std::string extension = LowerExtension(file.FileName);
      // Compressed files hold no readable lines, so their format and times are not examined here.
      if (extension != ".gz" && extension != ".zip") ExamineLogFile(file);
      files.push_back(std::move(file));
    }
    // Comparing the counts also reports a pattern that matched only folders or other non-regular
    // files.
    if (notFound != nullptr && files.size() == filesBefore) notFound->push_back(pattern);
  }
  return files;
}

}  // namespace tarnbeck
