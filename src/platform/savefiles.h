// The temporary files of saves under way, as the file streams and the ways out of the game see
// them. A save writes its new version to ".<name>.quendarium-save.XXXXXX" beside the file and
// renames it into place; until then its name is on a short list that every way out of the game
// clears: the end of the program, and the handlers of the signals that end it.
#pragma once

#include <sys/types.h>

#include <string>

// Creates a new, empty temporary file ".<name>.quendarium-save.XXXXXX" (six random letters or
// digits; beside the file where `name` has folders) with the permissions `perms`, and lists it
// as a save under way before it exists, so
// that no signal can come between its making and its listing. Returns the open descriptor and fills `tempname`
// and `slot`; -1 when it cannot be made (the list is full, the name too long, the directory
// not writable).
int CreateTempFile(const std::string& name, mode_t perms, std::string& tempname, int& slot);
// The save of `slot` is over: its temporary file was renamed into place or removed.
void ForgetTempFile(int slot);
// Removes the temporary file of every save under way. Async-signal-safe (unlink only): the
// handlers of the ending signals call it, and it runs at exit.
void RemovePendingTempFiles();
// True for a temporary file name a save of the game makes: "." and the name of the file saved,
// ".quendarium-save." and six letters or digits. A name without the marker is the player's.
bool IsOwnTempName(const std::string& name);
