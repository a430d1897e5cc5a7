// The benchmark's terminal: libvterm, fed with the bytes the game writes, shows what a terminal
// would show; libvterm's parser splits the same bytes into sequences, which are counted by kind;
// and the fewest bytes that could have made a given change of the cells are worked out here.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace bench {

// A colour as the terminal was told it: the default, a palette index 0..255, or 24-bit RGB.
constexpr int32_t kDefaultColour = -1;
constexpr int32_t kRgbFlag = 0x1000000;

enum AttrFlag : uint8_t {
  kBold = 1,
  kItalic = 2,
  kUnderline = 4,
  kBlink = 8,
  kReverse = 16,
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

// What the terminal showed at one moment: its cells, its cursor and the attributes in force.
struct Picture {
  int rows = 0, cols = 0;
  std::vector<Cell> cells;
  int row = 0, col = 0;  // the cursor, 0-based
  bool cursor_visible = true;
  Attr pen;

  const Cell& At(int r, int c) const { return cells[static_cast<size_t>(r * cols + c)]; }
  // The characters of one row (0-based) as UTF-8, trailing blanks kept.
  std::string RowText(int r) const;
  // True when `text` appears anywhere on the screen (rows are not joined).
  bool Shows(std::string_view text) const;
};

class Terminal {
 public:
  explicit Terminal(int rows = 25, int cols = 80);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Shows the bytes; a sequence cut between two calls is carried over to the next.
  void Feed(std::string_view bytes);

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  Cell At(int row, int col) const;  // 0-based
  std::string RowText(int row) const;
  bool Shows(std::string_view text) const;
  int row() const;
  int col() const;
  bool cursor_visible() const { return cursor_visible_; }
  Attr pen() const;
  Picture Snapshot() const;

  const ByteCounts& counts() const { return counts_; }
  long total_bytes() const;
  // Sequences the terminal did not know, kept for the report (at most a few dozen).
  const std::vector<std::string>& unknown() const { return unknown_; }

  // For libvterm's callbacks.
  void Count(ByteKind kind);
  void Unknown(const std::string& seq);
  void SetCursorVisible(bool visible) { cursor_visible_ = visible; }

 private:
  int rows_, cols_;
  VTerm* shown_;         // the terminal
  VTermScreen* screen_;  // its cells
  VTerm* parsed_;        // the parser alone, for the counts
  bool cursor_visible_ = true;
  long uncounted_ = 0;  // bytes of a sequence not finished yet
  ByteCounts counts_{};
  std::vector<std::string> unknown_;
};

// The fewest bytes that turn the terminal `before` into the cells of `after`: the changed cells
// are painted row by row, left to right; between two of them the cheaper of the shortest cursor
// move and rewriting the cells in between as they are; one SGR per change of colour (the shorter
// of changing only what differs and resetting); every glyph its UTF-8 bytes; then, if the cursor
// is seen at the end, the move to where it stands, and its visibility if that changed. A cursor
// in the last column may be waiting to wrap, which the terminal does not tell; it is taken as
// settled there, the case that costs fewer bytes.
struct Minimum {
  long bytes = 0;
  ByteCounts counts{};
  int cells = 0;  // cells that changed
};
// With `erase`, the terminal's erasures may be used too, as a terminal that erases in the
// background in force (bce) takes them: a clear (ESC [ 2 J), the end of a row (ESC [ K) and a
// run of cells (ESC [ n X), where each is shorter than the glyphs it saves.
Minimum MinimalEncoding(const Picture& before, const Picture& after, bool erase = false);

// Building blocks of MinimalEncoding, open for the tests.
int MoveCost(int row, int col, bool pending_wrap, int to_row, int to_col);
int SgrCost(const Attr& from, const Attr& to, bool to_is_blank);
int Utf8Length(char32_t ch);
std::string Utf8(char32_t ch);

// Bytes shown with escapes spelled out (ESC as \e, control bytes as \xNN).
std::string Escaped(std::string_view bytes);

}  // namespace bench
