// The README's usage section is the program's own --help text, so the two cannot drift apart.
#include <gtest/gtest.h>

#include "cli/cli_runner.h"
#include "test_support.h"

namespace tarnbeck {
namespace {

TEST(HelpText, IsTheReadmesUsageSection) {
  const std::string readme = test::ReadFile(TARNBECK_SOURCE_DIR "/README.md");
  const std::string opening = "The text of `tarnbeck-cli --help`:\n\n```\n";
  const size_t start = readme.find(opening);
  ASSERT_NE(start, std::string::npos);
  const size_t begin = start + opening.size();
  const std::string usage = readme.substr(begin, readme.find("```\n", begin) - begin);

  test::TTempDir home;
  const test::Result help = test::RunCli(home.Dir(), "--help");
  EXPECT_EQ(help.ExitCode, 0);
  EXPECT_EQ(help.Output, usage) << "copy the output of tarnbeck-cli --help into the README";
}

}  // namespace
}  // namespace tarnbeck
