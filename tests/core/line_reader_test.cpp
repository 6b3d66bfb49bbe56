#include "core/line_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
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

// A line is read whole up to kMaxLine bytes; a longer one comes as its first kMaxLine + 1 bytes and
// its rest is passed over up to its break, however long it is and whatever the reader's buffer.
TEST(LineReader, LinesAreReadWholeUpToTheLimit) {
  constexpr size_t kMax = TLineReader::kMaxLine;
  constexpr size_t kSmallest = 4 * kMax;  // the smallest buffer the reader takes
  const struct {
    size_t Length;
    const char* Break;
    size_t Expected;  // the length handed out
  } cases[] = {
      {kMax - 1, "\n", kMax - 1},
      {kMax, "\n", kMax},  // the longest line read whole
      {kMax, "\r\n", kMax},
      {kMax + 1, "\n", kMax + 1},  // the shortest line too long
      {kMax + 1, "\r", kMax + 1},
      // In the smallest buffer, the CR is the last byte of the first read and of the first read over.
      {kSmallest - 1, "\r\n", kMax + 1},
      {kSmallest - 1, "\r", kMax + 1},
      {2 * kSmallest - kMax - 2, "\r\n", kMax + 1},
      {10'000'000, "\r\n", kMax + 1},
      {10'000'000, "", kMax + 1},  // the file ends within the line
  };
  test::TTempDir dir;
  for (const auto& c : cases) {
    std::string line(c.Length, 'x');
    for (size_t i = 0; i < c.Length; i += 1000) line[i] = static_cast<char>('a' + i / 1000 % 26);
    const bool last = *c.Break != '\0';
    const std::string path = dir.Write("long", line + c.Break + (last ? "last\r\n" : ""));
    for (const size_t bufferSize : {size_t{1}, kSmallest + 3, size_t{1} << 20}) {
      const std::string name = std::to_string(c.Length) + " bytes, buffer " + std::to_string(bufferSize);
      TLineReader reader(path, bufferSize);
      char* got;
      size_t length;
      ASSERT_TRUE(reader.Next(got, length)) << name;
      EXPECT_EQ(std::string(got, length), line.substr(0, c.Expected)) << name;
      EXPECT_EQ(reader.Position(), c.Length + std::strlen(c.Break)) << name;
      if (last) {
        ASSERT_TRUE(reader.Next(got, length)) << name;
        EXPECT_EQ(std::string(got, length), "last") << name;
      }
      EXPECT_FALSE(reader.Next(got, length)) << name;
    }
  }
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

// The reader's rules written out plainly: a line ends at CR, LF or CR LF, and a line longer than
// kMaxLine is cut to one byte more.
std::vector<std::string> LinesByTheRules(const std::string& text) {
  std::vector<std::string> lines;
  size_t i = 0;
  while (i < text.size()) {
    size_t j = i;
    while (j < text.size() && text[j] != '\n' && text[j] != '\r') ++j;
    lines.push_back(text.substr(i, std::min(j - i, TLineReader::kMaxLine + 1)));
    i = j + 1;
    if (j < text.size() && text[j] == '\r' && i < text.size() && text[i] == '\n') ++i;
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
  constexpr size_t kMax = TLineReader::kMaxLine;
  const size_t lengths[] = {0, 1, 5, 40, kMax - 1, kMax, kMax + 1, 3 * kMax};
  const char* const breaks[] = {"\n", "\r", "\r\n"};
  for (int file = 0; file < 20; ++file) {
    // Runs of one kind of break with long stretches of LF alone between the CRs, some lines long,
    // over several of the reader's buffers.
    std::string text;
    while (text.size() < 1'500'000) {
      const size_t length = random() % 16 == 0 ? lengths[random() % std::size(lengths)] : random() % 300;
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
