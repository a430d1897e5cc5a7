// The painter of the terminal host, checked against libvterm: whatever the game does to the
// cells, the terminal ends up showing exactly the model (glyph, colour, blinking, black
// background, cursor), and a press costs no more bytes than the shortest encoding of its change.
#include <gtest/gtest.h>
#include <vterm.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "terminal/paint.h"
#include "terminal/palette.h"
#include "platform/screen.h"
#include "xterm_codes.h"

namespace {

// What a terminal shows after the bytes it was sent: libvterm, with the cells, colours, cursor
// and cursor shape read back. A sequence libvterm does not know, or a control byte other than
// the ones the painter moves with, fails the test.
class Vterm {
 public:
  struct Glyph {
    char32_t ch = U' ';
    int fg = -1, bg = -1;  // a palette index, or -1 for the terminal's default
    bool bold = false, blink = false, reverse = false, underline = false;
  };

  explicit Vterm(int width = Screen::kColumns, int height = Screen::kRows) : vt_(vterm_new(height, width)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    static const VTermScreenCallbacks callbacks = {nullptr, nullptr, nullptr, Property, nullptr, nullptr, nullptr, nullptr};
    static const VTermParserCallbacks unknown = {nullptr, UnknownControl, nullptr, UnknownCsi, nullptr, nullptr, nullptr};
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    vterm_screen_set_unrecognised_fallbacks(screen_, &unknown, this);
    vterm_screen_reset(screen_, 1);
  }
  ~Vterm() { vterm_free(vt_); }
  Vterm(const Vterm&) = delete;
  Vterm& operator=(const Vterm&) = delete;

  void Feed(const std::string& bytes) {
    for (unsigned char b : bytes)
      if ((b < 0x20 && b != 0x1B && b != '\r' && b != '\b' && b != '\n') || b == 0x7F)
        ADD_FAILURE() << "a control byte reached the terminal: " << static_cast<int>(b);
    vterm_input_write(vt_, bytes.data(), bytes.size());
    sent_ += bytes;
  }

  Glyph At(int row, int column) const {
    VTermScreenCell cell;
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
    Glyph g;
    g.ch = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
    g.fg = Index(cell.fg);
    g.bg = Index(cell.bg);
    g.bold = cell.attrs.bold;
    g.blink = cell.attrs.blink;
    g.reverse = cell.attrs.reverse;
    g.underline = cell.attrs.underline != 0;
    return g;
  }
  VTermPos Cursor() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos;
  }
  // Where the next glyph sent would go: the cursor's cell, unless the cursor waits at the last
  // column to wrap, which the terminal does not tell but shows by the glyph landing on the next
  // row. Found on a second terminal fed the same bytes and one glyph more.
  VTermPos NextGlyph() const {
    int rows = 0, columns = 0;
    vterm_get_size(vt_, &rows, &columns);
    Vterm probe(columns, rows);
    probe.Feed(sent_ + "\u2603");  // a snowman, which no code page 437 glyph is
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c)
        if (probe.At(r, c).ch == U'\u2603') return VTermPos{r, c};
    return VTermPos{-1, -1};
  }
  bool cursor() const { return cursor_; }
  int shape() const { return shape_; }
  bool cursor_blinks() const { return blink_; }

 private:
  static int Index(const VTermColor& colour) {
    if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) return -1;
    if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
    ADD_FAILURE() << "a colour given as RGB";
    return -2;
  }
  static int Property(VTermProp prop, VTermValue* value, void* user) {
    auto* self = static_cast<Vterm*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) self->cursor_ = value->boolean != 0;
    if (prop == VTERM_PROP_CURSORSHAPE) self->shape_ = value->number;
    if (prop == VTERM_PROP_CURSORBLINK) self->blink_ = value->boolean != 0;
    return 1;
  }
  static int UnknownControl(unsigned char control, void*) {
    ADD_FAILURE() << "a control byte libvterm does not know: " << static_cast<int>(control);
    return 1;
  }
  static int UnknownCsi(const char*, const long*, int, const char*, char command, void*) {
    ADD_FAILURE() << "a sequence libvterm does not know, ending in " << command;
    return 1;
  }

  VTerm* vt_;
  VTermScreen* screen_;
  std::string sent_;
  bool cursor_ = true;
  int shape_ = VTERM_PROP_CURSORSHAPE_BLOCK;
  bool blink_ = false;
};

// What the terminal host asks an xterm of `colours` colours for, colour by colour: the palette
// index libvterm then shows (xterm's set-foreground strings keep the value as the index) and bold.
struct Mode {
  int colours;
  int Fg(int colour) const { return static_cast<int>(ForegroundOf(DepthOf(colours), colour).value); }
  bool Bold(int colour) const { return ForegroundOf(DepthOf(colours), colour).bold; }
  int Bg() const { return static_cast<int>(BackgroundOf(DepthOf(colours))); }
};

// The terminal shows the model: every cell, its colour, the cursor.
void ExpectShows(const Vterm& term, const Screen& screen, const Mode& mode, const std::string& when) {
  for (int r = 1; r <= Screen::kRows; ++r) {
    for (int c = 1; c <= Screen::kColumns; ++c) {
      const Cell& cell = screen.At(c, r);
      const Vterm::Glyph g = term.At(r - 1, c - 1);
      ASSERT_EQ(g.ch, Cp437ToUnicode(cell.ch)) << when << ": glyph at (" << c << ", " << r << ")";
      ASSERT_EQ(g.bg, mode.Bg()) << when << ": background at (" << c << ", " << r << ")";
      // A blank shows only its background, unless it is reversed or underlined.
      if (g.ch == U' ') {
        ASSERT_FALSE(g.reverse || g.underline) << when << ": blank shown at (" << c << ", " << r << ")";
        continue;
      }
      ASSERT_EQ(g.fg, mode.Fg(cell.colour)) << when << ": colour at (" << c << ", " << r << ")";
      ASSERT_EQ(g.bold, mode.Bold(cell.colour)) << when << ": bold at (" << c << ", " << r << ")";
      ASSERT_EQ(g.blink, (cell.colour & 128) != 0) << when << ": blink at (" << c << ", " << r << ")";
      ASSERT_EQ(g.bg, mode.Bg()) << when << ": background at (" << c << ", " << r << ")";
    }
  }
  ASSERT_EQ(term.cursor(), screen.cursorvisible()) << when;
  if (screen.cursorvisible()) {
    EXPECT_EQ(term.shape(), VTERM_PROP_CURSORSHAPE_UNDERLINE) << when << ": the cursor is not an underline";
    EXPECT_TRUE(term.cursor_blinks()) << when << ": the cursor does not blink";
    ASSERT_EQ(term.Cursor().row, screen.row() - 1) << when << ": cursor row";
    ASSERT_EQ(term.Cursor().col, screen.column() - 1) << when << ": cursor column";
    if (screen.column() == Screen::kColumns) {
      const VTermPos next = term.NextGlyph();
      ASSERT_TRUE(next.row == screen.row() - 1 && next.col == screen.column() - 1)
          << when << ": the cursor waits to wrap, so typing would not show where it is";
    }
  }
}

// Random console work: texts in random colours at random places, clears, scrolls, standard
// output over coloured cells, the cursor shown and hidden, and every code 0..255 as a glyph.
void RandomWork(Screen& screen, std::mt19937& random) {
  int steps = 1 + random() % 6;
  for (int s = 0; s < steps; ++s) {
    switch (random() % 10) {
      case 0:
        if (random() % 4 == 0) screen.Clear();
        break;
      case 1:
        screen.SetCursorVisible(random() % 2 == 0);
        break;
      case 2: {  // a row to its end, ending at column 80
        screen.MoveTo(1 + random() % 80, 1 + random() % 25);
        screen.SetColour(static_cast<int>(random() % 16) | (random() % 5 == 0 ? 128 : 0));
        std::string text(81 - screen.column(), static_cast<char>(random() % 256));
        screen.ConsoleWrite(text);
        break;
      }
      default: {
        screen.MoveTo(1 + random() % 80, 1 + random() % 25);
        screen.SetColour(static_cast<int>(random() % 16) | (random() % 8 == 0 ? 128 : 0));
        std::string text;
        int length = 1 + random() % 12;
        for (int k = 0; k < length; ++k) text += static_cast<char>(random() % 256);
        if (random() % 3 == 0)
          screen.StandardWrite(text);
        else
          screen.ConsoleWrite(text);
      }
    }
  }
}

// A terminal that erases in its own background, not the one in force (no bce): its clear, el
// and ech as libvterm would take them from such a terminal, the background set again after.
TerminalCodes WithoutBce(int colours) {
  TerminalCodes codes = XtermCodes(colours);
  codes.erases = false;
  const std::string own = "\033[49m", back = codes.background;
  codes.clear = own + codes.clear + back;
  codes.clearline = own + codes.clearline + back;
  codes.erasechars = [own, back](int count) { return own + Csi("\033[%dX", count) + back; };
  return codes;
}

TEST(Painter, TheTerminalShowsTheModelAfterEveryPaintInEveryColourMode) {
  struct Case {
    int colours;
    bool bce;
  };
  for (const Case c : {Case{256, true}, Case{16, true}, Case{8, true}, Case{256, false}, Case{8, false}}) {
    const int colours = c.colours;
    SCOPED_TRACE("colours " + std::to_string(colours) + (c.bce ? "" : ", no bce"));
    Mode mode{colours};
    std::mt19937 random(20240 + colours + (c.bce ? 0 : 1));
    Screen screen;
    CellPainter painter(c.bce ? XtermCodes(colours) : WithoutBce(colours));
    auto term = std::make_unique<Vterm>();
    for (int round = 0; round < 400; ++round) {
      RandomWork(screen, random);
      if (round % 97 == 50) {
        // A resize or a return from suspension: the terminal's contents are lost.
        painter.Forget();
        term = std::make_unique<Vterm>();
      }
      term->Feed(painter.Paint(screen));
      ExpectShows(*term, screen, mode, "round " + std::to_string(round));
      if (testing::Test::HasFatalFailure()) return;
    }
  }
}

TEST(Painter, NothingChangedSendsNothing) {
  Screen screen;
  screen.SetColour(14);
  screen.ConsoleWrite("\xDB\xDB\xDB hello");
  CellPainter painter(XtermCodes(256));
  EXPECT_FALSE(painter.Paint(screen).empty());
  EXPECT_EQ(painter.Paint(screen), "");
  // The same text written again is no change either.
  screen.MoveTo(1, 1);
  screen.ConsoleWrite("\xDB\xDB\xDB hello");
  EXPECT_EQ(painter.Paint(screen), "");
}

TEST(Painter, BlanksGoOutAsErasuresWhereThoseAreShorter) {
  // Row 5 full of x, then some of it blanked (columns `from` to `to`, counted from 1) in
  // `colour`; or, with `whole`, a full screen of x cleared and one word written.
  struct Case {
    const char* what;
    bool bce;
    int from, to, colour;
    bool whole;
    std::vector<std::string> sent, unsent;  // bytes that must and must not go out
    size_t most;                           // the most bytes the change may take
  };
  const Case cases[] = {
      {"a row's blank end is one el", true, 11, 80, 7, false, {"\033[5;11H\033[K"}, {"X", "  "}, 10},
      {"blanks up to a glyph in the last column are one ech", true, 11, 79, 7, false, {"\033[69X"}, {"\033[K"}, 12},
      {"a few blanks are written", true, 11, 13, 7, false, {"   "}, {"\033[K", "X"}, 10},
      {"blanks in a colour erase as well", true, 21, 80, 12 | 128, false, {"\033[K"}, {"  "}, 10},
      {"a new screen is one clear and its glyphs", true, 0, 0, 7, true, {"\033[H\033[2J"}, {"\033[K"}, 30},
      {"without bce the blanks are written", false, 11, 80, 7, false, {std::string(70, ' ')}, {"\033[K", "X"}, 80},
      {"without bce a new screen is written whole", false, 0, 0, 7, true, {}, {"\033[K", "X"}, 2100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CellPainter painter(c.bce ? XtermCodes(256) : WithoutBce(256));
    Vterm term;
    Screen screen;
    screen.SetCursorVisible(false);
    if (c.whole) {
      for (int r = 1; r <= Screen::kRows - 1; ++r) {
        screen.MoveTo(1, r);
        screen.ConsoleWrite(std::string(80, 'x'));
      }
    } else {
      screen.MoveTo(1, 5);
      screen.ConsoleWrite(std::string(80, 'x'));
    }
    term.Feed(painter.Paint(screen));
    if (c.whole) {
      screen.Clear();
      screen.MoveTo(10, 10);
      screen.ConsoleWrite("HELLO");
    } else {
      screen.SetColour(c.colour);
      screen.MoveTo(c.from, 5);
      screen.ConsoleWrite(std::string(c.to - c.from + 1, ' '));
    }
    screen.SetCursorVisible(false);
    const std::string sent = painter.Paint(screen);
    term.Feed(sent);
    ExpectShows(term, screen, Mode{256}, c.what);
    for (const std::string& bytes : c.sent) EXPECT_NE(sent.find(bytes), std::string::npos) << "missing " << bytes;
    for (const std::string& bytes : c.unsent) EXPECT_EQ(sent.find(bytes), std::string::npos) << "sent " << bytes;
    EXPECT_LE(sent.size(), c.most) << sent;
  }
  // Blanks that only change colour are no change.
  CellPainter painter(XtermCodes(256));
  Screen screen;
  screen.SetCursorVisible(false);
  painter.Paint(screen);
  screen.SetColour(12);
  screen.MoveTo(1, 3);
  screen.ConsoleWrite(std::string(80, ' '));
  EXPECT_EQ(painter.Paint(screen), "");
}

// The bytes of the shortest encoding of a change of cells all in one row each: for every run of
// changed cells the shorter of an absolute and a relative move, a colour change wherever the
// colour differs from the one in force, and the glyphs.
size_t MinimalBytes(const Screen& before, const Screen& after, const TerminalCodes& codes) {
  size_t total = 0;
  int colour = -1, row = -1, column = -1;
  for (int r = 0; r < Screen::kRows; ++r) {
    for (int c = 0; c < Screen::kColumns; ++c) {
      const Cell& cell = after.At(c + 1, r + 1);
      if (cell == before.At(c + 1, r + 1)) continue;
      if (r != row || c != column) {
        size_t move = codes.moveto(r, c).size();
        if (r == row && c > column) move = std::min(move, codes.right(c - column).size());
        if (r == row) move = std::min(move, codes.column(c).size());
        total += move;
      }
      if ((cell.colour & 0x8F) != colour) total += codes.foreground[cell.colour & 15].size();
      colour = cell.colour & 0x8F;
      std::string glyph;
      AppendUtf8(glyph, Cp437ToUnicode(cell.ch));
      total += glyph.size();
      row = r;
      column = c + 1;
    }
  }
  return total;
}

TEST(Painter, APressCostsNoMoreThanTheShortestEncodingOfItsChange) {
  // The five lights of a cross on the board screen, each three cells "\xDB" letter "\xDB", go from
  // dark grey to light blue or back, with the hint and the last move's letter.
  for (int colours : {256, 16}) {
    SCOPED_TRACE("colours " + std::to_string(colours));
    TerminalCodes codes = XtermCodes(colours);
    Screen screen;
    screen.SetCursorVisible(false);
    screen.SetColour(8);
    for (int y = 1; y <= 5; ++y) {
      screen.MoveTo(25, 2 * y + 6);
      for (int x = 0; x < 5; ++x) {
        char letter = static_cast<char>('A' + 5 * (y - 1) + x);
        screen.ConsoleWrite(std::string("\xDB") + letter + "\xDB   ");
      }
    }
    CellPainter painter(codes);
    painter.Paint(screen);
    const int presses[][2] = {{3, 3}, {1, 1}, {5, 2}, {2, 4}, {4, 5}};
    for (const auto& press : presses) {
      Screen before = screen;
      const int cross[5][2] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
      for (const auto& step : cross) {
        int y = press[0] + step[0], x = press[1] + step[1];
        if (y < 1 || y > 5 || x < 1 || x > 5) continue;
        int now = before.At(25 + 6 * (x - 1), 2 * y + 6).colour;
        screen.SetColour(now == 8 ? 9 : 8);
        screen.MoveTo(25 + 6 * (x - 1), 2 * y + 6);
        char letter = static_cast<char>('A' + 5 * (y - 1) + x - 1);
        screen.ConsoleWrite(std::string("\xDB") + letter + "\xDB");
      }
      screen.SetColour(7);
      screen.MoveTo(77, 19);
      screen.ConsoleWrite(std::string(1, static_cast<char>('A' + 5 * (press[0] - 1) + press[1] - 1)));
      size_t minimal = MinimalBytes(before, screen, codes);
      size_t sent = painter.Paint(screen).size();
      EXPECT_LE(sent, minimal) << "press at row " << press[0] << ", column " << press[1];
    }
  }
}

TEST(Painter, ACursorShownInTheLastColumnIsWhereTheNextKeyShows) {
  // Drawing column 80 leaves a terminal's cursor waiting to wrap, which looks the same as a
  // cursor standing there; the painter must place it again.
  CellPainter painter(XtermCodes(256));
  Screen screen;
  screen.SetCursorVisible(true);
  Vterm term;
  term.Feed(painter.Paint(screen));
  screen.SetColour(7);
  screen.MoveTo(71, 5);
  screen.ConsoleWrite("0123456789");  // columns 71 to 80
  screen.MoveTo(80, 5);
  term.Feed(painter.Paint(screen));
  ExpectShows(term, screen, Mode{256}, "column 80");
}

TEST(Painter, EachMoveIsTheShortestOfThoseTheTerminalHas) {
  // A cell drawn at `from` leaves the cursor after it; the next paint draws one cell at `to` in
  // the same colour, so it sends the move and the glyph alone. Columns and rows as the model
  // counts them; the moves are the terminal's, on a terminal of width x height.
  struct Case {
    const char* what;
    int width, height;
    int colour;
    int fromcolumn, fromrow, tocolumn, torow;
    std::string move;
    bool linefeed = true;  // the terminal moves down by a line feed
  };
  const Case cases[] = {
      {"down two", 80, 25, 12, 40, 10, 41, 12, "\n\n"},
      {"down two, no line feed", 80, 25, 12, 40, 10, 41, 12, "\033[2B", false},
      {"down two, back three", 80, 25, 12, 40, 10, 38, 12, "\n\n\b\b\b"},
      {"to the next row's start", 80, 25, 12, 40, 10, 1, 11, "\n\r"},
      {"up one, right four", 80, 25, 12, 40, 15, 45, 14, "\033[A\033[4C"},
      {"far up and left: a whole address", 80, 25, 12, 40, 20, 10, 8, "\033[8;10H"},
      {"right along the row", 80, 25, 12, 40, 10, 50, 10, "\033[9C"},
      {"after the last column the cursor is not known", 80, 25, 12, 80, 10, 1, 11, "\033[11;1H"},
      {"the blanks in between written again", 80, 25, 7, 40, 10, 43, 10, "  "},
      {"a carriage return and a blank again", 80, 25, 7, 5, 10, 2, 10, "\r "},
      {"centred: down two", 120, 40, 12, 40, 10, 41, 12, "\n\n"},
      {"centred: a whole address in the terminal's rows and columns", 120, 40, 12, 40, 10, 10, 3,
       "\033[10;30H"},
      {"centred: the last column of the screen is not the terminal's", 120, 40, 12, 80, 10, 1, 11,
       "\n\033[21G"},
      {"centred: no carriage return to the screen's first column", 120, 40, 7, 5, 10, 2, 10, "\b\b\b\b"},
      {"folded: down onto the last row", 80, 24, 12, 40, 23, 41, 25, "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TerminalCodes codes = XtermCodes(256);
    if (!c.linefeed) codes.down1.clear();
    CellPainter painter(codes);
    painter.Resize(c.width, c.height);
    Vterm term(c.width, c.height);
    Screen screen;
    screen.SetCursorVisible(false);
    term.Feed(painter.Paint(screen));
    screen.SetColour(c.colour);
    screen.MoveTo(c.fromcolumn, c.fromrow);
    screen.ConsoleWrite("o");
    term.Feed(painter.Paint(screen));
    screen.MoveTo(c.tocolumn, c.torow);
    screen.ConsoleWrite("x");
    const std::string sent = painter.Paint(screen);
    term.Feed(sent);
    EXPECT_EQ(sent, c.move + "x");
    const int top = c.height > Screen::kRows ? (c.height - Screen::kRows) / 2 : 0;
    const int left = (c.width - Screen::kColumns) / 2;
    const int torow = std::min(c.torow - 1, c.height - 1);
    EXPECT_EQ(term.At(top + torow, left + c.tocolumn - 1).ch, U'x');
    EXPECT_EQ(term.At(top + c.fromrow - 1, left + c.fromcolumn - 1).ch, U'o');
    if (c.width == Screen::kColumns && c.height == Screen::kRows) ExpectShows(term, screen, Mode{256}, c.what);
  }
}

TEST(Painter, AScrollRegionLeftOnTheTerminalStopsNoMove) {
  // Curses, told of one row fewer than there are, left the rows that scroll at 1 to 24: a line
  // feed from row 24 would scroll them, a move down would stop there.
  CellPainter painter(XtermCodes(256));
  Vterm term;
  term.Feed("\033[1;24r");
  Screen screen;
  screen.SetCursorVisible(false);
  term.Feed(painter.Paint(screen));
  screen.SetColour(12);
  screen.MoveTo(40, 23);
  screen.ConsoleWrite("top");
  term.Feed(painter.Paint(screen));
  screen.MoveTo(40, 24);
  screen.ConsoleWrite("o");
  screen.MoveTo(41, 25);
  screen.ConsoleWrite("x");
  term.Feed(painter.Paint(screen));
  ExpectShows(term, screen, Mode{256}, "a scroll region of 24 rows left");
}

TEST(Painter, BoldAndBlinkingCellsAreGroupedSoThatFewResetsAreSent) {
  // Cells of attributes that only a reset ends (bold on 8 colours, blinking) alternate with
  // plain ones down the rows; the paint before left `first` in force. Each group goes out whole,
  // the attributes in force first.
  struct Case {
    const char* what;
    int colours;
    int first;            // the colour of the cell painted before
    int colours_of_rows[6];  // the colour of a cell changed on each of six rows
    int resets;
  };
  const Case cases[] = {
      {"bold in force: the bold cells, one reset, the plain ones", 8, 14, {14, 7, 9, 2, 15, 7}, 1},
      {"plain in force: the plain cells, then the bold ones", 8, 7, {14, 7, 9, 2, 15, 7}, 0},
      {"blinking and plain on 256 colours", 256, 7, {7 | 128, 7, 12 | 128, 12, 7 | 128, 3}, 0},
      {"bold, blinking bold and plain", 8, 9, {9 | 128, 2, 9, 10 | 128, 7, 12}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TerminalCodes codes = XtermCodes(c.colours);
    CellPainter painter(codes);
    Vterm term;
    Screen screen;
    screen.SetCursorVisible(false);
    screen.SetColour(c.first);
    screen.MoveTo(2, 2);
    screen.ConsoleWrite("first");
    term.Feed(painter.Paint(screen));
    for (int k = 0; k < 6; ++k) {
      screen.SetColour(c.colours_of_rows[k]);
      screen.MoveTo(10 + 7 * k, 5 + 2 * k);
      screen.ConsoleWrite("\xDB" + std::string(1, static_cast<char>('A' + k)) + "\xDB");
    }
    const std::string sent = painter.Paint(screen);
    term.Feed(sent);
    int resets = 0;
    for (size_t at = sent.find(codes.normal); at != std::string::npos; at = sent.find(codes.normal, at + 1))
      ++resets;
    EXPECT_EQ(resets, c.resets);
    ExpectShows(term, screen, Mode{c.colours}, c.what);
  }
}

// How many glyphs a terminal was sent for each cell, from libvterm's state layer.
class GlyphCount {
 public:
  GlyphCount() : vt_(vterm_new(Screen::kRows, Screen::kColumns)), writes_(Screen::kRows * Screen::kColumns) {
    vterm_set_utf8(vt_, 1);
    VTermState* state = vterm_obtain_state(vt_);
    static const VTermStateCallbacks callbacks = {PutGlyph, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                  nullptr, nullptr, nullptr, nullptr, nullptr};
    vterm_state_set_callbacks(state, &callbacks, this);
    vterm_state_reset(state, 1);
  }
  ~GlyphCount() { vterm_free(vt_); }
  GlyphCount(const GlyphCount&) = delete;
  GlyphCount& operator=(const GlyphCount&) = delete;

  void Feed(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }
  int At(int row, int column) const { return writes_[row * Screen::kColumns + column]; }

 private:
  static int PutGlyph(VTermGlyphInfo*, VTermPos pos, void* user) {
    ++static_cast<GlyphCount*>(user)->writes_[pos.row * Screen::kColumns + pos.col];
    return 1;
  }

  VTerm* vt_;
  std::vector<int> writes_;
};

TEST(Painter, TheCellBesideABoldGlyphThatChangesIsDrawnAgain) {
  // xterm strikes a bold glyph one pixel into the next cell: when a light's right bar in a
  // colour shown bold changes, the blank beside it is drawn again, so no pixel of the old colour
  // stays there. Nothing more is sent where no glyph was bold.
  struct Case {
    int colours, from, to;
    bool again;
  };
  const Case cases[] = {{8, 9, 8, true}, {8, 9, 4, true}, {8, 4, 9, false}, {8, 4, 2, false},
                        {256, 9, 8, false}, {16, 12, 4, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.colours) + " colours, " + std::to_string(c.from) + " to " + std::to_string(c.to));
    CellPainter painter(XtermCodes(c.colours));
    GlyphCount count;
    Vterm term;
    Screen screen;
    screen.SetCursorVisible(false);
    auto light = [&screen](int colour) {
      screen.SetColour(colour);
      screen.MoveTo(25, 8);
      screen.ConsoleWrite("\xDD" "A" "\xDE");
    };
    light(c.from);
    std::string sent = painter.Paint(screen);
    count.Feed(sent);
    term.Feed(sent);
    const int before = count.At(7, 27), left = count.At(7, 23);
    light(c.to);
    sent = painter.Paint(screen);
    count.Feed(sent);
    term.Feed(sent);
    EXPECT_EQ(count.At(7, 27) - before, c.again ? 1 : 0);
    EXPECT_EQ(count.At(7, 23), left) << "the cell left of the light is not drawn again";
    ExpectShows(term, screen, Mode{c.colours}, "after the change");
  }
}

TEST(Painter, TheBottomRightCellIsLeftAloneWhereWritingItWouldScroll) {
  TerminalCodes codes = XtermCodes(256);
  codes.lastcell = false;
  codes.erases = false;  // so that every cell is written, the blanks too
  CellPainter painter(codes);
  Screen screen;
  screen.SetColour(12);
  screen.MoveTo(1, 25);
  screen.ConsoleWrite(std::string(79, 'x'));
  screen.ConsoleWrite("y");  // the 80th cell of row 25: the model scrolls, the terminal must not
  GlyphCount term;
  term.Feed(painter.Paint(screen));
  EXPECT_EQ(term.At(24, 79), 0);
  EXPECT_EQ(term.At(24, 78), 1);
}

TEST(Painter, TheSizeNoticeFitsTheTerminalAndTheNextPaintDrawsEverything) {
  struct Case {
    int width, height;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {80, 23, {"QUENDARIUM needs a terminal of 80 x 24; this one is 80 x 23. Please enlarge it."}},
      {40, 12, {"QUENDARIUM needs a terminal of 80 x 24;", "this one is 40 x 12. Please enlarge it."}},
      {10, 3, {"Needs 80", "x 24"}},
      {20, 4, {"Needs 80 x 24; this", "is 20 x 4."}},
      {1, 1, {"8"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    CellPainter painter(XtermCodes(256));
    Screen screen;
    screen.SetColour(11);
    screen.ConsoleWrite("MAIN MENU");
    painter.Paint(screen);
    Vterm small(c.width, c.height);
    small.Feed(painter.Notice(c.width, c.height));
    EXPECT_FALSE(small.cursor());
    for (int r = 0; r < c.height; ++r) {
      std::string want = r < static_cast<int>(c.lines.size()) ? c.lines[r] : "";
      std::string got;
      for (int k = 0; k < c.width; ++k) got += static_cast<char>(small.At(r, k).ch);
      want.resize(c.width, ' ');
      EXPECT_EQ(got, want) << "row " << r;
    }
    // Grown again: the whole model comes back.
    Vterm grown;
    grown.Feed(painter.Paint(screen));
    ExpectShows(grown, screen, Mode{256}, "after the notice");
  }
}

// The sixteen DOS colours as the game shows them: on a terminal of 256 or any colours the DOS
// palette itself (brown, not dark yellow), on 16 colours the ANSI colour of the same name, on 8
// that colour's base in bold for the bright half.
struct DosColour {
  const char* name;
  long rgb;
  int ansi;
};
constexpr DosColour kDosColours[16] = {
    {"black", 0x000000, 0},       {"blue", 0x0000af, 4},           {"green", 0x00af00, 2},
    {"cyan", 0x00afaf, 6},        {"red", 0xaf0000, 1},            {"magenta", 0xaf00af, 5},
    {"brown", 0xaf5f00, 3},       {"light grey", 0xa8a8a8, 7},     {"dark grey", 0x585858, 8},
    {"light blue", 0x5f5fff, 12}, {"light green", 0x5fff5f, 10},   {"light cyan", 0x5fffff, 14},
    {"light red", 0xff5f5f, 9},   {"light magenta", 0xff5fff, 13}, {"yellow", 0xffff5f, 11},
    {"white", 0xffffff, 15}};

// The colour xterm shows for one of its 256 colours: the sixteen ANSI ones aside, a 6x6x6 cube
// of levels 0, 95, 135, 175, 215, 255, then 24 greys from 8 in steps of 10.
long XtermRgb(int index) {
  if (index >= 232) return 0x010101L * (8 + 10 * (index - 232));
  const int cube = index - 16;
  auto level = [](int step) { return step == 0 ? 0L : 55L + 40L * step; };
  return level(cube / 36) << 16 | level(cube / 6 % 6) << 8 | level(cube % 6);
}

TEST(Palette, EachDosColourShowsAsItsOwnColourAtEveryColourCount) {
  const TerminalCodes xterm256 = XtermCodes(256), xterm16 = XtermCodes(16), xterm8 = XtermCodes(8);
  for (int c = 0; c < 16; ++c) {
    const DosColour& dos = kDosColours[c];
    SCOPED_TRACE(dos.name);
    Vterm term;
    term.Feed(xterm256.foreground[c] + "X");
    const int index = term.At(0, 0).fg;
    ASSERT_GE(index, 16) << "the DOS palette, not the terminal's theme";
    char seen[8];
    std::snprintf(seen, sizeof seen, "%06lx", XtermRgb(index));
    EXPECT_EQ(XtermRgb(index), dos.rgb) << "256 colours show colour " << index << ", #" << seen;
    EXPECT_FALSE(term.At(0, 0).bold);
    // A direct-colour terminal takes a value below 8 as a colour of its theme: black is #010101.
    EXPECT_EQ(ForegroundOf(ColourDepth::kDirect, c).value, c == 0 ? 0x010101 : dos.rgb);
    EXPECT_FALSE(ForegroundOf(ColourDepth::kDirect, c).bold);

    Vterm sixteen;
    sixteen.Feed(xterm16.foreground[c] + "X");
    EXPECT_EQ(sixteen.At(0, 0).fg, dos.ansi);
    EXPECT_FALSE(sixteen.At(0, 0).bold);
    Vterm eight;
    eight.Feed((xterm8.needsbold[c] ? xterm8.bold : "") + xterm8.foreground[c] + "X");
    EXPECT_EQ(eight.At(0, 0).fg, dos.ansi & 7);
    EXPECT_EQ(eight.At(0, 0).bold, dos.ansi >= 8);
  }
  // The background is black at every count.
  EXPECT_EQ(BackgroundOf(ColourDepth::kDirect), 0x010101);
  EXPECT_EQ(XtermRgb(static_cast<int>(BackgroundOf(ColourDepth::k256))), 0);
  EXPECT_GE(BackgroundOf(ColourDepth::k256), 16);
  EXPECT_EQ(BackgroundOf(ColourDepth::kSixteen), 0);
  EXPECT_EQ(BackgroundOf(ColourDepth::kEight), 0);
}

TEST(Palette, TheColourCountOfATerminalChoosesHowItIsToldTheColours) {
  const struct {
    int colours;
    ColourDepth depth;
  } cases[] = {{-1, ColourDepth::kNone},       {0, ColourDepth::kNone},          {2, ColourDepth::kNone},
               {8, ColourDepth::kEight},       {15, ColourDepth::kEight},        {16, ColourDepth::kSixteen},
               {88, ColourDepth::kSixteen},    {256, ColourDepth::k256},         {0xffffff, ColourDepth::k256},
               {0x1000000, ColourDepth::kDirect}};
  for (const auto& c : cases) EXPECT_EQ(DepthOf(c.colours), c.depth) << c.colours << " colours";
  // Without colours, the painter gets no colour strings.
  TerminalCodes mono = XtermCodes(0);
  for (int c = 0; c < 16; ++c) EXPECT_EQ(mono.foreground[c], "") << c;
  EXPECT_EQ(mono.background, "");
}

}  // namespace
