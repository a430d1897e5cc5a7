// The terminal host: the game in a real terminal, over ncursesw, with the tones through SDL2.
#pragma once

// Takes over the terminal and installs the terminal host. False (after one line on stderr) when
// standard input or output is not a terminal or the terminal type is unknown.
bool StartTerminal();
