// A file the user names for a program's output (-o FILE, an export): a regular file is written
// beside its place and renamed over it once complete, so that a failed run leaves it as it was;
// anything else is written through, so that a device, a pipe or a link is never replaced.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "base/file_handle.h"

namespace tarnbeck {

class TOutputFile {
 public:
  // Opens the file; throws TarnbeckError "Cannot create file ..." when it cannot. A symbolic link
  // to a regular file has the file it points to replaced, and stays a link.
  explicit TOutputFile(const std::string& path);
  // A file that was not committed is removed; a written-through target keeps what it got.
  ~TOutputFile();
  TOutputFile(const TOutputFile&) = delete;
  TOutputFile& operator=(const TOutputFile&) = delete;

  // Throws TarnbeckError "Cannot write file ..." when the bytes cannot be written.
  void Write(std::string_view bytes);
  // Closes the file and puts it in its place. Throws TarnbeckError when either fails.
  void Commit();

 private:
  std::string path_;          // as the user gave it, for messages
  std::string replacedPath_;  // the regular file the partial one is renamed over; empty: written through
  std::string partialPath_;
  TFileHandle file_;
};

}  // namespace tarnbeck
