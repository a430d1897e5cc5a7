// The painter on terminals that are not 80x25 colour UTF-8 ones, judged by libvterm: one row short
// (the last two rows folded), larger (the screen in the middle), without colours (each colour
// its own look), and not sent UTF-8 (line drawing and plain ASCII).
#include <gtest/gtest.h>
#include <vterm.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/paint.h"
#include "platform/screen.h"
#include "xterm_codes.h"

namespace {

// A terminal nobody here wrote, of any size.
class Terminal {
 public:
  Terminal(int width, int height) : width_(width), height_(height) {
    vt_ = vterm_new(height, width);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
  }
  ~Terminal() { vterm_free(vt_); }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  void Feed(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }
  // Feeds the bytes and checks that no erasure (a clear, el, ech) is sent while reverse video or
  // the underline is in force: some terminals (the Linux console) erase in them.
  void FeedErasingPlainly(const std::string& bytes) {
    size_t fed = 0;
    for (size_t at = bytes.find("\033["); at != std::string::npos; at = bytes.find("\033[", at + 1)) {
      size_t end = at + 2;
      while (end < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[end]))) ++end;
      if (end >= bytes.size() || std::string_view("JKX").find(bytes[end]) == std::string_view::npos) continue;
      Feed(bytes.substr(fed, at - fed));
      fed = at;
      VTermValue reverse{}, underline{};
      vterm_state_get_penattr(vterm_obtain_state(vt_), VTERM_ATTR_REVERSE, &reverse);
      vterm_state_get_penattr(vterm_obtain_state(vt_), VTERM_ATTR_UNDERLINE, &underline);
      EXPECT_FALSE(reverse.boolean) << "an erasure in reverse video";
      EXPECT_EQ(underline.number, 0) << "an erasure underlined";
    }
    Feed(bytes.substr(fed));
  }

  VTermScreenCell At(int row, int column) const {
    VTermScreenCell cell;
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
    return cell;
  }
  char32_t Char(int row, int column) const {
    char32_t ch = At(row, column).chars[0];
    return ch == 0 ? U' ' : ch;
  }
  // A cell as it looks: its character and the attributes that show without colour (on a blank
  // only reverse video and the underline show).
  std::string Look(int row, int column) const {
    VTermScreenCell cell = At(row, column);
    std::string look;
    AppendUtf8(look, Char(row, column));
    if (look == " ") {
      look += cell.attrs.reverse ? "r" : "";
      look += cell.attrs.underline ? "u" : "";
      return look;
    }
    look += cell.attrs.bold ? "b" : "";
    look += cell.attrs.reverse ? "r" : "";
    look += cell.attrs.underline ? "u" : "";
    look += cell.attrs.blink ? "k" : "";
    return look;
  }
  VTermPos Cursor() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos;
  }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_, height_;
  VTerm* vt_;
  VTermScreen* screen_;
};

// A screen of random text and glyphs in random colours, the cursor somewhere.
void Scribble(Screen& screen, std::mt19937& random, int writes) {
  for (int i = 0; i < writes; ++i) {
    screen.SetColour(static_cast<int>(random() % 16));
    screen.MoveTo(static_cast<int>(random() % 80) + 1, static_cast<int>(random() % 25) + 1);
    std::string text;
    for (int k = static_cast<int>(random() % 12); k > 0; --k) {
      int code = static_cast<int>(random() % 256);
      text += static_cast<char>(code < 32 ? ' ' : code);
    }
    screen.ConsoleWrite(text);
  }
  screen.MoveTo(static_cast<int>(random() % 80) + 1, static_cast<int>(random() % 25) + 1);
}

TEST(PaintLayout, OneRowShortFoldsTheLastRowOntoTheOneAbove) {
  CellPainter painter(XtermCodes(16));
  painter.Resize(80, 24);
  Terminal term(80, 24);
  Screen screen;
  screen.MoveTo(1, 24);
  screen.ConsoleWrite("Please enter a choice: ");
  screen.MoveTo(55, 25);
  screen.ConsoleWrite("Lives: \xEA \xEA");
  screen.MoveTo(1, 23);
  screen.ConsoleWrite("row 23");
  term.Feed(painter.Paint(screen));
  auto lastrow = [&term] {
    std::string text;
    for (int c = 0; c < 80; ++c) AppendUtf8(text, term.Char(23, c));
    return text;
  };
  EXPECT_EQ(lastrow(), "Please enter a choice:" + std::string(32, ' ') + "Lives: \u03a9 \u03a9" +
                           std::string(16, ' '));
  EXPECT_EQ(term.Char(22, 0), U'r');
  EXPECT_EQ(term.Cursor().row, 22);
  EXPECT_EQ(term.Cursor().col, 6);
  // Row 25 holding something where row 24 does: row 25 shows, and row 24's text gives way whole;
  // blank again: row 24 shows again.
  screen.MoveTo(1, 25);
  screen.ConsoleWrite("XY");
  term.Feed(painter.Paint(screen));
  EXPECT_EQ(lastrow().substr(0, 24), "XY" + std::string(22, ' '));
  // The cursor on row 25 stands on the last row.
  EXPECT_EQ(term.Cursor().row, 23);
  EXPECT_EQ(term.Cursor().col, 2);
  screen.MoveTo(1, 25);
  screen.ConsoleWrite("  ");
  screen.MoveTo(24, 24);
  term.Feed(painter.Paint(screen));
  EXPECT_EQ(lastrow().substr(0, 5), "Pleas");
  EXPECT_EQ(term.Cursor().row, 23);
  EXPECT_EQ(term.Cursor().col, 23);
}

TEST(PaintLayout, FoldedTextsStayWholeAndNeverRunIntoEachOther) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, std::string>> row24, row25;  // texts at their columns
    std::string shown;                                      // the last row, blanks at the end cut
  };
  const std::string pause = "Press ENTER to continue . . .";
  const std::string note = "Players cannot win this board: no presses switch all its lights off.";
  const Case cases[] = {
      {"apart", {{1, "Please enter a choice:"}}, {{55, "Lives: 3"}},
       "Please enter a choice:" + std::string(32, ' ') + "Lives: 3"},
      {"a long note over the pause", {{1, note}}, {{49, pause}}, std::string(48, ' ') + pause},
      {"a code beside, a note over", {{1, "Code: ABCDEFGH"}, {20, "no presses switch all its lights off"}}, {{49, pause}},
       "Code: ABCDEFGH" + std::string(34, ' ') + pause},
      {"one blank between", {{45, "abc"}}, {{49, "Press"}}, std::string(44, ' ') + "abc Press"},
      {"touching", {{46, "abc"}}, {{49, "Press"}}, std::string(48, ' ') + "Press"},
      {"the pause over words of row 24", {{40, "one two three four five"}}, {{49, "Go"}},
       std::string(48, ' ') + "Go"},
      {"two blanks part texts", {{1, "left  and right"}}, {{12, "X"}}, "left" + std::string(7, ' ') + "X"},
  };
  for (const Case& c : cases) {
    CellPainter painter(XtermCodes(16));
    painter.Resize(80, 24);
    Terminal term(80, 24);
    Screen screen;
    for (const auto& [column, text] : c.row24) {
      screen.MoveTo(column, 24);
      screen.ConsoleWrite(text);
    }
    for (const auto& [column, text] : c.row25) {
      screen.MoveTo(column, 25);
      screen.ConsoleWrite(text);
    }
    term.Feed(painter.Paint(screen));
    std::string text;
    for (int k = 0; k < 80; ++k) AppendUtf8(text, term.Char(23, k));
    text.erase(text.find_last_not_of(' ') + 1);
    EXPECT_EQ(text, c.shown) << c.what;
  }
}

TEST(PaintLayout, RandomWorkShowsTheSameOnEverySizeFoldedOrCentred) {
  struct Case {
    int width, height, top, left;
  };
  const Case cases[] = {{80, 25, 0, 0}, {80, 24, 0, 0}, {120, 40, 7, 20}, {81, 26, 0, 0}, {200, 60, 17, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    std::mt19937 random(c.width * 100 + c.height);
    CellPainter painter(XtermCodes(16));
    Screen screen;
    painter.Paint(screen);  // at 80x25 first: the resize must forget it
    painter.Resize(c.width, c.height);
    Terminal term(c.width, c.height);
    for (int round = 0; round < 30; ++round) {
      Scribble(screen, random, 20);
      term.Feed(painter.Paint(screen));
      const bool folded = c.height == 24;
      for (int r = 0; r < c.height; ++r) {
        for (int k = 0; k < c.width; ++k) {
          int row = r - c.top + 1, column = k - c.left + 1;
          char32_t want = U' ';
          if (row >= 1 && row <= (folded ? 24 : 25) && column >= 1 && column <= 80) {
            std::uint8_t code = screen.At(column, row).ch;
            if (folded && row == 24 && !BlankCode(screen.At(column, 25).ch)) code = screen.At(column, 25).ch;
            want = Cp437ToUnicode(code);
            // The folded row shows row 25 wherever it holds something, and row 24 or a blank
            // elsewhere (which of them, the folding test above tells).
            if (folded && row == 24 && BlankCode(screen.At(column, 25).ch) && term.Char(r, k) == U' ')
              want = U' ';
          }
          ASSERT_EQ(term.Char(r, k), want) << "round " << round << ", terminal row " << r << ", column " << k;
        }
      }
      int cursorrow = screen.row() - 1;
      if (folded && cursorrow == 24) cursorrow = 23;
      EXPECT_EQ(term.Cursor().row, c.top + cursorrow);
      EXPECT_EQ(term.Cursor().col, c.left + screen.column() - 1);
    }
  }
}

TEST(PaintLayout, ChangesPaintedOneAfterAnotherEndWhereOneWholePaintDoes) {
  // Without colours and without UTF-8 too: the attributes that stand for colours and the
  // switches in and out of the line-drawing set are kept track of across the changes.
  for (int variant = 0; variant < 3; ++variant) {
    SCOPED_TRACE("variant " + std::to_string(variant));
    TerminalCodes codes = XtermCodes(variant == 0 ? 16 : 0);
    if (variant == 2) {
      DrawWithoutUtf8(codes, "\033(0", "\033(B", [](char name) { return std::pair<char, bool>(name, true); });
      codes.normal = "\033(B\033[m";  // as xterm's: every attribute off leaves the line drawing too
    }
    std::mt19937 random(variant + 7);
    CellPainter painter(codes);
    Terminal term(80, 25);
    Screen screen;
    for (int round = 0; round < 40; ++round) {
      // Now and then a whole new screen, drawn over what was there or after a clear.
      if (round % 9 == 4) screen.Clear();
      Scribble(screen, random, round % 9 == 4 ? 40 : 15);
      term.FeedErasingPlainly(painter.Paint(screen));
    }
    CellPainter whole(codes);
    Terminal fresh(80, 25);
    fresh.Feed(whole.Paint(screen));
    for (int r = 0; r < 25; ++r) {
      for (int k = 0; k < 80; ++k) {
        ASSERT_EQ(term.Look(r, k), fresh.Look(r, k)) << "row " << r << ", column " << k;
        // A line-drawing character shows as a line, not as the letter that names it.
        std::uint8_t code = screen.At(k + 1, r + 1).ch;
        if (BarCode(code) && codes.block[screen.At(k + 1, r + 1).colour & 15] != 0)
          code = codes.block[screen.At(k + 1, r + 1).colour & 15];
        if (codes.alternate[code] && codes.glyphs[code][0] >= 0x60) {
          ASSERT_GE(term.Char(r, k), 0x80u) << "row " << r << ", column " << k << " shows "
                                            << static_cast<char>(term.Char(r, k));
        }
      }
    }
  }
}

TEST(PaintLayout, WithoutColoursEveryOnColourLooksItsOwnWayAndBlanksStayBlank) {
  CellPainter painter(XtermCodes(0));
  Terminal term(80, 25);
  Screen screen;
  // A light of every colour an ON state may take (1..15 but 7 and 8), and an off light (8), each
  // on a row of its own; a blank run and a frame line in red.
  const std::vector<int> colours = {8, 1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14, 15};
  for (size_t i = 0; i < colours.size(); ++i) {
    screen.SetColour(colours[i]);
    screen.MoveTo(25, static_cast<int>(i) + 1);
    screen.ConsoleWrite("\xDB" "A\xDB");
  }
  screen.SetColour(4);
  screen.MoveTo(1, 20);
  screen.ConsoleWrite("\xB3     \xB3");
  screen.SetColour(7);
  screen.MoveTo(1, 22);
  screen.ConsoleWrite("MOVE?");
  term.Feed(painter.Paint(screen));
  std::set<std::string> looks;
  for (size_t i = 0; i < colours.size(); ++i) {
    std::string look = term.Look(static_cast<int>(i), 24) + term.Look(static_cast<int>(i), 25) +
                       term.Look(static_cast<int>(i), 26);
    EXPECT_TRUE(looks.insert(look).second) << "colour " << colours[i] << " looks like another: " << look;
  }
  // The off light is not reversed, the ON lights' letters are.
  EXPECT_FALSE(term.At(0, 25).attrs.reverse);
  for (size_t i = 1; i < colours.size() - 1; ++i) EXPECT_TRUE(term.At(static_cast<int>(i), 25).attrs.reverse);
  // Blanks in a colour show as blanks; plain text is plain.
  for (int k = 1; k < 6; ++k) {
    EXPECT_FALSE(term.At(19, k).attrs.reverse) << "column " << k;
    EXPECT_FALSE(term.At(19, k).attrs.underline) << "column " << k;
  }
  EXPECT_EQ(term.Look(21, 0), "M");
}

TEST(PaintLayout, WithoutUtf8TheFrameIsLineDrawingAndEveryByteIsAscii) {
  TerminalCodes codes = XtermCodes(16);
  // xterm's own acsc: it maps the frames but no block, so a plain stand-in for that.
  const std::string acsc = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  DrawWithoutUtf8(codes, "\033(0", "\033(B", [&acsc](char name) { return AcscLineDrawing(acsc, name); });
  CellPainter painter(codes);
  Terminal term(80, 25);
  Screen screen;
  screen.SetColour(4);
  screen.MoveTo(23, 6);
  screen.ConsoleWrite("\xDA\xC4\xC4\xBF");
  screen.MoveTo(23, 7);
  screen.ConsoleWrite("\xB3\xDB" "A\xB3");
  screen.MoveTo(23, 8);
  screen.ConsoleWrite("\xC0\xCD\xCD\xD9");  // double lines drawn single
  screen.MoveTo(23, 9);
  screen.ConsoleWrite("\xDD" "B\xDE");  // a light: its half-block bars
  screen.SetColour(7);
  screen.MoveTo(55, 25);
  screen.ConsoleWrite("Lives: \xEA \xEA caf\x82 \x9C");
  std::string bytes = painter.Paint(screen);
  for (unsigned char b : bytes) ASSERT_LT(b, 0x80) << "a byte that is not ASCII";
  term.Feed(bytes);
  auto text = [&term](int row, int column, int length) {
    std::string out;
    for (int k = 0; k < length; ++k) AppendUtf8(out, term.Char(row, column + k));
    return out;
  };
  EXPECT_EQ(text(5, 22, 4), "┌──┐");
  EXPECT_EQ(text(6, 22, 4), "│#A│");
  EXPECT_EQ(text(7, 22, 4), "└──┘");
  EXPECT_EQ(text(8, 22, 3), "[B]");
  EXPECT_EQ(text(24, 54, 17), "Lives: O O cafe £");
}

// A Linux console's font that lacks some glyphs the game draws (Debian's console fonts have no
// half blocks, nor the beamed notes): those go out as their plain stand-ins, every other glyph as
// UTF-8; a font that has them all changes no byte.
TEST(PaintLayout, GlyphsTheConsoleFontLacksAreDrawnAsTheirStandIns) {
  Screen screen;
  screen.SetColour(9);
  screen.MoveTo(23, 6);
  screen.ConsoleWrite("\xDA\xC4\xBF \xDD" "A\xDE \xDB\x0E");
  const std::set<char32_t> lacking = {0x258C, 0x2590, 0x266B};
  auto painted = [&screen](const std::function<bool(char32_t)>* shown) {
    TerminalCodes codes = XtermCodes(16);
    if (shown != nullptr) DrawWithFont(codes, *shown);
    return CellPainter(codes).Paint(screen);
  };
  const std::function<bool(char32_t)> debian = [&lacking](char32_t ch) { return lacking.count(ch) == 0; };
  const std::function<bool(char32_t)> every = [](char32_t) { return true; };
  Terminal term(80, 25);
  term.Feed(painted(&debian));
  std::string row;
  for (int k = 0; k < 10; ++k) AppendUtf8(row, term.Char(5, 22 + k));
  EXPECT_EQ(row, "┌─┐ [A] █d");
  EXPECT_EQ(painted(&every), painted(nullptr));
}

TEST(PaintLayout, OnlyWhatTheTerminalsAcscMapsIsLineDrawing) {
  struct Case {
    std::string acsc;
    char name;
    std::pair<char, bool> drawn;
  };
  const std::vector<Case> cases = {
      {"``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~", 'q', {'q', true}},
      {"``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~", '0', {0, false}},  // xterm: no block
      {"++,,--..00``aaffgghhiijjkkllmmnnooppqq", '0', {'0', true}},                // the console's
      {"+\x10,\x11", ',', {'\x11', true}},   // a character of the terminal's own, not the name
      {"q", 'q', {0, false}},                   // a name left without its character
      {"aqqx", 'q', {'x', true}},  // names stand at even places only
      {"", 'l', {0, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.acsc + " " + c.name);
    EXPECT_EQ(AcscLineDrawing(c.acsc, c.name), c.drawn);
  }
}

}  // namespace
