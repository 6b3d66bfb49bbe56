// libFuzzer target: arbitrary bytes loaded as a log file, NCSA or W3C, with or without a period.
// Build: CXX=clang++ scripts/build build-fuzz -DTARNBECK_FUZZ=ON -DTARNBECK_TESTS=OFF -DTARNBECK_BENCH=OFF
// Run:   build-fuzz/fuzz/tarnbeck-fuzz-load -max_len=200000 -max_total_time=600 NEW_DIR fuzz/corpus
//        (-max_len above the 136 KB of the long-line seeds; what the run finds goes to NEW_DIR)
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/analyze_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const int fd = memfd_create("log", 0);
  if (ftruncate(fd, 0) != 0 || pwrite(fd, data + 1, size - 1, 0) != static_cast<ssize_t>(size - 1)) return 0;

  const uint8_t mode = data[0];
  tarnbeck::TLoadSettings settings;
  settings.DefaultPage = "index.html";
  settings.TimeZone = (mode & 4) != 0 ? 0 : tarnbeck::kTimeZoneFromFiles;
  settings.Period.DateSelection = static_cast<TDateSelection>((mode >> 3) & 3);
  settings.Period.FromDate = 36800;
  settings.Period.ToDate = 36900;
  settings.Period.LastHoures = 24;
  settings.Period.LastDays = 7;
  if ((mode & 32) != 0) settings.ExcludeOverride = std::vector<std::string>{"gif", "css"};
  tarnbeck::TLogAnalyzer analyzer("/nonexistent/", std::move(settings));
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  analyzer.LoadFile(path, (mode & 1) != 0 ? tarnbeck::kFormatW3C : tarnbeck::kFormatNcsa);
  analyzer.LoadFile(path, (mode & 2) != 0 ? tarnbeck::kFormatW3C : tarnbeck::kFormatNcsa);
  analyzer.FinishLoad();
  for (size_t i = 1; i < analyzer.Requests.size(); ++i)
    if (analyzer.Requests[i].Visit < analyzer.Requests[i - 1].Visit) __builtin_trap();
  return 0;
}
