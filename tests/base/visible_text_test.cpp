#include "base/visible_text.h"

#include <gtest/gtest.h>

namespace tarnbeck {
namespace {

TEST(VisibleText, ControlBytesBecomeVisibleAndTextStaysAsItIs) {
  const struct {
    std::string Text;
    std::string Single;  // TLineBreaks::Visible
    std::string Lines;   // TLineBreaks::Kept
  } cases[] = {
      {"plain text\twith tab", "plain text\twith tab", "plain text\twith tab"},
      {"\x1b]0;title\x07\x1b[2J", "\\x1b]0;title\\x07\\x1b[2J", "\\x1b]0;title\\x07\\x1b[2J"},
      {std::string("nul\0here", 8), "nul\\x00here", "nul\\x00here"},
      {"over\rwrite\n", "over\\x0dwrite\\x0a", "over\rwrite\n"},
      {"del\x7f", "del\\x7f", "del\\x7f"},
      // C1 controls, as UTF-8 (U+009B) and as a Latin-1 byte; letters around them stay.
      {"utf8 \xc2\x9b"
       "31m caf\xc3\xa9 \xc4\x80",
       "utf8 \\xc2\\x9b31m caf\xc3\xa9 \xc4\x80", "utf8 \\xc2\\x9b31m caf\xc3\xa9 \xc4\x80"},
      {"latin \x9b"
       "31m caf\xe9 \xa0",
       "latin \\x9b31m caf\xe9 \xa0", "latin \\x9b31m caf\xe9 \xa0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VisibleText(c.Text), c.Single) << c.Single;
    EXPECT_EQ(VisibleText(c.Text, TLineBreaks::Kept), c.Lines) << c.Lines;
  }
}

}  // namespace
}  // namespace tarnbeck
