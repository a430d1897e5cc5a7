// The cell model and the code page 437 glyph table.
#include "platform/screen.h"

namespace {

// The glyph of every code of code page 437, the control codes included.
constexpr char32_t kGlyphs[256] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 0x00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 0x10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 0x20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 0x30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 0x40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 0x50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 0x60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 0x70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 0x80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 0x90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 0xA0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 0xB0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 0xC0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 0xD0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 0xE0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 0xF0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t code) { return kGlyphs[code]; }

// Printable ASCII maps to itself, the other codes are searched in the glyph table, and a few
// look-alikes are tried last. The result is -1 when all three fail.
int UnicodeToCp437(char32_t ch) {
  if (ch >= 0x20 && ch < 0x7F) return static_cast<int>(ch);
  // Codes 0 and 32 share the blank; the blank wins.
  for (int code = 1; code < 256; ++code) {
    // These codes were answered by the direct return above. 0x7F is still searched, because its
    // glyph is U+2302 and not the DEL character.
    if (code >= 0x20 && code < 0x7F) continue;
    if (kGlyphs[code] == ch) return code;
  }
  // Glyphs typed under other names.
  switch (ch) {
    case 0x00DF: return 0xE1;  // sharp s
    case 0x03B2: return 0xE1;  // beta
    case 0x03A9: return 0xEA;  // omega
    case 0x2126: return 0xEA;  // ohm sign
    case 0x00B5: return 0xE6;  // micro
    // The table has no U+2211, so it borrows 0xE4, whose own glyph is the capital sigma U+03A3.
    case 0x2211: return 0xE4;  // n-ary sum
    case 0x2205: return 0xED;  // empty set
    case 0x2208: return 0xEE;  // element of
    default: return -1;
  }
}

void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    // Two bytes carry 5 + 6 bits: U+00E9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    // Three bytes carry 4 + 6 + 6 bits: U+2588 becomes E2 96 88. No glyph in the table needs more
    // than this.
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

void Screen::Clear() {
  for (auto& line : cells_) line.fill(Cell{' ', colour_});
  column_ = 1;
  row_ = 1;
}

void Screen::MoveTo(int column, int row) {
  // Both coordinates are clamped, so MoveTo(0, 30) lands on (1, 25). Put indexes cells_ from the
  // cursor without a check and relies on this.
  column_ = column < 1 ? 1 : column > kColumns ? kColumns : column;
  row_ = row < 1 ? 1 : row > kRows ? kRows : row;
}

void Screen::Scroll() {
  // Copying from the top down reads each row before it is overwritten.
  for (int r = 0; r + 1 < kRows; ++r) cells_[r] = cells_[r + 1];
  // The new bottom row takes the current colour even when standard output caused the scroll.
  cells_[kRows - 1].fill(Cell{' ', colour_});
}

void Screen::LineDown() {
  if (row_ == kRows)
    Scroll();
  else
    ++row_;
}

// keepcolour tells standard output from console output: besides the colour, it decides what a line
// feed and a tab do.
void Screen::Put(std::uint8_t code, bool keepcolour) {
  switch (code) {
    case '\n':
      if (keepcolour) column_ = 1;
      LineDown();
      return;
    case '\r':
      column_ = 1;
      return;
    case '\b':
      // Backspace only moves the cursor: it erases nothing and stops at column 1.
      if (column_ > 1) --column_;
      return;
    case '\t':
      if (keepcolour) {
        // A tab stands for the blanks up to the next multiple of eight columns (after column
        // 80 they end at column 1 of the next row).
        int blanks = 8 - (column_ - 1) % 8;
        // From column 10 this is 8 - 9 % 8 = 7 blanks, ending at column 17. They overwrite the
        // characters they cross but keep the colours. A blank takes the default case, so the
        // recursion is one level deep.
        for (int i = 0; i < blanks; ++i) Put(' ', true);
        return;
      }
      // In console output a tab is no control code: it is stored in the cell as code 9.
      break;
    default:
      break;
  }
  Cell& cell = cells_[row_ - 1][column_ - 1];
  cell.ch = code;
  if (!keepcolour) cell.colour = colour_;
  // The wrap happens at once, so the column never rests at 81. Filling column 80 of row 25
  // therefore scrolls the screen straight away.
  if (++column_ > kColumns) {
    column_ = 1;
    LineDown();
  }
}

void Screen::ConsoleWrite(std::string_view bytes) {
  // Each byte is one code and fills at most one cell; UTF-8 is not decoded here.
  for (char c : bytes) Put(static_cast<std::uint8_t>(c), false);
}

void Screen::StandardWrite(std::string_view bytes) {
  for (char c : bytes) Put(static_cast<std::uint8_t>(c), true);
}

// `row` must be 1..25, as it is not checked. The result can exceed 80 bytes, since glyphs beyond
// ASCII take two or three.
std::string Screen::RowText(int row) const {
  std::string out;
  for (const Cell& cell : cells_[row - 1]) AppendUtf8(out, Cp437ToUnicode(cell.ch));
  return out;
}

std::string Screen::RowCodes(int row) const {
  std::string out;
  for (const Cell& cell : cells_[row - 1]) out += static_cast<char>(cell.ch);
  return out;
}

std::array<std::uint8_t, Screen::kColumns> Screen::RowColours(int row) const {
  std::array<std::uint8_t, kColumns> out{};
  for (int c = 0; c < kColumns; ++c) out[c] = cells_[row - 1][c].colour;
  return out;
}

std::string Cp437Text(std::string_view text) {
  std::string shown;
  for (size_t at = 0; at < text.size();) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    // 0xC0 and 0xC1 could only start overlong forms, and 0xF5 and up would pass U+10FFFF. ASCII
    // gets length 0 as well, and so is copied unchanged below.
    size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    char32_t ch = length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    // The length must be checked before the loop, which would otherwise read past the end of a
    // sequence cut short.
    if (length > 0 && at + length <= text.size()) {
      for (size_t i = 1; i < length && length > 0; ++i) {
        // Zero both ends the loop and marks the sequence as bad.
        if ((byte(at + i) & 0xC0) != 0x80) length = 0;
        ch = (ch << 6) | (byte(at + i) & 0x3F);
      }
    } else {
      length = 0;
    }
    // The least character that needs each length, indexed by that length. E0 81 81 decodes to
    // U+0041, below 0x800, so it is refused as overlong.
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (length == 0 || ch < kLeast[length] || ch > 0x10FFFF) {
      // Not UTF-8: the byte is its own code.
      shown += static_cast<char>(lead);
      // Only the lead is consumed, so the bytes after it are each tried as a new start.
      ++at;
      continue;
    }
    const int code = UnicodeToCp437(ch);
    // For example, C3 A9 decodes to U+00E9 and is stored as the single code 0x82.
    shown += code > 0 ? static_cast<char>(code) : '?';
    at += length;
  }
  return shown;
}
