// The terminal host: the game in a real terminal, over ncursesw, with the tones through ALSA.
#pragma once

#include <memory>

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
// game is suspended. The keys and clicks waiting to be read are the last 32 that came, as a
// keyboard's buffer holds a few: a flood or a long paste drops the older ones. A terminal that
// falls behind is waited for; the size is the terminal's own, never LINES and COLUMNS.
std::unique_ptr<Host> StartTerminal(const TerminalOptions& options);
