// Settings and records: the five settings with their file and editor, and the top-ten tables
// with their files and screen.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/platform.h"

// ---- settings.cpp: the settings and "vornix.cfg" ----
// What a load found in its file.
enum class FileState {
  kRead,        // read as it stands (bad values repaired in memory)
  kMissing,     // there was none: the defaults, and a new file made with them
  kDamaged,     // longer than its format allows: the defaults, the file left until the player saves
  kUnreadable,  // it is there but cannot be read: the defaults in memory, and it is never written
};
// How a save of a shared file went.
enum class SaveOutcome {
  kSaved,
  kFailed,      // it could not be written: the old file stays
  kUnreadable,  // the file on disk cannot be read, so it is left as it is
  kDamaged,     // the file on disk is longer than its format allows, so it is left as it is
  kOutdone,     // meanwhile another copy saved something better: nothing to save
  kEqualled,    // meanwhile another copy saved as much, and an earlier entry keeps its place
};
// What a stream's fault says about the file it was reading.
FileState StateOfFault(FileFault fault);
// Each stored setting, named by its place in the file.
enum class Setting {
  kOnColour1,
  kOnColour2,
  kOnColour3,
  kColours,
  kFirstLevel,
  kGrace,
  kExtraLife
};
constexpr size_t kSettingCount = 7;
// The entry of a setting in kSettingInfo and in SettingValues.
constexpr size_t Slot(Setting setting) { return static_cast<size_t>(setting); }
// The setting of ON colour i (1..3).
constexpr Setting OnColour(int i) {
  return static_cast<Setting>(static_cast<int>(Setting::kOnColour1) + i - 1);
}
// The five settings in force: the number of ON colours (the difficulty), the ON colours, the depth
// of the starting level, the extra moves allowed on each level and the levels between extra
// lives. A plain value; the game keeps one, loaded from the settings file at start.
struct Settings {
  // The number of ON colours, the difficulty (1..3).
  short nocolours = 1;
  // The text colour of each light state: entry 0 (off) is 8, entries 1..3 the ON colours.
  std::array<short, 4> lightcolour = {kDarkGrey, kLightBlue, kLightRed, kYellow};
  // The depth of the starting level, the extra moves allowed on each level, the levels between
  // extra lives.
  short firstlevel = 1, GRACE = 8, XLIFE = 5;
  // Not one of the five and not in the settings file (options.cpp): the lit lights show their
  // colour's number, for a player who cannot tell the colours apart.
  bool numberedlights = false;
  // The stored setting `which`.
  short& Value(Setting which);
  short Value(Setting which) const;
  bool operator==(const Settings&) const = default;
};
// The seven stored settings in the order of the file, with their defaults and the ranges that the
// loader repairs to and the editor wraps within.
struct SettingInfo {
  short fallback;
  short least;
  short most;
};
extern const SettingInfo kSettingInfo[kSettingCount];
// The seven stored values, in the order of the file.
using SettingValues = std::array<short, kSettingCount>;
SettingValues CurrentSettings(const Settings& settings);
// All settings to their defaults, and the file written with them.
void InitSettings(Settings& settings);
// Loads the settings file into `settings`, or creates it with the defaults when there is none; bad
// values take their defaults. A file that cannot be read, or is too long to be a settings file,
// leaves the defaults in force.
FileState GetSettings(Settings& settings);
// What the settings file is now: read (its bad values aside), missing, damaged or unreadable.
FileState SettingsFileState();
// Writes the seven settings lines to the settings file; false when it could not be saved.
bool SaveSettings(const Settings& settings);
// Saves `settings` as the editor leaves them, against the file as it is now, under the save
// lock: a setting changed since `before` is saved as it is here, every other keeps the value
// the file holds now (so that a change another copy saved meanwhile stays), and once saved the
// merged values are the ones in force. A file that cannot be read is left as it is.
SaveOutcome SaveChangedSettings(Settings& settings, const SettingValues& before);
// Reads one whole line of `file`, its line feed dropped; false when the file had ended. A line is
// always taken whole, so an overlong field never shifts the ones after it.
bool ReadWholeLine(TextStream& file, std::string& line);

// ---- options.cpp: the options beside the settings, and "vornix.opt" ----
// Loads the options into `settings` (whether the lit lights show their colour's number). A
// missing file, one too long to be an options file and one that cannot be read leave them off;
// no file is made.
FileState GetOptions(Settings& settings);
// Saves the options as the editor leaves them, against the file as it is now, under the save
// lock: an option changed since `before` is saved as it is here, every other keeps the value the
// file holds now, the file's other lines are kept, and the merged options are then in force. The
// file is written only when an option was changed. A file that cannot be read is left as it is.
SaveOutcome SaveChangedOptions(Settings& settings, const Settings& before);

// ---- editor.cpp: the settings editor ----
// Walks through the five settings and the light numbers, and saves them; Escape at any step
// leaves with nothing changed and nothing saved.
void PutSettings(Settings& settings);

// ---- highscores.cpp: the top-ten tables ----
// One place of a top-ten table: the name (at most 19 characters, no control codes), the level
// reached and the score.
struct TopTenPlace {
  std::string name;
  int level = 0;  // as the file has it, up to five digits (a level no game reaches in a lifetime)
  short score = 0;
  bool operator==(const TopTenPlace&) const = default;
};
// The most characters of a name in the table.
constexpr int kMostNameCharacters = 19;
using TopTenTable = std::array<TopTenPlace, 10>;
// The top-ten table of one difficulty, as its file ("highsco1.sav" to "highsco3.sav") holds it.
struct HighScores {
  short nocolours = 1;   // the difficulty (1..3) whose table this is
  TopTenTable champs{};  // index 0 first place
};
// The place (0 first) that `score` takes in `table`: the first whose score is lower; 10 when it
// beats none.
int PlaceFor(const TopTenTable& table, short score);
// The default table of the difficulty, written to its file.
void InitHighScores(short nocolours);
// Loads the table of the difficulty `scores.nocolours` into `scores.champs`: the defaults where the
// file gives nothing, or when it cannot be read or is too long to be a table; a missing file is
// made.
FileState GetHighScores(HighScores& scores);
// Saves the table; false when the old file had to be kept.
bool PutHighScores(const HighScores& scores);
// Saves the table of the difficulty as its file holds it now, under the save lock, with `entry`
// (when there is one) entered at the first place whose score is lower, the places below moving
// one down; `scores.champs` is then that table and `place` the index the entry took. A file that
// cannot be read, or is too long to be a table, is left as it is; kOutdone when the entry no
// longer makes the table, kEqualled when the last place now has the entry's score.
SaveOutcome SaveNewPlace(HighScores& scores, const std::optional<TopTenPlace>& entry, int& place);
// The top-ten screen of the difficulty in force.
void TopTen(const Settings& settings);
