// A board as one line of text: the title, the version and colours digits and the move record of a
// board file packed into letters, digits, '_' and '-', so that a board can be pasted into a chat
// line or a shell word, with a check value that refuses a code mistyped by one character.
//
// The code is a stream of bits, six to a character (A-Z, a-z, 0-9, '_', '-' stand for 0 to 63),
// the first bit the highest of the first character:
//   1 bit   version digit - 1            (a normal or a wildcat board)
//   2 bits  colours digit - 1            (one to three ON colours)
//   6 bits  title length - 1             (1 to 40 bytes)
//   6 bits  number of moves              (0 to 39)
//   1 bit   set when a move letter is in lower case
//   8 bits  each byte of the title, as it stands in the file
//   5 bits  each move, the light 0 ('A') to 24 ('Y')
//   1 bit   each move's case, only when the case bit above is set (1: lower case)
//   zeros   up to a whole number of characters
//   24 bits the check value: a CRC of every bit before it
// Every change of one character, and every swap of two neighbours, changes at most twelve bits
// in a row, which a 24-bit CRC always notices; a dropped character also changes the length,
// which must agree with the lengths in the head.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "modes/modes.h"
#include "platform/platform.h"

namespace {

constexpr std::string_view kDigits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-";
constexpr int kHeadBits = 16;
constexpr int kCheckBits = 24;
constexpr uint32_t kCheckPolynomial = 0x864CFB;
constexpr uint32_t kCheckStart = 0xB704CE;

int DigitValue(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '_') return 62;
  if (c == '-') return 63;
  return -1;
}

bool IsLowerLight(char c) { return c >= 'a' && c <= 'y'; }

// The bits of a code being written, with the CRC of every bit put so far.
class BitWriter {
 public:
  void Put(uint32_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i) PutBit((value >> i) & 1);
  }
  void PutBit(unsigned bit) {
    bits_.push_back(static_cast<char>(bit));
    const bool top = ((check_ >> (kCheckBits - 1)) & 1) != bit;
    check_ = (check_ << 1) & 0xFFFFFF;
    if (top) check_ ^= kCheckPolynomial;
  }
  size_t size() const { return bits_.size(); }
  uint32_t check() const { return check_; }
  std::string Text() const {
    std::string text;
    for (size_t i = 0; i + 6 <= bits_.size(); i += 6) {
      int value = 0;
      for (size_t b = 0; b < 6; ++b) value = value * 2 + bits_[i + b];
      text += kDigits[value];
    }
    return text;
  }

 private:
  std::string bits_;
  uint32_t check_ = kCheckStart;
};

// The bits of a code being read back, with the CRC of every bit taken so far. It reads no
// further than the code: past its end every bit is 0 and the code is marked as cut short.
class BitReader {
 public:
  explicit BitReader(std::string_view code) : code_(code) {}
  uint32_t Take(int bits) {
    uint32_t value = 0;
    for (int i = 0; i < bits; ++i) value = value * 2 + TakeBit();
    return value;
  }
  size_t left() const { return taken_ < code_.size() * 6 ? code_.size() * 6 - taken_ : 0; }
  uint32_t check() const { return check_; }
  // True once a bit past the end of the code was asked for.
  bool cutshort() const { return cutshort_; }

 private:
  unsigned TakeBit() {
    if (taken_ >= code_.size() * 6) {
      cutshort_ = true;
      return 0;
    }
    const int digit = DigitValue(code_[taken_ / 6]);
    const unsigned bit = (digit >> (5 - taken_ % 6)) & 1;
    ++taken_;
    const bool top = ((check_ >> (kCheckBits - 1)) & 1) != bit;
    check_ = (check_ << 1) & 0xFFFFFF;
    if (top) check_ ^= kCheckPolynomial;
    return bit;
  }
  std::string_view code_;
  size_t taken_ = 0;
  uint32_t check_ = kCheckStart;
  bool cutshort_ = false;
};

// The number of characters of the code of a board with this head.
size_t CodeLength(int titlelength, int moves, bool lowercase) {
  const int bits = kHeadBits + 8 * titlelength + 5 * moves + (lowercase ? moves : 0) + kCheckBits;
  return static_cast<size_t>((bits + 5) / 6);
}

// A head that a board file holds as it is: its bytes pass the board check and read back as it.
bool HeadIsSound(const BoardHead& head) {
  BoardFile file;
  return ReadBoardBytes(BoardFileBytes(head), file) == nullptr && file.head == head;
}

}  // namespace

std::string BoardCode(const BoardHead& head) {
  if (!HeadIsSound(head)) return "";
  bool lowercase = false;
  for (char c : head.moves) lowercase = lowercase || IsLowerLight(c);
  BitWriter out;
  out.Put(head.version - '1', 1);
  out.Put(head.colours - '1', 2);
  out.Put(static_cast<uint32_t>(head.title.size() - 1), 6);
  out.Put(static_cast<uint32_t>(head.moves.size()), 6);
  out.Put(lowercase ? 1 : 0, 1);
  for (char c : head.title) out.Put(static_cast<unsigned char>(c), 8);
  for (char c : head.moves) out.Put(static_cast<uint32_t>(IsLowerLight(c) ? c - 'a' : c - 'A'), 5);
  if (lowercase)
    for (char c : head.moves) out.PutBit(IsLowerLight(c) ? 1 : 0);
  while ((out.size() + kCheckBits) % 6 != 0) out.PutBit(0);
  out.Put(out.check(), kCheckBits);
  return out.Text();
}

std::optional<BoardHead> ReadBoardCode(std::string_view code) {
  if (code.size() < CodeLength(1, 0, false) ||
      code.size() > CodeLength(kBoardTitleMost, kBoardMovesMost, true))
    return std::nullopt;
  for (char c : code)
    if (DigitValue(c) < 0) return std::nullopt;
  BitReader in(code);
  BoardHead head;
  head.version = static_cast<char>('1' + in.Take(1));
  head.colours = static_cast<char>('1' + in.Take(2));
  const int titlelength = static_cast<int>(in.Take(6)) + 1;
  const int moves = static_cast<int>(in.Take(6));
  const bool lowercase = in.Take(1) != 0;
  if (titlelength > kBoardTitleMost || moves > kBoardMovesMost) return std::nullopt;
  if (code.size() != CodeLength(titlelength, moves, lowercase)) return std::nullopt;
  for (int i = 0; i < titlelength; ++i) head.title += static_cast<char>(in.Take(8));
  for (int i = 0; i < moves; ++i) {
    const uint32_t light = in.Take(5);
    if (light > 24) return std::nullopt;
    head.moves += static_cast<char>('A' + light);
  }
  bool anylower = false;
  if (lowercase) {
    for (char& c : head.moves) {
      if (in.Take(1) != 0) {
        c = static_cast<char>(c - 'A' + 'a');
        anylower = true;
      }
    }
    // A case bit set with no lower-case move is not how a code is written.
    if (!anylower) return std::nullopt;
  }
  while (in.left() > kCheckBits)
    if (in.Take(1) != 0) return std::nullopt;
  const uint32_t expected = in.check();
  if (in.Take(kCheckBits) != expected || in.cutshort()) return std::nullopt;
  if (!HeadIsSound(head)) return std::nullopt;
  return head;
}

std::string BoardCodeFileName(std::string_view code) {
  // The check value stands at the end of a code, so its last characters tell boards apart best.
  std::string name;
  for (auto c = code.rbegin(); c != code.rend() && name.size() < 8; ++c)
    if (DigitValue(*c) >= 0 && DigitValue(*c) < 62) name.insert(name.begin(), *c);
  return name.empty() ? "board" : name;
}

std::optional<BoardHead> ReadPlayableBoardCode(std::string_view code) {
  auto head = ReadBoardCode(code);
  if (head && BoardBytesFault(BoardFileBytes(*head)) != nullptr) return std::nullopt;
  return head;
}

namespace {

// The board file of the game directory, under any name the listing shows, that holds `head`;
// "" when none does.
std::string BoardKeptAs(const BoardHead& head) {
  for (const std::string& name : BoardNames()) {
    BoardHead there;
    if (BoardFileHead(name, there) == nullptr && there == head) return name;
  }
  return "";
}

}  // namespace

std::string KeepBoard(const BoardHead& head, const std::string& name, std::string& why) {
  // The same board kept already, under any name, is played there, with its record.
  if (std::string kept = BoardKeptAs(head); !kept.empty()) return kept;
  // The name itself, then the name with a digit in its last place or after it.
  std::vector<std::string> names{name};
  for (char digit = '1'; digit <= '9'; ++digit)
    names.push_back(name.size() < 8 ? name + digit : name.substr(0, 7) + digit);
  for (const std::string& candidate : names) {
    std::string filename = MatchNameIgnoringCase(candidate + ".brd");
    // Whatever stands under the name (in any case, even a dangling link) is not written over; a
    // link there to the same board is played.
    if (NameTaken(filename)) {
      BoardHead there;
      if (BoardFileHead(filename, there) == nullptr && there == head) return filename;
      continue;
    }
    TextStream file;
    if (file.Open(filename.c_str(), "w")) {
      file.PutBytes(BoardFileBytes(head));
      if (file.Close()) return filename;
    }
    why = "the board cannot be written to " + filename + " in the game directory";
    return "";
  }
  why = "every name for the board (" + name + ".brd and the like) holds another board";
  return "";
}

namespace {

// One row takes the label "Code: " and a code of up to 74 characters; a longer code starts a row
// higher and runs on into the next.
constexpr size_t kCodeOnOneRow = 74;

}  // namespace

int BoardNoteRow(const BoardHead& head) { return BoardCode(head).size() <= kCodeOnOneRow ? 20 : 24; }

void ShowBoardCode(const BoardHead& head) {
  const std::string code = BoardCode(head);
  if (code.empty()) return;
  const int row = code.size() <= kCodeOnOneRow ? 21 : 20;
  for (int r = row; r <= 21; ++r) Statement(r);
  GotoXY(1, row);
  Printf("Code: %s", code.c_str());
  OfferBoardCode(code);
}
