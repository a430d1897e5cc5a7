// Golden screens: the cell model as a stored picture, and the comparison with it.
#include "golden_screen.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/host.h"
#include "platform/screen.h"

namespace {

std::string PicturePath(const std::string& name) { return std::string(FIXTURES_DIR) + "/screens/" + name + ".txt"; }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

std::string ScreenPicture() {
  const Screen& screen = TheScreen();
  std::string picture;
  for (int row = 1; row <= Screen::kRows; ++row) {
    std::string text = screen.RowText(row);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    picture += text + "\n";
  }
  picture += "--\n";
  for (int row = 1; row <= Screen::kRows; ++row) {
    std::string colours;
    for (std::uint8_t c : screen.RowColours(row)) {
      const int colour = c & 15;
      const char digit = static_cast<char>(colour < 10 ? '0' + colour : 'a' + colour - 10);
      colours += (c & 128) != 0 ? static_cast<char>('g' + colour) : digit;
    }
    while (!colours.empty() && colours.back() == '7') colours.pop_back();
    picture += colours + "\n";
  }
  return picture;
}

::testing::AssertionResult ScreenMatches(const std::string& name) {
  const std::string got = ScreenPicture();
  const std::string path = PicturePath(name);
  const char* update = std::getenv("QUENDARIUM_UPDATE_SCREENS");
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << got;
    return ::testing::AssertionSuccess() << "wrote " << path;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return ::testing::AssertionFailure() << "no picture " << path
                                         << " (run with QUENDARIUM_UPDATE_SCREENS=1 to write it); the screen:\n"
                                         << got;
  }
  std::ostringstream stored;
  stored << in.rdbuf();
  if (stored.str() == got) return ::testing::AssertionSuccess();
  const std::vector<std::string> want = Lines(stored.str()), have = Lines(got);
  auto failure = ::testing::AssertionFailure();
  failure << "the screen differs from " << path << ":\n";
  for (size_t i = 0; i < std::max(want.size(), have.size()); ++i) {
    const std::string w = i < want.size() ? want[i] : "", h = i < have.size() ? have[i] : "";
    if (w == h) continue;
    const std::string where = i < Screen::kRows ? "text row " + std::to_string(i + 1)
                              : i == Screen::kRows ? std::string("separator")
                                                   : "colour row " + std::to_string(i - Screen::kRows);
    failure << "  " << where << "\n    want: " << w << "\n    got:  " << h << "\n";
  }
  return failure;
}
