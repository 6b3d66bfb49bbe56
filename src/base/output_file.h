// A file the user names for a program's output (-o FILE, an export): a regular file is written
// beside its place under a name of this run's own and renamed over it once complete, so that a
// failed run leaves it as it was and two runs writing it never touch each other's file; anything
// else is written through, so that a device, a pipe or a link is never replaced.
#pragma once

#include <sys/stat.h>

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
  // Closes the file and puts it in its place: a replaced file keeps its mode and, where the user
  // may keep it, its owner; a file with other hard links keeps them, its content rewritten once the
  // whole output is ready. Throws TarnbeckError when any step fails.
  void Commit();

 private:
  void Rewrite();

  std::string path_;          // as the user gave it, for messages
  std::string replacedPath_;  // the regular file the complete one takes the place of; empty: written through
  struct stat replaced_ {};   // that file as it was found; st_nlink 0 when there was none
  std::string partialPath_;   // the file written beside it, this object's alone
  TFileHandle file_;
};

}  // namespace tarnbeck
