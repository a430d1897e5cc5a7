// Board codes from anyone's hands: whatever a code holds, reading it stays inside it and either
// refuses it or gives a board that the board player's own check accepts, whose own code is exactly
// the code read (so no two codes stand for one board, and nothing is lost on the way back).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "modes/modes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view code(reinterpret_cast<const char*>(data), size);
  const auto head = ReadPlayableBoardCode(code);
  if (!head) return 0;
  if (BoardCode(*head) != code) std::abort();
  if (head->title.empty() || head->title.size() > 40 || head->moves.size() > 39) std::abort();
  for (char c : head->title)
    if (static_cast<unsigned char>(c) < 32 || c == 127) std::abort();
  return 0;
}
