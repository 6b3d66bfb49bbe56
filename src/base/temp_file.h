// Temporary files of this process in the program's folder. Each name holds the process id and a
// number of its own, so that two processes sharing the folder never read each other's file, and
// keeps the ".~xx" ending that the clean-up of leftovers looks for.
#pragma once

#include <string>
#include <string_view>

namespace tarnbeck {

class TTempFile {
 public:
  // Names a new file "<stem>.<pid>-<n>.~xx" in folder (which ends with "/"); nothing is created.
  TTempFile(const std::string& folder, std::string_view stem);
  // Removes the file when it was made.
  ~TTempFile();
  TTempFile(const TTempFile&) = delete;
  TTempFile& operator=(const TTempFile&) = delete;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Removes the temporary files ("*.~*") in folder that no running process owns: this process's own
// and those of processes that have ended, and leftovers of older names without a process id.
// Returns how many were removed.
int RemoveTemporaryFiles(const std::string& folder);

// Removes the temporary files of stem ("<stem>.<pid>-<n>.~xx") in folder whose process has ended:
// what a crash left. Returns how many were removed.
int RemoveEndedProcessFiles(const std::string& folder, std::string_view stem);

}  // namespace tarnbeck
