// The benchmark's terminal on libvterm, the counts of the bytes by kind from libvterm's parser,
// and the minimal encoding of a change of the cells.
#include "vt.h"

#include <vterm.h>

#include <algorithm>
#include <cstdio>

#include "platform/screen.h"

namespace bench {

namespace {

bool IsBlank(const Cell& c) { return c.ch == U' '; }

int Digits(int n) {
  int d = 1;
  while (n >= 10) {
    n /= 10;
    ++d;
  }
  return d;
}

int32_t Colour(const VTermColor& colour) {
  if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) return kDefaultColour;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  return kRgbFlag | (colour.rgb.red << 16) | (colour.rgb.green << 8) | colour.rgb.blue;
}

// A row of a Picture or a Terminal as UTF-8, and whether a text is on any row.
template <typename Screen>
std::string TextOfRow(const Screen& screen, int cols, int row) {
  std::string out;
  for (int c = 0; c < cols; ++c) out += Utf8(screen.At(row, c).ch);
  return out;
}

template <typename Screen>
bool ShowsText(const Screen& screen, int rows, int cols, std::string_view text) {
  for (int r = 0; r < rows; ++r)
    if (TextOfRow(screen, cols, r).find(text) != std::string::npos) return true;
  return false;
}

// The sequence of a CSI as it was sent, for the report.
std::string CsiText(const char* leader, const long args[], int argcount, const char* intermed, char command) {
  std::string out = "\\e[";
  if (leader != nullptr) out += leader;
  for (int i = 0; i < argcount; ++i) {
    if (!CSI_ARG_IS_MISSING(args[i])) out += std::to_string(CSI_ARG(args[i]));
    if (i + 1 < argcount) out += CSI_ARG_HAS_MORE(args[i]) ? ':' : ';';
  }
  if (intermed != nullptr) out += intermed;
  out += command;
  return out;
}

Terminal& Of(void* user) { return *static_cast<Terminal*>(user); }

// ---- what the bytes were for, from the parser's events ----

int CountText(const char*, size_t len, void* user) {
  Of(user).Count(ByteKind::kGlyph);
  return static_cast<int>(len);
}

int CountControl(unsigned char control, void* user) {
  switch (control) {
    case '\r':
    case '\n':
    case '\b':
    case '\t':
    case 0x0B:
    case 0x0C: Of(user).Count(ByteKind::kMove); break;
    case 0x0E:
    case 0x0F: Of(user).Count(ByteKind::kColour); break;  // shifts between character sets
    default: Of(user).Count(ByteKind::kOther); break;
  }
  return 1;
}

int CountEscape(const char* bytes, size_t len, void* user) {
  const char first = len > 0 ? bytes[0] : 0;
  if (first == '(' || first == ')' || first == '*' || first == '+') {
    Of(user).Count(ByteKind::kColour);  // a character set, part of ncurses' sgr0
  } else if (len == 1 && std::string_view("78DEM").find(first) != std::string_view::npos) {
    Of(user).Count(ByteKind::kMove);
  } else if (len == 1 && (first == '=' || first == '>')) {
    Of(user).Count(ByteKind::kMode);
  } else {
    Of(user).Count(ByteKind::kOther);
    // libvterm passes over escapes it does not know without a word.
    if (!(len == 1 && std::string_view("HNOcno").find(first) != std::string_view::npos) &&
        std::string_view(bytes, len) != "#8")
      Of(user).Unknown("\\e" + std::string(bytes, len));
  }
  return 1;
}

int CountCsi(const char* leader, const long*, int, const char* intermed, char command, void* user) {
  const bool plain = (leader == nullptr || leader[0] == 0) && (intermed == nullptr || intermed[0] == 0);
  const bool dec = leader != nullptr && leader[0] == '?' && (intermed == nullptr || intermed[0] == 0);
  ByteKind kind = ByteKind::kOther;
  if (dec && (command == 'h' || command == 'l')) {
    kind = ByteKind::kMode;
  } else if (!plain) {
    kind = ByteKind::kMode;  // cursor shape, modifier settings and the like
  } else if (std::string_view("ABCDEFGHIZadef`su").find(command) != std::string_view::npos) {
    kind = ByteKind::kMove;
  } else if (std::string_view("JKXP@LMST").find(command) != std::string_view::npos) {
    kind = ByteKind::kErase;
  } else if (command == 'm') {
    kind = ByteKind::kColour;
  } else if (command == 'h' || command == 'l') {
    kind = ByteKind::kMode;
  } else if (command == 'b') {
    kind = ByteKind::kGlyph;  // the last glyph repeated
  }
  Of(user).Count(kind);
  return 1;
}

int CountString(const char*, size_t, void* user) {
  Of(user).Count(ByteKind::kOther);
  return 1;
}

const VTermParserCallbacks kCounting = {CountText, CountControl, CountEscape, CountCsi, CountString, CountString, nullptr};

// ---- what libvterm's screen did not know ----

int UnknownControl(unsigned char control, void* user) {
  char text[8];
  std::snprintf(text, sizeof text, "\\x%02X", control);
  if (control != 0) Of(user).Unknown(text);
  return 1;
}

int UnknownCsi(const char* leader, const long args[], int argcount, const char* intermed, char command, void* user) {
  // Window operations (ncurses sends some with the alternate screen) change no cell.
  if (command != 't') Of(user).Unknown(CsiText(leader, args, argcount, intermed, command));
  return 1;
}

int UnknownString(const char*, size_t, void*) { return 1; }  // titles and the like

const VTermParserCallbacks kUnknown = {nullptr, UnknownControl, nullptr, UnknownCsi, UnknownString, UnknownString, nullptr};

int TerminalProperty(VTermProp prop, VTermValue* value, void* user) {
  if (prop == VTERM_PROP_CURSORVISIBLE) Of(user).SetCursorVisible(value->boolean != 0);
  return 1;
}

const VTermScreenCallbacks kScreen = {nullptr, nullptr, nullptr, TerminalProperty, nullptr, nullptr, nullptr, nullptr};

void Discard(const char*, size_t, void*) {}  // the terminal's answers to queries

}  // namespace

bool LooksSame(const Cell& a, const Cell& b) {
  if (a.ch != b.ch) return false;
  constexpr uint8_t kShownOnBlank = kUnderline | kReverse;
  if (IsBlank(a) && !(a.attr.flags & kShownOnBlank) && !(b.attr.flags & kShownOnBlank))
    return a.attr.bg == b.attr.bg;
  return a.attr == b.attr;
}

const char* ByteKindName(ByteKind kind) {
  switch (kind) {
    case ByteKind::kGlyph: return "glyphs";
    case ByteKind::kMove: return "cursor moves";
    case ByteKind::kColour: return "colour (SGR)";
    case ByteKind::kErase: return "erase/insert";
    case ByteKind::kMode: return "modes, cursor shape";
    case ByteKind::kOther: return "other";
    case ByteKind::kCount: break;
  }
  return "?";
}

std::string Utf8(char32_t ch) {
  std::string out;
  AppendUtf8(out, ch);
  return out;
}

int Utf8Length(char32_t ch) { return ch < 0x80 ? 1 : ch < 0x800 ? 2 : ch < 0x10000 ? 3 : 4; }

std::string Escaped(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == 0x1B) {
      out += "\\e";
    } else if (c < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string Picture::RowText(int r) const { return TextOfRow(*this, cols, r); }

bool Picture::Shows(std::string_view text) const { return ShowsText(*this, rows, cols, text); }

// ---- the terminal ----

Terminal::Terminal(int rows, int cols)
    : rows_(rows), cols_(cols), shown_(vterm_new(rows, cols)), parsed_(vterm_new(rows, cols)) {
  vterm_set_utf8(shown_, 1);
  vterm_output_set_callback(shown_, Discard, nullptr);
  screen_ = vterm_obtain_screen(shown_);
  vterm_screen_set_callbacks(screen_, &kScreen, this);
  vterm_screen_set_unrecognised_fallbacks(screen_, &kUnknown, this);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
  vterm_set_utf8(parsed_, 1);
  vterm_parser_set_callbacks(parsed_, &kCounting, this);
}

Terminal::~Terminal() {
  vterm_free(shown_);
  vterm_free(parsed_);
}

void Terminal::Feed(std::string_view bytes) {
  vterm_input_write(shown_, bytes.data(), bytes.size());
  // One byte at a time, so that each event of the parser owns the bytes since the one before.
  for (char byte : bytes) {
    ++uncounted_;
    vterm_input_write(parsed_, &byte, 1);
  }
}

void Terminal::Count(ByteKind kind) {
  counts_[static_cast<int>(kind)] += uncounted_;
  uncounted_ = 0;
}

void Terminal::Unknown(const std::string& seq) {
  if (unknown_.size() < 40 && std::find(unknown_.begin(), unknown_.end(), seq) == unknown_.end())
    unknown_.push_back(seq);
}

long Terminal::total_bytes() const {
  long sum = 0;
  for (long n : counts_) sum += n;
  return sum;
}

Cell Terminal::At(int row, int col) const {
  VTermScreenCell cell;
  vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
  Cell out;
  out.ch = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
  out.attr.fg = Colour(cell.fg);
  out.attr.bg = Colour(cell.bg);
  out.attr.flags = static_cast<uint8_t>((cell.attrs.bold ? kBold : 0) | (cell.attrs.italic ? kItalic : 0) |
                                        (cell.attrs.underline ? kUnderline : 0) | (cell.attrs.blink ? kBlink : 0) |
                                        (cell.attrs.reverse ? kReverse : 0));
  return out;
}

std::string Terminal::RowText(int row) const { return TextOfRow(*this, cols_, row); }

bool Terminal::Shows(std::string_view text) const { return ShowsText(*this, rows_, cols_, text); }

int Terminal::row() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(shown_), &pos);
  return pos.row;
}

int Terminal::col() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(shown_), &pos);
  return pos.col;
}

Attr Terminal::pen() const {
  const VTermState* state = vterm_obtain_state(shown_);
  auto value = [&](VTermAttr attr) {
    VTermValue v{};
    vterm_state_get_penattr(state, attr, &v);
    return v;
  };
  Attr a;
  a.fg = Colour(value(VTERM_ATTR_FOREGROUND).color);
  a.bg = Colour(value(VTERM_ATTR_BACKGROUND).color);
  a.flags = static_cast<uint8_t>(
      (value(VTERM_ATTR_BOLD).boolean ? kBold : 0) | (value(VTERM_ATTR_ITALIC).boolean ? kItalic : 0) |
      (value(VTERM_ATTR_UNDERLINE).number ? kUnderline : 0) | (value(VTERM_ATTR_BLINK).boolean ? kBlink : 0) |
      (value(VTERM_ATTR_REVERSE).boolean ? kReverse : 0));
  return a;
}

Picture Terminal::Snapshot() const {
  Picture p;
  p.rows = rows_;
  p.cols = cols_;
  p.cells.reserve(static_cast<size_t>(rows_ * cols_));
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < cols_; ++c) p.cells.push_back(At(r, c));
  p.row = row();
  p.col = col();
  p.cursor_visible = cursor_visible_;
  p.pen = pen();
  return p;
}

// ---- the minimal encoding ----

namespace {

int CsiLength(int n) { return n == 1 ? 3 : 3 + Digits(n); }  // ESC [ n X, the 1 left out

int VerticalCost(int from, int to) {
  if (from == to) return 0;
  const int absolute = 3 + Digits(to + 1);  // VPA: ESC [ row d
  if (to > from) return std::min({absolute, CsiLength(to - from), to - from});  // LF each
  return std::min({absolute, CsiLength(from - to), 2 * (from - to)});      // RI each: ESC M
}

int HorizontalCost(int from, int to, bool pending_wrap) {
  if (from == to && !pending_wrap) return 0;
  int best = to == 0 ? 1 : 3 + Digits(to + 1);  // CR, or CHA: ESC [ col G
  if (to != 0) best = std::min(best, 1 + CsiLength(to));  // CR then CUF
  if (to > from) best = std::min(best, CsiLength(to - from));
  if (to < from) best = std::min({best, from - to, CsiLength(from - to)});  // BS each
  if (to == from) best = std::min(best, 3);  // ESC [ C at the edge: stays, drops the wrap
  return best;
}

int ColourCost(int32_t colour, bool background) {
  if (colour == kDefaultColour) return 2;  // 39 / 49
  if (colour & kRgbFlag) {
    return 5 + Digits((colour >> 16) & 255) + Digits((colour >> 8) & 255) + Digits(colour & 255) + 3;
  }
  if (colour < 8) return 2;                   // 3n / 4n
  if (colour < 16) return background ? 3 : 2;  // 9n / 10n
  return 5 + Digits(colour);                   // 38;5;n
}

}  // namespace

int MoveCost(int row, int col, bool pending_wrap, int to_row, int to_col) {
  if (row == to_row && col == to_col && !pending_wrap) return 0;
  // CUP: ESC [ H, ESC [ row H, or ESC [ row ; col H.
  const int cup = (to_row == 0 && to_col == 0) ? 3
                  : to_col == 0                ? 3 + Digits(to_row + 1)
                                               : 4 + Digits(to_row + 1) + Digits(to_col + 1);
  // A pending wrap at the right edge puts a line feed after a CR one row further down; relative
  // moves still start from the last column.
  const int relative = VerticalCost(row, to_row) + HorizontalCost(col, to_col, pending_wrap);
  return std::min(cup, relative);
}

int SgrCost(const Attr& from, const Attr& to, bool to_is_blank) {
  const bool need_fg = !to_is_blank || (to.flags & (kUnderline | kReverse));
  const uint8_t relevant =
      to_is_blank ? static_cast<uint8_t>(kUnderline | kReverse) : static_cast<uint8_t>(0xFF);
  // Changing only what differs.
  int params = 0, count = 0;
  auto add = [&](int length) {
    params += length;
    ++count;
  };
  if (need_fg && from.fg != to.fg) add(ColourCost(to.fg, false));
  if (from.bg != to.bg) add(ColourCost(to.bg, true));
  const uint8_t gone = from.flags & ~to.flags & relevant;
  const uint8_t added = to.flags & ~from.flags & relevant;
  if (gone & kBold) add(2);  // 22
  for (uint8_t flag : {kItalic, kUnderline, kBlink, kReverse})
    if (gone & flag) add(2);
  for (uint8_t flag : {kBold, kItalic, kUnderline, kBlink, kReverse})
    if (added & flag) add(1);
  const int changed = count == 0 ? 0 : 3 + params + (count - 1);
  // Resetting: ESC [ m, or ESC [ ; p ; ... m with the empty first parameter standing for 0.
  int rparams = 0, rcount = 0;
  auto radd = [&](int length) {
    rparams += length;
    ++rcount;
  };
  if (need_fg && to.fg != kDefaultColour) radd(ColourCost(to.fg, false));
  if (to.bg != kDefaultColour) radd(ColourCost(to.bg, true));
  for (uint8_t flag : {kBold, kItalic, kUnderline, kBlink, kReverse})
    if (to.flags & flag & relevant) radd(1);
  const int reset = rcount == 0 ? 3 : 3 + 1 + rparams + (rcount - 1);
  return count == 0 ? 0 : std::min(changed, reset);
}

namespace {

bool PlainBlank(const Cell& cell) { return IsBlank(cell) && !(cell.attr.flags & (kUnderline | kReverse)); }

// Whether cell (r, c) must be written: it changes, or the cell to its left showed a bold glyph
// and changes. A terminal that shows bold by striking the glyph twice, one pixel apart (xterm in
// its own font, where bright colours are bold), strikes that glyph's last column into the next
// cell, and only writing that cell again takes it away: a picture without it is not the same.
bool MustWrite(const Picture& before, const Picture& after, int r, int c) {
  if (!LooksSame(before.At(r, c), after.At(r, c))) return true;
  if (c == 0) return false;
  const Cell& left = before.At(r, c - 1);
  return (left.attr.flags & kBold) && !IsBlank(left) && !LooksSame(left, after.At(r, c - 1));
}

// The changed cells of `after` painted row by row, left to right, from the terminal `before`
// with its pen and cursor; with `erase`, a run of blanks of one background that ends the row is
// one el and a run inside it one ech, where that is shorter than writing it.
Minimum Encode(const Picture& before, const Picture& after, bool erase, Minimum m) {
  auto add = [&](ByteKind kind, int bytes) {
    m.bytes += bytes;
    m.counts[static_cast<int>(kind)] += bytes;
  };
  int row = before.row, col = before.col;
  bool pending = false;  // a cursor waiting to wrap costs more to move, if anything
  Attr pen = before.pen;
  int last_row = -1;
  auto fits_pen = [&](const Cell& cell) { return LooksSame(Cell{cell.ch, pen}, cell); };
  for (int r = 0; r < after.rows; ++r) {
    for (int c = 0; c < after.cols; ++c) {
      const Cell& want = after.At(r, c);
      if (!MustWrite(before, after, r, c)) continue;
      // Reach the cell: a cursor move, or the cells in between written again as they are.
      int reach = MoveCost(row, col, pending, r, c);
      bool filled = false;
      if (last_row == r && !pending && c > col) {
        int fill = 0;
        bool ok = true;
        for (int g = col; g < c && ok; ++g) {
          ok = fits_pen(after.At(r, g));
          fill += Utf8Length(after.At(r, g).ch);
        }
        if (ok && fill <= reach) {
          reach = fill;
          filled = true;
        }
      }
      // A run of blanks of the same look from here: erased at once where that is shorter.
      int span = 0, run_end = c;
      if (erase && PlainBlank(want)) {
        while (run_end < after.cols && PlainBlank(after.At(r, run_end)) && after.At(r, run_end).attr.bg == want.attr.bg)
          ++run_end;
        for (int g = c; g < run_end; ++g)
          if (MustWrite(before, after, r, g)) span = g - c + 1;
      }
      // ESC [ K where the run ends the row; ESC [ n X elsewhere, which leaves the cursor where it
      // was, so a move past the run is reckoned in choosing it.
      int erase_cost = -1;
      if (span > 1) {
        const int ech = CsiLength(span);
        const int past = c + span < after.cols ? HorizontalCost(c, c + span, false) : 0;
        if (run_end == after.cols && 3 <= ech + past) {
          if (3 < span) erase_cost = 3;
        } else if (ech + past < span) {
          erase_cost = ech;
        }
      }
      add(filled ? ByteKind::kGlyph : ByteKind::kMove, reach);
      if (pen.bg != want.attr.bg || !fits_pen(want)) {
        const bool blank = IsBlank(want);
        if (erase_cost >= 0) {
          add(ByteKind::kColour, SgrCost(pen, Attr{pen.fg, want.attr.bg, pen.flags}, false));
          pen.bg = want.attr.bg;
        } else {
          add(ByteKind::kColour, SgrCost(pen, want.attr, blank));
          if (blank && !(want.attr.flags & (kUnderline | kReverse))) {
            // Only the background was wanted; the foreground stays as it was.
            pen = Attr{pen.fg, want.attr.bg, pen.flags};
          } else {
            pen = want.attr;
          }
        }
      }
      row = r;
      last_row = r;
      if (erase_cost >= 0) {
        // The cursor stays; the cells up to the last changed blank are done.
        for (int g = c; g < c + span; ++g) m.cells += LooksSame(before.At(r, g), after.At(r, g)) ? 0 : 1;
        add(ByteKind::kErase, erase_cost);
        col = c;
        pending = false;
        c += span - 1;
        continue;
      }
      // A cell written only for the bold glyph beside it is not a changed cell.
      if (!LooksSame(before.At(r, c), want)) ++m.cells;
      add(ByteKind::kGlyph, Utf8Length(want.ch));
      pending = c == after.cols - 1;
      col = pending ? c : c + 1;
    }
  }
  // A cursor left waiting to wrap shows in the last column, where the terminal's may be too.
  const bool stays = row == after.row && col == after.col;
  if (after.cursor_visible && !stays) add(ByteKind::kMove, MoveCost(row, col, pending, after.row, after.col));
  if (after.cursor_visible != before.cursor_visible) add(ByteKind::kMode, 6);  // ESC [ ? 25 h/l
  return m;
}

}  // namespace

Minimum MinimalEncoding(const Picture& before, const Picture& after, bool erase) {
  Minimum best = Encode(before, after, erase, Minimum{});
  if (!erase) return best;
  // Or a clear first (ESC [ 2 J, the cursor kept) in the background of the blanks, the most
  // common one of the screen after, and the cells that are not blank then.
  std::vector<std::pair<int32_t, int>> backgrounds;
  for (const Cell& cell : after.cells) {
    if (!PlainBlank(cell)) continue;
    auto found = std::find_if(backgrounds.begin(), backgrounds.end(), [&](const auto& b) { return b.first == cell.attr.bg; });
    if (found == backgrounds.end()) backgrounds.push_back({cell.attr.bg, 1});
    else ++found->second;
  }
  if (backgrounds.empty()) return best;
  const int32_t bg = std::max_element(backgrounds.begin(), backgrounds.end(),
                                      [](const auto& a, const auto& b) { return a.second < b.second; })->first;
  Picture cleared = before;
  for (Cell& cell : cleared.cells) cell = Cell{U' ', Attr{before.pen.fg, bg, 0}};
  cleared.pen.bg = bg;
  Minimum start;
  const int sgr = SgrCost(before.pen, cleared.pen, false);
  start.bytes = sgr + 4;
  start.counts[static_cast<int>(ByteKind::kColour)] = sgr;
  start.counts[static_cast<int>(ByteKind::kErase)] = 4;
  Minimum withclear = Encode(cleared, after, true, start);
  // The cells the clear changed count as changed.
  withclear.cells = 0;
  for (int r = 0; r < after.rows; ++r)
    for (int c = 0; c < after.cols; ++c) withclear.cells += LooksSame(before.At(r, c), after.At(r, c)) ? 0 : 1;
  return withclear.bytes < best.bytes ? withclear : best;
}

}  // namespace bench
