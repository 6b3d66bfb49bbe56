#include "app/program_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "test_support.h"

namespace tarnbeck {
namespace {

std::string ReadFile(const std::string& path) {
  std::ostringstream content;
  content << std::ifstream(path).rdbuf();
  return content.str();
}

// An installed program takes its data from <prefix>/share/tarnbeck and seeds a new program folder
// from there; a program without such a prefix (a build tree) takes the sources' data folder.
TEST(ProgramFolder, ShippedDataComesFromTheInstallPrefixWhenThereIsOne) {
  test::TTempDir dir;
  const std::string installed = dir.Write("usr/bin/tarnbeck-cli", "");
  dir.Write("usr/share/tarnbeck/tables/SearchEngines.txt", "installed table\n");
  const std::string built = dir.Write("build/src/tarnbeck-cli", "");

  EXPECT_EQ(ShippedDataFolder(installed), dir.Path("usr/share/tarnbeck/"));
  EXPECT_EQ(ShippedDataFolder(built), TARNBECK_SOURCE_DIR "/data/");
  EXPECT_EQ(ShippedDataFolder("tarnbeck-cli-not-on-disk"), TARNBECK_SOURCE_DIR "/data/");

  setenv("TARNBECK_HOME", dir.Path("home").c_str(), 1);
  const std::string folder = ProgramFolder(installed);
  unsetenv("TARNBECK_HOME");
  EXPECT_EQ(folder, dir.Path("home/"));
  EXPECT_EQ(ReadFile(folder + "SearchEngines.txt"), "installed table\n");
}

}  // namespace
}  // namespace tarnbeck
