// Helpers shared by the test suites: a temporary folder and log-line builders.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/analyze_log.h"

namespace tarnbeck::test {

// A fresh folder, removed with everything in it when the object goes.
class TTempDir {
 public:
  TTempDir();
  ~TTempDir();
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;
  const std::string& Dir() const { return dir_; }  // ends with "/"
  std::string Path(const std::string& name) const { return dir_ + name; }
  std::string Write(const std::string& name, const std::string& content) const;

 private:
  std::string dir_;
};

// A named pipe with its reading end open, so that a writer may open it and write up to the pipe's
// buffer without a reader thread; Drain returns what was written (call it after the writer closed).
class TNamedPipe {
 public:
  explicit TNamedPipe(std::string path);
  ~TNamedPipe();
  TNamedPipe(const TNamedPipe&) = delete;
  TNamedPipe& operator=(const TNamedPipe&) = delete;
  const std::string& Path() const { return path_; }
  std::string Drain();

 private:
  std::string path_;
  int fd_ = -1;
};

// While it lives, no file of the process may grow beyond `bytes`: a write past it fails with EFBIG
// as on a full disk (the signal the kernel would send is ignored).
class TFileSizeLimit {
 public:
  explicit TFileSizeLimit(unsigned long bytes);
  ~TFileSizeLimit();
  TFileSizeLimit(const TFileSizeLimit&) = delete;
  TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

 private:
  unsigned long previous_;
  void (*previousHandler_)(int);
};

// The names of the temporary files ("*.~*") in a folder.
std::vector<std::string> TemporaryFileNames(const std::string& folder);

// The whole content of a file; empty when it cannot be read.
std::string ReadFile(const std::string& path);

// A combined-format line at a clock time of one day of October 2000, zone +0000.
std::string Combined(const std::string& host, const std::string& clock, const std::string& target = "/a.html",
                     int status = 200, const std::string& day = "10");

// One record of the host-name cache file: the four octets of the dotted address as written, then
// the name's length, the name and the lookup date, little-endian.
std::string HostNameRecord(const std::string& address, const std::string& name, double date);

// Changes some of the analyzer's load settings and keeps the others.
template <class Change>
void ChangeSettings(TLogAnalyzer& analyzer, Change change) {
  TLoadSettings settings = analyzer.Settings();
  change(settings);
  analyzer.Configure(std::move(settings));
}

// The date-time of yyyy-mm-dd hh:mm:ss.
double At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

}  // namespace tarnbeck::test
