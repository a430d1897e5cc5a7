// Tests of the benchmark's own parts: what it reads from libvterm (cells, colours, cursor) and
// the counts of the bytes by kind must be what was sent, the minimal encoding must count what
// the shortest sequences cost, and the sample analysis must find the lengths and pitches of
// known tones. A wrong figure here would make every figure of the benchmark wrong.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "audio.h"
#include "vt.h"

using namespace bench;

namespace {

int failures = 0;

#define CHECK(cond)                                                     \
  do {                                                                  \
    if (!(cond)) {                                                      \
      std::fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #cond); \
      ++failures;                                                       \
    }                                                                   \
  } while (0)

#define CHECK_EQ(a, b)                                                                      \
  do {                                                                                      \
    const auto va = (a);                                                                    \
    const auto vb = (b);                                                                    \
    if (!(va == vb)) {                                                                      \
      std::fprintf(stderr, "%s:%d: failed: %s == %s (%lld vs %lld)\n", __FILE__, __LINE__, #a, #b, \
                   static_cast<long long>(va), static_cast<long long>(vb));                 \
      ++failures;                                                                           \
    }                                                                                       \
  } while (0)

// The terminal after the bytes, as a picture.
Picture Shown(const std::string& bytes, int rows = 25, int cols = 80) {
  Terminal t(rows, cols);
  t.Feed(bytes);
  return t.Snapshot();
}

int Counted(const Terminal& t, ByteKind kind) { return static_cast<int>(t.counts()[static_cast<int>(kind)]); }

void CursorAddressingColoursAndGlyphs() {
  Terminal t;
  t.Feed("\x1b[8;26H\x1b[38;5;63m\xe2\x96\x88" "A\xe2\x96\x88");
  CHECK(t.At(7, 25).ch == U'█');
  CHECK(t.At(7, 26).ch == U'A');
  CHECK(t.At(7, 27).ch == U'█');
  CHECK_EQ(t.At(7, 26).attr.fg, 63);
  CHECK_EQ(t.At(7, 26).attr.bg, kDefaultColour);
  CHECK_EQ(t.row(), 7);
  CHECK_EQ(t.col(), 28);
  CHECK_EQ(Counted(t, ByteKind::kGlyph), 7);
  CHECK_EQ(Counted(t, ByteKind::kMove), 7);
  CHECK_EQ(Counted(t, ByteKind::kColour), 10);
  const Picture p = t.Snapshot();
  CHECK(p.RowText(7).substr(25, 7) == "\xe2\x96\x88" "A\xe2\x96\x88");
  CHECK(p.Shows("A\xe2\x96\x88"));
  CHECK_EQ(p.pen.fg, 63);
}

void SplitSequencesAcrossFeeds() {
  Terminal t;
  t.Feed("\x1b[1");
  t.Feed("2;3");
  t.Feed("H\xe2\x96");
  t.Feed("\x88");
  CHECK(t.At(11, 2).ch == U'█');
  CHECK_EQ(t.total_bytes(), 10);
  CHECK_EQ(Counted(t, ByteKind::kMove), 7);
}

void ErasesTakeTheBackground() {
  Terminal t;
  t.Feed("\x1b[3;1Habcdef\x1b[44m\x1b[3;2H\x1b[2X");
  CHECK(t.At(2, 0).ch == U'a');
  CHECK(t.At(2, 1).ch == U' ');
  CHECK_EQ(t.At(2, 1).attr.bg, 4);
  CHECK(t.At(2, 3).ch == U'd');
  t.Feed("\x1b[K");
  CHECK(t.At(2, 5).ch == U' ');
  t.Feed("\x1b[H\x1b[2J");
  CHECK(t.At(2, 0).ch == U' ');
  CHECK_EQ(Counted(t, ByteKind::kErase), 4 + 3 + 4);
}

void ResetsAndCharacterSets() {
  Terminal t;
  t.Feed("\x1b[0;1;5;31;47m");
  CHECK_EQ(t.pen().fg, 1);
  CHECK_EQ(t.pen().bg, 7);
  CHECK(t.pen().flags == (kBold | kBlink));
  t.Feed("\x1b(B\x1b[m");
  CHECK(t.pen() == Attr{});
  CHECK_EQ(Counted(t, ByteKind::kColour), 14 + 6);
  t.Feed("\x1b(0lqk\x1b(B" "q");
  CHECK(t.At(0, 0).ch == U'┌');
  CHECK(t.At(0, 1).ch == U'─');
  CHECK(t.At(0, 2).ch == U'┐');
  CHECK(t.At(0, 3).ch == U'q');
  t.Feed("\x1b[92m");
  CHECK_EQ(t.pen().fg, 10);
  t.Feed("\x1b[38;2;1;2;3m");
  CHECK_EQ(t.pen().fg, kRgbFlag | 0x010203);
}

void RepeatCursorVisibilityAndTheAlternateScreen() {
  Terminal t;
  t.Feed("\x1b[?25lx\x1b[3b");
  CHECK(!t.cursor_visible());
  CHECK(t.RowText(0).rfind("xxxx ", 0) == 0);
  CHECK_EQ(Counted(t, ByteKind::kGlyph), 1 + 4);
  t.Feed("\x1b[?1049h\x1b[22;0;0t\x1b[?12l\x1b[?25h\x1b[3 q");
  CHECK(t.cursor_visible());
  CHECK(t.RowText(0).rfind("     ", 0) == 0);  // the alternate screen starts blank
  CHECK(t.unknown().empty());
  t.Feed("\x1b[?1049l");
  CHECK(t.RowText(0).rfind("xxxx ", 0) == 0);
  t.Feed("\x1b[7y\x1b%@");
  CHECK_EQ(t.unknown().size(), 2u);
}

void BlanksDifferOnlyInWhatShows() {
  const Cell grey_blank{U' ', Attr{7, 0, 0}};
  const Cell red_bold_blank{U' ', Attr{1, 0, kBold}};
  const Cell blue_blank{U' ', Attr{7, 4, 0}};
  CHECK(LooksSame(grey_blank, red_bold_blank));
  CHECK(!LooksSame(grey_blank, blue_blank));
  CHECK(!LooksSame(Cell{U'A', Attr{7, 0, 0}}, Cell{U'A', Attr{1, 0, 0}}));
}

void ShortestMoves() {
  CHECK_EQ(MoveCost(3, 5, false, 3, 5), 0);
  CHECK_EQ(MoveCost(3, 5, false, 3, 6), 3);    // ESC [ C
  CHECK_EQ(MoveCost(3, 5, false, 4, 5), 1);    // LF
  CHECK_EQ(MoveCost(3, 5, false, 3, 0), 1);    // CR
  CHECK_EQ(MoveCost(3, 5, false, 3, 3), 2);    // two BS
  CHECK_EQ(MoveCost(3, 5, false, 2, 5), 2);    // ESC M
  CHECK_EQ(MoveCost(3, 5, false, 6, 5), 3);    // three LF
  CHECK_EQ(MoveCost(3, 5, false, 6, 3), 5);    // three LF, two BS
  CHECK_EQ(MoveCost(9, 9, false, 19, 39), 8);  // ESC [ 20 ; 40 H beats ESC [ 10 B ESC [ 30 C
  CHECK_EQ(MoveCost(5, 5, false, 0, 0), 3);    // ESC [ H
  CHECK_EQ(MoveCost(2, 79, true, 2, 79), 3);   // off the pending wrap without moving
}

void ShortestColourChanges() {
  const Attr plain{};
  CHECK_EQ(SgrCost(plain, plain, false), 0);
  CHECK_EQ(SgrCost(plain, Attr{9, -1, 0}, false), 5);          // ESC [ 9 1 m
  CHECK_EQ(SgrCost(plain, Attr{240, -1, 0}, false), 11);       // ESC [ 38;5;240 m
  CHECK_EQ(SgrCost(Attr{240, 0, kBold}, Attr{4, 0, 0}, false), 8);  // ESC [ 34;22 m
  CHECK_EQ(SgrCost(Attr{1, 7, kBold}, Attr{4, -1, 0}, false), 6);   // ESC [ ; 34 m
  CHECK_EQ(SgrCost(Attr{1, 0, 0}, Attr{5, 0, 0}, true), 0);          // a blank: no colour needed
}

void MinimumOfASmallChange() {
  const Picture before = Shown("");
  const Picture after = Shown("\x1b[5;11H\x1b[91mAB");
  const Minimum m = MinimalEncoding(before, after);
  CHECK_EQ(m.cells, 2);
  CHECK_EQ(m.bytes, 7 + 5 + 2);
  // Writing over the one unchanged cell between two changes is cheaper than moving past it.
  const Picture b2 = Shown("\x1b[91m\x1b[2;1Hxyz\x1b[H");
  const Picture a2 = Shown("\x1b[91m\x1b[2;1Hxyz\x1b[2;1HA\x1b[2;3HC");
  const Minimum m2 = MinimalEncoding(b2, a2);
  CHECK_EQ(m2.cells, 2);
  CHECK_EQ(m2.bytes, 4);  // LF, then A y C with the pen already red
}

// A bold glyph that changes takes the cell to its right with it (a terminal that strikes bold
// one pixel wider leaves that pixel there otherwise); a glyph that was not bold does not.
void MinimumWritesTheCellBesideAChangedBoldGlyph() {
  const Picture before = Shown("\x1b[2;1H\x1b[1;34mA \x1b[22;39m");
  const Picture after = Shown("\x1b[2;1H\x1b[1;34mB \x1b[22;39m");
  const Minimum m = MinimalEncoding(before, after);
  CHECK_EQ(m.cells, 1);
  CHECK_EQ(m.counts[static_cast<int>(ByteKind::kGlyph)], 2);  // B, and the blank beside it
  const Picture plainbefore = Shown("\x1b[2;1H\x1b[34mA \x1b[39m");
  const Picture plainafter = Shown("\x1b[2;1H\x1b[34mB \x1b[39m");
  const Minimum plain = MinimalEncoding(plainbefore, plainafter);
  CHECK_EQ(plain.cells, 1);
  CHECK_EQ(plain.counts[static_cast<int>(ByteKind::kGlyph)], 1);
}

void ACursorInTheLastColumnMayBeWaitingToWrap() {
  // After a glyph in column 80 the cursor may wait there to wrap, which costs a move to leave;
  // the terminal does not tell, and the minimum takes the cheaper case, a cursor that is settled.
  const Picture before = Shown("\x1b[3;80Hx");
  CHECK_EQ(before.col, 79);
  const Minimum m = MinimalEncoding(before, Shown("\x1b[3;80Hz"));
  CHECK_EQ(m.cells, 1);
  CHECK_EQ(m.bytes, 1);
}

void MinimumOfAPressIsAFewDozenBytesPerLight() {
  // A cross press in the middle: five three-cell lights change colour.
  std::string board = "\x1b[38;5;240m";
  for (int r = 0; r < 5; ++r) {
    char move[32];
    std::snprintf(move, sizeof move, "\x1b[%d;25H", 8 + 2 * r);
    board += move;
    for (int c = 0; c < 5; ++c) {
      board += "\xe2\x96\x88";
      board += std::string(1, static_cast<char>('A' + 5 * r + c));
      board += "\xe2\x96\x88   ";
    }
  }
  std::string pressed = board + "\x1b[38;5;63m";
  struct Light {
    int row, col;
    char letter;
  };
  for (const Light& l : {Light{10, 37, 'H'}, Light{12, 31, 'L'}, Light{12, 37, 'M'}, Light{12, 43, 'N'}, Light{14, 37, 'R'}}) {
    char move[32];
    std::snprintf(move, sizeof move, "\x1b[%d;%dH\xe2\x96\x88%c\xe2\x96\x88", l.row, l.col, l.letter);
    pressed += move;
  }
  const Minimum m = MinimalEncoding(Shown(board + "\x1b[22;7H"), Shown(pressed + "\x1b[22;7H"));
  CHECK_EQ(m.cells, 15);
  CHECK_EQ(m.counts[static_cast<int>(ByteKind::kGlyph)], 5 * 7 + 2 * 3);  // the gaps L-M-N rewritten
  CHECK(m.bytes > 60 && m.bytes < 110);
}

void MinimumWithErasures() {
  // A row's blank end is one ESC [ K, a long blank run inside a row one ESC [ n X, a short one
  // its blanks; without erasures each blank is written.
  const std::string row = "\x1b[5;1H" + std::string(80, 'x');
  const Picture full = Shown(row + "\x1b[H");
  const Picture tail = Shown(row + "\x1b[5;11H\x1b[K\x1b[H");
  const Minimum el = MinimalEncoding(full, tail, true);
  CHECK_EQ(el.cells, 70);
  CHECK_EQ(el.bytes, 7 + 3 + 3);  // ESC [ 5 ; 1 1 H, ESC [ K, ESC [ H back
  CHECK_EQ(el.counts[static_cast<int>(ByteKind::kErase)], 3);
  CHECK_EQ(MinimalEncoding(full, tail, false).bytes, 7 + 70 + 3);
  const Picture inside = Shown(row + "\x1b[5;11H\x1b[40X\x1b[H");
  const Minimum ech = MinimalEncoding(full, inside, true);
  CHECK_EQ(ech.cells, 40);
  CHECK_EQ(ech.bytes, 7 + 5 + 3);  // ESC [ 4 0 X
  const Picture few = Shown(row + "\x1b[5;11H   \x1b[H");
  CHECK_EQ(MinimalEncoding(full, few, true).bytes, 7 + 3 + 3);  // the blanks
  // A whole screen of text made blank but for a word: a clear and the word.
  std::string screen;
  for (int r = 1; r <= 25; ++r) screen += "\x1b[" + std::to_string(r) + ";1H" + std::string(80, 'x');
  const Picture text = Shown(screen + "\x1b[H");
  const Picture word = Shown(screen + "\x1b[2J\x1b[10;10Hword\x1b[H");
  const Minimum clear = MinimalEncoding(text, word, true);
  CHECK_EQ(clear.cells, 2000);
  CHECK_EQ(clear.bytes, 4 + 8 + 4 + 3);  // ESC [ 2 J, ESC [ 1 0 ; 1 0 H, the word, ESC [ H
}

std::vector<float> Square(int rate, std::vector<std::pair<int, double>> steps) {
  std::vector<float> out;
  double phase = 0;
  for (auto [hertz, ms] : steps) {
    const auto n = static_cast<size_t>(ms * rate / 1000.0);
    for (size_t i = 0; i < n; ++i) {
      if (hertz == 0) {
        out.push_back(0);
        continue;
      }
      out.push_back(phase < 0.5 ? 0.2f : -0.2f);
      phase += static_cast<double>(hertz) / rate;
      phase -= std::floor(phase);
    }
  }
  return out;
}

void TonesAndNotesOfACue() {
  const int rate = 32000;
  const auto samples = Square(rate, {{0, 100}, {220, 20}, {0, 40}, {220, 24}, {400, 70}, {300, 42}, {0, 100}});
  CHECK_EQ(RateFromPitches(samples, {220, 400, 300, 200, 100}), 32000);
  const auto tones = FindTones(samples, rate);
  CHECK_EQ(tones.size(), 2u);
  if (tones.size() != 2) return;
  CHECK(std::fabs(tones[0].length_ms() - 20) < 0.3);
  CHECK(std::fabs(tones[1].length_ms() - 136) < 0.3);
  CHECK(std::fabs((tones[1].end_ms - tones[0].end_ms) - 176) < 0.3);
  CHECK_EQ(tones[1].notes.size(), 3u);
  if (tones[1].notes.size() != 3) return;
  CHECK(std::fabs(tones[1].notes[0].hertz - 220) < 3);
  CHECK(std::fabs(tones[1].notes[1].hertz - 400) < 3);
  CHECK(std::fabs(tones[1].notes[2].hertz - 300) < 3);
  CHECK(std::fabs((tones[1].notes[1].end_ms - tones[1].notes[1].start_ms) - 70) < 3);
}

void SixteenBitSamples() {
  const int16_t raw[] = {0, 16384, -32768, 100};
  std::string bytes(reinterpret_cast<const char*>(raw), sizeof raw);
  const auto mono = LoadSamples(bytes, AudioFormat{AudioFormat::Kind::kS16, 1, 32000});
  CHECK_EQ(mono.size(), 4u);
  CHECK(std::fabs(mono[1] - 0.5f) < 1e-6);
  CHECK(std::fabs(mono[2] + 1.0f) < 1e-6);
  const auto stereo = LoadSamples(bytes, AudioFormat{AudioFormat::Kind::kS16, 2, 32000});
  CHECK_EQ(stereo.size(), 2u);
  CHECK(std::fabs(stereo[1] + 1.0f) < 1e-6);
  CHECK(ParseAudioFormat("s16:1:32000").has_value());
  CHECK(!ParseAudioFormat("s17:1:32000").has_value());
}

}  // namespace

int main() {
  CursorAddressingColoursAndGlyphs();
  SplitSequencesAcrossFeeds();
  ErasesTakeTheBackground();
  ResetsAndCharacterSets();
  RepeatCursorVisibilityAndTheAlternateScreen();
  BlanksDifferOnlyInWhatShows();
  ShortestMoves();
  ShortestColourChanges();
  MinimumOfASmallChange();
  MinimumWritesTheCellBesideAChangedBoldGlyph();
  ACursorInTheLastColumnMayBeWaitingToWrap();
  MinimumOfAPressIsAFewDozenBytesPerLight();
  MinimumWithErasures();
  TonesAndNotesOfACue();
  SixteenBitSamples();
  if (failures != 0) {
    std::fprintf(stderr, "%d check(s) failed\n", failures);
    return 1;
  }
  std::puts("all bench model checks passed");
  return 0;
}
