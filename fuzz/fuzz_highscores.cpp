// A high-score file from anyone's hands. The first byte picks the difficulty (1 to 3), the rest
// is the file; an input of no bytes tries a missing file. Loading fills all ten places with names
// that end in their line feed and hold no control code, leaves the file and the other tables
// untouched; a save writes thirty CR LF lines that load back to the same table, and saving again
// gives the same bytes.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "records/records.h"
#include "world.h"

namespace {

struct Table {
  char champs[10][21];
  short highscores[10];
  short highlevels[10];
  bool operator==(const Table& other) const {
    return std::memcmp(champs, other.champs, sizeof champs) == 0 &&
           std::memcmp(highscores, other.highscores, sizeof highscores) == 0 &&
           std::memcmp(highlevels, other.highlevels, sizeof highlevels) == 0;
  }
};

Table Current() {
  Table table;
  std::memcpy(table.champs, champs, sizeof champs);
  std::memcpy(table.highscores, highscores, sizeof highscores);
  std::memcpy(table.highlevels, highlevels, sizeof highlevels);
  return table;
}

// Leaves garbage where a loader that forgot a place would show it.
void Scramble() {
  std::memset(champs, 'X', sizeof champs);
  for (int i = 0; i < 10; ++i) highscores[i] = highlevels[i] = -7777;
}

void CheckTable() {
  for (int i = 0; i < 10; ++i) {
    const void* end = std::memchr(champs[i], '\0', sizeof champs[i]);
    REQUIRE(end != nullptr, "a name has no end");
    const size_t length = std::strlen(champs[i]);
    REQUIRE(length >= 1 && length <= 20, "a name is longer than 19 characters");
    REQUIRE(champs[i][length - 1] == '\n', "a name does not end in its line feed");
    for (size_t k = 0; k + 1 < length; ++k) {
      const unsigned char c = static_cast<unsigned char>(champs[i][k]);
      REQUIRE(c >= 32 && c != 127, "a name holds a control code");
    }
  }
}

// The thirty lines a save of the current table must write.
std::string Expected() {
  std::string bytes;
  for (int i = 0; i < 10; ++i) {
    bytes += OnDisk(champs[i]);
    bytes += std::to_string(highlevels[i]) + "\r\n";
    bytes += std::to_string(highscores[i]) + "\r\n";
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ScriptedHost host;
  EnterWorld(host);
  nocolours = 1;
  char filename[] = "highsco1.sav";
  std::string bytes;
  if (size > 0) {
    nocolours = static_cast<short>(data[0] % 3 + 1);
    filename[7] = static_cast<char>('0' + nocolours);
    bytes.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
    WriteBytes(filename, bytes);
  }

  Scramble();
  GetHighScores();
  CheckTable();
  REQUIRE(NamesHere() == std::vector<std::string>{filename}, "loading touched another file");
  if (size > 0) {
    REQUIRE(ReadBytes(filename) == bytes, "loading rewrote the table");
  } else {
    for (int i = 0; i < 10; ++i) {
      REQUIRE(std::strcmp(champs[i], "The Champ\n") == 0, "a default name is wrong");
      REQUIRE(highlevels[i] == 10 - i && highscores[i] == (9 - i) * 5, "a default entry is wrong");
    }
    REQUIRE(ReadBytes(filename).size() == 179, "the default table is not 179 bytes");
  }

  const Table loaded = Current();
  const std::string expected = Expected();
  PutHighScores();
  const std::string saved = ReadBytes(filename);
  REQUIRE(saved == expected, "the saved table is not thirty CR LF lines of the table");
  REQUIRE(NamesHere() == std::vector<std::string>{filename}, "saving left another file");
  size_t lines = 0;
  for (size_t k = 0; k < saved.size(); ++k)
    if (saved[k] == '\n') {
      REQUIRE(k > 0 && saved[k - 1] == '\r', "a line of the saved table lacks its CR");
      ++lines;
    }
  REQUIRE(lines == 30, "the saved table is not thirty lines");

  Scramble();
  GetHighScores();
  REQUIRE(Current() == loaded, "the saved table loads back different");
  PutHighScores();
  REQUIRE(ReadBytes(filename) == saved, "saving the table again changed its bytes");
  return 0;
}
