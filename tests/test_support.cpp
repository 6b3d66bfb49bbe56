/*
 * Gives the test suites temporary folders, pipes and file-size limits that undo themselves, and
 * builds log lines and cache records for them to read. The classes acquire a system resource in
 * the constructor, throw if that fails, and give it back in the destructor. The size limit and its
 * signal handling belong to the whole process, so nested limits must end in reverse order, as they
 * do when held in scopes.
 */
#include "test_support.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tarnbeck::test {

TTempDir::TTempDir() {
  // mkdtemp overwrites the X characters in place, so it needs a writable string, which then holds
  // the real name.
  std::string pattern = (std::filesystem::temp_directory_path() / "tarnbeck-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  dir_ = pattern + "/";
}

TTempDir::~TTempDir() {
  // Passing an error code keeps a failed removal from throwing, which in a destructor would end
  // the program.
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

std::string TTempDir::Write(const std::string& name, const std::string& content) const {
  const std::string path = Path(name);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // The unnamed stream closes at the end of this statement, so the content is written out before
  // the path is returned.
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

TNamedPipe::TNamedPipe(std::string path) : path_(std::move(path)) {
  if (mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
  // Without O_NONBLOCK this open would wait for a writer that does not exist yet.
  fd_ = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) throw std::runtime_error("cannot open the pipe");
}

TNamedPipe::~TNamedPipe() { close(fd_); }

std::string TNamedPipe::Drain() {
  std::string content;
  char buffer[4096];
  // Read gives 0 once the pipe is empty and no writer is left, and -1 if a writer still holds it
  // open; either ends the loop.
  ssize_t n;
  while ((n = read(fd_, buffer, sizeof buffer)) > 0) content.append(buffer, static_cast<size_t>(n));
  return content;
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string Combined(const std::string& host, const std::string& clock, const std::string& target, int status,
                     const std::string& day) {
  return host + " - - [" + day + "/Oct/2000:" + clock + " +0000] \"GET " + target + " HTTP/1.1\" " +
         std::to_string(status) + " 100 \"-\" \"Agent\"\n";
}

std::string HostNameRecord(const std::string& address, const std::string& name, double date) {
  in_addr octets{};
  if (inet_aton(address.c_str(), &octets) == 0) throw std::invalid_argument("not an address: " + address);
  std::string bytes(reinterpret_cast<const char*>(&octets), 4);  // network order: as written
  const uint32_t length = static_cast<uint32_t>(name.size());
  // Shifting fixes the byte order whatever the host: a length of 300 gives 2C 01 00 00.
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(length >> (8 * i)));
  bytes += name;
  const uint64_t bits = std::bit_cast<uint64_t>(date);
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<char>(bits >> (8 * i)));
  return bytes;
}

double At(int year, int month, int day, int hour, int minute, int second) {
  double date = 0;
  double time = 0;
  TryEncodeDate(year, month, day, date);
  TryEncodeTime(hour, minute, second, 0, time);
  return date + time;
}

TFileSizeLimit::TFileSizeLimit(unsigned long bytes) {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  previous_ = limit.rlim_cur;
  // Ignored before the limit drops, so no write can meet the limit while the signal would still
  // end the process.
  previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit is lowered. The hard one stays, so the destructor can raise the soft limit
  // again without privileges.
  limit.rlim_cur = bytes;
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("cannot limit the file size");
}

TFileSizeLimit::~TFileSizeLimit() {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = previous_;
  setrlimit(RLIMIT_FSIZE, &limit);
  // Restored last, after the limit is lifted, for the same reason.
  std::signal(SIGXFSZ, previousHandler_);
}

std::vector<std::string> TemporaryFileNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    // Matches ".~" anywhere in the name; the order of the result is whatever the directory yields.
    if (name.find(".~") != std::string::npos) names.push_back(std::move(name));
  }
  return names;
}

}  // namespace tarnbeck::test
