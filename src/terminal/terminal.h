// The terminal host: the game in a real terminal, over ncursesw, with the tones through ALSA.
#pragma once

#include <memory>
#include <string>

#include "platform/host.h"

// What the player asked of the terminal host on the command line.
struct TerminalOptions {
  bool mute = false;   // no tones and no sound device; every wait keeps its length
  bool mouse = true;   // mouse reports may be asked of the terminal (false: never)
};

// Returns at once, touching nothing: true when standard input and output are a terminal whose
// type is known and can place the cursor; otherwise false, after one line on stderr.
bool TerminalUsable();
// Takes over the terminal and installs the terminal host, which the caller keeps for as long as
// the game runs. Null (after one line on stderr) when standard input or output is not a terminal
// or the terminal type is unknown. Clicks come where the terminal can report the mouse and
// `options.mouse` allows it; the reports are switched off again on every way out and while the
// game is suspended. The keys and clicks waiting to be read are bounded as a keyboard's buffer:
// a paste of the longest text the game asks for is kept whole, while a flood or a longer paste
// keeps only its last few keys. A terminal that falls behind is waited for; the size is the
// terminal's own (the kernel's), never LINES and COLUMNS.
std::unique_ptr<Host> StartTerminal(const TerminalOptions& options);
// The bytes the terminal host sends a terminal of type `term` to give it back on every way out
// (`mouse`: after its mouse reports were switched on), each capability through ncurses' tputs;
// "" where terminfo has no such type.
std::string TerminalLeaveBytes(const char* term, bool mouse);
