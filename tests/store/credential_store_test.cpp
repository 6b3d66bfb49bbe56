#include "store/credential_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "base/error.h"
#include "test_support.h"

namespace tarnbeck {
namespace {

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
  chmod(path.c_str(), 0644);
  TFileCredentialStore store(path);
  EXPECT_EQ(ModeOf(path), 0600u);
  EXPECT_EQ(store.Get(7, TCredentialKind::Web), "kept");
}

TEST(CredentialStore, RefusesALinkOrFolder) {
  test::TTempDir dir;
  const std::string target = dir.Write("elsewhere", "");
  std::filesystem::create_symlink(target, dir.Path("link"));
  std::filesystem::create_directory(dir.Path("folder"));
  EXPECT_THROW(TFileCredentialStore(dir.Path("link")), TarnbeckError);
  EXPECT_THROW(TFileCredentialStore(dir.Path("folder")), TarnbeckError);
}

// A reading command creates and changes nothing, and still refuses a file that is not ours.
TEST(CredentialStore, ReadOnlyCreatesNothing) {
  test::TTempDir dir;
  const std::string path = dir.Path("config/credentials");
  const TFileCredentialStore missing(path, TStoreAccess::ReadOnly);
  EXPECT_EQ(missing.Get(1, TCredentialKind::Ftp), "");
  EXPECT_FALSE(std::filesystem::exists(dir.Path("config")));

  dir.Write("config/credentials", "7\tweb\tkept\n");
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
    store.Set(2, TCredentialKind::Ftp, "ftp-two-new");
    store.Set(3, TCredentialKind::Web, "tab\there\r\nnew line \\n back\\slash");
  }
  TFileCredentialStore store(path);  // everything was written through
  EXPECT_EQ(store.Get(1, TCredentialKind::Ftp), "ftp-one");
  EXPECT_EQ(store.Get(1, TCredentialKind::Web), "web-one");
  EXPECT_EQ(store.Get(2, TCredentialKind::Ftp), "ftp-two-new");
  EXPECT_EQ(store.Get(2, TCredentialKind::Web), "");
  EXPECT_EQ(store.Get(3, TCredentialKind::Web), "tab\there\r\nnew line \\n back\\slash");

  store.Set(1, TCredentialKind::Web, "");
  EXPECT_EQ(store.Get(1, TCredentialKind::Web), "");
  EXPECT_EQ(store.Get(1, TCredentialKind::Ftp), "ftp-one");
  store.Remove(2);
  EXPECT_EQ(store.Get(2, TCredentialKind::Ftp), "");
  EXPECT_EQ(store.Get(1, TCredentialKind::Ftp), "ftp-one");
  EXPECT_EQ(store.Get(3, TCredentialKind::Web), "tab\there\r\nnew line \\n back\\slash");
}

}  // namespace
}  // namespace tarnbeck
