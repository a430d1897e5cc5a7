// A board file from anyone's hands, played through the board player. The input is the file. A
// player at the keyboard names it, and when the board is accepted presses each of its moves
// back (every press of the record undone by as many presses as there are ON colours), so that a
// board solved in fewer moves than its best score gets a new champion written into the file.
//
// Properties: the player never crashes or reads past a field; a board it refuses is left
// untouched; after a record the file holds the old head, the score padded to five bytes and the
// name padded to twenty, and the player accepts the file again; the setting of the number of
// colours is never changed; no other file appears.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "modes/modes.h"
#include "platform/platform.h"
#include "records/records.h"
#include "console/console.h"
#include "shell/shell.h"
#include "world.h"

namespace {

constexpr const char* kChampion = "Fuzzy Lamplighter";

// Answers whatever the board player asks, by what the screen shows.
class Player : public ScriptedHost {
 public:
  explicit Player(std::string moves) : moves_(std::move(moves)) {}

  int ReadKey() override {
    if (++keys_ > 5000) throw ScriptExhausted{};
    if (!pending_.empty()) {
      const int key = static_cast<unsigned char>(pending_.front());
      pending_.erase(0, 1);
      return key;
    }
    const std::string row22 = TheScreen().RowText(22);
    const std::string row23 = TheScreen().RowText(23);
    const std::string row25 = TheScreen().RowText(25);
    if (row22.find("MOVE?") != std::string::npos) {
      if (next_ < moves_.size()) return moves_[next_++];
      return 'z';
    }
    if (row23.find("Please Enter your name") != std::string::npos) {
      championasked = true;
      pending_ = std::string(kChampion) + "\r";
      return ReadKey();
    }
    if (row25.find("Press") != std::string::npos) return '\r';
    if (row22.find("Try Again?") != std::string::npos || row22.find("Try another board?") != std::string::npos) {
      refused = true;
      return 'n';
    }
    // A board that no presses solve is played all the same.
    if (row22.find("Play it anyway?") != std::string::npos) return 'y';
    if (row22.find("Please Enter the filename") != std::string::npos) {
      pending_ = "x\r";
      return ReadKey();
    }
    Fail("the board player waits for a key at a screen nobody expects");
  }
  bool KeyWaiting() override { return false; }

  // The moves pressed so far.
  int used() const { return static_cast<int>(next_); }

  bool refused = false;
  bool championasked = false;

 private:
  std::string moves_;
  std::string pending_;
  size_t next_ = 0;
  int keys_ = 0;
};

struct Head {
  bool sound = false;
  int colours = 0;
  std::string letters;  // the record, in lower case
  size_t scorepos = 0;  // the offset just after the space that ends the record
};

// Enough of the head to know the presses that undo the board; trusted only for boards the
// player accepted.
Head ReadHead(const std::string& bytes) {
  Head head;
  const size_t lineend = bytes.find('\n');
  if (lineend == std::string::npos || lineend + 3 > bytes.size()) return head;
  head.colours = bytes[lineend + 2] - '0';
  const size_t space = bytes.find(' ', lineend + 3);
  if (space == std::string::npos) return head;
  for (size_t k = lineend + 3; k < space; ++k) head.letters += static_cast<char>(bytes[k] | 0x20);
  head.scorepos = space + 1;
  head.sound = true;
  return head;
}

// The presses that undo the replay: each effective press of the record pressed `colours` more
// times (the replay with one colour skips a press of the light pressed just before).
std::string Undo(const Head& head) {
  if (!head.sound || head.colours < 1 || head.colours > 3) return "";
  std::string effective;
  for (char letter : head.letters)
    if (head.colours != 1 || effective.empty() || effective.back() != letter) effective += letter;
  std::string presses;
  for (char letter : effective) presses.append(static_cast<size_t>(head.colours), letter);
  return presses;
}

void Play(Player& player, const Settings& settings) {
  const int open = OpenDescriptors();
  const Settings before = settings;
  Board board;
  try {
    BoardPlay(settings, board);
  } catch (const ScriptExhausted&) {
    Fail("the board player never came back to the menu");
  }
  REQUIRE(OpenDescriptors() == open, "the board file was left open");
  REQUIRE(settings == before && settings.nocolours == 2, "the setting of the number of colours was changed");
  (void)player;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const Head head = ReadHead(bytes);
  Player player(head.sound ? Undo(head) : std::string());
  EnterWorld(player);
  WriteBytes("x.brd", bytes);
  Settings settings;
  settings.nocolours = 2;
  settings.lightcolour = {8, 9, 12, 14};

  Play(player, settings);
  REQUIRE(NamesHere() == std::vector<std::string>{"x.brd"}, "the board player left another file");
  const std::string after = ReadBytes("x.brd");
  if (!player.championasked) {
    REQUIRE(after == bytes, "a board without a new record was changed");
    return 0;
  }
  REQUIRE(!player.refused, "a refused board asked for a champion");
  REQUIRE(head.sound, "a board the player accepted has no head");

  // The new record: the head kept, the moves used (the board may come out solved before every
  // undoing press) in five bytes, the name in twenty.
  char tail[26];
  std::snprintf(tail, sizeof tail, "%-5d%-20s", player.used(), kChampion);
  REQUIRE(after == bytes.substr(0, head.scorepos) + tail, "the record was not written in place");

  // The board with its record is a sound board: it plays again and asks for nobody.
  Player again(Undo(head));
  EnterWorld(again);
  WriteBytes("x.brd", after);
  Play(again, settings);
  REQUIRE(!again.refused, "the board player refuses the record it wrote");
  REQUIRE(!again.championasked, "a board solved as fast as its record asked for a new champion");
  REQUIRE(ReadBytes("x.brd") == after, "a board without a new record was changed");
  return 0;
}
