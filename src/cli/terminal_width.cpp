/*
 * Tries the environment, the terminal and a fixed width in turn, returning the first usable one.
 */
#include "cli/terminal_width.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace tarnbeck::cli {

size_t TerminalWidth() {
  if (const char* columns = std::getenv("COLUMNS")) {
    size_t width = 0;
    const char* end = columns + std::strlen(columns);
    const auto [stop, error] = std::from_chars(columns, end, width);
    // The whole text must be a number: "80" counts, while "80x", "0" and an empty value fall
    // through.
    if (error == std::errc() && stop == end && width > 0) return width;
  }
  winsize size{};
  if (isatty(STDOUT_FILENO) && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return kWidthWhenNoTerminal;
}

}  // namespace tarnbeck::cli
