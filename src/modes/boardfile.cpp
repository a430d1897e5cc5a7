// The board file, read and written in one place: the check that every board from anyone passes
// before it is played or kept, what a sound board holds and where, and the bytes the designer,
// the keeping of a coded board and a new record write.
#include <cstdio>
#include <string>

#include "console/console.h"
#include "modes/modes.h"
#include "platform/platform.h"

namespace {

bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// The bytes of a board file read one character at a time, as a text file is read: a CR LF pair
// gives one '\n', a CR alone stays a CR.
class Reader {
 public:
  explicit Reader(const std::string& bytes) : bytes_(bytes) {}
  int Get() {
    if (at_ >= bytes_.size()) return EOF;
    const int c = static_cast<unsigned char>(bytes_[at_++]);
    if (c == '\r' && at_ < bytes_.size() && bytes_[at_] == '\n') {
      ++at_;
      return '\n';
    }
    return c;
  }
  // A field of at most `most` characters, ending early after a line end. False when the bytes
  // end before the field does.
  bool Field(std::string& field, int most) {
    field.clear();
    while (static_cast<int>(field.size()) < most) {
      const int c = Get();
      if (c == EOF) return false;
      field += static_cast<char>(c);
      if (c == '\n') break;
    }
    return true;
  }
  long At() const { return static_cast<long>(at_); }

 private:
  const std::string& bytes_;
  size_t at_ = 0;
};

// A best score of 0 to 100: digits, then a line end or spaces up to the full five bytes.
bool ScoreFieldIsSound(const std::string& field) {
  size_t digits = 0;
  while (digits < field.size() && IsDigit(field[digits])) ++digits;
  if (digits == 0 || digits > 3 || DecimalValue(field.c_str()) > kNoRecord) return false;
  if (field.size() == digits + 1 && field.back() == '\n') return true;
  if (field.size() != kBoardScoreField) return false;
  return field.find_first_not_of(' ', digits) == std::string::npos;
}

// An empty line, or a name of twenty characters padded with spaces.
bool ChampionFieldIsSound(const std::string& field) {
  if (field == "\n") return true;
  if (field.size() != kBoardChampionField) return false;
  for (char c : field)
    if (IsControlCode(static_cast<unsigned char>(c))) return false;
  return true;
}

// The title line, the two digits and the moves up to the space that ends them.
const char* ReadHead(Reader& in, BoardHead& head) {
  int c = in.Get();
  if (c == EOF) return "the file is empty";
  if (c == '\n') return "the title is missing";
  for (int length = 0;; c = in.Get()) {
    if (c == EOF) return "the title line has no end";
    if (c == '\n') break;
    if (++length > kBoardTitleMost) return "the title is longer than 40 characters";
    if (c == '\r' && in.Get() == EOF) return "the title line has no end";
    if (IsControlCode(c)) return "the title holds control codes";
    head.title += static_cast<char>(c);
  }
  c = in.Get();
  if (c == EOF) return "it ends before the version digit";
  if (c != '1' && c != '2') return "the version digit is not 1 or 2";
  head.version = static_cast<char>(c);
  c = in.Get();
  if (c == EOF) return "it ends before the colours digit";
  if (c < '1' || c > '3') return "the colours digit is not 1, 2 or 3";
  head.colours = static_cast<char>(c);
  for (int letters = 0;; ++letters) {
    c = in.Get();
    if (c == ' ') break;
    if (c == EOF) return "the moves are not ended by a space";
    if (!IsLight(c)) return "the moves hold something other than A to Y";
    if (letters == kBoardMovesMost) return "it holds more than 39 moves";
    head.moves += static_cast<char>(c);
  }
  return nullptr;
}

}  // namespace

bool IsLight(int c) { return (c >= 'A' && c <= 'Y') || (c >= 'a' && c <= 'y'); }

int BoardFile::Best() const { return DecimalValue(bestscore.c_str()); }

const char* ReadBoardBytes(const std::string& bytes, BoardFile& file) {
  file = BoardFile{};
  Reader in(bytes);
  if (const char* fault = ReadHead(in, file.head)) return fault;
  file.scorepos = in.At();
  if (!in.Field(file.bestscore, kBoardScoreField)) return "it ends inside the best score";
  if (!ScoreFieldIsSound(file.bestscore)) return "the best score is damaged";
  if (!in.Field(file.champion, kBoardChampionField)) return "it ends inside the champion's name";
  if (!ChampionFieldIsSound(file.champion)) return "the champion's name is damaged";
  // Blank lines that another system's editor left at the end are harmless.
  int c;
  while ((c = in.Get()) == '\n') {
  }
  if (c != EOF) return "something follows the champion's name";
  // The champion field begins five bytes after the score in every board the designer wrote; a
  // tail of another form is rewritten to that form.
  file.champos = file.scorepos + kBoardScoreField;
  file.fileend = static_cast<long>(bytes.size());
  return nullptr;
}

const char* BoardBytesFault(const std::string& bytes) {
  BoardFile file;
  return ReadBoardBytes(bytes, file);
}

std::string BoardFileBytes(const BoardHead& head) {
  return head.title + "\r\n" + head.version + head.colours + head.moves + " 100\r\n\r\n";
}

std::string BoardRecordBytes(int score, const std::string& champion) {
  char fields[kBoardScoreField + kBoardChampionField + 1];
  std::snprintf(fields, sizeof fields, "%-*d%-*.*s", kBoardScoreField, score, kBoardChampionField,
                kBoardChampionField, champion.c_str());
  return std::string(fields, kBoardScoreField + kBoardChampionField);
}
