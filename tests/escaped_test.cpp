// Text from the player on a terminal line: what could act on the terminal is shown escaped, as
// `ls -b` shows it; the rest, UTF-8 included, stays.
#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"

namespace {

TEST(EscapedTest, ControlsAndBrokenBytesAreShownAsLsShowsThem) {
  struct Case {
    std::string text, shown;
  };
  const Case cases[] = {
      {"plain board.brd", "plain board.brd"},
      {"x\x1b]2;OWNED\a\x1b[2J.brd", "x\\033]2;OWNED\\a\\033[2J.brd"},
      {"\a\b\f\n\r\t\v", "\\a\\b\\f\\n\\r\\t\\v"},
      {"back\\slash", "back\\\\slash"},
      {std::string("nul\0byte", 8), "nul\\000byte"},
      {"\x01\x1f\x7f", "\\001\\037\\177"},
      {"caf\xc3\xa9 \xe2\x94\x82 \xf0\x9f\x99\x82", "caf\xc3\xa9 \xe2\x94\x82 \xf0\x9f\x99\x82"},
      // C1 controls, CSI among them, as UTF-8 and as single bytes
      {"\xc2\x9b" "2J", "\\302\\2332J"},
      {"\x9b" "2J", "\\2332J"},
      // broken UTF-8: a lone continuation, a cut sequence, an overlong ESC, a surrogate, past U+10FFFF
      {"\x80", "\\200"},
      {"\xe2\x94", "\\342\\224"},
      {"\xc0\x9b", "\\300\\233"},
      {"\xed\xa0\x80", "\\355\\240\\200"},
      {"\xf4\x90\x80\x80", "\\364\\220\\200\\200"},
  };
  for (const Case& c : cases) EXPECT_EQ(Escaped(c.text), c.shown) << c.shown;
}

}  // namespace
