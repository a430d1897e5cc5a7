// The terminal host: the game in a real terminal, over ncursesw, with the tones through SDL2.
#pragma once

#include <memory>

#include "platform/host.h"

// Takes over the terminal and installs the terminal host, which the caller keeps for as long as
// the game runs. Null (after one line on stderr) when standard input or output is not a terminal
// or the terminal type is unknown.
std::unique_ptr<Host> StartTerminal();
