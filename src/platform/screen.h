// The 80x25 cell model: the truth of what the player sees. Each cell holds a code page 437
// character and a colour (0..15, plus 128 for blinking, on black). Console output and standard
// output act on it; the hosts only show it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t colour = 7;
  bool operator==(const Cell&) const = default;
};

class Screen {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;

  // Every cell blank in the current colour, cursor at (1, 1).
  void Clear();
  void MoveTo(int column, int row);
  void SetColour(int colour) { colour_ = static_cast<std::uint8_t>(colour); }
  // Console output: cells take the current colour; LF keeps the column.
  void ConsoleWrite(std::string_view bytes);
  // Standard output: cells keep their colour; LF goes to column 1 of the next row.
  void StandardWrite(std::string_view bytes);

  const Cell& At(int column, int row) const { return cells_[row - 1][column - 1]; }
  int column() const { return column_; }
  int row() const { return row_; }
  int colour() const { return colour_; }
  bool cursorvisible() const { return cursorvisible_; }
  void SetCursorVisible(bool visible) { cursorvisible_ = visible; }

  // Row `row` as UTF-8 text (each code drawn as its glyph), 80 characters.
  std::string RowText(int row) const;
  // Row `row` as raw code page 437 codes, 80 bytes.
  std::string RowCodes(int row) const;
  // The colours of row `row`, one per cell.
  std::array<std::uint8_t, kColumns> RowColours(int row) const;

 private:
  void Put(std::uint8_t code, bool keepcolour);
  void LineDown();
  void Scroll();

  std::array<std::array<Cell, kColumns>, kRows> cells_{};
  int column_ = 1;
  int row_ = 1;
  std::uint8_t colour_ = 7;
  bool cursorvisible_ = true;
};

// Code page 437 glyphs: code 0..255 to its Unicode character, and back (-1 where none).
char32_t Cp437ToUnicode(std::uint8_t code);
int UnicodeToCp437(char32_t ch);
// Appends the UTF-8 form of ch to out.
void AppendUtf8(std::string& out, char32_t ch);
// Text the system gives in UTF-8 (a folder's name) as code page 437 codes, one a character: the
// glyph of each character that has one, '?' for those without; a byte that is not UTF-8 stays
// its own code.
std::string Cp437Text(std::string_view text);
