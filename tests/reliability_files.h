// Checks of the game's files as the game itself must leave them: each says what is wrong with a
// file's bytes, or returns "" when the file is well-formed.
#pragma once

#include <string>

// Seven lines "%d" CR LF, each setting within the editor's range, three distinct usable ON colours.
std::string SettingsFault(const std::string& bytes);
// The options the game writes: the one line "light-numbers=0" or "light-numbers=1", CR LF.
std::string OptionsFault(const std::string& bytes);
// Thirty CR LF lines: ten places of a name (1 to 19 characters, no control code), a level (at most
// two characters) and a score (at most six), scores from the highest down.
std::string HighScoreFault(const std::string& bytes);
// A board as the designer writes it, with or without a record: a title of 1 to 40 characters,
// the version and colours digits, 0 to 39 letters A to Y, a space, and the best-score and
// champion fields in one of their two forms.
std::string BoardFileFault(const std::string& bytes);
