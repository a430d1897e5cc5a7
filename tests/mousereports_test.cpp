// The platform's side of the mouse: reports in the key stream that the game did not ask for are
// taken out whole and never read as keys, and a terminal's cell is mapped to the cell of the
// 80x25 model it shows, on a plain, a centred and a folded terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/mousereports.h"
#include "terminal/paint.h"
#include "platform/screen.h"

namespace {

constexpr char32_t kUp = 0403;  // a key curses named (its code for the up arrow)

// The characters as the key reader has them: `text` code point by code point, '^' standing for
// the named key kUp.
std::vector<Typed> Typing(const std::u32string& text) {
  std::vector<Typed> typed;
  for (char32_t c : text) typed.push_back(c == U'^' ? Typed{kUp, true} : Typed{c, false});
  return typed;
}

// What the game gets of `text` read in bursts (split at each '|'), the filter flushed after the
// last one, as text again.
std::u32string Filtered(const std::u32string& text) {
  ReportFilter filter;
  std::vector<Typed> keys;
  for (Typed typed : Typing(text)) {
    if (!typed.named && typed.value == U'|') continue;  // a pause between reads changes nothing
    filter.Take(typed, keys);
  }
  filter.Flush(keys);
  std::u32string out;
  for (Typed key : keys) out += key.named ? U'^' : key.value;
  return out;
}

TEST(MouseReports, ReportsAreTakenOutWholeAndEverythingElseIsKeys) {
  struct Case {
    std::u32string typed, keys;
  };
  const Case cases[] = {
      {U"\x1B[<0;10;5M", U""},                  // SGR: a press of the first button
      {U"a\x1B[<0;10;5mb", U"ab"},              // a release, between two keys
      {U"\x1B[<64;120;40M\x1B[<2;1;1M", U""},   // the wheel, the third button, back to back
      {U"\x1B[<35;200;100M", U""},              // a move, on a large terminal
      {U"\x1B[M *%", U""},                      // X10: button 0 at column 10, row 5
      {U"\x1B[M`\u00ff\u00ffq", U"q"},          // X10 far out, the bytes above 127
      {U"\x1B[0;10;5M", U""},                   // the urxvt form
      {U"\x1B[<0;1|0;5M", U""},                 // a report that came in two reads
      {U"\x1B", U"\x1B"},                       // the Escape key alone
      {U"\x1B\x1B[<0;1;1M\x1B", U"\x1B\x1B"},   // Escapes around a report
      {U"\x1B[", U"\x1B["},                     // Escape, then '['
      {U"\x1B[<", U"\x1B[<"},                   // cut short: no report after all
      {U"\x1B[<0;10M", U"\x1B[<0;10M"},         // two numbers are not a report
      {U"\x1B[<0;10;5;7M", U"\x1B[<0;10;5;7M"}, // nor four
      {U"\x1B[<;10;5M", U"\x1B[<;10;5M"},       // nor one left empty
      {U"\x1B[0;10;5m", U"\x1B[0;10;5m"},       // the urxvt form has no release
      {U"\x1B[<0;10;5x", U"\x1B[<0;10;5x"},     // another end
      {U"\x1B[<0;10;5^", U"\x1B[<0;10;5^"},     // a named key cuts it short
      {U"\x1B[M ^", U"\x1B[M ^"},
      {U"\x1B[M\x01" U"ab", U"\x1B[M\x01" U"ab"},  // X10 values start at 32
      {U"\x1B[<0;" + std::u32string(30, U'9') + U";5M", U"\x1B[<0;" + std::u32string(30, U'9') + U";5M"},
      {U"\x1B[A\x1B[3~", U"\x1B[A\x1B[3~"},     // other sequences curses did not know stay keys
      {U"^x^", U"^x^"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (char32_t ch : c.typed) shown += ch < 32 ? '~' : static_cast<char>(ch & 0x7F);
    EXPECT_EQ(Filtered(c.typed), c.keys) << shown;
  }
}

TEST(MouseReports, APartOfAReportIsHeldUntilTheRestComes) {
  ReportFilter filter;
  std::vector<Typed> keys;
  for (Typed typed : Typing(U"x\x1B")) filter.Take(typed, keys);
  EXPECT_EQ(keys, Typing(U"x"));
  EXPECT_FALSE(filter.Midway()) << "curses has already waited after an Escape";
  for (Typed typed : Typing(U"[<0;4")) filter.Take(typed, keys);
  EXPECT_TRUE(filter.Midway());
  for (Typed typed : Typing(U";2M")) filter.Take(typed, keys);
  EXPECT_FALSE(filter.Midway());
  EXPECT_EQ(keys, Typing(U"x"));
}

TEST(MouseReports, AReportCutByAPauseWaitsForItsRestAndIsNeverKeys) {
  struct Case {
    std::u32string typed, keys;  // '|' a pause: nothing more for now
  };
  const Case cases[] = {
      {U"\x1B[<0;10|;5M", U""},              // the rest, however late
      {U"\x1B[<0;1|0|;5|M0", U"0"},          // in many pieces, a key after it
      {U"\x1B[|<0;10;5M", U""},              // cut after the bracket
      {U"\x1B[M |*%", U""},                  // X10
      {U"\x1B[0;10|;5M", U""},               // urxvt
      {U"\x1B[<0;10|z", U"z"},               // the rest never came: the head is nothing
      {U"\x1B[<0;10|^", U"^"},
      {U"\x1B[<0;10|\x1B[<0;1;1M1", U"1"},   // nor did it here, another report came
      {U"\x1B|[", U"\x1B["},                 // an Escape struck, then '['
      {U"\x1B[|x", U"x"},                    // sent together, the two may begin a report
      {U"\x1B[<0;10Mq|", U"\x1B[<0;10Mq"},    // no pause inside: keys, as before
  };
  for (const Case& c : cases) {
    ReportFilter filter;
    std::vector<Typed> keys;
    for (Typed typed : Typing(c.typed)) {
      if (!typed.named && typed.value == U'|')
        filter.Pause(keys);
      else
        filter.Take(typed, keys);
    }
    filter.Pause(keys);
    std::u32string out;
    for (Typed key : keys) out += key.named ? U'^' : key.value;
    std::string shown;
    for (char32_t ch : c.typed) shown += ch < 32 ? '~' : static_cast<char>(ch & 0x7F);
    EXPECT_EQ(out, c.keys) << shown;
  }
}

// ---- the terminal's cells and the model's ----

TEST(MouseCells, EachTerminalCellIsTheModelCellItShows) {
  Screen screen;
  screen.MoveTo(49, 25);
  screen.ConsoleWrite("Press ENTER");  // row 25 holds text at columns 49..59 only
  struct Case {
    int width, height;
    int row, column;           // on the terminal, from 0
    std::pair<int, int> cell;  // in the model
  };
  const Case cases[] = {
      {80, 25, 0, 0, {1, 1}},
      {80, 25, 24, 79, {80, 25}},
      {80, 25, 7, 26, {27, 8}},
      // Centred on 120x40: the screen from column 20 and row 7.
      {120, 40, 7, 20, {1, 1}},
      {120, 40, 31, 99, {80, 25}},
      {120, 40, 14, 46, {27, 8}},
      {120, 40, 6, 20, {0, 0}},
      {120, 40, 32, 20, {0, 0}},
      {120, 40, 7, 19, {0, 0}},
      {120, 40, 7, 100, {0, 0}},
      // Folded at 80x24: the last row is row 25 where it holds text, row 24 elsewhere.
      {80, 24, 23, 48, {49, 25}},
      {80, 24, 23, 58, {59, 25}},
      {80, 24, 23, 59, {60, 24}},
      {80, 24, 23, 47, {48, 24}},
      {80, 24, 22, 48, {49, 23}},
      // Folded and centred.
      {100, 24, 23, 58, {49, 25}},
      {100, 24, 23, 9, {0, 0}},
  };
  for (const Case& c : cases) {
    CellPainter painter{TerminalCodes{}};
    painter.Resize(c.width, c.height);
    EXPECT_EQ(painter.ModelCell(screen, c.row, c.column), c.cell)
        << c.width << "x" << c.height << " at row " << c.row << ", column " << c.column;
  }
}

}  // namespace
