// The benchmark's picture of the terminal: an 80x25 grid of cells fed with the bytes the game
// writes (a small VT/xterm parser: cursor moves, SGR colours, UTF-8 glyphs, erases, scrolling),
// a count of those bytes by kind, and the fewest bytes that could have made a given change.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

// A colour as the terminal was told it: the default, a palette index 0..255, or 24-bit RGB.
constexpr int32_t kDefaultColour = -1;
constexpr int32_t kRgbFlag = 0x1000000;

enum AttrFlag : uint8_t {
  kBold = 1,
  kDim = 2,
  kItalic = 4,
  kUnderline = 8,
  kBlink = 16,
  kReverse = 32,
  kInvisible = 64,
};

struct Attr {
  int32_t fg = kDefaultColour;
  int32_t bg = kDefaultColour;
  uint8_t flags = 0;
  bool operator==(const Attr&) const = default;
};

struct Cell {
  char32_t ch = U' ';
  Attr attr;
};

// True when the two cells look the same: a blank shows only its background, underline and
// reverse video, so its foreground, bold and blink do not count.
bool LooksSame(const Cell& a, const Cell& b);

// What a run of bytes was for.
enum class ByteKind { kGlyph, kMove, kColour, kErase, kMode, kOther, kCount };
const char* ByteKindName(ByteKind kind);
using ByteCounts = std::array<long, static_cast<int>(ByteKind::kCount)>;

class Terminal {
 public:
  static constexpr int kCols = 80;
  static constexpr int kRows = 25;

  Terminal();
  // Parses bytes; a sequence cut between two calls is carried over to the next.
  void Feed(std::string_view bytes);

  const Cell& At(int row, int col) const { return cells_[row * kCols + col]; }  // 0-based
  // The characters of one row (0-based) as UTF-8, trailing blanks kept.
  std::string RowText(int row) const;
  // True when `text` appears anywhere on the screen (rows are not joined).
  bool Shows(std::string_view text) const;

  int row() const { return row_; }
  int col() const { return col_; }
  bool pending_wrap() const { return pending_wrap_; }
  bool cursor_visible() const { return cursor_visible_; }
  const Attr& pen() const { return pen_; }
  const ByteCounts& counts() const { return counts_; }
  long total_bytes() const;
  // Sequences the parser did not know, kept for the report (at most a few dozen).
  const std::vector<std::string>& unknown() const { return unknown_; }

 private:
  enum class State { kGround, kUtf8, kEscape, kEscapeIntermediate, kCsi, kString, kStringEscape };

  void Count(ByteKind kind, long bytes) { counts_[static_cast<int>(kind)] += bytes; }
  void Print(char32_t ch);
  void LineFeed();
  void ReverseIndex();
  void ScrollUp(int top, int bottom, int n);
  void ScrollDown(int top, int bottom, int n);
  void EraseCells(int row, int from, int to);  // columns [from, to)
  void ClearAll();
  void Csi(char final_byte);
  void Sgr();
  void Escape(char final_byte);
  void MoveTo(int row, int col);
  int Param(size_t i, int fallback) const;
  void Unknown(const std::string& seq);

  std::vector<Cell> cells_;
  int row_ = 0, col_ = 0;
  bool pending_wrap_ = false;
  bool cursor_visible_ = true;
  bool autowrap_ = true;
  bool insert_ = false;
  Attr pen_;
  int top_ = 0, bottom_ = kRows - 1;
  int saved_row_ = 0, saved_col_ = 0;
  Attr saved_pen_;
  bool g0_graphics_ = false, g1_graphics_ = false, shifted_ = false;
  char32_t last_printed_ = U' ';

  State state_ = State::kGround;
  std::string seq_;  // the sequence being parsed, from ESC or the UTF-8 lead byte
  char32_t utf8_value_ = 0;
  int utf8_left_ = 0;
  std::string private_;  // CSI private marker and intermediates
  std::vector<int> params_;
  bool param_open_ = false;
  char designate_ = 0;  // ESC ( ) * + waiting for its final byte

  ByteCounts counts_{};
  std::vector<std::string> unknown_;
};

// The fewest bytes that turn the terminal `before` into the cells of `after`: the changed cells
// are painted row by row, left to right; between two of them the cheaper of the shortest cursor
// move and rewriting the cells in between as they are; one SGR per change of colour (the shorter
// of changing only what differs and resetting); every glyph its UTF-8 bytes; then, if the cursor
// is seen at the end, the move to where it stands, and its visibility if that changed.
struct Minimum {
  long bytes = 0;
  ByteCounts counts{};
  int cells = 0;  // cells that changed
};
Minimum MinimalEncoding(const Terminal& before, const Terminal& after);

// Building blocks of MinimalEncoding, open for the tests.
int MoveCost(int row, int col, bool pending_wrap, int to_row, int to_col);
int SgrCost(const Attr& from, const Attr& to, bool to_is_blank);
int Utf8Length(char32_t ch);
std::string Utf8(char32_t ch);

// Bytes shown with escapes spelled out (ESC as \e, control bytes as \xNN).
std::string Escaped(std::string_view bytes);

}  // namespace bench
