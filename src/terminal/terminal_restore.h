// The way back to the player's terminal. Whatever ends the game (the quit choice, Ctrl-C, a kill,
// a closed window, a crash, an uncaught exception), the terminal is left in the modes it had
// before the game started, out of the alternate screen, with the normal cursor. Suspension
// (Ctrl-Z) gives the terminal back too, and the resumed game is told so it can take it again.
//
// The handlers do only what is safe in a signal handler: write(2) of a string prepared in
// advance, tcsetattr, and putting the signal back to what it was before raising it again, so the
// status is 128 + the signal and a crash still reaches a sanitizer.
#pragma once

#include <termios.h>

#include <cstddef>

#include <string>

// Remembers the modes to give back and the bytes that undo what the game sends (attributes,
// cursor, keypad mode, alternate screen), and opens the wake-up channel. Call once, before the
// terminal is changed.
void PrepareRestore(const termios& playermodes, const std::string& leavebytes);
// Takes the signals that end or suspend the game, the resize signal, atexit and std::terminate;
// SIGPIPE and SIGXFSZ are ignored, so a write that raises them fails instead.
// Call before curses starts, so that it leaves these signals alone.
void InstallRestoreHandlers();
// Gives the terminal back; does nothing when it is not in the game's hands. Safe in a handler.
void LeaveTerminal();
// The terminal is in the game's modes (at start, and again after a return from suspension).
void MarkTerminalTaken();
// Writes all of `bytes` to the terminal (standard output). A terminal whose file another program
// left non-blocking and that falls behind is waited for until it takes more; false only on a
// real error (the terminal gone). Safe in a handler.
bool WriteToTerminal(const char* bytes, size_t length);

// The read end of the wake-up channel, non-blocking: a byte kWakeResize arrives when the
// terminal's size changed, kWakeResume when the game was continued after a stop.
int WakeChannel();
constexpr char kWakeResize = 'W';
constexpr char kWakeResume = 'C';
