// The 80x24 terminal: the game's 25th row is folded onto its 24th, which shows row 25's texts and
// those of row 24 that they leave room for. A tour of every screen of the game, from the title to
// the farewell, notes each screen shown in which a column holds something on both rows, so that
// the fold would hide one of them.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game_test.h"
#include "terminal/paint.h"
#include "records/records.h"
#include "shell/shell.h"

namespace {

// One stop of the tour: the text that must stand on the screen when the game waits for keys,
// and the keys then typed (made when the stop is reached, so they can follow the board).
struct Stop {
  std::string showing;
  std::function<std::string()> keys;
  bool again = false;  // the same keys as long as the text stands there (pages)
};

// The scripted host that plays the tour and looks at every screen it is shown.
class TouringHost : public ScriptedHost {
 public:
  void Present(const Screen& screen) override {
    ScriptedHost::Present(screen);
    std::string lost;
    for (int column = 1; column <= Screen::kColumns; ++column) {
      if (!BlankCode(screen.At(column, Screen::kRows - 1).ch) &&
          !BlankCode(screen.At(column, Screen::kRows).ch))
        lost += " " + std::to_string(column);
    }
    if (!lost.empty()) {
      std::string where = "at the stop for \"" + (next < stops.size() ? stops[next].showing : "") +
                          "\": row 24 \"" + screen.RowText(24) + "\", row 25 \"" +
                          screen.RowText(25) + "\", columns" + lost;
      if (losses.empty() || losses.back() != where) losses.push_back(where);
    }
  }

  int ReadKey() override {
    if (keysleft() == 0) {
      if (next == stops.size()) throw ScriptExhausted{};
      std::string screen;
      for (int row = 1; row <= Screen::kRows; ++row) screen += TheScreen().RowText(row) + "\n";
      auto showing = [&screen](const Stop& stop) { return screen.find(stop.showing) != std::string::npos; };
      if (stops[next].again && !showing(stops[next])) ++next;
      if (next == stops.size()) throw ScriptExhausted{};
      const Stop& stop = stops[next];
      if (!showing(stop)) {
        ADD_FAILURE() << "the tour expected \"" << stop.showing << "\" on the screen:\n" << screen;
        throw ScriptExhausted{};
      }
      if (!stop.again) ++next;
      Type(stop.keys());
    }
    return ScriptedHost::ReadKey();
  }

  std::vector<Stop> stops;
  size_t next = 0;
  std::vector<std::string> losses;
};

// The presses that undo the scramble of the board being played: with one colour each press is
// its own undoing, so the recorded presses themselves.
std::string Solution(const Board& b) {
  std::string keys;
  for (int i = 1; i < kRecordSize && b.gamerecord[i] != ' '; ++i) keys += static_cast<char>(b.gamerecord[i] - 'A' + 'a');
  return keys;
}

std::function<std::string()> Keys(std::string keys) {
  return [keys] { return keys; };
}

class FoldTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    SetHost(&tour);
    std::filesystem::copy_file(RULES_FILE, "rules.txt");
  }
  TouringHost tour;
};

TEST_F(FoldTest, NoScreenOfTheGameHoldsSomethingOnBothOfItsLastTwoRows) {
  const std::string pause = "Press ENTER to continue . . .";
  const std::string menu = "Please enter a choice:";
  const std::string move = "MOVE?";
  tour.stops = {
      {pause, Keys("\r")},
      // A normal game: a level solved, a life lost on the next, then a place on the top ten.
      {menu, Keys("1")},
      {move, [this] { return Solution(b); }},
      {move, Keys("aaaaaaaaaaaaaaaaaaaa")},
      {move, Keys("z")},
      {"Please enter your name, oh worthy one:", Keys("Tourist\r")},
      {pause, Keys("\r")},
      // Practice: the hint followed once, then out.
      {menu, Keys("2")},
      {move, [this] { return Solution(b); }},
      {move, Keys("z")},
      {pause, Keys("\r")},
      // The board designer and the wildcat designer.
      {menu, Keys("3")},
      {"Please Enter the filename of your board:", Keys("Tour\r")},
      {"Please Enter the title of your board:", Keys("A tour of the screens\r")},
      {move, Keys("amz")},
      {pause, Keys("\r")},
      {menu, Keys("4")},
      {"Please Enter the filename of your board:", Keys("Wild\r")},
      {"Please Enter the title of your board:", Keys("Wild one\r")},
      {move, Keys("gz")},
      {pause, Keys("\r")},
      // The board player: a name that is no board, then the tour's board solved for a record.
      {menu, Keys("5")},
      {"Please Enter the filename of the board you wish to load:", Keys("Nothing\r")},
      {"Try Again? (y/n)", Keys("y")},
      {"Please Enter the filename of the board you wish to load:", Keys("Tour\r")},
      {move, Keys("am")},
      {"Please Enter your name, oh brave one:", Keys("Champion\r")},
      {pause, Keys("\r")},
      // The instructions, page by page, the top ten, the settings editor.
      {menu, Keys("6")},
      {pause, Keys("\r"), true},
      {menu, Keys("7")},
      {pause, Keys("\r")},
      {menu, Keys("8")},
      {"Press SPACE to change an option", Keys("\r\r\r\r\r\r")},
      {menu, Keys("0")},
      {"Thank you for playing.", Keys("\r")},
  };
  try {
    GameMain(game);
  } catch (const ProcessEnded&) {
  } catch (const ScriptExhausted&) {
    ADD_FAILURE() << "the tour stopped at stop " << tour.next;
  }
  EXPECT_EQ(tour.next, tour.stops.size()) << "the tour did not reach its end";
  std::string report;
  for (const std::string& loss : tour.losses) report += "\n  " + loss;
  EXPECT_TRUE(tour.losses.empty()) << "screens that lose cells when folded:" << report;
}

}  // namespace
