// The top-ten tables, one file per difficulty ("highsco1.sav" to "highsco3.sav"): thirty lines,
// a name, a level and a score for each place, and the top-ten screen of menu choice 7.
#include <algorithm>
#include <optional>
#include <string>

#include "console/console.h"
#include "platform/platform.h"
#include "records/records.h"

namespace {

// "highsco1.sav" with the difficulty digit in its eighth character.
std::string TableFileName(short nocolours) {
  std::string filename = "highsco1.sav";
  filename[7] = static_cast<char>('0' + nocolours);
  return filename;
}

// The table of the difficulty before anyone has played.
TopTenTable DefaultTable(short nocolours) {
  TopTenTable table;
  for (int i = 0; i <= 9; ++i)
    table[i] = {"The Champ", static_cast<short>(10 - i),
                static_cast<short>((9 - i) * nocolours * 5)};
  return table;
}

// Writes `table` as the file of the difficulty; false when the old file had to be kept.
bool WriteTable(short nocolours, const TopTenTable& table) {
  const std::string filename = TableFileName(nocolours);
  TextStream file;
  if (!file.Open(filename.c_str(), "w")) return false;
  for (const TopTenPlace& place : table) {
    file.Put(place.name);
    file.PutChar('\n');
    file.Print("%d\n", place.level);
    file.Print("%d\n", place.score);
  }
  return file.Close();
}

// A name line as the table keeps it: at most 19 characters. Codes that the name entry never
// takes (control codes) become '?', so that a name always draws as it reads.
std::string StoredName(const std::string& line) {
  std::string name = line.substr(0, kMostNameCharacters);
  for (char& c : name)
    if (IsControlCode(static_cast<unsigned char>(c))) c = '?';
  return name;
}

}  // namespace

void InitHighScores(short nocolours) { WriteTable(nocolours, DefaultTable(nocolours)); }

int PlaceFor(const TopTenTable& table, short score) {
  int place = 0;
  while (place <= 9 && table[place].score >= score) ++place;
  return place;
}

namespace {

// Thirty lines: names of at most 19 characters, levels of two, scores of six, each with its line
// end, make 330 bytes at the most; a hand edit may add a little.
constexpr long kTableFileMost = 512;

// Reads the difficulty's file into `table`: the defaults where it gives nothing, and all of them
// when it cannot be read or is too long to be a table.
FileState ReadTable(short nocolours, TopTenTable& table) {
  table = DefaultTable(nocolours);
  const std::string filename = TableFileName(nocolours);
  TextStream file;
  if (!file.Open(filename.c_str(), "r", kTableFileMost)) return StateOfFault(file.Fault());
  std::string line;
  for (int i = 0; i <= 9; ++i) {
    if (!ReadWholeLine(file, line)) break;
    table[i].name = StoredName(line);
    if (!ReadWholeLine(file, line)) break;
    table[i].level = DecimalValue(line.c_str());
    if (!ReadWholeLine(file, line)) break;
    table[i].score = DecimalValue(line.c_str());
  }
  if (file.Fault() == FileFault::kNone) return FileState::kRead;
  table = DefaultTable(nocolours);
  return StateOfFault(file.Fault());
}

}  // namespace

FileState GetHighScores(HighScores& scores) {
  FileState state = ReadTable(scores.nocolours, scores.champs);
  if (state == FileState::kMissing) {
    // Another copy may make the file first; then that one is read.
    SaveLock lock;
    state = ReadTable(scores.nocolours, scores.champs);
    if (state == FileState::kMissing && lock.Held()) {
      InitHighScores(scores.nocolours);
      ReadTable(scores.nocolours, scores.champs);
    }
  }
  return state;
}

SaveOutcome SaveNewPlace(HighScores& scores, const std::optional<TopTenPlace>& entry, int& place) {
  SaveLock lock;
  if (!lock.Held()) return SaveOutcome::kFailed;
  TopTenTable now;
  switch (ReadTable(scores.nocolours, now)) {
    case FileState::kUnreadable: return SaveOutcome::kUnreadable;
    case FileState::kDamaged: return SaveOutcome::kDamaged;
    default: break;
  }
  place = 0;
  if (entry) {
    place = PlaceFor(now, entry->score);
    if (place <= 9) {
      // Every place from this one down moves one lower, and the last drops out.
      std::move_backward(now.begin() + place, now.end() - 1, now.end());
      now[place] = *entry;
    }
  }
  scores.champs = now;
  if (!PutHighScores(scores)) return SaveOutcome::kFailed;
  if (!entry || place <= 9) return SaveOutcome::kSaved;
  return now[9].score == entry->score ? SaveOutcome::kEqualled : SaveOutcome::kOutdone;
}

// A save that fails leaves the old table on disk; the game goes on with the one in memory.
bool PutHighScores(const HighScores& scores) { return WriteTable(scores.nocolours, scores.champs); }

namespace {

// Place i + 1 of the table on `row`: its number from `column`, then the name, level and score.
void ShowPlace(const TopTenTable& champs, int i, int column, int row) {
  GotoXY(column, row);
  CPrintf("%d", i + 1);
  GotoXY(column + 4, row);
  CPrintf("%s", champs[i].name.c_str());
  GotoXY(column + 29, row);
  CPrintf("%d", champs[i].level);
  GotoXY(column + 34, row);
  CPrintf("%d", champs[i].score);
}

}  // namespace

void TopTen(const Settings& settings) {
  HighScores scores{.nocolours = settings.nocolours};
  const FileState state = GetHighScores(scores);
  const TopTenTable& champs = scores.champs;
  ClearScreen();
  TextColour(settings.lightcolour[settings.nocolours]);
  GotoXY(60, 2);
  CPrintf("HIGH SCORES FOR");
  GotoXY(60, 3);
  CPrintf(" %d-COLOUR MODE", settings.nocolours);
  // First place stands apart between two rows of stars, without its number.
  TextColour(kLightRed);
  GotoXY(2, 2);
  CPrintf("********************");
  GotoXY(2, 3);
  CPrintf("%s", champs[0].name.c_str());
  GotoXY(27, 3);
  CPrintf("%d", champs[0].level);
  GotoXY(32, 3);
  CPrintf("%d", champs[0].score);
  GotoXY(2, 4);
  CPrintf("********************");
  TextColour(kRed);
  for (int i = 1; i <= 4; ++i) ShowPlace(champs, i, 21, i + 8);
  TextColour(kCyan);
  for (int i = 5; i <= 9; ++i) ShowPlace(champs, i, 43, i + 13);
  TextColour(kLightGrey);
  // Under the last place, on the second message row of the game's screens.
  GotoXY(1, 23);
  if (state == FileState::kUnreadable)
    CPrintf("%s cannot be read and is left as it is: this is the default table.",
            TableFileName(settings.nocolours).c_str());
  else if (state == FileState::kDamaged)
    CPrintf("%s is too long and is left as it is: this is the default table.",
            TableFileName(settings.nocolours).c_str());
  Pause();
}
