// An xterm's control strings, as the terminal host would read them from terminfo, for the tests
// that judge the painter with libvterm: xterm-256color (256), xterm-16color (16), xterm (8, bright
// colours as bold) and xterm-mono (0, each colour its own look).
#pragma once

#include <cstdio>
#include <string>

#include "terminal/paint.h"
#include "terminal/palette.h"

inline std::string Csi(const char* format, int a, int b = 0) {
  char text[32];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

// The set-foreground string of each xterm, a value filled in (its terminfo entry, spelt out):
// the first eight colours as ESC [ 3x m, on xterm-16color and xterm-256color the next eight as
// ESC [ 9x m, on xterm-256color the rest as ESC [ 38;5;n m. The background likewise.
inline std::string XtermColour(int colours, bool background, long value) {
  const int n = static_cast<int>(value);
  if (n < 8) return Csi(background ? "\033[4%dm" : "\033[3%dm", n);
  if (colours == 8) return {};
  if (n < 16) return Csi(background ? "\033[10%dm" : "\033[9%dm", n - 8);
  if (colours == 16) return {};
  return Csi(background ? "\033[48;5;%dm" : "\033[38;5;%dm", n);
}

inline TerminalCodes XtermCodes(int colours) {
  TerminalCodes codes;
  codes.moveto = [](int row, int column) { return Csi("\033[%d;%dH", row + 1, column + 1); };
  codes.column = [](int column) { return Csi("\033[%dG", column + 1); };
  codes.row = [](int row) { return Csi("\033[%dd", row + 1); };
  codes.right = [](int count) { return Csi("\033[%dC", count); };
  codes.left = [](int count) { return Csi("\033[%dD", count); };
  codes.down = [](int count) { return Csi("\033[%dB", count); };
  codes.up = [](int count) { return Csi("\033[%dA", count); };
  codes.down1 = "\n";
  codes.up1 = "\033[A";
  codes.right1 = "\033[C";
  codes.left1 = "\b";
  codes.carriagereturn = "\r";
  codes.clear = "\033[H\033[2J";
  codes.clearline = "\033[K";
  codes.erasechars = [](int count) { return Csi("\033[%dX", count); };
  codes.erases = true;  // xterm erases in the background in force (bce)
  codes.scrollregion = [](int top, int bottom) { return Csi("\033[%d;%dr", top + 1, bottom + 1); };
  codes.normal = "\033(B\033[m";
  codes.bold = "\033[1m";
  codes.blink = "\033[5m";
  codes.reverse = "\033[7m";
  codes.underline = "\033[4m";
  codes.hidecursor = "\033[?25l";
  codes.showcursor = "\033[?12l\033[?25h\033[3 q";
  SetColours(codes, colours, [colours](long value) { return XtermColour(colours, false, value); },
             [colours](long value) { return XtermColour(colours, true, value); });
  return codes;
}
