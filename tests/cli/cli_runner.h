// Runs the tarnbeck-cli binary as a user would, in a program folder of the test's own.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "test_support.h"

namespace tarnbeck::test {

struct Result {
  int ExitCode;
  std::string Output;
};

struct RunOptions {
  std::string StdoutPath{};   // where standard output goes instead of Output (standard error stays)
  bool Unprivileged = false;  // run by root, still bound by file modes (no capability passes them)
  std::string StdinFrom{};    // a shell command whose output is piped to standard input
};

// The capabilities that let root pass over file modes, dropped for RunOptions::Unprivileged.
constexpr const char* kWithoutFileCapabilities = "setpriv --bounding-set=-dac_override,-dac_read_search,-fowner -- ";

// A shell command's exit code and standard output.
inline Result RunShell(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

inline Result RunCli(const std::string& home, const std::string& args, const RunOptions& options = {}) {
  const std::string prefix = options.Unprivileged && geteuid() == 0 ? kWithoutFileCapabilities : "";
  const std::string redirect = options.StdoutPath.empty() ? "" : " >'" + options.StdoutPath + "'";
  const std::string pipeIn = options.StdinFrom.empty() ? "" : options.StdinFrom + " | ";
  return RunShell(pipeIn + "TARNBECK_HOME='" + home + "' TZ=UTC " + prefix + "'" TARNBECK_CLI "' " + args + " 2>&1" +
                  redirect);
}

// A command that must fail: its exit code and a part of its message.
struct ErrorCase {
  const char* Args;
  int ExitCode;
  const char* Message;
};

// A program folder of the test's own and a folder for its logs.
class CliFixture : public ::testing::Test {
 protected:
  Result Cli(const std::string& args, const RunOptions& options = {}) { return RunCli(home.Dir(), args, options); }
  // Runs a command that must succeed and returns what it printed.
  std::string Ok(const std::string& args) {
    const Result result = Cli(args);
    EXPECT_EQ(result.ExitCode, 0) << args << "\n" << result.Output;
    return result.Output;
  }
  void ExpectErrors(std::initializer_list<ErrorCase> cases) {
    for (const ErrorCase& c : cases) {
      const Result result = Cli(c.Args);
      EXPECT_EQ(result.ExitCode, c.ExitCode) << c.Args << "\n" << result.Output;
      EXPECT_NE(result.Output.find(c.Message), std::string::npos) << c.Args << "\n" << result.Output;
    }
  }
  TTempDir home;
  TTempDir logs;
};

}  // namespace tarnbeck::test
