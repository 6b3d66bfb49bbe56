// Whole-file reads and crash-safe rewrites for the small files of the store (settings, credentials).
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "base/error.h"

namespace tarnbeck {

// The file's bytes; nothing when it does not exist. Throws TarnbeckError when it exists but cannot
// be read, so that a caller never rewrites a file it could not see.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Writes a temporary file beside path with the given mode, flushes it to disk and renames it over
// path, so that readers see either the old or the new content. The temporary file is named as this
// process's own (base/temp_file.h), so that one left by a crash is swept once the process has gone.
// Throws TarnbeckError.
void WriteFileAtomically(const std::string& path, std::string_view content, mode_t mode);

// The error for a file of the program's that is a symbolic link: what ("The password file") and its
// path, and the way out. Such links are never followed, lest a change land on a file elsewhere.
TarnbeckError SymbolicLinkError(std::string_view what, const std::string& path);

}  // namespace tarnbeck
