// Settings and records: the five settings with their file and editor, and the top-ten tables
// with their files and screen.
#pragma once

#include <array>
#include <string>

#include "platform/platform.h"

// ---- settings.cpp: the settings and "vornix.cfg" ----
// The number of ON colours, the difficulty (1..3).
extern short nocolours;
// The text colour of each light state: entry 0 (off) is 8, entries 1..3 the ON colours.
extern short lightcolour[4];
// The depth of the starting level, the extra moves allowed on each level, the levels between
// extra lives.
extern short firstlevel, GRACE, XLIFE;
// The seven stored settings in the order of the file, with their defaults and the ranges that the
// loader repairs to and the editor wraps within.
struct SettingInfo {
  short* value;
  short fallback;
  short least;
  short most;
};
extern const SettingInfo kSettings[7];
// All settings to their defaults, and the file written with them.
void InitSettings();
// Loads the settings file, or creates it with the defaults; bad values take their defaults.
void GetSettings();
// Writes the seven settings lines to the settings file; false when it could not be saved.
bool SaveSettings();
// Reads one whole line of `file`, its line feed dropped; false when the file had ended. A line is
// always taken whole, so an overlong field never shifts the ones after it.
bool ReadWholeLine(TextStream& file, std::string& line);

// ---- editor.cpp: the settings editor ----
void PutSettings();

// ---- highscores.cpp: the top-ten tables ----
// One place of a top-ten table: the name (at most 19 characters, no control codes), the level
// reached and the score.
struct TopTenPlace {
  std::string name;
  short level = 0;
  short score = 0;
  bool operator==(const TopTenPlace&) const = default;
};
// The most characters of a name in the table.
constexpr int kMostNameCharacters = 19;
// The table of the difficulty loaded last, index 0 first place.
extern std::array<TopTenPlace, 10> champs;
void InitHighScores();
void GetHighScores();
// Saves the table of the current difficulty; false when the old file had to be kept.
bool PutHighScores();
void TopTen();
