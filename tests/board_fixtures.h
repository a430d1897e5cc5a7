// The board files of the tests (tests/fixtures/boards/): sound boards, and damaged or hostile
// ones with what the board player says is wrong with each.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

// The bytes of a fixture, by its name under tests/fixtures/boards/.
inline std::string BoardFixture(const std::string& name) {
  std::ifstream in(std::string(FIXTURES_DIR) + "/boards/" + name, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

struct DamagedBoard {
  const char* file;   // under damaged/
  const char* fault;  // what is wrong with it
};
// Every damaged fixture. The last is refused for its length before it is read.
inline constexpr DamagedBoard kDamagedBoards[] = {
    {"empty.brd", "the file is empty"},
    {"no_title.brd", "the title is missing"},
    {"title_41.brd", "the title is longer than 40 characters"},
    {"title_cr.brd", "the title holds control codes"},
    {"title_escape.brd", "the title holds control codes"},
    {"version_0.brd", "the version digit is not 1 or 2"},
    {"version_3.brd", "the version digit is not 1 or 2"},
    {"colours_0.brd", "the colours digit is not 1, 2 or 3"},
    {"colours_4.brd", "the colours digit is not 1, 2 or 3"},
    {"letter_z.brd", "the moves hold something other than A to Y"},
    {"letter_digit.brd", "the moves hold something other than A to Y"},
    {"no_space.brd", "the moves are not ended by a space"},
    {"moves_40.brd", "it holds more than 39 moves"},
    {"score_text.brd", "the best score is damaged"},
    {"score_101.brd", "the best score is damaged"},
    {"score_four_digits.brd", "the best score is damaged"},  // 0099: one digit too many
    {"score_short.brd", "the best score is damaged"},
    {"champ_line.brd", "the champion's name is damaged"},
    {"champ_escape.brd", "the champion's name is damaged"},
    {"champ_short.brd", "it ends inside the champion's name"},
    {"trailing.brd", "something follows the champion's name"},
    {"garbage.brd", "it is longer than any board"},
};
