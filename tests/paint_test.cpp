// The painter of the terminal host, checked against a small xterm: whatever the game does to the
// cells, the terminal ends up showing exactly the model (glyph, colour, blinking, black
// background, cursor), and a press costs no more bytes than the shortest encoding of its change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/paint.h"
#include "platform/screen.h"

namespace {

std::string Csi(const char* format, int a, int b = 0) {
  char text[32];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

// The DOS palette as the terminal host picks it on a 256-colour terminal.
constexpr int kPalette256[16] = {16, 19, 34, 37, 124, 127, 130, 248,
                                 240, 63, 83, 87, 203, 207, 227, 231};
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// An xterm's control strings (terminfo xterm-256color, xterm-16color or xterm).
TerminalCodes XtermCodes(int colours) {
  TerminalCodes codes;
  codes.moveto = [](int row, int column) { return Csi("\033[%d;%dH", row + 1, column + 1); };
  codes.column = [](int column) { return Csi("\033[%dG", column + 1); };
  codes.row = [](int row) { return Csi("\033[%dd", row + 1); };
  codes.right = [](int count) { return Csi("\033[%dC", count); };
  codes.left = [](int count) { return Csi("\033[%dD", count); };
  codes.right1 = "\033[C";
  codes.left1 = "\b";
  codes.carriagereturn = "\r";
  codes.clear = "\033[H\033[2J";
  codes.normal = "\033(B\033[m";
  codes.bold = "\033[1m";
  codes.blink = "\033[5m";
  for (int c = 0; c < 16; ++c) {
    if (colours == 256) {
      codes.foreground[c] = Csi("\033[38;5;%dm", kPalette256[c]);
    } else if (colours == 16) {
      int n = kAnsi[c & 7];
      codes.foreground[c] = c < 8 ? Csi("\033[3%dm", n) : Csi("\033[9%dm", n);
    } else {
      codes.foreground[c] = Csi("\033[3%dm", kAnsi[c & 7]);
      codes.needsbold[c] = c >= 8;
    }
  }
  codes.background = colours == 256 ? "\033[48;5;16m" : "\033[40m";
  codes.hidecursor = "\033[?25l";
  codes.showcursor = "\033[?12l\033[?25h\033[3 q";
  return codes;
}

// What an xterm shows: its cells, attributes and cursor, after the bytes it was sent. It knows
// only the sequences above and fails the test on any other.
struct Xterm {
  struct Glyph {
    char32_t ch = U' ';
    int fg = -1, bg = -1;  // -1: the terminal's default
    bool bold = false, blink = false;
    int writes = 0;
  };
  int width, height;
  std::vector<Glyph> cells;
  int row = 0, column = 0;
  bool pending = false;  // at the last column, waiting to wrap
  Glyph pen;
  bool cursor = true;
  int shape = 0;

  Xterm(int w = Screen::kColumns, int h = Screen::kRows) : width(w), height(h), cells(w * h) {}
  Glyph& At(int r, int c) { return cells[r * width + c]; }

  void Put(char32_t ch) {
    if (pending) {
      column = 0;
      pending = false;
      if (++row == height) {
        cells.erase(cells.begin(), cells.begin() + width);
        cells.resize(width * height, Glyph{U' ', -1, pen.bg});
        row = height - 1;
      }
    }
    Glyph& g = At(row, column);
    int writes = g.writes + 1;
    g = pen;
    g.ch = ch;
    g.writes = writes;
    if (column == width - 1)
      pending = true;
    else
      ++column;
  }

  void Sgr(const std::vector<int>& p) {
    if (p.empty()) pen = Glyph{};
    for (size_t i = 0; i < p.size(); ++i) {
      int n = p[i];
      if (n == 0) pen = Glyph{};
      else if (n == 1) pen.bold = true;
      else if (n == 5) pen.blink = true;
      else if (n >= 30 && n <= 37) pen.fg = n - 30;
      else if (n >= 90 && n <= 97) pen.fg = n - 90 + 8;
      else if (n >= 40 && n <= 47) pen.bg = n - 40;
      else if ((n == 38 || n == 48) && i + 2 < p.size() && p[i + 1] == 5) {
        (n == 38 ? pen.fg : pen.bg) = p[i + 2];
        i += 2;
      } else ADD_FAILURE() << "unknown SGR " << n;
    }
  }

  void Feed(const std::string& bytes) {
    size_t i = 0;
    auto clamp = [this] {
      row = std::clamp(row, 0, height - 1);
      column = std::clamp(column, 0, width - 1);
      pending = false;
    };
    while (i < bytes.size()) {
      unsigned char b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1B) {
        ASSERT_LT(i + 1, bytes.size());
        char kind = bytes[i + 1];
        if (kind == '(') {  // character set: only ASCII is ever chosen
          ASSERT_EQ(bytes.substr(i, 3), "\033(B");
          i += 3;
          continue;
        }
        ASSERT_EQ(kind, '[') << "unknown escape at " << i;
        size_t j = i + 2;
        bool priv = j < bytes.size() && bytes[j] == '?';
        if (priv) ++j;
        std::vector<int> p;
        std::string number;
        while (j < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[j])) || bytes[j] == ';')) {
          if (bytes[j] == ';') {
            p.push_back(number.empty() ? 0 : std::stoi(number));
            number.clear();
          } else {
            number += bytes[j];
          }
          ++j;
        }
        if (!number.empty()) p.push_back(std::stoi(number));
        std::string intermediate;
        while (j < bytes.size() && bytes[j] == ' ') intermediate += bytes[j++];
        ASSERT_LT(j, bytes.size());
        char final = bytes[j];
        int a = p.size() > 0 && p[0] > 0 ? p[0] : 1;
        int b2 = p.size() > 1 && p[1] > 0 ? p[1] : 1;
        if (priv) {
          ASSERT_TRUE(final == 'h' || final == 'l');
          if (a == 25) cursor = final == 'h';
        } else if (intermediate == " " && final == 'q') {
          shape = p.empty() ? 0 : p[0];
        } else if (final == 'H') {
          row = a - 1, column = b2 - 1;
          clamp();
        } else if (final == 'G') {
          column = a - 1;
          clamp();
        } else if (final == 'd') {
          row = a - 1;
          clamp();
        } else if (final == 'C') {
          column += a;
          clamp();
        } else if (final == 'D') {
          column -= a;
          clamp();
        } else if (final == 'J') {
          ASSERT_EQ(p, std::vector<int>{2});
          for (Glyph& g : cells) g = Glyph{U' ', -1, pen.bg};
        } else if (final == 'm') {
          Sgr(p);
        } else {
          ADD_FAILURE() << "unknown sequence ending in " << final;
        }
        i = j + 1;
      } else if (b == '\r') {
        column = 0, pending = false, ++i;
      } else if (b == '\b') {
        if (column > 0) --column;
        pending = false, ++i;
      } else {
        ASSERT_GE(b, 0x20) << "a control byte reached the terminal";
        // UTF-8
        char32_t ch = b;
        int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        if (more) ch = b & (0x3F >> more);
        ASSERT_LT(i + more, bytes.size());
        for (int k = 1; k <= more; ++k) ch = (ch << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
        Put(ch);
        i += 1 + more;
      }
    }
  }
};

struct Mode {
  int colours;
  int Fg(int colour) const {
    int c = colour & 15;
    if (colours == 256) return kPalette256[c];
    if (colours == 16) return kAnsi[c & 7] + (c & 8);
    return kAnsi[c & 7];
  }
  bool Bold(int colour) const { return colours == 8 && (colour & 8); }
  int Bg() const { return colours == 256 ? 16 : 0; }
};

// The terminal shows the model: every cell, its colour, the cursor.
void ExpectShows(Xterm& term, const Screen& screen, const Mode& mode, const std::string& when) {
  for (int r = 1; r <= Screen::kRows; ++r) {
    for (int c = 1; c <= Screen::kColumns; ++c) {
      const Cell& cell = screen.At(c, r);
      const Xterm::Glyph& g = term.At(r - 1, c - 1);
      ASSERT_EQ(g.ch, Cp437ToUnicode(cell.ch)) << when << ": glyph at (" << c << ", " << r << ")";
      ASSERT_EQ(g.fg, mode.Fg(cell.colour)) << when << ": colour at (" << c << ", " << r << ")";
      ASSERT_EQ(g.bold, mode.Bold(cell.colour)) << when << ": bold at (" << c << ", " << r << ")";
      ASSERT_EQ(g.blink, (cell.colour & 128) != 0) << when << ": blink at (" << c << ", " << r << ")";
      ASSERT_EQ(g.bg, mode.Bg()) << when << ": background at (" << c << ", " << r << ")";
    }
  }
  ASSERT_EQ(term.cursor, screen.cursorvisible()) << when;
  if (screen.cursorvisible()) {
    EXPECT_EQ(term.shape, 3) << when << ": the cursor is not an underline";
    ASSERT_FALSE(term.pending) << when;
    ASSERT_EQ(term.row, screen.row() - 1) << when << ": cursor row";
    ASSERT_EQ(term.column, screen.column() - 1) << when << ": cursor column";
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

TEST(Painter, TheTerminalShowsTheModelAfterEveryPaintInEveryColourMode) {
  for (int colours : {256, 16, 8}) {
    SCOPED_TRACE("colours " + std::to_string(colours));
    Mode mode{colours};
    std::mt19937 random(20240 + colours);
    Screen screen;
    CellPainter painter(XtermCodes(colours));
    Xterm term;
    for (int round = 0; round < 400; ++round) {
      RandomWork(screen, random);
      if (round % 97 == 50) {
        // A resize or a return from suspension: the terminal's contents are lost.
        painter.Forget();
        term = Xterm();
      }
      term.Feed(painter.Paint(screen));
      ExpectShows(term, screen, mode, "round " + std::to_string(round));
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

TEST(Painter, TheBottomRightCellIsLeftAloneWhereWritingItWouldScroll) {
  TerminalCodes codes = XtermCodes(256);
  codes.lastcell = false;
  CellPainter painter(codes);
  Screen screen;
  screen.SetColour(12);
  screen.MoveTo(1, 25);
  screen.ConsoleWrite(std::string(79, 'x'));
  screen.ConsoleWrite("y");  // the 80th cell of row 25: the model scrolls, the terminal must not
  Xterm term;
  term.Feed(painter.Paint(screen));
  EXPECT_EQ(term.At(24, 79).writes, 0);
  EXPECT_EQ(term.At(24, 78).writes, 1);
}

TEST(Painter, TheSizeNoticeFitsTheTerminalAndTheNextPaintDrawsEverything) {
  struct Case {
    int width, height;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {80, 24, {"QUENDARIUM needs a terminal of 80 x 25; this one is 80 x 24. Please enlarge it."}},
      {40, 12, {"QUENDARIUM needs a terminal of 80 x 25;", "this one is 40 x 12. Please enlarge it."}},
      {10, 3, {"Needs 80", "x 25"}},
      {20, 4, {"Needs 80 x 25; this", "is 20 x 4."}},
      {1, 1, {"8"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    CellPainter painter(XtermCodes(256));
    Screen screen;
    screen.SetColour(11);
    screen.ConsoleWrite("MAIN MENU");
    painter.Paint(screen);
    Xterm small(c.width, c.height);
    small.Feed(painter.Notice(c.width, c.height));
    EXPECT_FALSE(small.cursor);
    for (int r = 0; r < c.height; ++r) {
      std::string want = r < static_cast<int>(c.lines.size()) ? c.lines[r] : "";
      std::string got;
      for (int k = 0; k < c.width; ++k) got += static_cast<char>(small.At(r, k).ch);
      want.resize(c.width, ' ');
      EXPECT_EQ(got, want) << "row " << r;
    }
    // Grown again: the whole model comes back.
    Xterm grown;
    grown.Feed(painter.Paint(screen));
    ExpectShows(grown, screen, Mode{256}, "after the notice");
  }
}

}  // namespace
