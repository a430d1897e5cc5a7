// The console helpers that every screen uses: the Enter prompt, the sound cues, the timed hold,
// the cursor, letter case, message rows and the two kinds of keyboard input. They keep no state
// and stand on the platform services alone.
#pragma once

#include <functional>
#include <string>

// ---- helpers.cpp: the console helpers ----
// Shows "Press ENTER to continue . . ." on row 25 and waits for Enter, or a click anywhere;
// then the three-note cue.
void Pause();
// Pause where the player may also leave: Escape or q ends the wait as Enter does. True for
// Enter, false for Escape or q.
bool PauseOrLeave();
// The sound cues: the click of a move or a step, the three-note cue of a choice or success, and
// the two-note cue of a loss or farewell.
enum class Cue { kClick = 0, kThreeNote = 1, kTwoNote = 2 };
// Plays the cue; a value that names no cue is silent.
void Tune(Cue whichone);
// Leaves a message up for 1.5 s, then clicks.
void Hold();
void HideCursor();
void ShowCursor();
// A letter 'A'..'Z' in lower case, 'a'..'z' in upper case; every other code as it is.
char LowerCaseLetter(char c);
char UpperCaseLetter(char c);
// Blanks row `statementrow` (keeping its colours) and leaves the cursor at its column 1.
void Statement(int statementrow);
// Blanks the message row 22 and writes `text` there in light grey.
void Message(const char* text);
// What a line of input may hold: a file name takes only letters, digits and '!'; free text takes
// every code but the control codes.
enum class InputKind { kFreeText, kFileName };
// Reads and echoes a line of 1 to slength - 1 characters into name; true once Enter ends it.
// Escape gives up a file name: false, with name empty. Free text refuses Escape as it refuses
// every control code. A file name is letters, digits, '!' and '.'. Where `clicked` is given, a
// click on a cell for which it returns text ends the line with that text, as if it was typed.
bool GetString(int slength, InputKind kind, char* name,
               const std::function<std::string(int column, int row)>& clicked = {});
// Throws away the keys (and clicks) struck ahead that wait to be read.
void ThrowAwayKeys();
// Reads keys without echo until y or n comes, in either case; true for y. Keys struck before the
// call are thrown away first: only a key struck once the question shows answers it.
bool YesOrNo();
// Reads one key without echo and returns its code minus '0'.
int GetNum();
// Codes 0..31 and 127: they would split a line of a file or move the cursor instead of being
// drawn, so no name, title or line of text takes them.
bool IsControlCode(int code);
