#include "core/line_splitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace tarnbeck {
namespace {

std::string NcsaLine(int i) {
  return "10.0.0." + std::to_string(i % 250) + " - - [10/Oct/2026:13:55:36 +0000] \"GET /page" + std::to_string(i) +
         ".html HTTP/1.1\" 200 " + std::to_string(i) + " \"-\" \"agent\"";
}

// Enough lines for many batches, so that both threads split batches and wait for each other.
TEST(LineSplitter, HandsOverEveryLineInOrderAcrossManyBatches) {
  test::TTempDir dir;
  std::string text;
  const int count = 40000;
  for (int i = 0; i < count; ++i) text += NcsaLine(i) + (i % 1000 == 0 ? "\n\n" : "\n");
  TLineReader reader(dir.Write("access.log", text), TLineSplitter::kReadBytes);
  TLineSplitter splitter(TSplitRules{}, reader);
  int next = 0;
  int batches = 0;
  uint64_t lastEnd = 0;
  while (TSplitBatch* batch = splitter.Next()) {
    ++batches;
    ASSERT_EQ(batch->Lines.size(), batch->Ends.size());
    for (size_t i = 0; i < batch->Lines.size(); ++i) {
      ASSERT_EQ(batch->Lines[i].Line, NcsaLine(next)) << "line " << next;
      EXPECT_EQ(batch->Lines[i].Skip, kLineKept);
      EXPECT_EQ(batch->Lines[i].Request.Bytes, next);
      TSplitLine hashedAgain = batch->Lines[i];
      HashTexts(hashedAgain);
      EXPECT_EQ(batch->Lines[i].Url.Hash, hashedAgain.Url.Hash);
      EXPECT_EQ(batch->Lines[i].Agent.Hash, hashedAgain.Agent.Hash);
      EXPECT_GT(batch->Ends[i], lastEnd);
      lastEnd = batch->Ends[i];
      ++next;
    }
  }
  EXPECT_EQ(next, count);
  EXPECT_EQ(lastEnd, text.size());
  EXPECT_GT(batches, 8);
  EXPECT_EQ(splitter.Next(), nullptr);
}

// A loader that stops early leaves the split thread waiting for a free batch; ending the splitter
// must not hang.
TEST(LineSplitter, EndsWhileTheSplitThreadWaits) {
  test::TTempDir dir;
  std::string text;
  for (int i = 0; i < 40000; ++i) text += NcsaLine(i) + "\n";
  TLineReader reader(dir.Write("access.log", text), TLineSplitter::kReadBytes);
  for (int taken = 0; taken < 3; ++taken) {
    reader.Seek(0);
    TLineSplitter splitter(TSplitRules{}, reader);
    for (int i = 0; i < taken; ++i) ASSERT_NE(splitter.Next(), nullptr);
  }
}

// A line too long to read whole reaches the loader once, malformed whatever its first bytes hold
// (here a whole request, then blanks), neither split nor rebuilt; the lines around it as they are.
TEST(LineSplitter, ALineTooLongIsHandedOverOnceAsMalformed) {
  const struct {
    uint8_t Format;
    std::string Header;
    std::string Line;
  } cases[] = {
      {kFormatNcsa, "", NcsaLine(1)},
      {kFormatW3C, "#Fields: date time c-ip cs-uri-stem sc-status\n", "2000-10-10 13:55:36 10.0.0.1 /page1.html 200"},
  };
  for (const auto& c : cases) {
    test::TTempDir dir;
    const std::string tooLong = c.Line + std::string(TLineReader::kMaxLine, ' ');
    std::string text = c.Header;
    std::vector<uint64_t> expectedEnds;
    for (const std::string& line : {c.Line + "\n", tooLong + "\r\n", c.Line + "\n", tooLong}) {
      text += line;
      expectedEnds.push_back(text.size());
    }
    const std::string path = dir.Write("access.log", text);
    TSplitRules rules;
    rules.FormatCode = c.Format;
    rules.ReadW3CHeader(path);
    TLineReader reader(path, TLineSplitter::kReadBytes);
    TLineSplitter splitter(rules, reader);
    std::vector<TLineSkip> skips;
    std::vector<uint64_t> ends;
    while (TSplitBatch* batch = splitter.Next()) {
      for (size_t i = 0; i < batch->Lines.size(); ++i) {
        skips.push_back(batch->Lines[i].Skip);
        ends.push_back(batch->Ends[i]);
        if (batch->Lines[i].Skip == kLineMalformed) {
          EXPECT_EQ(batch->Lines[i].Line, tooLong.substr(0, TLineReader::kMaxLine + 1));
        }
      }
    }
    EXPECT_EQ(skips, (std::vector<TLineSkip>{kLineKept, kLineMalformed, kLineKept, kLineMalformed}));
    EXPECT_EQ(ends, expectedEnds);
  }
}

}  // namespace
}  // namespace tarnbeck
