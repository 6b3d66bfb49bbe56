// An output file never replaces what is not a regular file, and replaces a regular file whole.
#include "base/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>

#include "base/error.h"
#include "test_support.h"

namespace tarnbeck {
namespace {

using test::ReadFile;

void WriteWhole(const std::string& path, const std::string& content) {
  TOutputFile file(path);
  file.Write(content);
  file.Commit();
}

TEST(OutputFile, ARegularFileIsReplacedOnlyWhenComplete) {
  test::TTempDir dir;
  const std::string path = dir.Write("report.txt", "earlier");
  {
    TOutputFile file(path);
    file.Write("half");
    EXPECT_EQ(ReadFile(path), "earlier");
  }  // not committed
  EXPECT_EQ(ReadFile(path), "earlier");
  WriteWhole(path, "new");
  EXPECT_EQ(ReadFile(path), "new");
  WriteWhole(dir.Path("fresh.txt"), "fresh");
  EXPECT_EQ(ReadFile(dir.Path("fresh.txt")), "fresh");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Dir()), {}), 2) << "no partial file left";
}

TEST(OutputFile, ALinkStaysALinkAndItsFileIsUpdated) {
  test::TTempDir dir;
  const std::string target = dir.Write("real/report.txt", "earlier");
  const std::string link = dir.Path("link.txt");
  std::filesystem::create_symlink(target, link);
  WriteWhole(link, "new");
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadFile(target), "new");
}

TEST(OutputFile, APipeIsWrittenThroughNotReplaced) {
  test::TTempDir dir;
  test::TNamedPipe pipe(dir.Path("pipe"));
  const std::string link = dir.Path("link-to-pipe");
  std::filesystem::create_symlink(pipe.Path(), link);
  for (const std::string& path : {pipe.Path(), link}) {
    WriteWhole(path, "through the pipe");
    EXPECT_EQ(pipe.Drain(), "through the pipe") << path;
    EXPECT_TRUE(std::filesystem::is_fifo(pipe.Path())) << path;
  }
  EXPECT_TRUE(std::filesystem::is_symlink(link));
}

// Device nodes of the test's own (the system's full device), so that a fault cannot replace the
// machine's /dev/full.
TEST(OutputFile, ADeviceIsWrittenThroughAndItsErrorReported) {
  test::TTempDir dir;
  const std::string full = dir.Path("full");
  if (mknod(full.c_str(), S_IFCHR | 0600, makedev(1, 7)) != 0) GTEST_SKIP() << "cannot make a device node here";
  try {
    WriteWhole(full, "too much");
    ADD_FAILURE() << "no error";
  } catch (const TarnbeckError& error) {
    EXPECT_EQ(std::string(error.what()), "Cannot write file \"" + full + "\": No space left on device");
  }
  EXPECT_TRUE(std::filesystem::is_character_file(full));
}

}  // namespace
}  // namespace tarnbeck
