// Checks of the game's files, written from their formats alone (not from the game's readers).
#include "reliability_files.h"

#include <string>
#include <vector>

#include "records/records.h"

namespace {

bool IsControl(unsigned char c) { return c < 32 || c == 127; }

// Splits CR LF lines; false when a line feed lacks its CR or the last line has no end.
bool SplitLines(const std::string& bytes, std::vector<std::string>& lines) {
  lines.clear();
  size_t start = 0;
  while (start < bytes.size()) {
    const size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) return false;
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  for (const std::string& line : lines)
    if (line.find('\n') != std::string::npos || line.find('\r') != std::string::npos) return false;
  return true;
}

// A number as "%d" writes it: an optional "-", digits, no leading zero.
bool IsDecimal(const std::string& text, long& value) {
  size_t k = text.size() > 0 && text[0] == '-' ? 1 : 0;
  if (k == text.size()) return false;
  for (size_t i = k; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  if (text[k] == '0' && text.size() > k + 1) return false;
  if (text.size() > 7) return false;
  value = std::stol(text);
  return !(k == 1 && value == 0);
}

}  // namespace

std::string SettingsFault(const std::string& bytes) {
  std::vector<std::string> lines;
  if (!SplitLines(bytes, lines)) return "its lines are not CR LF lines";
  if (lines.size() != 7) return "it has " + std::to_string(lines.size()) + " lines, not 7";
  long values[7];
  for (int i = 0; i < 7; ++i) {
    if (!IsDecimal(lines[i], values[i])) return "line " + std::to_string(i + 1) + " is not a number";
    if (values[i] < kSettingInfo[i].least || values[i] > kSettingInfo[i].most)
      return "line " + std::to_string(i + 1) + " is out of range";
  }
  for (int i = 0; i < 3; ++i)
    if (values[i] == 7 || values[i] == 8) return "an ON colour is grey";
  if (values[0] == values[1] || values[0] == values[2] || values[1] == values[2])
    return "two ON colours are the same";
  return "";
}

std::string OptionsFault(const std::string& bytes) {
  std::vector<std::string> lines;
  if (!SplitLines(bytes, lines)) return "its lines are not CR LF lines";
  if (lines.size() != 1) return "it has " + std::to_string(lines.size()) + " lines, not 1";
  if (lines[0] != "light-numbers=0" && lines[0] != "light-numbers=1") return "its line is not light-numbers=0 or 1";
  return "";
}

std::string HighScoreFault(const std::string& bytes) {
  std::vector<std::string> lines;
  if (!SplitLines(bytes, lines)) return "its lines are not CR LF lines";
  if (lines.size() != 30) return "it has " + std::to_string(lines.size()) + " lines, not 30";
  long previous = 0;
  for (int place = 0; place < 10; ++place) {
    const std::string& name = lines[3 * place];
    const std::string where = "place " + std::to_string(place + 1);
    if (name.empty() || name.size() > 19) return where + ": the name is not 1 to 19 characters";
    for (char c : name)
      if (IsControl(static_cast<unsigned char>(c))) return where + ": the name holds a control code";
    long level, score;
    if (!IsDecimal(lines[3 * place + 1], level) || lines[3 * place + 1].size() > 2)
      return where + ": the level is not a number of at most two characters";
    if (!IsDecimal(lines[3 * place + 2], score) || lines[3 * place + 2].size() > 6)
      return where + ": the score is not a number of at most six characters";
    if (place > 0 && score > previous) return where + ": the scores are out of order";
    previous = score;
  }
  return "";
}

std::string BoardFileFault(const std::string& bytes) {
  const size_t lineend = bytes.find("\r\n");
  if (lineend == std::string::npos) return "the title has no line end";
  if (lineend == 0 || lineend > 40) return "the title is not 1 to 40 characters";
  for (size_t k = 0; k < lineend; ++k)
    if (IsControl(static_cast<unsigned char>(bytes[k]))) return "the title holds a control code";
  size_t at = lineend + 2;
  if (at + 2 > bytes.size()) return "it ends before its digits";
  if (bytes[at] != '1' && bytes[at] != '2') return "the version digit is wrong";
  if (bytes[at + 1] < '1' || bytes[at + 1] > '3') return "the colours digit is wrong";
  at += 2;
  const size_t space = bytes.find(' ', at);
  if (space == std::string::npos) return "the moves have no end";
  if (space - at > 39) return "more than 39 moves";
  for (size_t k = at; k < space; ++k)
    if (bytes[k] < 'A' || bytes[k] > 'Y') return "a move is not a letter A to Y";
  const std::string tail = bytes.substr(space + 1);
  if (tail == "100\r\n\r\n") return "";
  if (tail.size() != 25) return "the best-score and champion fields are neither form";
  size_t digits = 0;
  while (digits < 5 && tail[digits] >= '0' && tail[digits] <= '9') ++digits;
  if (digits == 0 || digits > 2 || (tail[0] == '0' && digits > 1))
    return "the best score is not a number below 100";
  for (size_t k = digits; k < 5; ++k)
    if (tail[k] != ' ') return "the best score is not padded with spaces";
  for (size_t k = 5; k < 25; ++k)
    if (IsControl(static_cast<unsigned char>(tail[k]))) return "the champion's name holds a control code";
  return "";
}
