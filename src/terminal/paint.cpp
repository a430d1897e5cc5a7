// The painter: the changed cells of the model as the fewest bytes a terminal understands.
#include "terminal/paint.h"

#include <algorithm>
#include <bit>
#include <string_view>
#include <vector>

namespace {

// The colour a cell is drawn in: its DOS text colour and blinking. The background bits of a DOS
// attribute are never set by the game and are not drawn.
int DrawnColour(int colour) { return colour & 0x8F; }

void Glyph(std::string& out, std::uint8_t code) { AppendUtf8(out, Cp437ToUnicode(code)); }

// The words of `text` in lines of at most `width` characters; a word longer than a line is cut.
std::vector<std::string> Wrap(std::string_view text, int width) {
  std::vector<std::string> lines;
  std::string line;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(at, end - at);
    at = end + 1;
    while (!word.empty()) {
      // A full line has no room left, not a wrapped-around size.
      const size_t used = line.empty() ? 0 : line.size() + 1;
      size_t room = used < static_cast<size_t>(width) ? width - used : 0;
      if (!line.empty() && word.size() > room) {
        lines.push_back(line);
        line.clear();
        continue;
      }
      size_t take = word.size() < room ? word.size() : room;
      if (!line.empty()) line += ' ';
      line += word.substr(0, take);
      word.remove_prefix(take);
      if (!word.empty()) {
        lines.push_back(line);
        line.clear();
      }
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

// A terminal without colours tells the colours apart by attributes, and full and half blocks (the
// lights' bars, the colour samples) by their shade as well: such a bar fills its cell. Light grey and black are plain, dark grey
// (an off light) dim where the terminal can, white bold. Every other colour is in reverse video,
// in bold when it is a bright one, underlined for red, magenta and brown, and its blocks full
// (blue, red), dark-shaded (green, magenta) or half-shaded (cyan, brown): each of the thirteen
// colours an ON light may take looks different from the others and from an off light, whose
// blocks are lightly shaded.
void TellColoursApart(TerminalCodes& codes) {
  constexpr std::uint8_t kShadeOf[8] = {0, 0, 0xB2, 0xB1, 0, 0xB2, 0xB1, 0};
  for (int c = 0; c < 16; ++c) {
    int hue = c & 7;
    codes.needsbold[c] = c == 15 || (c > 8 && hue != 7);
    if (c == 8) {
      codes.modes[c] = codes.dim.empty() ? 0 : TerminalCodes::kDim;
      codes.block[c] = 0xB0;
    } else if (hue != 0 && hue != 7) {
      codes.modes[c] = TerminalCodes::kReverse;
      if (hue >= 4) codes.modes[c] |= TerminalCodes::kUnderline;
      codes.block[c] = kShadeOf[hue];
    }
  }
}

namespace {

// The ASCII stand-in of every code, sixteen to a line.
const char kAscii[] =
    " oOv***.ooomfdd*"  // 00
    "><|!PS_|^v><L-^v"  // 10
    " !\"#$%&'()*+,-./"  // 20
    "0123456789:;<=>?"  // 30
    "@ABCDEFGHIJKLMNO"  // 40
    "PQRSTUVWXYZ[\\]^_"  // 50
    "`abcdefghijklmno"  // 60
    "pqrstuvwxyz{|}~^"  // 70
    "CueaaaaceeeiiiAA"  // 80
    "EaAooouuyOUcLYPf"  // 90
    "aiounNao?--%%!<>"  // A0
    "::#|++++++|+++++"  // B0
    "+++++-++++++=+=+"  // C0
    "+++++++++++#_[]\""  // D0
    "aBGpSsutFOOdbfen"  // E0
    "=+><()/~o..vn2# ";  // F0
static_assert(sizeof kAscii == 257);

}  // namespace

// The glyphs of code page 437 for a terminal that is not sent UTF-8: the frames, blocks, arrows
// and signs that the terminal's line-drawing set has, every other glyph as the ASCII character
// nearest to it. Double lines are drawn as single ones.
void DrawWithoutUtf8(TerminalCodes& codes, const std::string& enter, const std::string& leave,
                     const std::function<std::pair<char, bool>(char name)>& linedrawing) {
  // The line-drawing character of each code that has one, as the VT100 names them.
  static const std::pair<int, char> kDrawn[] = {
      {0x04, '`'}, {0x07, '~'}, {0x10, '+'}, {0x11, ','}, {0x18, '-'}, {0x19, '.'}, {0x1A, '+'},
      {0x1B, ','}, {0x1E, '-'}, {0x1F, '.'}, {0x9C, '}'}, {0xB0, 'a'}, {0xB1, 'a'}, {0xB2, 'h'},
      {0xB3, 'x'}, {0xB4, 'u'}, {0xB5, 'u'}, {0xB6, 'u'}, {0xB7, 'k'}, {0xB8, 'k'}, {0xB9, 'u'},
      {0xBA, 'x'}, {0xBB, 'k'}, {0xBC, 'j'}, {0xBD, 'j'}, {0xBE, 'j'}, {0xBF, 'k'}, {0xC0, 'm'},
      {0xC1, 'v'}, {0xC2, 'w'}, {0xC3, 't'}, {0xC4, 'q'}, {0xC5, 'n'}, {0xC6, 't'}, {0xC7, 't'},
      {0xC8, 'm'}, {0xC9, 'l'}, {0xCA, 'v'}, {0xCB, 'w'}, {0xCC, 't'}, {0xCD, 'q'}, {0xCE, 'n'},
      {0xCF, 'v'}, {0xD0, 'v'}, {0xD1, 'w'}, {0xD2, 'w'}, {0xD3, 'm'}, {0xD4, 'm'}, {0xD5, 'l'},
      {0xD6, 'l'}, {0xD7, 'n'}, {0xD8, 'n'}, {0xD9, 'j'}, {0xDA, 'l'}, {0xDB, '0'}, {0xE3, '{'},
      {0xF1, 'g'}, {0xF2, 'z'}, {0xF3, 'y'}, {0xF8, 'f'}, {0xF9, '~'}, {0xFA, '~'}, {0xFE, '0'},
  };
  for (int code = 0; code < 256; ++code) codes.glyphs[code] = std::string(1, kAscii[code]);
  for (const auto& [code, name] : kDrawn) {
    auto [ch, alternate] = linedrawing(name);
    if (ch == 0) continue;
    codes.glyphs[code] = std::string(1, ch);
    codes.alternate[code] = alternate;
  }
  codes.enteralternate = enter;
  codes.leavealternate = leave;
  if (codes.enteralternate.empty() || codes.leavealternate.empty()) {
    for (int code = 0; code < 256; ++code) {
      if (codes.alternate[code]) codes.glyphs[code] = std::string(1, kAscii[code]);
    }
    codes.alternate.fill(false);
    codes.enteralternate.clear();
    codes.leavealternate.clear();
  }
}

void DrawWithFont(TerminalCodes& codes, const std::function<bool(char32_t ch)>& shown) {
  std::array<std::string, 256> glyphs;
  bool lacking = false;
  for (int code = 0; code < 256; ++code) {
    const char32_t ch = Cp437ToUnicode(static_cast<std::uint8_t>(code));
    if (shown(ch)) {
      AppendUtf8(glyphs[code], ch);
    } else {
      glyphs[code] = std::string(1, kAscii[code]);
      lacking = true;
    }
  }
  if (lacking) codes.glyphs = glyphs;
}

std::pair<char, bool> AcscLineDrawing(std::string_view acsc, char name) {
  for (size_t at = 0; at + 1 < acsc.size(); at += 2)
    if (acsc[at] == name && acsc[at + 1] != 0) return {acsc[at + 1], true};
  return {0, false};
}

std::string SizeNotice(int width, int height) {
  return "QUENDARIUM needs a terminal of 80 x 24; this one is " + std::to_string(width) + " x " +
         std::to_string(height) + ". Please enlarge it.";
}

bool BlankCode(std::uint8_t code) { return code == ' ' || code == 0 || code == 0xFF; }

bool ErasedCode(std::uint8_t code) { return code == ' ' || code == 0; }

bool BarCode(std::uint8_t code) { return code == 0xDB || code == 0xDD || code == 0xDE; }

namespace {

// The attributes a blank would show: a blank in reverse video or underlined is not a blank.
constexpr std::uint8_t kShownOnBlank = TerminalCodes::kReverse | TerminalCodes::kUnderline;

// A paint that changes at least this many cells is tried as a clear and the cells that are not
// blank as well, and the shorter sent.
constexpr int kClearTrial = 160;

}  // namespace

bool CellPainter::Same(const Cell& shown, const Cell& wanted) const {
  // Where the terminal erases as a blank looks, a blank shows its background only, and the
  // painter draws every blank on the same one, never reversed or underlined. Elsewhere a blank
  // keeps its own colour, as a terminal that shows a blank's colour (tmux's copy) has it.
  if (codes_.erases && ErasedCode(shown.ch) && ErasedCode(wanted.ch)) return true;
  return shown == wanted;
}

void CellPainter::PlainForBlanks(std::string& out) {
  if (colour_ == kUnknown || (modes_ & kShownOnBlank) != 0) SetColour(out, 7, ' ');
}

void CellPainter::Clear(std::string& out) {
  out += codes_.clear;
  row_ = column_ = 0;
  known_ = codes_.erases;
  if (codes_.erases)
    for (auto& row : shown_) row.fill(Cell{' ', 7});
}

CellPainter::State CellPainter::Save() const {
  return State{shown_, known_, row_, column_, colour_, fg_, bold_, blink_, modes_, alternate_, cursor_};
}

void CellPainter::Restore(const State& state) {
  shown_ = state.shown;
  known_ = state.known;
  row_ = state.row;
  column_ = state.column;
  colour_ = state.colour;
  fg_ = state.fg;
  bold_ = state.bold;
  blink_ = state.blink;
  modes_ = state.modes;
  alternate_ = state.alternate;
  cursor_ = state.cursor;
}

void CellPainter::Resize(int width, int height) {
  width_ = width;
  height_ = height;
  rows_ = height < Screen::kRows ? Screen::kRows - 1 : Screen::kRows;
  top_ = (height - rows_) / 2;
  left_ = (width - Screen::kColumns) / 2;
  if (top_ < 0) top_ = 0;
  if (left_ < 0) left_ = 0;
  known_ = false;
}

namespace {

// The texts of a row: runs of cells that hold something, a single blank inside a text (between
// its words) and two or more between texts, as {first column, last column}, from 0.
std::vector<std::pair<int, int>> Texts(const Screen& screen, int row) {
  std::vector<std::pair<int, int>> texts;
  for (int c = 0; c < Screen::kColumns; ++c) {
    if (BlankCode(screen.At(c + 1, row).ch)) continue;
    if (!texts.empty() && texts.back().second >= c - 2)
      texts.back().second = c;
    else
      texts.emplace_back(c, c);
  }
  return texts;
}

}  // namespace

bool CellPainter::FoldedShowsLastRow(const Screen& screen, int column) {
  // Row 25's texts show where they stand; a text of row 24 shows where none of them is in its
  // way, with a blank between them, and not at all otherwise: no text is cut or runs into another.
  const std::vector<std::pair<int, int>> last = Texts(screen, Screen::kRows);
  for (const auto& [first, end] : last)
    if (column >= first && column <= end) return true;
  for (const auto& [first, end] : Texts(screen, Screen::kRows - 1)) {
    if (column < first || column > end) continue;
    for (const auto& [lastfirst, lastend] : last)
      if (first <= lastend + 1 && end >= lastfirst - 1) return true;
    return false;
  }
  return false;
}

int CellPainter::ModelRow(const Screen& screen, int row, int column) const {
  // Folded: the last row shows row 25's texts, and row 24's where they leave room.
  if (rows_ < Screen::kRows && row == rows_ - 1 && FoldedShowsLastRow(screen, column)) return Screen::kRows;
  return row + 1;
}

Cell CellPainter::Wanted(const Screen& screen, int row, int column) const {
  return screen.At(column + 1, ModelRow(screen, row, column));
}

std::pair<int, int> CellPainter::ModelCell(const Screen& screen, int row, int column) const {
  const int screenrow = row - top_, screencolumn = column - left_;
  if (screenrow < 0 || screenrow >= rows_ || screencolumn < 0 || screencolumn >= Screen::kColumns)
    return {0, 0};
  return {screencolumn + 1, ModelRow(screen, screenrow, screencolumn)};
}

std::uint8_t CellPainter::DrawnCode(const Cell& cell) const {
  if (BarCode(cell.ch) && codes_.block[cell.colour & 0x0F] != 0) return codes_.block[cell.colour & 0x0F];
  return cell.ch;
}

std::uint8_t CellPainter::DrawnModes(const Cell& cell) const {
  std::uint8_t modes = codes_.modes[cell.colour & 0x0F];
  if (BlankCode(cell.ch)) modes &= ~(TerminalCodes::kReverse | TerminalCodes::kUnderline);
  if (BarCode(cell.ch)) modes &= ~TerminalCodes::kReverse;
  return modes;
}

void CellPainter::ResetAttributes(std::string& out) {
  out += codes_.normal;
  out += codes_.background;
  bold_ = blink_ = false;
  modes_ = 0;
  fg_ = -1;
  colour_ = kReset;
  // Some terminals leave the line-drawing set with the attributes, some do not.
  if (!codes_.enteralternate.empty()) alternate_ = -1;
}

void CellPainter::SetColour(std::string& out, int colour, std::uint8_t code) {
  Cell cell{code, static_cast<std::uint8_t>(colour)};
  std::uint8_t modes = DrawnModes(cell);
  // The colours a cell is told apart by: its drawn colour and, on a terminal without colours,
  // the attributes that stand for it.
  int want = DrawnColour(colour) | (modes << 8);
  if (want == colour_) return;
  int fg = want & 0x0F;
  bool blink = (want & 0x80) != 0;
  bool bold = codes_.needsbold[fg];
  // Attributes can only be switched off with every other attribute.
  if (colour_ == kUnknown || (bold_ && !bold) || (blink_ && !blink) || (modes_ & ~modes) != 0)
    ResetAttributes(out);
  if (bold && !bold_) {
    out += codes_.bold;
    bold_ = true;
  }
  if (blink && !blink_) {
    out += codes_.blink;
    blink_ = true;
  }
  std::uint8_t adding = modes & ~modes_;
  if (adding & TerminalCodes::kDim) out += codes_.dim;
  if (adding & TerminalCodes::kReverse) out += codes_.reverse;
  if (adding & TerminalCodes::kUnderline) out += codes_.underline;
  modes_ = modes;
  if (fg_ < 0 || codes_.foreground[fg] != codes_.foreground[fg_]) out += codes_.foreground[fg];
  fg_ = fg;
  colour_ = want;
}

void CellPainter::Draw(std::string& out, const Cell& cell) {
  std::uint8_t code = DrawnCode(cell);
  if (codes_.glyphs[code].empty()) {
    Glyph(out, code);
    return;
  }
  int alternate = codes_.alternate[code] ? 1 : 0;
  if (alternate != alternate_) {
    out += alternate ? codes_.enteralternate : codes_.leavealternate;
    alternate_ = alternate;
  }
  out += codes_.glyphs[code];
}

namespace {

// A move's bytes, "" where the terminal has no such move.
std::string Call(const std::function<std::string(int)>& move, int value) {
  return move ? move(value) : std::string();
}

// One step sent `count` times, "" where the terminal has no such step.
std::string Steps(const std::string& step, int count) {
  std::string out;
  if (step.empty()) return out;
  for (int i = 0; i < count; ++i) out += step;
  return out;
}

}  // namespace

std::uint8_t CellPainter::Sticky(const Cell& cell) const {
  const int fg = cell.colour & 0x0F;
  return static_cast<std::uint8_t>((codes_.needsbold[fg] ? 1 : 0) | ((cell.colour & 0x80) ? 2 : 0) |
                                   (DrawnModes(cell) << 2));
}

bool CellPainter::AlongRow(std::string& out, int row, int from, int to) {
  out.clear();
  if (from == to) return true;
  bool found = false;
  int alternate = alternate_;  // the line-drawing set after the way chosen
  auto consider = [&](std::string way, int after) {
    if (way.empty() || (found && way.size() >= out.size())) return;
    out = std::move(way);
    alternate = after;
    found = true;
  };
  // Writing again the unchanged cells from `first` up to the column, when they are all in the
  // colour in force, after `lead` (a carriage return, or nothing).
  auto again = [&](const std::string& lead, int first) {
    const int screenrow = row - top_, last = to - left_;
    if (!known_ || colour_ < 0 || first < 0 || last > Screen::kColumns || screenrow < 0 ||
        screenrow >= rows_)
      return;
    std::string bytes = lead;
    const int saved = alternate_;
    int k = first;
    for (; k < last; ++k) {
      const Cell& cell = shown_[screenrow][k];
      // A blank looks the same in any colour, as long as it is not reversed or underlined.
      const bool blank = codes_.erases && ErasedCode(cell.ch) && (modes_ & kShownOnBlank) == 0;
      if (!blank && (DrawnColour(cell.colour) | (DrawnModes(cell) << 8)) != colour_) break;
      Draw(bytes, cell);
      if (found && bytes.size() >= out.size()) break;
    }
    const int after = alternate_;
    alternate_ = saved;
    if (k == last) consider(std::move(bytes), after);
  };
  consider(Call(codes_.column, to), alternate_);
  if (to > from) {
    consider(Steps(codes_.right1, to - from), alternate_);
    consider(Call(codes_.right, to - from), alternate_);
    again("", from - left_);
  } else {
    consider(Steps(codes_.left1, from - to), alternate_);
    consider(Call(codes_.left, from - to), alternate_);
  }
  if (!codes_.carriagereturn.empty()) {
    if (to == 0) {
      consider(codes_.carriagereturn, alternate_);
    } else if (to < from) {
      consider(codes_.carriagereturn + Steps(codes_.right1, to), alternate_);
      consider(codes_.carriagereturn + Call(codes_.right, to), alternate_);
      if (left_ == 0) again(codes_.carriagereturn, 0);
    }
  }
  if (found) alternate_ = alternate;
  return found;
}

void CellPainter::MoveTo(std::string& out, int row, int column) {
  if (row == row_ && column == column_) return;
  std::string best = codes_.moveto(row, column);
  // Where the cursor is known: up or down to the row first, the column kept, then along it.
  if (row_ >= 0 && column_ >= 0) {
    std::string vertical;
    bool found = row == row_;
    auto consider = [&](std::string way) {
      if (way.empty() || (found && way.size() >= vertical.size())) return;
      vertical = std::move(way);
      found = true;
    };
    if (row > row_) {
      consider(Steps(codes_.down1, row - row_));
      consider(Call(codes_.down, row - row_));
    } else if (row < row_) {
      consider(Steps(codes_.up1, row_ - row));
      consider(Call(codes_.up, row_ - row));
    }
    if (row != row_) consider(Call(codes_.row, row));
    const int saved = alternate_;
    std::string along;
    if (found && AlongRow(along, row, column_, column) &&
        vertical.size() + along.size() < best.size()) {
      best = vertical + along;
    } else {
      alternate_ = saved;
    }
  }
  out += best;
  row_ = row;
  column_ = column;
}

std::string CellPainter::Paint(const Screen& screen) {
  std::string out;
  if (!known_) {
    ResetAttributes(out);
    if (codes_.scrollregion) out += codes_.scrollregion(0, height_ - 1);
    Clear(out);
    cursor_ = -1;
    PaintChanges(out, screen);
    return out;
  }
  if (codes_.erases) {
    int changed = 0;
    for (int r = 0; r < rows_; ++r)
      for (int c = 0; c < Screen::kColumns; ++c) changed += Same(shown_[r][c], Wanted(screen, r, c)) ? 0 : 1;
    if (changed >= kClearTrial) {
      // Most of the screen changes: a clear and the cells that are not blank may be shorter.
      const State before = Save();
      PaintChanges(out, screen);
      const State changes = Save();
      Restore(before);
      std::string cleared;
      PlainForBlanks(cleared);
      Clear(cleared);
      PaintChanges(cleared, screen);
      if (cleared.size() < out.size()) return cleared;
      Restore(changes);
      return out;
    }
  }
  PaintChanges(out, screen);
  return out;
}

std::vector<CellPainter::Change> CellPainter::Changes(const Screen& screen) {
  // Writing the terminal's bottom-right cell may scroll it: that cell is left alone then.
  const bool corner = !codes_.lastcell && top_ + rows_ == height_ && left_ + Screen::kColumns == width_;
  std::vector<Change> changes;
  for (int r = 0; r < rows_; ++r) {
    // Where the cell to the left showed a bold glyph and changes, the terminal may have struck
    // that glyph one pixel into this cell (xterm's bold): this cell is drawn again too, so that
    // nothing of the old glyph stays.
    bool struck = false;
    for (int c = 0; c < Screen::kColumns; ++c) {
      Cell cell = Wanted(screen, r, c);
      const bool same = known_ && Same(shown_[r][c], cell);
      const bool again = struck;
      struck = known_ && !same && (Sticky(shown_[r][c]) & 1) != 0 && !BlankCode(shown_[r][c].ch);
      if (same && !again) continue;
      if (corner && r == rows_ - 1 && c == Screen::kColumns - 1) {
        shown_[r][c] = cell;
        continue;
      }
      // Where the terminal erases as a blank looks, a blank takes whatever colour is in force:
      // it goes with any group.
      changes.push_back({r, c, cell, codes_.erases && ErasedCode(cell.ch) ? kAnyGroup : Sticky(cell)});
    }
  }
  return changes;
}

int CellPainter::NextGroup(const std::vector<Change>& changes, const std::vector<bool>& drawn,
                           std::uint8_t inforce) {
  // The attributes in force first, then those that only add to them, then (after a reset) the
  // fewest attributes; blanks with the first group drawn.
  auto rank = [inforce](int key) {
    const int order = key == inforce ? 0 : (key & inforce) == inforce ? 1 : 2;
    return order * 8 + std::popcount(static_cast<unsigned>(key));
  };
  int group = -1;
  for (size_t i = 0; i < changes.size(); ++i)
    if (!drawn[i] && changes[i].sticky != kAnyGroup && (group < 0 || rank(changes[i].sticky) < rank(group)))
      group = changes[i].sticky;
  return group < 0 ? inforce : group;
}

std::string CellPainter::Erasure(int row, int column, int end, int span) {
  if (end == Screen::kColumns && static_cast<int>(codes_.clearline.size()) < span) return codes_.clearline;
  if (!codes_.erasechars || span <= 1) return {};
  // The cursor stays where the erasure starts: the move past the blanks counts too.
  std::string ech = codes_.erasechars(span), past;
  const int saved = alternate_;
  const bool along = column + span >= Screen::kColumns ||
                     AlongRow(past, top_ + row, left_ + column, left_ + column + span);
  alternate_ = saved;
  if (!ech.empty() && along && ech.size() + past.size() < static_cast<size_t>(span)) return ech;
  return {};
}

size_t CellPainter::EraseBlanks(std::string& out, const Screen& screen, const std::vector<Change>& changes,
                                size_t first) {
  // The blanks from here on along the row: to its end (one el), or up to a glyph (ech).
  const int row = changes[first].row, column = changes[first].column;
  int end = column;
  while (end < Screen::kColumns && ErasedCode(Wanted(screen, row, end).ch)) ++end;
  size_t last = first;  // the last change among those blanks
  while (last + 1 < changes.size() && changes[last + 1].row == row && changes[last + 1].column < end) ++last;
  const int span = changes[last].column + 1 - column;  // what writing them takes
  const std::string erase = Erasure(row, column, end, span);
  if (erase.empty()) return 0;
  MoveTo(out, top_ + row, left_ + column);
  PlainForBlanks(out);
  out += erase;
  for (size_t k = first; k <= last; ++k) shown_[changes[k].row][changes[k].column] = changes[k].cell;
  return last - first + 1;
}

void CellPainter::DrawChange(std::string& out, const Change& change) {
  shown_[change.row][change.column] = change.cell;
  MoveTo(out, top_ + change.row, left_ + change.column);
  if (change.sticky == kAnyGroup)
    PlainForBlanks(out);
  else
    SetColour(out, change.cell.colour, change.cell.ch);
  Draw(out, change.cell);
  // After the last column the terminal's cursor waits to wrap: its place is not known.
  if (++column_ >= width_) row_ = column_ = -1;
}

void CellPainter::PaintChanges(std::string& out, const Screen& screen) {
  const bool wantcursor = screen.cursorvisible();
  // A cursor about to go is hidden before the cells are drawn, so it is not seen travelling.
  if (!wantcursor && cursor_ != 0) {
    out += codes_.hidecursor;
    cursor_ = 0;
  }
  const std::vector<Change> changes = Changes(screen);
  // Bold, blinking and the like end only with every attribute: the changed cells go out in
  // groups of the same such attributes, each group in reading order, each next group adding
  // attributes to those in force where one can, so that as few resets as can be are sent.
  std::uint8_t inforce = colour_ < 0 ? 0
                                     : static_cast<std::uint8_t>((bold_ ? 1 : 0) | (blink_ ? 2 : 0) |
                                                                 (modes_ << 2));
  std::vector<bool> drawn(changes.size(), false);
  size_t remaining = changes.size();
  while (remaining > 0) {
    const int group = NextGroup(changes, drawn, inforce);
    for (size_t i = 0; i < changes.size(); ++i) {
      if (drawn[i] || (changes[i].sticky != group && changes[i].sticky != kAnyGroup)) continue;
      const size_t erased = changes[i].sticky == kAnyGroup ? EraseBlanks(out, screen, changes, i) : 0;
      if (erased == 0) DrawChange(out, changes[i]);
      for (size_t k = i; k < i + std::max<size_t>(erased, 1); ++k) {
        if (!drawn[k]) {
          drawn[k] = true;
          --remaining;
        }
      }
    }
    inforce = static_cast<std::uint8_t>(group);
  }
  known_ = true;
  if (wantcursor) ShowCursor(out, screen);
}

void CellPainter::ShowCursor(std::string& out, const Screen& screen) {
  int row = screen.row() - 1;
  if (row >= rows_) row = rows_ - 1;
  MoveTo(out, top_ + row, left_ + screen.column() - 1);
  if (cursor_ != 1) {
    out += codes_.showcursor;
    cursor_ = 1;
  }
}

std::string CellPainter::Notice(int width, int height) {
  std::string out;
  colour_ = kUnknown;
  SetColour(out, 7, ' ');
  if (alternate_ != 0) out += codes_.leavealternate;
  alternate_ = 0;
  out += codes_.hidecursor;
  out += codes_.clear;
  // The last column is left free, so no terminal wraps or scrolls under the notice.
  const int room = width > 1 ? width - 1 : 1;
  // The whole sentence where it fits, else shorter and shorter forms of the size needed.
  const std::string forms[] = {SizeNotice(width, height),
                               "Needs 80 x 24; this is " + std::to_string(width) + " x " +
                                   std::to_string(height) + ".",
                               "Needs 80 x 24", "80 x 24", "80x24"};
  std::vector<std::string> lines;
  for (const std::string& form : forms) {
    lines = Wrap(form, room);
    if (static_cast<int>(lines.size()) <= height) break;
  }
  for (int i = 0; i < height && i < static_cast<int>(lines.size()); ++i) {
    out += codes_.moveto(i, 0);
    out += lines[i];
  }
  known_ = false;
  row_ = column_ = -1;
  cursor_ = 0;
  return out;
}
