/*
 * Hands pieces to a writer on an open file and checks their order, the end of writing and the
 * report of a failed write. Finish comes before the file is closed.
 */
#include "base/background_writer.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "base/file_handle.h"
#include "test_support.h"

namespace tarnbeck {
namespace {

TEST(BackgroundWriter, WritesEveryPieceInOrder) {
  test::TTempDir dir;
  const std::string path = dir.Path("out.txt");
  TFileHandle file(std::fopen(path.c_str(), "wb"));
  ASSERT_TRUE(file);
  std::string expected;
  {
    TBackgroundWriter writer(file.get());
    std::string piece;
    for (int i = 0; i < 200; ++i) {
      piece = "piece " + std::to_string(i) + std::string(static_cast<size_t>(i) * 100, 'x') + "\n";
      expected += piece;
      ASSERT_TRUE(writer.Write(piece));
      EXPECT_TRUE(piece.empty()) << "the piece is taken";
    }
    EXPECT_TRUE(writer.Finish());
    std::string late = "after the end";
    EXPECT_FALSE(writer.Write(late));
  }
  file.reset();
  // Compared as a plain truth value, so a mismatch does not print two megabytes.
  EXPECT_TRUE(test::ReadFile(path) == expected);
}

TEST(BackgroundWriter, AFailedWriteIsReported) {
  TFileHandle full(std::fopen("/dev/full", "wb"));
  if (!full) GTEST_SKIP() << "no /dev/full here";
  // Without buffering the device's error comes at the write itself, not at a later flush.
  std::setvbuf(full.get(), nullptr, _IONBF, 0);
  TBackgroundWriter writer(full.get());
  std::string piece(1 << 16, 'x');
  bool refused = false;
  for (int i = 0; i < 10 && !refused; ++i) {
    // Write may have taken the contents, so each round fills the piece again.
    piece.assign(1 << 16, 'x');
    refused = !writer.Write(piece);
  }
  EXPECT_FALSE(writer.Finish());
  // errno is kept per thread, so Finish must leave the write's error in the calling one.
  EXPECT_EQ(errno, ENOSPC);
}

}  // namespace
}  // namespace tarnbeck
