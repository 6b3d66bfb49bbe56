// Runs the tarnbeck-cli binary as a user would, in a program folder of the test's own.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace tarnbeck::test {

struct Result {
  int ExitCode;
  std::string Output;
};

inline Result RunCli(const std::string& home, const std::string& args) {
  const std::string command = "TARNBECK_HOME='" + home + "' TZ=UTC '" TARNBECK_CLI "' " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

}  // namespace tarnbeck::test
