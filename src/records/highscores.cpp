// The top-ten tables, one file per difficulty ("highsco1.sav" to "highsco3.sav"): thirty lines,
// a name, a level and a score for each place, and the top-ten screen of menu choice 7.
#include <cstring>
#include <string>

#include "console/console.h"
#include "platform/platform.h"
#include "records/records.h"

char champs[10][21];
short highscores[10];
short highlevels[10];

namespace {

// The most characters of a stored name before its line feed.
constexpr int kMostNameCharacters = 19;

// "highsco1.sav" with the difficulty digit in its eighth character.
void BuildFileName(char* filename) {
  std::strcpy(filename, "highsco1.sav");
  filename[7] = static_cast<char>('0' + nocolours);
}

// Place i of the default table of the current difficulty.
void DefaultEntry(int i) {
  std::strcpy(champs[i], "The Champ\n");
  highlevels[i] = static_cast<short>(10 - i);
  highscores[i] = static_cast<short>((9 - i) * nocolours * 5);
}

// A name line as the table keeps it: at most 19 characters and its line feed. Codes that the
// name entry never takes (control codes) become '?', so that a name always draws as it reads.
void StoreName(int i, const std::string& line) {
  std::string name = line.substr(0, kMostNameCharacters);
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  name += '\n';
  std::strcpy(champs[i], name.c_str());
}

}  // namespace

void InitHighScores() {
  char filename[13];
  BuildFileName(filename);
  TextStream file;
  if (!file.Open(filename, "w")) return;
  for (int i = 0; i <= 9; ++i) {
    file.Print("The Champ\n");
    file.Print("%d\n", 10 - i);
    file.Print("%d\n", (9 - i) * nocolours * 5);
  }
  file.Close();
}

void GetHighScores() {
  char filename[13];
  BuildFileName(filename);
  // Whatever the file does not give keeps its default, so the table is always full.
  for (int i = 0; i <= 9; ++i) DefaultEntry(i);
  TextStream file;
  if (!file.Open(filename, "r")) {
    InitHighScores();
    if (!file.Open(filename, "r")) return;
  }
  std::string line;
  for (int i = 0; i <= 9; ++i) {
    if (!ReadWholeLine(file, line)) break;
    StoreName(i, line);
    if (!ReadWholeLine(file, line)) break;
    highlevels[i] = DecimalValue(line.c_str());
    if (!ReadWholeLine(file, line)) break;
    highscores[i] = DecimalValue(line.c_str());
  }
  file.Close();
}

bool PutHighScores() {
  char filename[13];
  BuildFileName(filename);
  TextStream file;
  if (!file.Open(filename, "w")) return false;
  for (int i = 0; i <= 9; ++i) {
    file.Put(champs[i]);
    // A name always ends its own line; one that somehow lost its line feed gets it back.
    const size_t length = std::strlen(champs[i]);
    if (length == 0 || champs[i][length - 1] != '\n') file.PutChar('\n');
    file.Print("%d\n", highlevels[i]);
    file.Print("%d\n", highscores[i]);
  }
  // A save that fails leaves the old table on disk; the game goes on with the one in memory.
  return file.Close();
}

namespace {

// Place i + 1 of the table on `row`: its number from `column`, then the name, level and score.
void ShowPlace(int i, int column, int row) {
  GotoXY(column, row);
  CPrintf("%d", i + 1);
  GotoXY(column + 4, row);
  CPrintf("%s", champs[i]);
  GotoXY(column + 29, row);
  CPrintf("%d", highlevels[i]);
  GotoXY(column + 34, row);
  CPrintf("%d", highscores[i]);
}

}  // namespace

void TopTen() {
  GetHighScores();
  ClearScreen();
  TextColour(lightcolour[nocolours]);
  GotoXY(60, 2);
  CPrintf("HIGH SCORES FOR");
  GotoXY(60, 3);
  CPrintf(" %d-COLOUR MODE", nocolours);
  // First place stands apart between two rows of stars, without its number.
  TextColour(12);
  GotoXY(2, 2);
  CPrintf("********************");
  GotoXY(2, 3);
  CPrintf("%s", champs[0]);
  GotoXY(27, 3);
  CPrintf("%d", highlevels[0]);
  GotoXY(32, 3);
  CPrintf("%d", highscores[0]);
  GotoXY(2, 4);
  CPrintf("********************");
  TextColour(4);
  for (int i = 1; i <= 4; ++i) ShowPlace(i, 21, i + 8);
  TextColour(3);
  for (int i = 5; i <= 9; ++i) ShowPlace(i, 43, i + 13);
  TextColour(7);
  Pause();
}
