// The instructions file from anyone's hands, paged through by the instructions viewer: every byte
// goes through standard output onto the 80x25 cells (line feeds, carriage returns, backspaces and
// tabs moving the cursor, every other code drawn as its glyph). The player presses Enter at every
// page. The viewer must come back, close the file, write nothing and keep the cursor on the screen.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "world.h"

namespace {

// Presses Enter whenever asked, and counts.
class Reader : public ScriptedHost {
 public:
  int ReadKey() override {
    if (++keys > 100000) Fail("the instructions never end");
    return 13;
  }
  bool KeyWaiting() override { return false; }
  long keys = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader reader;
  EnterWorld(reader);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  WriteBytes("rules.txt", bytes);
  TextColour(7);
  ClearScreen();
  const int open = OpenDescriptors();
  Instructions();
  REQUIRE(OpenDescriptors() == open, "the instructions file was left open");
  REQUIRE(ReadBytes("rules.txt") == bytes, "the instructions file was changed");
  REQUIRE(NamesHere() == std::vector<std::string>{"rules.txt"}, "the viewer wrote a file");
  const Screen& screen = TheScreen();
  REQUIRE(screen.column() >= 1 && screen.column() <= Screen::kColumns && screen.row() >= 1 &&
              screen.row() <= Screen::kRows,
          "the cursor left the screen");
  // One Enter a page and one at the end. The viewer pages by pieces: a line of the file, or 80
  // characters of a longer one (a CR LF counting as one character).
  long pieces = 0;
  for (size_t at = 0, length = 0; at < bytes.size(); ++at) {
    if (bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') continue;
    ++length;
    if (bytes[at] == '\n' || length == 80 || at + 1 == bytes.size()) {
      ++pieces;
      length = 0;
    }
  }
  REQUIRE(reader.keys <= pieces / 18 + 3, "the viewer asked for Enter more often than it has pages");
  return 0;
}
