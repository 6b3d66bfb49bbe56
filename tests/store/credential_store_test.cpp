/*
 * Exercises the password file behind TFileCredentialStore on a real disk, with a temporary folder
 * for each test. The tests cover who may read the file, which paths are refused, writers at work
 * at once, leftover temporary copies, read-only access and the values themselves. Seeded files
 * show the format: a line holds report ID, kind and password, separated by tabs. Several store
 * objects on one path stand for several programs, so what one object wrote has to reach another
 * through the file.
 */
#include "store/credential_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/error.h"
#include "test_support.h"

namespace tarnbeck {
namespace {

// Gives the nine permission bits, without the file type. When stat fails, the zeroed status makes
// the result 0, so the caller's comparison fails as well.
mode_t ModeOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 0777;
}

TEST(CredentialStore, NewFileAndFolderAreOwnerOnly) {
  test::TTempDir dir;
  const std::string path = dir.Path("config/tarnbeck/credentials");
  TFileCredentialStore store(path);
  EXPECT_EQ(ModeOf(path), 0600u);
  EXPECT_EQ(ModeOf(dir.Path("config/tarnbeck")), 0700u);
  store.Set(1, TCredentialKind::Ftp, "secret");
  EXPECT_EQ(ModeOf(path), 0600u);  // the rewrite keeps it private
}

TEST(CredentialStore, ExistingWideFileIsNarrowedAndKept) {
  test::TTempDir dir;
  const std::string path = dir.Write("credentials", "7\tweb\tkept\n");
  // chmod sets the mode exactly, whereas a mode given at creation is narrowed by the umask.
  chmod(path.c_str(), 0644);
  TFileCredentialStore store(path);
  EXPECT_EQ(ModeOf(path), 0600u);
  EXPECT_EQ(store.Get(7, TCredentialKind::Web), "kept");
}

TEST(CredentialStore, RefusesALinkOrFolder) {
  test::TTempDir dir;
  const std::string target = dir.Write("elsewhere", "");
  // The target exists and is an ordinary file, so the refusal comes from the link itself and not
  // from a dangling path.
  std::filesystem::create_symlink(target, dir.Path("link"));
  std::filesystem::create_directory(dir.Path("folder"));
  EXPECT_THROW(TFileCredentialStore(dir.Path("link")), TarnbeckError);
  EXPECT_THROW(TFileCredentialStore(dir.Path("folder")), TarnbeckError);
}

// The link is not followed, and the message says so in the user's terms, for writing and reading.
TEST(CredentialStore, ALinkIsToldAsSuch) {
  test::TTempDir dir;
  std::filesystem::create_symlink(dir.Write("elsewhere", ""), dir.Path("credentials"));
  for (const TStoreAccess access : {TStoreAccess::ReadWrite, TStoreAccess::ReadOnly}) {
    try {
      TFileCredentialStore store(dir.Path("credentials"), access);
      // This records a failure without throwing, so the handler below does not see it and the loop
      // goes on to the other access mode.
      ADD_FAILURE() << "the link was used";
    } catch (const TarnbeckError& error) {
      EXPECT_EQ(std::string(error.what()), "The password file \"" + dir.Path("credentials") +
                                               "\" is a symbolic link; Tarnbeck does not follow it. Replace it "
                                               "with a regular file.");
    }
  }
}

// Programs changing the file at once take turns: each reads what the one before wrote.
TEST(CredentialStore, WritersAtOnceLoseNoPassword) {
  test::TTempDir dir;
  const std::string path = dir.Path("credentials");
  constexpr int kWriters = 4;
  constexpr int kEach = 10;
  std::vector<std::unique_ptr<TFileCredentialStore>> stores;
  // One store object per thread, so no state in memory is shared and the turns have to be taken at
  // the file.
  for (int w = 0; w < kWriters; ++w) stores.push_back(std::make_unique<TFileCredentialStore>(path));
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w)
    writers.emplace_back([&stores, w] {
      // The ID ranges do not overlap: writer 2 sets 20 to 29. A password missing at the end was
      // therefore lost to another writer's rewrite, not replaced by one.
      for (int id = w * kEach; id < (w + 1) * kEach; ++id)
        stores[w]->Set(id, TCredentialKind::Ftp, "pass-" + std::to_string(id));
    });
  for (std::thread& writer : writers) writer.join();
  // The first store may have finished its own writes long before the others, so Get has to see the
  // file as it is now, not as this object last left it.
  for (int id = 0; id < kWriters * kEach; ++id)
    EXPECT_EQ(stores[0]->Get(id, TCredentialKind::Ftp), "pass-" + std::to_string(id));
}

// The temporary copy a crashed writer left holds passwords: it goes when the file is next opened for
// writing, unless its writer is still at work.
TEST(CredentialStore, CopiesLeftByEndedWritersAreRemoved) {
  test::TTempDir dir;
  // No process can have an id as high as the first; the second is the test's parent, still running.
  const std::string ended = dir.Write("credentials.999999999-0.~xx", "1\tftp\tleft-secret\n");
  // The number after the file name is the writer's process ID, which decides whether a copy may
  // go. The "settings" copy below has an ended writer too, but belongs to another file.
  const std::string running = dir.Write("credentials." + std::to_string(getppid()) + "-0.~xx", "");
  const std::string other = dir.Write("settings.999999999-0.~xx", "");
  TFileCredentialStore reader(dir.Path("credentials"), TStoreAccess::ReadOnly);
  EXPECT_TRUE(std::filesystem::exists(ended)) << "reading removes nothing";
  TFileCredentialStore writer(dir.Path("credentials"));
  EXPECT_FALSE(std::filesystem::exists(ended));
  EXPECT_TRUE(std::filesystem::exists(running));
  EXPECT_TRUE(std::filesystem::exists(other));
}

// A reading command creates and changes nothing, and still refuses a file that is not ours.
TEST(CredentialStore, ReadOnlyCreatesNothing) {
  test::TTempDir dir;
  const std::string path = dir.Path("config/credentials");
  const TFileCredentialStore missing(path, TStoreAccess::ReadOnly);
  // A missing file reads like an empty one, and an empty string stands for "no password".
  EXPECT_EQ(missing.Get(1, TCredentialKind::Ftp), "");
  EXPECT_FALSE(std::filesystem::exists(dir.Path("config")));

  dir.Write("config/credentials", "7\tweb\tkept\n");
  // Without write permission reading still works, and the mode stays 0400 where opening for
  // writing would set 0600.
  chmod(path.c_str(), 0400);
  TFileCredentialStore reader(path, TStoreAccess::ReadOnly);
  EXPECT_EQ(reader.Get(7, TCredentialKind::Web), "kept");
  EXPECT_THROW(reader.Set(7, TCredentialKind::Web, "new"), TarnbeckError);
  EXPECT_THROW(reader.Remove(7), TarnbeckError);
  EXPECT_EQ(ModeOf(path), 0400u);

  std::filesystem::create_symlink(path, dir.Path("link"));
  EXPECT_THROW(TFileCredentialStore(dir.Path("link"), TStoreAccess::ReadOnly), TarnbeckError);
}

TEST(CredentialStore, SetGetRemoveByReportAndKind) {
  test::TTempDir dir;
  const std::string path = dir.Path("credentials");
  {
    TFileCredentialStore store(path);
    store.Set(1, TCredentialKind::Ftp, "ftp-one");
    store.Set(1, TCredentialKind::Web, "web-one");
    store.Set(2, TCredentialKind::Ftp, "ftp-two");
    // A second Set for the same report and kind replaces the first; the Web entry of that report
    // stays unset.
    store.Set(2, TCredentialKind::Ftp, "ftp-two-new");
    // The value holds the characters that separate fields and lines in the file, and also a
    // backslash followed by "n" as plain text. That pair must not come back as a line break, so
    // the backslash itself needs escaping.
    store.Set(3, TCredentialKind::Web, "tab\there\r\nnew line \\n back\\slash");
  }
  TFileCredentialStore store(path);  // everything was written through
  EXPECT_EQ(store.Get(1, TCredentialKind::Ftp), "ftp-one");
  EXPECT_EQ(store.Get(1, TCredentialKind::Web), "web-one");
  EXPECT_EQ(store.Get(2, TCredentialKind::Ftp), "ftp-two-new");
  EXPECT_EQ(store.Get(2, TCredentialKind::Web), "");
  EXPECT_EQ(store.Get(3, TCredentialKind::Web), "tab\there\r\nnew line \\n back\\slash");

  // Setting an empty password has the same visible result as never setting one, and leaves the
  // report's other kind alone.
  store.Set(1, TCredentialKind::Web, "");
  EXPECT_EQ(store.Get(1, TCredentialKind::Web), "");
  EXPECT_EQ(store.Get(1, TCredentialKind::Ftp), "ftp-one");
  // Remove takes no kind, just the report; entries before and after it in the list must survive
  // the rewrite.
  store.Remove(2);
  EXPECT_EQ(store.Get(2, TCredentialKind::Ftp), "");
  EXPECT_EQ(store.Get(1, TCredentialKind::Ftp), "ftp-one");
  EXPECT_EQ(store.Get(3, TCredentialKind::Web), "tab\there\r\nnew line \\n back\\slash");
}

}  // namespace
}  // namespace tarnbeck
