#include "test_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tarnbeck::test {

TTempDir::TTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tarnbeck-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  dir_ = pattern + "/";
}

TTempDir::~TTempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

std::string TTempDir::Write(const std::string& name, const std::string& content) const {
  const std::string path = Path(name);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << content;
  return path;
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

double At(int year, int month, int day, int hour, int minute, int second) {
  double date = 0;
  double time = 0;
  TryEncodeDate(year, month, day, date);
  TryEncodeTime(hour, minute, second, 0, time);
  return date + time;
}

}  // namespace tarnbeck::test
