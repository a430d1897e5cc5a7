// The painter of the terminal host: turns the 80x25 cell model into the bytes that bring a real
// terminal from what it shows to what the model holds. It keeps a copy of what it last sent and
// sends only the cells that changed, by the shortest cursor moves and the fewest colour changes,
// each code page 437 code as its UTF-8 glyph, never a byte of the game's text itself.
//
// It knows nothing of curses: the terminal host hands it the terminal's control strings
// (terminfo) as `TerminalCodes`, and the tests hand it those of an xterm.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "platform/screen.h"

// The control strings of one terminal. A move function returns "" when the terminal has no such
// move; rows and columns are counted from 0.
struct TerminalCodes {
  std::function<std::string(int row, int column)> moveto;  // cup
  std::function<std::string(int column)> column;           // hpa
  std::function<std::string(int row)> row;                 // vpa
  std::function<std::string(int count)> right;             // cuf
  std::function<std::string(int count)> left;              // cub
  std::string right1, left1, carriagereturn;                // cuf1, cub1, cr
  std::string clear;                                        // clear the whole terminal
  std::string normal;                                       // sgr0: every attribute off
  std::string bold, blink;
  // The text colour of each DOS colour 0..15, and whether the terminal shows it only with bold
  // (8-colour terminals: the bright colours are the base colour in bold).
  std::array<std::string, 16> foreground;
  std::array<bool, 16> needsbold{};
  std::string background;  // black
  std::string hidecursor, showcursor;  // civis; cnorm followed by the underline shape when known
  // False when writing the bottom-right cell of the terminal would scroll it (automatic margins
  // without the xterm's delayed wrap) and the terminal is exactly 80x25.
  bool lastcell = true;
};

class CellPainter {
 public:
  explicit CellPainter(TerminalCodes codes) : codes_(std::move(codes)) {}

  // The bytes that make the terminal show `screen`: every cell after a Forget, otherwise the
  // cells that changed; then the cursor, placed and shown or hidden as the model says.
  std::string Paint(const Screen& screen);
  // What the terminal shows is no longer known (start, resize, return from a suspension): the
  // next Paint clears it and draws every cell.
  void Forget() { known_ = false; }
  // The bytes of a notice on a blank terminal of width x height that is too small for the game,
  // its text wrapped at blanks to fit. The next Paint draws every cell.
  std::string Notice(int width, int height);

 private:
  // Brings the terminal's cursor to (row, column), by the shortest of the moves the terminal
  // has, or by writing again the cells in between when they are in the current colour.
  void MoveTo(std::string& out, int row, int column);
  // Switches the terminal's attributes to those of a DOS colour (0..15, plus 128 blinking).
  void SetColour(std::string& out, int colour);
  void ResetAttributes(std::string& out);

  TerminalCodes codes_;
  std::array<std::array<Cell, Screen::kColumns>, Screen::kRows> shown_{};
  bool known_ = false;        // shown_ is what the terminal shows
  int row_ = -1, column_ = -1;  // the terminal's cursor; -1: not known (after column 80, say)
  int colour_ = -1;           // the colour the attributes stand for; -1: not known
  int fg_ = -1;               // the foreground code in force (index into foreground)
  bool bold_ = false, blink_ = false;
  int cursor_ = -1;           // 1 shown, 0 hidden, -1 not known
};

// The notice shown while the terminal is smaller than the game needs.
std::string SizeNotice(int width, int height);
