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
      // The bidirectional overrides, embeddings, isolates and marks, which reorder what is around
      // them; the joiner, the narrow no-break space and the Arabic letter next to them stay.
      {"invoice\xe2\x80\xae"
       "fdp.exe",
       "invoice\\xe2\\x80\\xaefdp.exe", "invoice\\xe2\\x80\\xaefdp.exe"},
      {"\xe2\x80\xaa\xe2\x80\xab\xe2\x80\xac\xe2\x80\xad",
       "\\xe2\\x80\\xaa\\xe2\\x80\\xab\\xe2\\x80\\xac\\xe2\\x80\\xad",
       "\\xe2\\x80\\xaa\\xe2\\x80\\xab\\xe2\\x80\\xac\\xe2\\x80\\xad"},
      {"\xe2\x81\xa6\xe2\x81\xa7\xe2\x81\xa8\xe2\x81\xa9",
       "\\xe2\\x81\\xa6\\xe2\\x81\\xa7\\xe2\\x81\\xa8\\xe2\\x81\\xa9",
       "\\xe2\\x81\\xa6\\xe2\\x81\\xa7\\xe2\\x81\\xa8\\xe2\\x81\\xa9"},
      {"\xe2\x80\x8e\xe2\x80\x8f\xd8\x9c", "\\xe2\\x80\\x8e\\xe2\\x80\\x8f\\xd8\\x9c",
       "\\xe2\\x80\\x8e\\xe2\\x80\\x8f\\xd8\\x9c"},
      {"\xe2\x80\x8d\xe2\x80\xaf\xe2\x81\xa5\xd8\xa8", "\xe2\x80\x8d\xe2\x80\xaf\xe2\x81\xa5\xd8\xa8",
       "\xe2\x80\x8d\xe2\x80\xaf\xe2\x81\xa5\xd8\xa8"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VisibleText(c.Text), c.Single) << c.Single;
    EXPECT_EQ(VisibleText(c.Text, TLineBreaks::Kept), c.Lines) << c.Lines;
  }
}

}  // namespace
}  // namespace tarnbeck
