// An xterm's control strings, as the terminal host would read them from terminfo, for the tests
// that judge the painter with libvterm: xterm-256color (256), xterm-16color (16), xterm (8, bright
// colours as bold) and xterm-mono (0, each colour its own look).
#pragma once

#include <cstdio>
#include <string>

#include "host/paint.h"

inline std::string Csi(const char* format, int a, int b = 0) {
  char text[32];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

// The DOS palette as the terminal host picks it on a 256-colour terminal.
constexpr int kPalette256[16] = {16, 19, 34, 37, 124, 127, 130, 248,
                                 240, 63, 83, 87, 203, 207, 227, 231};
// DOS colour 0..7 to the ANSI colour number.
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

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
  if (colours == 0) {
    TellColoursApart(codes);
    return codes;
  }
  for (int c = 0; c < 16; ++c) {
    if (colours == 256) {
      codes.foreground[c] = Csi("\033[38;5;%dm", kPalette256[c]);
    } else if (colours == 16) {
      codes.foreground[c] = Csi(c < 8 ? "\033[3%dm" : "\033[9%dm", kAnsi[c & 7]);
    } else {
      codes.foreground[c] = Csi("\033[3%dm", kAnsi[c & 7]);
      codes.needsbold[c] = c >= 8;
    }
  }
  codes.background = colours == 256 ? "\033[48;5;16m" : "\033[40m";
  return codes;
}
