// The terminal model of the benchmark: an xterm subset large enough for what ncurses sends to
// xterm and xterm-256color, and the minimal encoding of a change of its cells.
#include "vt.h"

#include <algorithm>
#include <cstdio>

#include "platform/screen.h"

namespace bench {

namespace {

// DEC special graphics (ESC ( 0): the line-drawing set that ncurses may use for boxes.
char32_t DecGraphic(char c) {
  switch (c) {
    case 'j': return U'┘';
    case 'k': return U'┐';
    case 'l': return U'┌';
    case 'm': return U'└';
    case 'n': return U'┼';
    case 'q': return U'─';
    case 't': return U'├';
    case 'u': return U'┤';
    case 'v': return U'┴';
    case 'w': return U'┬';
    case 'x': return U'│';
    case 'a': return U'▒';
    case '0': return U'█';
    case '~': return U'·';
    case '`': return U'◆';
    case 'f': return U'°';
    default: return static_cast<char32_t>(c);
  }
}

bool IsBlank(const Cell& c) { return c.ch == U' '; }

int Digits(int n) {
  int d = 1;
  while (n >= 10) {
    n /= 10;
    ++d;
  }
  return d;
}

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

// ---- the parser ----

Terminal::Terminal() : cells_(kCols * kRows) {}

long Terminal::total_bytes() const {
  long sum = 0;
  for (long n : counts_) sum += n;
  return sum;
}

std::string Terminal::RowText(int row) const {
  std::string out;
  for (int c = 0; c < kCols; ++c) out += Utf8(At(row, c).ch);
  return out;
}

bool Terminal::Shows(std::string_view text) const {
  for (int r = 0; r < kRows; ++r)
    if (RowText(r).find(text) != std::string::npos) return true;
  return false;
}

void Terminal::Unknown(const std::string& seq) {
  if (unknown_.size() < 40 && std::find(unknown_.begin(), unknown_.end(), seq) == unknown_.end())
    unknown_.push_back(seq);
}

void Terminal::ScrollUp(int top, int bottom, int n) {
  n = std::min(n, bottom - top + 1);
  for (int r = top; r <= bottom; ++r) {
    for (int c = 0; c < kCols; ++c) {
      cells_[r * kCols + c] =
          r + n <= bottom ? cells_[(r + n) * kCols + c] : Cell{U' ', Attr{kDefaultColour, pen_.bg, 0}};
    }
  }
}

void Terminal::ScrollDown(int top, int bottom, int n) {
  n = std::min(n, bottom - top + 1);
  for (int r = bottom; r >= top; --r) {
    for (int c = 0; c < kCols; ++c) {
      cells_[r * kCols + c] =
          r - n >= top ? cells_[(r - n) * kCols + c] : Cell{U' ', Attr{kDefaultColour, pen_.bg, 0}};
    }
  }
}

void Terminal::EraseCells(int row, int from, int to) {
  from = std::clamp(from, 0, kCols);
  to = std::clamp(to, 0, kCols);
  for (int c = from; c < to; ++c) cells_[row * kCols + c] = Cell{U' ', Attr{kDefaultColour, pen_.bg, 0}};
}

void Terminal::ClearAll() {
  for (int r = 0; r < kRows; ++r) EraseCells(r, 0, kCols);
}

void Terminal::LineFeed() {
  pending_wrap_ = false;
  if (row_ == bottom_) {
    ScrollUp(top_, bottom_, 1);
  } else if (row_ < kRows - 1) {
    ++row_;
  }
}

void Terminal::ReverseIndex() {
  pending_wrap_ = false;
  if (row_ == top_) {
    ScrollDown(top_, bottom_, 1);
  } else if (row_ > 0) {
    --row_;
  }
}

void Terminal::MoveTo(int row, int col) {
  row_ = std::clamp(row, 0, kRows - 1);
  col_ = std::clamp(col, 0, kCols - 1);
  pending_wrap_ = false;
}

void Terminal::Print(char32_t ch) {
  if (pending_wrap_ && autowrap_) {
    col_ = 0;
    LineFeed();
  }
  if (insert_) {
    for (int c = kCols - 1; c > col_; --c) cells_[row_ * kCols + c] = cells_[row_ * kCols + c - 1];
  }
  cells_[row_ * kCols + col_] = Cell{ch, pen_};
  last_printed_ = ch;
  if (col_ == kCols - 1) {
    pending_wrap_ = autowrap_;
  } else {
    ++col_;
  }
}

int Terminal::Param(size_t i, int fallback) const {
  if (i >= params_.size() || params_[i] <= 0) return fallback;
  return params_[i];
}

void Terminal::Feed(std::string_view bytes) {
  for (char byte : bytes) {
    const auto b = static_cast<unsigned char>(byte);
    switch (state_) {
      case State::kUtf8:
        if ((b & 0xC0) == 0x80) {
          utf8_value_ = (utf8_value_ << 6) | (b & 0x3F);
          if (--utf8_left_ == 0) {
            Count(ByteKind::kGlyph, static_cast<long>(seq_.size()) + 1);
            Print(utf8_value_);
            state_ = State::kGround;
          } else {
            seq_ += byte;
          }
          continue;
        }
        Unknown("broken UTF-8");
        Count(ByteKind::kOther, static_cast<long>(seq_.size()));
        state_ = State::kGround;
        break;  // the byte starts something new: fall through to the ground state below
      case State::kEscape:
        seq_ += byte;
        if (designate_ != 0) {
          const bool graphics = byte == '0';
          if (designate_ == '(') g0_graphics_ = graphics;
          if (designate_ == ')') g1_graphics_ = graphics;
          designate_ = 0;
          Count(ByteKind::kColour, static_cast<long>(seq_.size()));  // part of ncurses' sgr0
          state_ = State::kGround;
        } else if (byte == '[') {
          state_ = State::kCsi;
          private_.clear();
          params_.clear();
          param_open_ = false;
        } else if (byte == ']' || byte == 'P' || byte == 'X' || byte == '^' || byte == '_') {
          state_ = State::kString;
        } else if (byte == '(' || byte == ')' || byte == '*' || byte == '+') {
          designate_ = byte;
        } else if (b >= 0x20 && b <= 0x2F) {
          state_ = State::kEscapeIntermediate;
        } else {
          Escape(byte);
          state_ = State::kGround;
        }
        continue;
      case State::kEscapeIntermediate:
        seq_ += byte;
        if (b >= 0x30) {
          Count(ByteKind::kOther, static_cast<long>(seq_.size()));
          state_ = State::kGround;
        }
        continue;
      case State::kCsi:
        seq_ += byte;
        if (b >= '0' && b <= '9') {
          if (!param_open_) {
            params_.push_back(0);
            param_open_ = true;
          }
          params_.back() = std::min(params_.back() * 10 + (b - '0'), 100000);
        } else if (b == ';' || b == ':') {
          if (!param_open_) params_.push_back(-1);  // an empty parameter
          param_open_ = false;
          if (b == ':') private_ += ':';
        } else if (b >= 0x3C && b <= 0x3F) {
          private_ += byte;
        } else if (b >= 0x20 && b <= 0x2F) {
          private_ += byte;
        } else if (b >= 0x40 && b <= 0x7E) {
          if (!param_open_ && !params_.empty()) params_.push_back(-1);
          Csi(byte);
          state_ = State::kGround;
        } else {
          Unknown("control inside CSI");
          state_ = State::kGround;
        }
        continue;
      case State::kString:
        seq_ += byte;
        if (b == 0x07) {
          Count(ByteKind::kOther, static_cast<long>(seq_.size()));
          state_ = State::kGround;
        } else if (b == 0x1B) {
          state_ = State::kStringEscape;
        }
        continue;
      case State::kStringEscape:
        seq_ += byte;
        if (byte == '\\') {
          Count(ByteKind::kOther, static_cast<long>(seq_.size()));
          state_ = State::kGround;
        } else {
          state_ = State::kString;
        }
        continue;
      case State::kGround:
        break;
    }

    // The ground state.
    if (b == 0x1B) {
      state_ = State::kEscape;
      seq_.assign(1, byte);
      designate_ = 0;
    } else if (b >= 0x20 && b < 0x7F) {
      Count(ByteKind::kGlyph, 1);
      const bool graphics = shifted_ ? g1_graphics_ : g0_graphics_;
      Print(graphics ? DecGraphic(byte) : static_cast<char32_t>(b));
    } else if (b >= 0xC2 && b <= 0xF4) {
      state_ = State::kUtf8;
      seq_.assign(1, byte);
      utf8_left_ = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
      utf8_value_ = b & (b >= 0xF0 ? 0x07 : b >= 0xE0 ? 0x0F : 0x1F);
    } else {
      switch (b) {
        case '\r':
          Count(ByteKind::kMove, 1);
          col_ = 0;
          pending_wrap_ = false;
          break;
        case '\n':
        case 0x0B:
        case 0x0C:
          Count(ByteKind::kMove, 1);
          LineFeed();
          break;
        case '\b':
          Count(ByteKind::kMove, 1);
          if (col_ > 0) --col_;
          pending_wrap_ = false;
          break;
        case '\t':
          Count(ByteKind::kMove, 1);
          col_ = std::min(kCols - 1, (col_ / 8 + 1) * 8);
          pending_wrap_ = false;
          break;
        case 0x0E:
          Count(ByteKind::kColour, 1);
          shifted_ = true;
          break;
        case 0x0F:
          Count(ByteKind::kColour, 1);
          shifted_ = false;
          break;
        default:
          Count(ByteKind::kOther, 1);
          if (b != 0x07 && b != 0) Unknown(Escaped(std::string(1, byte)));
          break;
      }
    }
  }
}

void Terminal::Escape(char final_byte) {
  ByteKind kind = ByteKind::kMove;
  switch (final_byte) {
    case '7':
      saved_row_ = row_;
      saved_col_ = col_;
      saved_pen_ = pen_;
      break;
    case '8':
      MoveTo(saved_row_, saved_col_);
      pen_ = saved_pen_;
      break;
    case 'D': LineFeed(); break;
    case 'E':
      col_ = 0;
      LineFeed();
      break;
    case 'M': ReverseIndex(); break;
    case 'c':
      *this = Terminal();
      kind = ByteKind::kOther;
      break;
    case '=':
    case '>':
      kind = ByteKind::kMode;
      break;
    default:
      kind = ByteKind::kOther;
      Unknown(Escaped(seq_));
      break;
  }
  Count(kind, static_cast<long>(seq_.size()));
}

void Terminal::Csi(char final_byte) {
  const long length = static_cast<long>(seq_.size());
  const bool dec = !private_.empty() && private_[0] == '?';
  if (!private_.empty() && !dec && private_ != ":" ) {
    // ESC [ > ... (secondary DA, modifier settings), ESC [ ... SP q (cursor shape) and the like.
    Count(ByteKind::kMode, length);
    if (private_ != " " || final_byte != 'q') Unknown(Escaped(seq_));
    return;
  }
  ByteKind kind = ByteKind::kMove;
  const int n = Param(0, 1);
  switch (final_byte) {
    case 'A': MoveTo(std::max(row_ - n, row_ >= top_ ? top_ : 0), col_); break;
    case 'B':
    case 'e': MoveTo(std::min(row_ + n, row_ <= bottom_ ? bottom_ : kRows - 1), col_); break;
    case 'C':
    case 'a': MoveTo(row_, col_ + n); break;
    case 'D': MoveTo(row_, col_ - n); break;
    case 'E': MoveTo(row_ + n, 0); break;
    case 'F': MoveTo(row_ - n, 0); break;
    case 'G':
    case '`': MoveTo(row_, n - 1); break;
    case 'd': MoveTo(n - 1, col_); break;
    case 'H':
    case 'f': MoveTo(Param(0, 1) - 1, Param(1, 1) - 1); break;
    case 'I':
      for (int i = 0; i < n; ++i) col_ = std::min(kCols - 1, (col_ / 8 + 1) * 8);
      pending_wrap_ = false;
      break;
    case 'Z':
      for (int i = 0; i < n; ++i) col_ = col_ == 0 ? 0 : ((col_ - 1) / 8) * 8;
      pending_wrap_ = false;
      break;
    case 's':
      saved_row_ = row_;
      saved_col_ = col_;
      break;
    case 'u': MoveTo(saved_row_, saved_col_); break;
    case 'J': {
      kind = ByteKind::kErase;
      const int how = Param(0, 0);
      if (how == 0) {
        EraseCells(row_, col_, kCols);
        for (int r = row_ + 1; r < kRows; ++r) EraseCells(r, 0, kCols);
      } else if (how == 1) {
        for (int r = 0; r < row_; ++r) EraseCells(r, 0, kCols);
        EraseCells(row_, 0, col_ + 1);
      } else {
        ClearAll();
      }
      break;
    }
    case 'K': {
      kind = ByteKind::kErase;
      const int how = Param(0, 0);
      if (how == 0) EraseCells(row_, col_, kCols);
      if (how == 1) EraseCells(row_, 0, col_ + 1);
      if (how == 2) EraseCells(row_, 0, kCols);
      break;
    }
    case 'X':
      kind = ByteKind::kErase;
      EraseCells(row_, col_, col_ + n);
      break;
    case 'P': {
      kind = ByteKind::kErase;
      for (int c = col_; c < kCols; ++c)
        cells_[row_ * kCols + c] = c + n < kCols ? cells_[row_ * kCols + c + n] : Cell{U' ', Attr{kDefaultColour, pen_.bg, 0}};
      break;
    }
    case '@': {
      kind = ByteKind::kErase;
      for (int c = kCols - 1; c >= col_; --c)
        cells_[row_ * kCols + c] = c - n >= col_ ? cells_[row_ * kCols + c - n] : Cell{U' ', Attr{kDefaultColour, pen_.bg, 0}};
      break;
    }
    case 'L':
      kind = ByteKind::kErase;
      if (row_ >= top_ && row_ <= bottom_) ScrollDown(row_, bottom_, n);
      break;
    case 'M':
      kind = ByteKind::kErase;
      if (row_ >= top_ && row_ <= bottom_) ScrollUp(row_, bottom_, n);
      break;
    case 'S':
      kind = ByteKind::kErase;
      ScrollUp(top_, bottom_, n);
      break;
    case 'T':
      kind = ByteKind::kErase;
      ScrollDown(top_, bottom_, n);
      break;
    case 'b':
      kind = ByteKind::kGlyph;
      for (int i = 0; i < n; ++i) Print(last_printed_);
      break;
    case 'm':
      kind = ByteKind::kColour;
      Sgr();
      break;
    case 'r':
      kind = ByteKind::kOther;
      top_ = std::clamp(Param(0, 1) - 1, 0, kRows - 1);
      bottom_ = std::clamp(Param(1, kRows) - 1, 0, kRows - 1);
      if (bottom_ <= top_) {
        top_ = 0;
        bottom_ = kRows - 1;
      }
      MoveTo(0, 0);
      break;
    case 'h':
    case 'l': {
      kind = ByteKind::kMode;
      const bool set = final_byte == 'h';
      for (size_t i = 0; i < params_.size(); ++i) {
        const int mode = params_[i];
        if (dec) {
          if (mode == 25) cursor_visible_ = set;
          if (mode == 7) autowrap_ = set;
          if (mode == 1049 || mode == 1047 || mode == 47) {
            if (set) {
              if (mode == 1049) {
                saved_row_ = row_;
                saved_col_ = col_;
                saved_pen_ = pen_;
              }
              ClearAll();
            } else if (mode == 1049) {
              MoveTo(saved_row_, saved_col_);
              pen_ = saved_pen_;
            }
          }
        } else if (mode == 4) {
          insert_ = set;
        }
      }
      break;
    }
    case 't':
    case 'n':
    case 'c':
    case 'q':
      kind = ByteKind::kOther;
      break;
    default:
      kind = ByteKind::kOther;
      Unknown(Escaped(seq_));
      break;
  }
  Count(kind, length);
}

void Terminal::Sgr() {
  if (params_.empty()) params_.push_back(0);
  for (size_t i = 0; i < params_.size(); ++i) {
    const int p = params_[i] < 0 ? 0 : params_[i];
    if (p == 0) {
      pen_ = Attr{};
    } else if (p == 1) {
      pen_.flags |= kBold;
    } else if (p == 2) {
      pen_.flags |= kDim;
    } else if (p == 3) {
      pen_.flags |= kItalic;
    } else if (p == 4) {
      pen_.flags |= kUnderline;
    } else if (p == 5 || p == 6) {
      pen_.flags |= kBlink;
    } else if (p == 7) {
      pen_.flags |= kReverse;
    } else if (p == 8) {
      pen_.flags |= kInvisible;
    } else if (p == 21 || p == 22) {
      pen_.flags &= static_cast<uint8_t>(~(kBold | kDim));
    } else if (p == 23) {
      pen_.flags &= static_cast<uint8_t>(~kItalic);
    } else if (p == 24) {
      pen_.flags &= static_cast<uint8_t>(~kUnderline);
    } else if (p == 25) {
      pen_.flags &= static_cast<uint8_t>(~kBlink);
    } else if (p == 27) {
      pen_.flags &= static_cast<uint8_t>(~kReverse);
    } else if (p == 28) {
      pen_.flags &= static_cast<uint8_t>(~kInvisible);
    } else if (p >= 30 && p <= 37) {
      pen_.fg = p - 30;
    } else if (p == 39) {
      pen_.fg = kDefaultColour;
    } else if (p >= 40 && p <= 47) {
      pen_.bg = p - 40;
    } else if (p == 49) {
      pen_.bg = kDefaultColour;
    } else if (p >= 90 && p <= 97) {
      pen_.fg = p - 90 + 8;
    } else if (p >= 100 && p <= 107) {
      pen_.bg = p - 100 + 8;
    } else if (p == 38 || p == 48) {
      int32_t colour = kDefaultColour;
      if (i + 2 < params_.size() && params_[i + 1] == 5) {
        colour = std::clamp(params_[i + 2], 0, 255);
        i += 2;
      } else if (i + 4 < params_.size() && params_[i + 1] == 2) {
        colour = kRgbFlag | (std::clamp(params_[i + 2], 0, 255) << 16) |
                 (std::clamp(params_[i + 3], 0, 255) << 8) | std::clamp(params_[i + 4], 0, 255);
        i += 4;
      } else {
        Unknown(Escaped(seq_));
        return;
      }
      (p == 38 ? pen_.fg : pen_.bg) = colour;
    } else {
      Unknown(Escaped(seq_));
    }
  }
}

// ---- the minimal encoding ----

namespace {

int CsiLength(int n) { return n == 1 ? 3 : 3 + Digits(n); }  // ESC [ n X, the 1 left out

int VerticalCost(int from, int to) {
  if (from == to) return 0;
  const int absolute = 3 + Digits(to + 1);  // VPA: ESC [ row d
  if (to == from + 1) return 1;             // LF
  if (to > from) return std::min(absolute, CsiLength(to - from));
  return std::min(absolute, from - to == 1 ? 2 : CsiLength(from - to));  // RI: ESC M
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
      to_is_blank ? static_cast<uint8_t>(kUnderline | kReverse | kInvisible) : static_cast<uint8_t>(0xFF);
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
  bool intensity_reset = false;
  if (gone & (kBold | kDim)) {
    add(2);  // 22 ends both bold and dim
    intensity_reset = true;
  }
  for (uint8_t flag : {kItalic, kUnderline, kBlink, kReverse, kInvisible})
    if (gone & flag) add(2);
  for (uint8_t flag : {kBold, kDim, kItalic, kUnderline, kBlink, kReverse, kInvisible}) {
    if ((added & flag) || (intensity_reset && (flag == kBold || flag == kDim) && (to.flags & flag)))
      add(1);
  }
  const int changed = count == 0 ? 0 : 3 + params + (count - 1);
  // Resetting: ESC [ m, or ESC [ ; p ; ... m with the empty first parameter standing for 0.
  int rparams = 0, rcount = 0;
  auto radd = [&](int length) {
    rparams += length;
    ++rcount;
  };
  if (need_fg && to.fg != kDefaultColour) radd(ColourCost(to.fg, false));
  if (to.bg != kDefaultColour) radd(ColourCost(to.bg, true));
  for (uint8_t flag : {kBold, kDim, kItalic, kUnderline, kBlink, kReverse, kInvisible})
    if (to.flags & flag & relevant) radd(1);
  const int reset = rcount == 0 ? 3 : 3 + 1 + rparams + (rcount - 1);
  return count == 0 ? 0 : std::min(changed, reset);
}

Minimum MinimalEncoding(const Terminal& before, const Terminal& after) {
  Minimum m;
  auto add = [&](ByteKind kind, int bytes) {
    m.bytes += bytes;
    m.counts[static_cast<int>(kind)] += bytes;
  };
  int row = before.row(), col = before.col();
  bool pending = before.pending_wrap();
  Attr pen = before.pen();
  int last_row = -1;
  auto fits_pen = [&](const Cell& cell) { return LooksSame(Cell{cell.ch, pen}, cell); };
  for (int r = 0; r < Terminal::kRows; ++r) {
    for (int c = 0; c < Terminal::kCols; ++c) {
      const Cell& want = after.At(r, c);
      if (LooksSame(before.At(r, c), want)) continue;
      ++m.cells;
      // Reach the cell: a cursor move, or the cells in between written again as they are.
      int reach = MoveCost(row, col, pending, r, c);
      if (last_row == r && !pending && c > col) {
        int fill = 0;
        bool ok = true;
        for (int g = col; g < c && ok; ++g) {
          ok = fits_pen(after.At(r, g));
          fill += Utf8Length(after.At(r, g).ch);
        }
        if (ok) reach = std::min(reach, fill);
        if (ok && reach == fill) {
          add(ByteKind::kGlyph, fill);
          reach = -1;
        }
      }
      if (reach >= 0) add(ByteKind::kMove, reach);
      if (!fits_pen(want)) {
        const bool blank = want.ch == U' ';
        add(ByteKind::kColour, SgrCost(pen, want.attr, blank));
        if (blank && !(want.attr.flags & (kUnderline | kReverse))) {
          // Only the background was wanted; the foreground stays as it was.
          pen = Attr{pen.fg, want.attr.bg, static_cast<uint8_t>(pen.flags & ~kInvisible)};
        } else {
          pen = want.attr;
        }
      }
      add(ByteKind::kGlyph, Utf8Length(want.ch));
      row = r;
      pending = c == Terminal::kCols - 1;
      col = pending ? c : c + 1;
      last_row = r;
    }
  }
  if (after.cursor_visible()) add(ByteKind::kMove, MoveCost(row, col, pending, after.row(), after.col()));
  if (after.cursor_visible() != before.cursor_visible()) add(ByteKind::kMode, 6);  // ESC [ ? 25 h/l
  return m;
}

}  // namespace bench
