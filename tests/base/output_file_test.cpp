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

// Takes a file through its full life. Without the Commit the destructor would drop what was
// written.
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
    // Until Commit, readers of the path see the earlier content; the new text is collected
    // elsewhere.
    EXPECT_EQ(ReadFile(path), "earlier");
  }  // not committed
  EXPECT_EQ(ReadFile(path), "earlier");
  WriteWhole(path, "new");
  EXPECT_EQ(ReadFile(path), "new");
  WriteWhole(dir.Path("fresh.txt"), "fresh");
  EXPECT_EQ(ReadFile(dir.Path("fresh.txt")), "fresh");
  // The two entries are report.txt and fresh.txt. A third would be a leftover of the uncommitted
  // or a committed run.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Dir()), {}), 2) << "no partial file left";
}

TEST(OutputFile, ALinkStaysALinkAndItsFileIsUpdated) {
  test::TTempDir dir;
  const std::string target = dir.Write("real/report.txt", "earlier");
  const std::string link = dir.Path("link.txt");
  std::filesystem::create_symlink(target, link);
  // Replacing the link by its own name would turn it into a regular file and leave the target with
  // the earlier text.
  WriteWhole(link, "new");
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadFile(target), "new");
}

TEST(OutputFile, APipeIsWrittenThroughNotReplaced) {
  test::TTempDir dir;
  test::TNamedPipe pipe(dir.Path("pipe"));
  const std::string link = dir.Path("link-to-pipe");
  std::filesystem::create_symlink(pipe.Path(), link);
  // Once by its own name and once through the link, as the kind of file has to be judged by what
  // the link leads to.
  for (const std::string& path : {pipe.Path(), link}) {
    WriteWhole(path, "through the pipe");
    EXPECT_EQ(pipe.Drain(), "through the pipe") << path;
    // Moving a finished file over the path would put a regular file where the pipe was, and the
    // pipe's reader would get nothing.
    EXPECT_TRUE(std::filesystem::is_fifo(pipe.Path())) << path;
  }
  EXPECT_TRUE(std::filesystem::is_symlink(link));
}

TEST(OutputFile, ALinkPlantedUnderTheOldPartialNameIsNotFollowed) {
  test::TTempDir dir;
  const std::string victim = dir.Write("victim.txt", "someone else's");
  const std::string path = dir.Write("report.txt", "earlier");
  // Opening this name for writing in the ordinary way would follow the link and overwrite the
  // victim.
  std::filesystem::create_symlink(victim, path + ".partial");
  WriteWhole(path, "new");
  EXPECT_EQ(ReadFile(path), "new");
  EXPECT_FALSE(std::filesystem::is_symlink(path));
  EXPECT_EQ(ReadFile(victim), "someone else's");
  // The link is still there, so the name was neither written through nor cleared away.
  EXPECT_TRUE(std::filesystem::is_symlink(path + ".partial"));
}

// A replaced file is the same file to its users: mode, owner (root may give it), hard links.
TEST(OutputFile, AReplacedFileKeepsItsModeOwnerAndHardLinks) {
  // The mask can be read only by setting it, so it is put back at once.
  const mode_t umaskNow = umask(022);
  umask(umaskNow);
  const struct {
    const char* Name;
    mode_t Mode;  // 0: no file there before
    bool HardLinked;
  } cases[] = {
      {"private", 0600, false},
      {"group readable", 0640, false},
      {"hard linked", 0600, true},
      {"new", 0, false},
  };
  for (const auto& c : cases) {
    test::TTempDir dir;
    const std::string path = dir.Path("report.txt");
    const std::string other = dir.Path("other-name.txt");
    const bool isRoot = geteuid() == 0;
    if (c.Mode != 0) {
      dir.Write("report.txt", "earlier");
      // chmod ignores the umask, so the file gets exactly the mode of the case.
      ASSERT_EQ(chmod(path.c_str(), c.Mode), 0);
      if (isRoot) {
        // Ids unlike root's own: a new file put in place by root without passing on the owner
        // would be seen.
        ASSERT_EQ(chown(path.c_str(), 4321, 4322), 0);
      }
      // Moving a new file over the path would cut this tie: the other name would keep "earlier"
      // and the link count would drop to 1.
      if (c.HardLinked) std::filesystem::create_hard_link(path, other);
    }
    WriteWhole(path, "new");
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0) << c.Name;
    EXPECT_EQ(ReadFile(path), "new") << c.Name;
    // A new file gets the usual mode less the mask: with a umask of 022, 0666 becomes 0644.
    EXPECT_EQ(info.st_mode & 07777, c.Mode != 0 ? c.Mode : 0666 & ~umaskNow) << c.Name;
    if (isRoot && c.Mode != 0) {
      EXPECT_EQ(info.st_uid, 4321u) << c.Name;
      EXPECT_EQ(info.st_gid, 4322u) << c.Name;
    }
    if (c.HardLinked) {
      EXPECT_EQ(info.st_nlink, 2u) << c.Name;
      EXPECT_EQ(ReadFile(other), "new") << c.Name;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Dir()), {}), c.HardLinked ? 2 : 1)
        << c.Name << ": no partial file left";
  }
}

// Two runs writing one file (two cron jobs, say): each writes a file of its own, the last to finish
// wins, and neither removes the other's.
TEST(OutputFile, TwoWritersOfOneFileNeverTouchEachOthersFile) {
  test::TTempDir dir;
  const std::string path = dir.Path("report.txt");
  {
    TOutputFile first(path);
    first.Write("first");
    {
      TOutputFile second(path);
      // Goes out of scope uncommitted while the first writer is still open. Its clean-up may
      // remove just its own file, or the first Commit would have nothing left to put in place.
      second.Write("second, failed");
    }  // fails, not committed
    first.Commit();
  }
  EXPECT_EQ(ReadFile(path), "first");

  {
    TOutputFile first(path);
    TOutputFile second(path);
    first.Write("first again");
    second.Write("second");
    // The order of the commits decides, not that of opening: the first text is visible until the
    // second Commit replaces it.
    first.Commit();
    EXPECT_EQ(ReadFile(path), "first again");
    second.Commit();
  }
  EXPECT_EQ(ReadFile(path), "second");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Dir()), {}), 1) << "no partial file left";

  // A third party that removes the file being written is told, not passed over.
  TOutputFile lost(path);
  lost.Write("lost");
  // Whatever lies in the folder besides the report is the file being written; it sits next to its
  // target.
  for (const auto& entry : std::filesystem::directory_iterator(dir.Dir()))
    if (entry.path() != path) std::filesystem::remove(entry.path());
  try {
    lost.Commit();
    ADD_FAILURE() << "no error";
  } catch (const TarnbeckError& error) {
    EXPECT_NE(std::string(error.what()).find("Cannot replace file \"" + path + "\": another program removed"),
              std::string::npos)
        << error.what();
  }
  // A failed Commit leaves the last complete content in place.
  EXPECT_EQ(ReadFile(path), "second");
}

// Device nodes of the test's own (the system's full device), so that a fault cannot replace the
// machine's /dev/full.
TEST(OutputFile, ADeviceIsWrittenThroughAndItsErrorReported) {
  test::TTempDir dir;
  const std::string full = dir.Path("full");
  // Making a device node takes privileges, so the test is skipped for ordinary users.
  if (mknod(full.c_str(), S_IFCHR | 0600, makedev(1, 7)) != 0) GTEST_SKIP() << "cannot make a device node here";
  try {
    // The few bytes may wait in a buffer until Commit, so both Write and Commit lie inside the try
    // block.
    WriteWhole(full, "too much");
    ADD_FAILURE() << "no error";
  } catch (const TarnbeckError& error) {
    EXPECT_EQ(std::string(error.what()), "Cannot write file \"" + full + "\": No space left on device");
  }
  // The node must still be a device, not a regular file put in its place.
  EXPECT_TRUE(std::filesystem::is_character_file(full));
}

}  // namespace
}  // namespace tarnbeck
