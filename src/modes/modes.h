// The game modes: each owns the screen while it runs and returns to the main menu.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// ---- normalgame.cpp: the normal game ----
// The running score, the level being played (also its scramble depth) and the lives left.
extern short score, levels, lives;
void PlayGame();

// ---- practice.cpp: the practice game with hints ----
void PlayPrac();

// ---- boardgen.cpp: the board designer ----
// version 1: ordinary presses; version 2: one light per press (wildcat).
void BoardGen(int version);

// ---- boardplay.cpp: the board player ----
void BoardPlay();

// ---- boardcode.cpp: a board as one line of text ----
// What a board file holds apart from its best score and champion: the title (1 to 40 bytes), the
// version digit ('1' normal, '2' wildcat), the colours digit ('1' to '3') and the move letters.
struct BoardHead {
  std::string title;
  char version = '1';
  char colours = '1';
  std::string moves;
  bool operator==(const BoardHead&) const = default;
};
// The code of a board: letters, digits, '_' and '-' only, with a check value; "" for a head that
// no board file could hold.
std::string BoardCode(const BoardHead& head);
// The board a code stands for, or nothing when the code is damaged (a character changed, lost or
// swapped) or holds a board that no board file could hold. Reads no further than the code.
std::optional<BoardHead> ReadBoardCode(std::string_view code);
// The bytes of the board file the designer would write for this head, with no record yet.
std::string BoardFileBytes(const BoardHead& head);
// A name for a board that came as a code: one to eight letters and digits taken from it.
std::string BoardCodeFileName(std::string_view code);
