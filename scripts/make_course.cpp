// Writes the course: the boards shipped with the game for a player to work through, in tiers of
// one, two and three colours, the ordinary boards first and then the wildcat ones, each tier's
// boards in order of their fewest presses. Each board is written as the designer writes a board,
// with no record, after the fewest-press solver has found it solvable at the fewest presses
// given here; a board that is not is named and nothing is written.
//
//   quendarium_make_course FOLDER   writes c01.brd to c24.brd into FOLDER
//   quendarium_make_course          only checks, and prints the table of the course
#include <cstdio>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "modes/modes.h"

namespace {

// The board player's screen shows a title from column 20 to column 49, before its colours.
constexpr size_t kTitleShown = 30;

struct CourseBoard {
  const char* name;
  BoardHead head;
  int fewest;  // what the solver must find
};

// Ordinary boards: the letters are crosses; wildcat boards: each letter moves its light alone.
const std::vector<CourseBoard>& Course() {
  static const std::vector<CourseBoard> course = {
      {"c01.brd", {"Three across the middle", '1', '1', "KMO"}, 3},
      {"c02.brd", {"Four round the centre", '1', '1', "HLNR"}, 4},
      {"c03.brd", {"Top and bottom rows", '1', '1', "ABCDEUVWXY"}, 6},
      {"c04.brd", {"Both diagonals", '1', '1', "AGMSYEIQU"}, 9},
      {"c05.brd", {"Corners, twice each", '1', '2', "AAEEUUYY"}, 4},
      {"c06.brd", {"Three across, the centre twice", '1', '2', "KMOM"}, 5},
      {"c07.brd", {"Three corners, centre twice", '1', '2', "AEYMM"}, 7},
      {"c08.brd", {"Three stripes in two colours", '1', '2', "ABCDEKLMNOUVWXY"}, 12},
      {"c09.brd", {"Three across, the ends thrice", '1', '3', "KKKMOOO"}, 5},
      {"c10.brd", {"The centre twice between two", '1', '3', "MMKO"}, 8},
      {"c11.brd", {"Four corners in three colours", '1', '3', "AEUY"}, 12},
      {"c12.brd", {"Five crosses in three colours", '1', '3', "CKMOW"}, 15},
      {"c13.brd", {"Wildcat three down the middle", '2', '1', "CMW"}, 6},
      {"c14.brd", {"Wildcat four corners", '2', '1', "AEUY"}, 8},
      {"c15.brd", {"Wildcat centre alone", '2', '1', "M"}, 11},
      {"c16.brd", {"Wildcat ring round the centre", '2', '1', "GHILNQRS"}, 14},
      {"c17.brd", {"Wildcat bars in two colours", '2', '2', "GHIQRS"}, 13},
      {"c18.brd", {"Wildcat row in two colours", '2', '2', "KLMNO"}, 16},
      {"c19.brd", {"Wildcat stem in two colours", '2', '2', "HMR"}, 17},
      {"c20.brd", {"Wildcat border in two colours", '2', '2', "ABCDEFJKOPTUVWXY"}, 21},
      {"c21.brd", {"Wildcat plus in three colours", '2', '3', "CHMRWKLNO"}, 21},
      {"c22.brd", {"Wildcat five in three colours", '2', '3', "AEMUY"}, 25},
      {"c23.brd", {"Wildcat four in three colours", '2', '3', "GISQ"}, 28},
      {"c24.brd", {"Wildcat row in three colours", '2', '3', "KLMNO"}, 33},
  };
  return course;
}

// The position a board file's moves leave: crosses for an ordinary board, one light a letter for
// a wildcat board.
Lights Replayed(const BoardHead& head) {
  return LightsAfter(head.moves, head.colours - '0', ReplayReach(static_cast<BoardVersion>(head.version - '0')));
}

}  // namespace

int main(int argc, char** argv) {
  bool sound = true;
  for (const CourseBoard& board : Course()) {
    const std::string bytes = BoardFileBytes(board.head);
    const Solution way = FewestPresses(Replayed(board.head));
    if (const char* fault = BoardBytesFault(bytes)) {
      std::fprintf(stderr, "%s: %s\n", board.name, fault);
      sound = false;
    } else if (board.head.title.size() > kTitleShown) {
      std::fprintf(stderr, "%s: the board screen shows only %zu characters of its title\n", board.name, kTitleShown);
      sound = false;
    } else if (!way.solvable || way.presses != board.fewest) {
      std::fprintf(stderr, "%s: the solver finds %s%d presses, not %d\n", board.name,
                   way.solvable ? "" : "no way, ", way.presses, board.fewest);
      sound = false;
    }
  }
  if (!sound) return 1;
  if (argc < 2) {
    std::printf("| Course board | Title | Colours | Kind | Fewest presses |\n|---|---|---|---|---|\n");
    for (const CourseBoard& board : Course())
      std::printf("| `%s` | %s | %c | %s | %d |\n", board.name, board.head.title.c_str(), board.head.colours,
                  board.head.version == '1' ? "normal" : "wildcat", board.fewest);
    return 0;
  }
  for (const CourseBoard& board : Course()) {
    const std::string path = std::string(argv[1]) + "/" + board.name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    const std::string bytes = BoardFileBytes(board.head);
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
        std::fclose(file) != 0) {
      std::fprintf(stderr, "%s cannot be written\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
