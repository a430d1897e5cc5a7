// The painter of the terminal host: turns the 80x25 cell model into the bytes that bring a real
// terminal from what it shows to what the model holds. It keeps a copy of what it last sent and
// sends only the cells that changed, by the shortest cursor moves and the fewest colour changes,
// each code page 437 code as its UTF-8 glyph (or the terminal's line drawing and plain ASCII where
// it has no UTF-8), never a byte of the game's text itself.
//
// On a terminal larger than 80x25 the screen stands in its middle, the cells around it blank. On
// a terminal of 24 rows the 25th row is folded onto the 24th: the last row shows the texts of row
// 25, and each text of row 24 that none of them is in the way of (a blank kept between them);
// a text of row 24 that would run into one of row 25 is not shown. The cursor on row 25 stands
// on the last row.
//
// It knows nothing of curses: the terminal host hands it the terminal's control strings
// (terminfo) as `TerminalCodes`, and the tests hand it those of an xterm.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/screen.h"

// The control strings of one terminal. A move function returns "" when the terminal has no such
// move; rows and columns are counted from 0.
struct TerminalCodes {
  std::function<std::string(int row, int column)> moveto;  // cup
  std::function<std::string(int column)> column;           // hpa
  std::function<std::string(int row)> row;                 // vpa
  std::function<std::string(int count)> right;             // cuf
  std::function<std::string(int count)> left;              // cub
  std::function<std::string(int count)> down;              // cud
  std::function<std::string(int count)> up;                // cuu
  std::string right1, left1, carriagereturn;                // cuf1, cub1, cr
  // cud1 and cuu1; down1 is "" where it is a line feed that the terminal's output modes turn
  // into a carriage return and a line feed.
  std::string down1, up1;
  std::string clear;                                        // clear the whole terminal
  std::string clearline;                                    // el: erase to the end of the row
  std::function<std::string(int count)> erasechars;         // ech: erase cells, the cursor kept
  // True where an erased cell looks as a blank the painter draws: the terminal erases in the
  // background in force (bce), or no background is ever set. Only then are clear, el and ech
  // used to blank cells; elsewhere the blanks are written as glyphs.
  bool erases = false;
  // csr: the rows that scroll, set to the whole terminal before it is cleared, so that no
  // region left by curses or another program stops a move down or makes a line feed scroll.
  std::function<std::string(int top, int bottom)> scrollregion;
  std::string normal;                                       // sgr0: every attribute off
  std::string bold, blink;
  std::string dim, reverse, underline;  // "" where the terminal has none
  // The text colour of each DOS colour 0..15, and whether the terminal shows it only with bold
  // (8-colour terminals: the bright colours are the base colour in bold).
  std::array<std::string, 16> foreground;
  std::array<bool, 16> needsbold{};
  // On a terminal without colours: the attributes that tell each DOS colour from the others
  // (kDim, kReverse, kUnderline), and the code page 437 code a full or half block of the colour
  // is drawn as (0: the block itself). A blank never shows reverse video or an underline, and a
  // block never shows reverse video: it would look like a hole.
  static constexpr std::uint8_t kDim = 1, kReverse = 2, kUnderline = 4;
  std::array<std::uint8_t, 16> modes{};
  std::array<std::uint8_t, 16> block{};
  std::string background;  // black
  std::string hidecursor, showcursor;  // civis; cnorm followed by the underline shape when known
  // False when writing the bottom-right cell of the terminal would scroll it (automatic margins
  // without the xterm's delayed wrap).
  bool lastcell = true;
  // Where the terminal cannot show UTF-8: the bytes of each code page 437 code, and whether they
  // are of the terminal's line-drawing set (sent between enteralternate and leavealternate).
  // Empty: every code goes out as its UTF-8 glyph.
  std::array<std::string, 256> glyphs;
  std::array<bool, 256> alternate{};
  std::string enteralternate, leavealternate;  // smacs, rmacs
};

class CellPainter {
 public:
  explicit CellPainter(TerminalCodes codes) : codes_(std::move(codes)) {}

  // The bytes that make the terminal show `screen`: every cell after a Forget, otherwise the
  // cells that changed; then the cursor, placed and shown or hidden as the model says. Where
  // the terminal erases as a blank looks, the blanks go out as erasures wherever those are
  // shorter: a clear, a row's blank end as one el, a long run of blanks as one ech.
  std::string Paint(const Screen& screen);
  // What the terminal shows is no longer known (start, resize, return from a suspension): the
  // next Paint clears it and draws every cell.
  void Forget() { known_ = false; }
  // The terminal is now width x height (at least 80x24); the next Paint draws every cell there.
  void Resize(int width, int height);
  // The bytes of a notice on a blank terminal of width x height that is too small for the game,
  // its text wrapped at blanks to fit. The next Paint draws every cell.
  std::string Notice(int width, int height);
  // The cell of the model that the terminal's cell at (row, column), counted from 0, shows, as
  // {column 1..80, row 1..25}; {0, 0} beside the game's screen. On a folded terminal the last
  // row is row 25 where `screen` shows row 25's character, and row 24 elsewhere.
  std::pair<int, int> ModelCell(const Screen& screen, int row, int column) const;

 private:
  // Brings the terminal's cursor to (row, column), by the shortest of the moves the terminal
  // has: a whole cursor address, or a move up or down (to the row, by a count or step by step)
  // followed by one along the row (to the column, by a count or step by step, a carriage
  // return, or writing again the cells in between when they are in the current colour).
  void MoveTo(std::string& out, int row, int column);
  // The bytes that bring the cursor, on row `row` (of the terminal) already, from column `from`
  // to `to` along the row: the shortest way, or "" with false when the terminal has none.
  bool AlongRow(std::string& out, int row, int from, int to);
  // The attributes a cell is drawn with that only a reset of every attribute ends (bold,
  // blinking, the attributes of a colour on a terminal without colours), as bits.
  std::uint8_t Sticky(const Cell& cell) const;
  // Switches the terminal's attributes to those of a DOS colour (0..15, plus 128 blinking) for
  // a cell showing `code`.
  void SetColour(std::string& out, int colour, std::uint8_t code);
  void ResetAttributes(std::string& out);
  // The bytes of one cell's character, the line-drawing set switched on or off as it needs.
  void Draw(std::string& out, const Cell& cell);
  // The code a cell is drawn as: a full block may stand for its colour.
  std::uint8_t DrawnCode(const Cell& cell) const;
  // The attributes a cell is drawn with: its colour's, without those a blank or a block never
  // shows.
  std::uint8_t DrawnModes(const Cell& cell) const;
  // True when the terminal shows `wanted` already where it shows `shown`: the same glyph in
  // the same colour, or both blanks that look alike whatever their colour.
  bool Same(const Cell& shown, const Cell& wanted) const;
  // Makes the attributes in force fit for blanks and erasures: known, and neither reverse nor
  // underlined.
  void PlainForBlanks(std::string& out);
  // Clears the terminal; where it erases as a blank looks, every cell is then a known blank.
  void Clear(std::string& out);
  // The changed cells of `screen` and the cursor, from what the terminal shows now.
  void PaintChanges(std::string& out, const Screen& screen);
  // A cell to draw: where (on the rows the screen takes), what, and the attributes only a reset
  // ends that it is drawn with (Sticky), or kAnyGroup for a blank that goes with any of them.
  struct Change {
    int row, column;
    Cell cell;
    std::uint8_t sticky;
  };
  static constexpr std::uint8_t kAnyGroup = 0xFF;
  // The cells of `screen` that the terminal does not show yet, in reading order.
  std::vector<Change> Changes(const Screen& screen);
  // The attributes of the next group of changes to draw, from those in force.
  static int NextGroup(const std::vector<Change>& changes, const std::vector<bool>& drawn,
                       std::uint8_t inforce);
  // The erasure of the blanks from (row, column), those to draw taking `span` cells and blanks
  // wanted up to `end`, where it is shorter than writing them; "" otherwise.
  std::string Erasure(int row, int column, int end, int span);
  // Erases the blank of changes[first] and the changed blanks after it along the row where an
  // erasure is shorter than writing them; returns how many changes it erased (0: none).
  size_t EraseBlanks(std::string& out, const Screen& screen, const std::vector<Change>& changes, size_t first);
  // Draws one change's cell.
  void DrawChange(std::string& out, const Change& change);
  // Places the cursor where `screen` has it (on the last row when folded there) and shows it.
  void ShowCursor(std::string& out, const Screen& screen);
  // Everything the painter knows of the terminal, kept while a paint is tried another way.
  struct State {
    std::array<std::array<Cell, Screen::kColumns>, Screen::kRows> shown;
    bool known;
    int row, column, colour, fg;
    bool bold, blink;
    std::uint8_t modes;
    int alternate, cursor;
  };
  State Save() const;
  void Restore(const State& state);
  // Whether the last row of a folded terminal shows row 25 of `screen` at `column` (from 0),
  // rather than row 24.
  static bool FoldedShowsLastRow(const Screen& screen, int column);
  // The row of the model (1..25) that the terminal's row `row` (of the rows the screen takes)
  // shows at `column`.
  int ModelRow(const Screen& screen, int row, int column) const;
  // The cell the terminal's row `row` (of the rows the screen takes) shows at `column`.
  Cell Wanted(const Screen& screen, int row, int column) const;

  TerminalCodes codes_;
  int width_ = Screen::kColumns, height_ = Screen::kRows;  // the terminal's size
  int rows_ = Screen::kRows;  // terminal rows the screen takes: 25, or 24 folded
  int top_ = 0, left_ = 0;    // where the screen's first cell stands on the terminal
  std::array<std::array<Cell, Screen::kColumns>, Screen::kRows> shown_{};  // by terminal row
  bool known_ = false;        // shown_ is what the terminal shows
  int row_ = -1, column_ = -1;  // the terminal's cursor; -1: not known (after the last column)
  // The colour the attributes stand for; kUnknown: not known, kReset: every attribute off and
  // the background set, no colour chosen yet.
  static constexpr int kUnknown = -1, kReset = -2;
  int colour_ = kUnknown;
  int fg_ = -1;               // the foreground code in force (index into foreground)
  bool bold_ = false, blink_ = false;
  std::uint8_t modes_ = 0;    // the kDim, kReverse, kUnderline in force
  int alternate_ = -1;        // the line-drawing set: 1 on, 0 off, -1 not known
  int cursor_ = -1;           // 1 shown, 0 hidden, -1 not known
};

// True for a code that shows nothing: the blank, code 0 and the no-break blank (255).
bool BlankCode(std::uint8_t code);
// True for a code drawn as the blank itself (the blank and code 0), which an erasure makes.
bool ErasedCode(std::uint8_t code);
// True for the full block and the left and right half blocks: the colour samples and the bars of
// a light, drawn in a shade of their colour on a terminal without colours.
bool BarCode(std::uint8_t code);

// Sets `codes` up for a terminal without colours: each DOS colour gets attributes (and its full
// blocks a shade) that tell it from the others, dim only where `codes.dim` is known.
void TellColoursApart(TerminalCodes& codes);
// Sets `codes` up for a terminal that is not sent UTF-8: frames, blocks, arrows and a few signs
// from its line-drawing set, switched on by `enter` and off by `leave`, every other code as the
// nearest ASCII character. `linedrawing` gives, for a VT100 line-drawing name ('q' the
// horizontal line, 'l' the top-left corner...), the character to send and whether it is sent
// inside the line-drawing set (false: a plain stand-in).
void DrawWithoutUtf8(TerminalCodes& codes, const std::string& enter, const std::string& leave,
                     const std::function<std::pair<char, bool>(char name)>& linedrawing);
// The character a terminal's `acsc` capability (pairs: a VT100 line-drawing name, then the
// terminal's character for it) gives for `name`, sent inside the line-drawing set; {0, false}
// where acsc does not map the name, so that a plain stand-in is drawn instead.
std::pair<char, bool> AcscLineDrawing(std::string_view acsc, char name);
// For a terminal sent UTF-8 whose font is known (a Linux console's): every code page 437 glyph
// whose character the font lacks (`shown` false) is drawn as its plain ASCII stand-in, as without
// UTF-8, and the rest as their UTF-8 glyphs. With nothing lacking, `codes` stays as it was.
void DrawWithFont(TerminalCodes& codes, const std::function<bool(char32_t ch)>& shown);

// The notice shown while the terminal is smaller than the game needs.
std::string SizeNotice(int width, int height);
