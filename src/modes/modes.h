// The game modes: each owns the screen while it runs and returns to the main menu.
#pragma once

#include <string>

#include "engine/engine.h"

// ---- normalgame.cpp: the normal game ----
// The running score, the level being played (also its scramble depth) and the lives left.
extern short score, levels, lives;
void PlayGame();

// ---- practice.cpp: the practice game with hints ----
void PlayPrac();

// ---- boardgen.cpp: the board designer ----
// The version digit of a board file: made with ordinary presses, or one light per press.
enum class BoardVersion { kNormal = 1, kWildcat = 2 };
// What a press of the designer reaches, and so what each replayed move of its board reaches.
Reach ReplayReach(BoardVersion version);
void BoardGen(BoardVersion version);

// ---- boardplay.cpp: the board player ----
// Asks for a board of the listing and plays it. `given` (a path) is a board named on the command
// line: tried first, with the same checks and refusals as a board typed at the prompt.
void BoardPlay(const std::string& given = "");
