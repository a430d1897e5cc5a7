// The game modes: each owns the screen while it runs and returns to the main menu.
#pragma once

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
