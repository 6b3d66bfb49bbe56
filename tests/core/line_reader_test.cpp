#include "core/line_reader.h"

#include <gtest/gtest.h>

#include <list>
#include <random>
#include <string>
#include <vector>

#include "base/error.h"
#include "test_support.h"

namespace tarnbeck {
namespace {

std::vector<std::string> ReadAll(const std::string& path, size_t bufferSize = 1 << 20) {
  TLineReader reader(path, bufferSize);
  std::vector<std::string> lines;
  char* line;
  size_t length;
  while (reader.Next(line, length)) lines.emplace_back(line, length);
  return lines;
}

TEST(LineReader, LineBreaks) {
  test::TTempDir dir;
  const std::vector<std::string> expected = {"one", "two", "", "three"};
  EXPECT_EQ(ReadAll(dir.Write("lf", "one\ntwo\n\nthree\n")), expected);
  EXPECT_EQ(ReadAll(dir.Write("crlf", "one\r\ntwo\r\n\r\nthree\r\n")), expected);
  EXPECT_EQ(ReadAll(dir.Write("cr", "one\rtwo\r\rthree")), expected);
  EXPECT_EQ(ReadAll(dir.Write("empty", "")), std::vector<std::string>{});
  EXPECT_EQ(ReadAll(dir.Write("lfcr", "a\n\rb")), (std::vector<std::string>{"a", "", "b"}));
}

TEST(LineReader, LongLinesComeInPiecesOf8000) {
  test::TTempDir dir;
  const std::string path = dir.Write("long", std::string(20000, 'x') + "\nshort");
  const std::vector<std::string> lines = ReadAll(path);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].size(), 8000u);
  EXPECT_EQ(lines[1].size(), 8000u);
  EXPECT_EQ(lines[2].size(), 4000u);
  EXPECT_EQ(lines[3], "short");
  // A line of exactly 8000 bytes is followed by the empty rest of its line.
  EXPECT_EQ(ReadAll(dir.Write("exact", std::string(8000, 'y') + "\nz")).size(), 3u);
}

TEST(LineReader, BreaksAcrossBufferRefills) {
  test::TTempDir dir;
  std::string content;
  std::vector<std::string> expected;
  for (int i = 0; i < 3000; ++i) {
    expected.push_back("line " + std::to_string(i) + std::string(static_cast<size_t>(i % 37), '.'));
    content += expected.back() + (i % 3 == 0 ? "\r\n" : "\n");
  }
  // The smallest buffer puts CR LF pairs across refills.
  EXPECT_EQ(ReadAll(dir.Write("many", content), 1), expected);
}

// The reader's rules written out plainly: a line ends at CR, LF or CR LF, and 8000 bytes without a
// break make a piece of their own.
std::vector<std::string> LinesByTheRules(const std::string& text) {
  std::vector<std::string> lines;
  size_t i = 0;
  while (i < text.size()) {
    size_t j = i;
    while (j < text.size() && j - i < TLineReader::kMaxLine && text[j] != '\n' && text[j] != '\r') ++j;
    lines.push_back(text.substr(i, j - i));
    if (j == text.size() || j - i == TLineReader::kMaxLine) {
      i = j;
      continue;
    }
    i = j + 1;
    if (text[j] == '\r' && i < text.size() && text[i] == '\n') ++i;
  }
  return lines;
}

// Reads as the split thread does: the lines of the buffer until it is used up, then the buffer is
// swapped out and kept, so that every line handed out must still read the same at the end.
std::vector<std::string> ReadBySwappingBuffers(const std::string& path) {
  TLineReader reader(path, 1);
  std::list<std::vector<char>> kept;
  std::vector<std::string_view> lines;
  bool fromThisBuffer = false;
  char* line;
  size_t length;
  for (;;) {
    if (!reader.NextInBuffer(line, length)) {
      if (fromThisBuffer) {
        reader.SwapBuffer(kept.emplace_back());
        fromThisBuffer = false;
        continue;
      }
      if (!reader.Next(line, length)) break;
    }
    lines.emplace_back(line, length);
    fromThisBuffer = true;
  }
  return {lines.begin(), lines.end()};
}

TEST(LineReader, AgreesWithTheLineRulesWhereverTheBreaksFall) {
  test::TTempDir dir;
  std::mt19937 random(7);
  const size_t lengths[] = {0, 1, 5, 40, 7999, 8000, 8001, 20000};
  const char* const breaks[] = {"\n", "\r", "\r\n"};
  for (int file = 0; file < 20; ++file) {
    // Runs of one kind of break with long stretches of LF alone between the CRs, some lines long.
    std::string text;
    while (text.size() < 200000) {
      const size_t length = random() % 4 == 0 ? lengths[random() % std::size(lengths)] : random() % 300;
      text += std::string(length, static_cast<char>('a' + random() % 26));
      text += breaks[random() % 10 == 0 ? random() % 3 : 0];
    }
    if (file % 2 == 1) text += "last line without a break";
    const std::string path = dir.Write("f" + std::to_string(file), text);
    const std::vector<std::string> expected = LinesByTheRules(text);
    EXPECT_EQ(ReadAll(path, 1), expected) << "file " << file;
    EXPECT_EQ(ReadAll(path), expected) << "file " << file;
    EXPECT_EQ(ReadBySwappingBuffers(path), expected) << "file " << file;
  }
}

TEST(LineReader, PositionAndSeek) {
  test::TTempDir dir;
  TLineReader reader(dir.Write("f", "abc\r\ndef\n"));
  char* line;
  size_t length;
  ASSERT_TRUE(reader.Next(line, length));
  EXPECT_EQ(reader.Position(), 5u);
  reader.Seek(5);
  ASSERT_TRUE(reader.Next(line, length));
  EXPECT_EQ(std::string(line, length), "def");
  EXPECT_FALSE(reader.Next(line, length));
}

TEST(LineReader, MissingFileThrows) {
  EXPECT_THROW(TLineReader("/nonexistent/file.log"), TarnbeckError);
  test::TTempDir dir;
  EXPECT_THROW(TLineReader(dir.Dir()), TarnbeckError);
}

}  // namespace
}  // namespace tarnbeck
