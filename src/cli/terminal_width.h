// The width text tables are fitted to when --width is not given.
#pragma once

#include <cstddef>

namespace tarnbeck::cli {

// Characters per line of a text table written to standard output when no --width is given.
constexpr size_t kWidthWhenNoTerminal = 100;

// COLUMNS when it holds a width, else the width of the terminal standard output goes to, else
// kWidthWhenNoTerminal.
size_t TerminalWidth();

}  // namespace tarnbeck::cli
