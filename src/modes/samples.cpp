// The sample boards that a new game directory starts with: six boards of rising difficulty, in
// one, two and three colours and one of them a wildcat design, so that a new player finds
// something in the board player at once. They are ordinary board files, with records of their own.
#include <span>
#include <string>
#include <vector>

#include "modes/modes.h"
#include "platform/platform.h"

std::span<const SampleBoard> SampleBoards() {
  // The names begin with a digit, so that the listing shows them in the order of their
  // difficulty and before the player's own boards.
  static const std::vector<SampleBoard> samples = {
      {"1twins.brd", {"Start here: two crosses", '1', '1', "HR"}},
      {"2five.brd", {"Five crosses", '1', '1', "AEMUY"}},
      {"3ring.brd", {"Ring of eight", '1', '1', "BDFJPTVX"}},
      {"4frame.brd", {"Frame in two colours", '1', '2', "CKOWMM"}},
      {"5diamond.brd", {"Wildcat diamond", '2', '1', "CGIKOQSW"}},
      {"6goblet.brd", {"Goblet in three colours", '1', '3', "AECGIGIRR"}},
  };
  return samples;
}

void PutSampleBoards() {
  // Another copy of the game that makes a board of the same name meanwhile keeps it.
  SaveLock lock;
  if (!lock.Held()) return;
  for (const SampleBoard& sample : SampleBoards()) {
    // Whatever stands under the name already (in any case, even a dangling link) stays.
    if (NameTaken(sample.name)) continue;
    TextStream file;
    if (!file.Open(sample.name, "w")) continue;
    file.PutBytes(BoardFileBytes(sample.head));
    file.Close();
  }
}
