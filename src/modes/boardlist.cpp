// The board listing of the designer and the board player: the boards of the game's folder, each
// name beside its title (and, one board to a row, its best score and champion), the folder as
// the player would type it, and how to get a board when there is none; a click on a listed
// board gives its name.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "modes/modes.h"
#include "platform/platform.h"

namespace {

constexpr int kFirstRow = 3;         // of the names; row 1 holds the folder
constexpr int kLastRow = 19;         // leaving rows 20 to 23 to the prompt and its messages
constexpr int kRowsOfOne = kLastRow - kFirstRow;  // one board a row, under a row of heads
constexpr int kPairs = kLastRow - kFirstRow + 1;  // two boards a row
constexpr int kNameWidth = 12;       // the longest name a player can type, ".brd" with it
constexpr int kPairTitleWidth = 25;  // a title beside its name, two boards to a row

// What the listing shows of one board file: its title, best score and champion, or why it
// cannot be played.
struct Entry {
  std::string name, title, best, champion;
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

}  // namespace

std::string BoardListing::NameAt(int column, int row) const {
  for (const Spot& spot : spots_)
    if (spot.row == row && column >= spot.first && column <= spot.last) return spot.name;
  return "";
}

BoardListing ShowBoards() {
  BoardListing listing;
  const std::vector<std::string> names = BoardNames();
  const int count = static_cast<int>(names.size());
  const std::string folder = FolderAsTyped();
  TextColour(kLightGrey);
  GotoXY(1, 1);
  char head[32];
  if (count == 0)
    std::snprintf(head, sizeof head, " No boards yet in ");
  else
    std::snprintf(head, sizeof head, " %d board%s in ", count, count == 1 ? "" : "s");
  const size_t room = 79 - std::strlen(head);
  CPrintf("%s%s", head, Shown(Tail(folder, room), room).c_str());
  if (count == 0) {
    GotoXY(2, kFirstRow);
    CPrintf("To get one, copy a .brd file there, or play a code: quendarium --code CODE");
    return listing;
  }
  auto add = [&listing](const std::string& name, int row, int first, int last) {
    listing.spots_.push_back({row, first, last, name});
  };
  if (count <= kRowsOfOne) {
    GotoXY(2, kFirstRow);
    CPrintf("%-*s %-40s %4s %s", kNameWidth, "Name", "Title", "Best", "Champion");
    int row = kFirstRow + 1;
    for (const std::string& name : names) {
      const Entry e = Read(name);
      GotoXY(2, row);
      TextColour(kWhite);
      CPrintf("%-*s ", kNameWidth, e.name.c_str());
      TextColour(kLightGrey);
      CPrintf("%-40s %4s %s", Shown(e.title, 40).c_str(), e.best.c_str(),
              Shown(e.champion, kBoardChampionField).c_str());
      add(name, row, 2, 2 + kNameWidth + 1 + 40 - 1);
      ++row;
    }
    return listing;
  }
  // Two boards a row; beyond what the rows hold, the last row says how many more there are.
  const int shown = count <= 2 * kPairs ? count : 2 * (kPairs - 1);
  for (int i = 0; i < shown; ++i) {
    const Entry e = Read(names[i]);
    const int row = kFirstRow + i / 2, column = i % 2 == 0 ? 2 : 42;
    GotoXY(column, row);
    TextColour(kWhite);
    CPrintf("%-*s ", kNameWidth, e.name.c_str());
    TextColour(kLightGrey);
    CPrintf("%s", Shown(e.title, kPairTitleWidth).c_str());
    add(names[i], row, column, column + kNameWidth + kPairTitleWidth);
  }
  if (shown < count) {
    GotoXY(2, kLastRow);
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
