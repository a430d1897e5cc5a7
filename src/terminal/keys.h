// The keys of the terminal as the game gets them: what the key reader (and the mouse-report
// filter after it) hands on becomes a DOS key code 0..255, or nothing.
#pragma once

#include "terminal/mousereports.h"

// The codes curses gives the two named keys the game takes (KEY_ENTER and KEY_BACKSPACE); the
// terminal host checks them against curses' own.
constexpr char32_t kNamedEnter = 0527;
constexpr char32_t kNamedBackspace = 0407;

// A key as the game gets it (0..255), or -1 for a key the game never sees. Return and line feed
// are Enter (13), Backspace and Delete (127) are Backspace (8); a typed character is its code
// page 437 code, never a control code.
int GameKey(Typed typed);
