#include "store/memo_codec.h"

#include <gtest/gtest.h>

namespace tarnbeck {
namespace {

using Lines = std::vector<std::string>;

TEST(StoreMemoCodec, LinesEndAtCrLfOrCrLf) {
  const struct {
    std::string Memo;
    Lines Expected;
  } cases[] = {
      {"", {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\rb\r\n", {"a", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"\n", {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadMemoLines(c.Memo), c.Expected) << c.Memo;
}

TEST(StoreMemoCodec, EveryWrittenLineEndsWithCrLfAndStaysOneLine) {
  EXPECT_EQ(WriteMemoLines({"a", "b"}), "a\r\nb\r\n");
  EXPECT_EQ(WriteMemoLines({}), "");
  // A log-derived text with a line break of its own must not turn into two entries.
  EXPECT_EQ(ReadMemoLines(WriteMemoLines({"x\ry", "z\nw"})), (Lines{"x y", "z w"}));
}

TEST(StoreMemoCodec, FlaggedLines) {
  const std::vector<TFlaggedEntry> entries = ReadFlaggedMemo("1/var/log/access*.log\r\n\r\n0/var/log/old.log\r\n");
  ASSERT_EQ(entries.size(), 2u);  // the empty line has no flag and names nothing
  EXPECT_TRUE(entries[0].Active);
  EXPECT_EQ(entries[0].Text, "/var/log/access*.log");
  EXPECT_FALSE(entries[1].Active);
  EXPECT_EQ(entries[1].Text, "/var/log/old.log");
  EXPECT_EQ(WriteFlaggedMemo(entries), "1/var/log/access*.log\r\n0/var/log/old.log\r\n");

  const std::vector<TFlaggedEntry> longEntry = ReadFlaggedMemo("1" + std::string(1500, 'x'));
  ASSERT_EQ(longEntry.size(), 1u);
  EXPECT_EQ(longEntry[0].Text.size(), kFlaggedTextLimit);
}

TEST(StoreMemoCodec, TelnetLines) {
  const std::vector<TTelnetCommand> commands =
      ReadTelnetMemo("\"login:\",\"guest\"\r\nno separator here\r\n\",\"\r\n\"$ \",\"ls -l\"\r\n");
  ASSERT_EQ(commands.size(), 3u);
  EXPECT_EQ(commands[0].Prompt, "login:");
  EXPECT_EQ(commands[0].Command, "guest");
  EXPECT_EQ(commands[1].Prompt, "");  // a bare separator holds neither
  EXPECT_EQ(commands[1].Command, "");
  EXPECT_EQ(commands[2].Prompt, "$ ");
  EXPECT_EQ(commands[2].Command, "ls -l");

  const std::vector<TTelnetCommand> written = {{"login:", "guest"}, {"Password:", ""}};
  EXPECT_EQ(WriteTelnetMemo(written), "\"login:\",\"guest\"\r\n\"Password:\",\"\"\r\n");
  const std::vector<TTelnetCommand> back = ReadTelnetMemo(WriteTelnetMemo(written));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].Prompt, "Password:");
  EXPECT_EQ(back[1].Command, "");
}

TEST(StoreMemoCodec, CutText) {
  EXPECT_EQ(CutText(std::string(40, 'n'), 30), std::string(30, 'n'));
  EXPECT_EQ(CutText("short", 30), "short");
  // "ü" is two bytes in UTF-8: a cut through it keeps the text valid.
  EXPECT_EQ(CutText("ab\xC3\xBC", 3), "ab");
  // Not UTF-8 (Latin-1 "ü" then "x"): cut by bytes.
  EXPECT_EQ(CutText("ab\xFCx", 3), "ab\xFC");
}

}  // namespace
}  // namespace tarnbeck
