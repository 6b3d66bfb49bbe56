/*
 * Checks that temporary names carry the process id and a part that differs per object, that the
 * file goes with its object, and that a clean-up uses the id to spare files of other running
 * processes.
 */
#include "base/temp_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "test_support.h"

namespace tarnbeck {
namespace {

TEST(TempFile, NamesAreOfThisProcessAndTheFileGoesWithTheObject) {
  test::TTempDir dir;
  std::string path;
  {
    TTempFile first(dir.Dir(), "access");
    TTempFile second(dir.Dir(), "access");
    EXPECT_NE(first.Path(), second.Path());
    // A search from position 0 that returns 0 means the path starts with this text.
    EXPECT_EQ(first.Path().rfind(dir.Path("access." + std::to_string(getpid()) + "-"), 0), 0u) << first.Path();
    EXPECT_EQ(first.Path().substr(first.Path().size() - 4), ".~xx");
    // Puts a real file at the chosen path, by its name within the folder, so the destructor has
    // something to remove.
    path = dir.Write(first.Path().substr(dir.Dir().size()), "x");
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(TempFile, CleanUpKeepsOnlyTheFilesOfOtherRunningProcesses) {
  test::TTempDir dir;
  const pid_t child = fork();
  if (child == 0) {
    // Keeps the child's id in use until it is killed below.
    pause();
    _exit(0);
  }
  const pid_t ended = fork();
  if (ended == 0) _exit(0);
  // An ended child keeps its id until it is waited for; after this the id belongs to no process.
  waitpid(ended, nullptr, 0);

  const std::string running = dir.Write("access." + std::to_string(child) + "-0.~xx", "x");
  const std::string own = dir.Write("access." + std::to_string(getpid()) + "-7.~xx", "x");
  const std::string gone = dir.Write("loglines." + std::to_string(ended) + "-0.~xx", "x");
  const std::string older = dir.Write("access.~xx", "x");
  const std::string other = dir.Write("access.log", "x");
  // Removes own, gone and older. Files with this process's own id go too, so the clean-up has to
  // run before the process makes temporary files it needs.
  EXPECT_EQ(RemoveTemporaryFiles(dir.Dir()), 3);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_TRUE(std::filesystem::exists(running));
  EXPECT_FALSE(std::filesystem::exists(own));
  EXPECT_FALSE(std::filesystem::exists(gone));
  EXPECT_FALSE(std::filesystem::exists(older));
  EXPECT_TRUE(std::filesystem::exists(other));
}

}  // namespace
}  // namespace tarnbeck
