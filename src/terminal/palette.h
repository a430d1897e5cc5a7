// The DOS colours on a real terminal: which colour the terminal is asked for, for each of the
// sixteen DOS colours, by the number of colours its description gives, and whether it shows the
// colour only in bold. The terminal host fills the painter's colour strings from these.
#pragma once

#include <functional>
#include <string>

#include "terminal/paint.h"

// How a terminal is told a DOS colour, by the number of colours its description gives.
enum class ColourDepth {
  kNone,     // fewer than 8, or no way to set them: each DOS colour gets its own look
  kEight,    // the eight ANSI colours, the bright ones as the base colour in bold
  kSixteen,  // the sixteen ANSI colours
  k256,      // xterm's 256 colours: the DOS palette itself, whatever the terminal's theme
  kDirect,   // direct colour: the DOS palette as RGB
};

// The depth of a terminal whose description gives `colours` colours (0 where it cannot set them).
ColourDepth DepthOf(int colours);

// What a terminal of `depth` is asked for to show DOS colour `colour` (0..15) as text: the value
// for its set-foreground string (setaf), and whether bold must be on as well.
struct TerminalColour {
  long value = 0;
  bool bold = false;
};
TerminalColour ForegroundOf(ColourDepth depth, int colour);
// The value for the set-background string (setab) that gives the DOS black background.
long BackgroundOf(ColourDepth depth);

// Fills in the colours of `codes` for a terminal of `colours` colours whose set-foreground and
// set-background strings, a value filled in, are `setaf` and `setab`. On a terminal without
// colours each DOS colour gets the look that tells it apart (after `codes.dim`, `reverse` and
// `underline` are known).
void SetColours(TerminalCodes& codes, int colours, const std::function<std::string(long)>& setaf,
                const std::function<std::string(long)>& setab);
