// The console helpers that every screen uses: the Enter prompt, the sound cues, the timed hold,
// the cursor, letter case, message rows and the two kinds of keyboard input. They keep no state
// and stand on the platform services alone.
#pragma once

// ---- helpers.cpp: the console helpers ----
// Shows "Press ENTER to continue . . ." on row 25 and waits for Enter; then the three-note cue.
void Pause();
// The cues: 0 the click, 1 the three-note cue, 2 the two-note cue; any other value is silent.
void Tune(int whichone);
// Leaves a message up for 1.5 s, then clicks.
void Hold();
void HideCursor();
void ShowCursor();
char Lcase(char lookletter);
char Ucase(char lookletter);
// Blanks row `statementrow` (keeping its colours) and leaves the cursor at its column 1.
void Statement(int statementrow);
// Reads and echoes a line of 1 to slength - 1 characters into name. File-name mode takes only
// letters, digits and '!'; free-text mode takes every printable code.
void GetString(int slength, int filename, char* name);
// Reads one key without echo and returns its code minus '0'.
int GetNum();
