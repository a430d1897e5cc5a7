// The world of one fuzzing process: a scratch directory that holds the game's files while an
// input is tried, the scripted host, and the checks that end the run when a property fails.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/scripted_host.h"

// Enters the scratch directory (made on the first call), installs `host` and empties the
// directory, so that every input starts from the same place.
void EnterWorld(Host& host);
void WriteBytes(const char* name, std::string_view bytes);
// The bytes of a file of the scratch directory, "" when it is missing.
std::string ReadBytes(const char* name);
// The names in the scratch directory, sorted.
std::vector<std::string> NamesHere();
// How many files the process holds open: a routine that closes what it opens leaves it as it was.
int OpenDescriptors();
// A text as the game keeps it on disk: each line feed becomes CR LF.
std::string OnDisk(std::string_view text);
// Prints what went wrong and aborts, so that the fuzzer keeps the input.
[[noreturn]] void Fail(const std::string& what);
#define REQUIRE(condition, what)          \
  do {                                    \
    if (!(condition)) Fail(what);         \
  } while (0)
