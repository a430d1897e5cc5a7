// The board listing of the designer and the board player: the boards of the game's folder, each
// name beside its title (and, one board to a row, its best score and champion), the place that
// holds them as the player knows it (the folder as typed, at a terminal), and how to get a board
// when there is none; in the board player's, the course below them; a board whose record is a
// solve in its fewest presses is marked. A click on a listed board gives its name.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "modes/modes.h"
#include "platform/platform.h"
#include "platform/screen.h"

namespace {

constexpr int kFirstRow = 3;         // of the names; row 1 holds the folder
constexpr int kLastRow = 19;         // leaving rows 20 to 23 to the prompt and its messages
constexpr int kNameWidth = 12;       // the longest name a player can type, ".brd" with it
constexpr int kPairTitleWidth = 25;  // a title beside its name, two boards to a row
constexpr int kCourseRowsMost = 3;   // of the course's names, under the row that heads them
constexpr int kCourseRowMost = 12;   // names a row: the course's ordinary boards, then its wildcat ones
constexpr char kMatchedMark = '*';   // a record in the board's fewest presses

// What the listing shows of one board file: its title, best score and champion, or why it
// cannot be played.
struct Entry {
  std::string name, title, best, champion;
  bool matched = false;
};

// A text of a board file made safe for the listing's row: the codes that move the cursor (line
// ends, BS, TAB) become blanks, trailing blanks go, and it is cut to `width`.
std::string Shown(std::string text, size_t width) {
  for (char& c : text)
    if (c == '\n' || c == '\r' || c == '\b' || c == '\t') c = ' ';
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (text.size() > width) text.resize(width);
  return text;
}

Entry Read(const std::string& name) {
  Entry entry{name, "", "", ""};
  TextStream stream;
  std::string bytes;
  BoardFile file;
  if (!stream.Open(name.c_str(), "r", kBoardFileMost) || !stream.ReadAll(bytes) ||
      ReadBoardBytes(bytes, file) != nullptr) {
    entry.title = "(cannot be played)";
    return entry;
  }
  entry.title = file.head.title;
  if (file.Best() < kNoRecord) {
    entry.best = std::to_string(file.Best());
    entry.champion = file.champion;
    entry.matched = RecordMatchesFewest(file);
  }
  return entry;
}

// `text` cut to `width` from its front, "..." standing for what was cut.
std::string Tail(const std::string& text, size_t width) {
  if (text.size() <= width) return text;
  std::string cut = "...";
  cut.append(text, text.size() - (width - 3));
  return cut;
}

// The mark of a board whose record is a solve in its fewest presses, or a blank.
void ShowMark(bool matched) {
  TextColour(matched ? kYellow : kLightGrey);
  CPrintf("%c", matched ? kMatchedMark : ' ');
  TextColour(kLightGrey);
}

}  // namespace

std::string BoardListing::NameAt(int column, int row) const {
  for (const Spot& spot : spots_)
    if (spot.row == row && column >= spot.first && column <= spot.last) return spot.name;
  return "";
}

BoardListing ShowBoards(bool withcourse) {
  BoardListing listing;
  const std::vector<std::string> names = BoardNames();
  const int count = static_cast<int>(names.size());
  const std::string folder = Cp437Text(FolderForPlayer());
  TextColour(kLightGrey);
  GotoXY(1, 1);
  char head[32];
  if (count == 0)
    std::snprintf(head, sizeof head, " No boards yet in ");
  else
    std::snprintf(head, sizeof head, " %d board%s in ", count, count == 1 ? "" : "s");
  const size_t room = 79 - std::strlen(head);
  CPrintf("%s%s", head, Shown(Tail(folder, room), room).c_str());
  auto add = [&listing](const std::string& name, int row, int first, int last) {
    listing.spots_.push_back({row, first, last, name});
  };
  // The course from the bottom up: its names a row at a time under a row that heads them, a blank
  // row above; the player's boards keep the rows above it.
  int lastrow = kLastRow;
  if (withcourse) {
    const std::vector<CourseStanding> course = CourseStandings();
    if (!course.empty()) {
      size_t longest = 0;
      for (const CourseStanding& board : course) longest = std::max(longest, board.name.size() - 4);
      const int width = static_cast<int>(longest) + 2;  // the name, its mark and a blank
      const int perrow = std::min(kCourseRowMost, 78 / width);
      const int rows = std::min(kCourseRowsMost, (static_cast<int>(course.size()) + perrow - 1) / perrow);
      const int headrow = kLastRow - rows;
      lastrow = headrow - 2;
      GotoXY(2, headrow);
      TextColour(kLightGrey);
      CPrintf("Course, easiest first (%c: solved in the fewest presses):", kMatchedMark);
      for (int i = 0; i < static_cast<int>(course.size()) && i < rows * perrow; ++i) {
        const int row = headrow + 1 + i / perrow, column = 2 + (i % perrow) * width;
        const std::string& name = course[i].name;
        GotoXY(column, row);
        TextColour(kWhite);
        CPrintf("%s", name.substr(0, name.size() - 4).c_str());
        ShowMark(course[i].matched);
        add(name, row, column, column + static_cast<int>(name.size()) - 4);
      }
    }
  }
  const int rowsofone = lastrow - kFirstRow;  // one board a row, under a row of heads
  const int pairs = lastrow - kFirstRow + 1;  // two boards a row
  if (count == 0) {
    GotoXY(2, kFirstRow);
    CPrintf("To get one, copy a .brd file there, or play a code: quendarium --code CODE");
    return listing;
  }
  if (count <= rowsofone) {
    GotoXY(2, kFirstRow);
    CPrintf("%-*s %-40s %4s %s", kNameWidth, "Name", "Title", "Best", "Champion");
    int row = kFirstRow + 1;
    for (const std::string& name : names) {
      const Entry e = Read(name);
      GotoXY(2, row);
      TextColour(kWhite);
      CPrintf("%-*s ", kNameWidth, e.name.c_str());
      TextColour(kLightGrey);
      CPrintf("%-40s %4s", Shown(e.title, 40).c_str(), e.best.c_str());
      ShowMark(e.matched);
      CPrintf("%s", Shown(e.champion, kBoardChampionField).c_str());
      add(name, row, 2, 2 + kNameWidth + 1 + 40 - 1);
      ++row;
    }
    return listing;
  }
  // Two boards a row; beyond what the rows hold, the last row says how many more there are.
  const int shown = count <= 2 * pairs ? count : 2 * (pairs - 1);
  for (int i = 0; i < shown; ++i) {
    const Entry e = Read(names[i]);
    const int row = kFirstRow + i / 2, column = i % 2 == 0 ? 2 : 42;
    GotoXY(column, row);
    TextColour(kWhite);
    CPrintf("%-*s", kNameWidth, e.name.c_str());
    ShowMark(e.matched);
    CPrintf("%s", Shown(e.title, kPairTitleWidth).c_str());
    add(names[i], row, column, column + kNameWidth + kPairTitleWidth);
  }
  if (shown < count) {
    GotoXY(2, lastrow);
    CPrintf("... and %d more: type the name of any", count - shown);
  }
  return listing;
}

std::string TypedBoardName(const std::string& typed) {
  std::string name = typed;
  if (name.size() > 4) {
    std::string end = name.substr(name.size() - 4);
    std::transform(end.begin(), end.end(), end.begin(), [](unsigned char c) { return std::tolower(c); });
    if (end == ".brd") name.resize(name.size() - 4);
  }
  name += ".brd";
  return IsTypableBoardName(name) ? name : "";
}

std::string AddedBoardRefusal(const std::string& name, const std::string& bytes) {
  if (!IsTypableBoardName(name))
    return name + " cannot be added: a board's name is one to eight letters, digits or ! and .brd";
  if (NameTaken(name)) return name + " cannot be added: a board of that name is kept already";
  if (const char* fault = BoardBytesFault(bytes)) return name + " cannot be played: " + fault;
  return "";
}
