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

using Table = std::array<TopTenPlace, 10>;

HighScores scores;
TopTenTable& champs = scores.champs;

Table Current() { return champs; }

// Leaves garbage where a loader that forgot a place would show it.
void Scramble() { champs.fill({std::string(40, 'X'), -7777, -7777}); }

void CheckTable() {
  for (const TopTenPlace& place : champs) {
    REQUIRE(place.name.size() <= 19, "a name is longer than 19 characters");
    for (char ch : place.name) {
      const unsigned char c = static_cast<unsigned char>(ch);
      REQUIRE(c >= 32 && c != 127, "a name holds a control code");
    }
  }
}

// The thirty lines a save of the current table must write.
std::string Expected() {
  std::string bytes;
  for (int i = 0; i < 10; ++i) {
    bytes += OnDisk(champs[i].name + "\n");
    bytes += std::to_string(champs[i].level) + "\r\n";
    bytes += std::to_string(champs[i].score) + "\r\n";
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ScriptedHost host;
  EnterWorld(host);
  short& nocolours = scores.nocolours;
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
  GetHighScores(scores);
  CheckTable();
  REQUIRE(NamesHere() == std::vector<std::string>{filename}, "loading touched another file");
  if (size > 0) {
    REQUIRE(ReadBytes(filename) == bytes, "loading rewrote the table");
  } else {
    for (int i = 0; i < 10; ++i) {
      REQUIRE(champs[i].name == "The Champ", "a default name is wrong");
      REQUIRE(champs[i].level == 10 - i && champs[i].score == (9 - i) * 5,
              "a default entry is wrong");
    }
    REQUIRE(ReadBytes(filename).size() == 179, "the default table is not 179 bytes");
  }

  const Table loaded = Current();
  const std::string expected = Expected();
  PutHighScores(scores);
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
  GetHighScores(scores);
  REQUIRE(Current() == loaded, "the saved table loads back different");
  PutHighScores(scores);
  REQUIRE(ReadBytes(filename) == saved, "saving the table again changed its bytes");
  return 0;
}
