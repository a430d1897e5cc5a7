// The settings file from anyone's hands: whatever "vornix.cfg" holds, loading it leaves every
// setting within the editor's range with three distinct usable ON colours, leaves the file as it
// was, and a save writes the seven CR LF lines that load back to the same values.
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "records/records.h"
#include "world.h"

namespace {

bool UsableOnColour(short colour) { return colour >= 1 && colour <= 15 && colour != 7 && colour != 8; }

Settings settings;
auto& lightcolour = settings.lightcolour;

short& ValueAt(size_t i) { return settings.Value(static_cast<Setting>(i)); }

void Scramble() {
  lightcolour[0] = 3;
  for (size_t i = 0; i < kSettingCount; ++i) ValueAt(i) = -12345;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ScriptedHost host;
  EnterWorld(host);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  WriteBytes("vornix.cfg", bytes);

  Scramble();
  GetSettings(settings);
  REQUIRE(lightcolour[0] == 8, "the off colour is not dark grey");
  for (size_t i = 0; i < kSettingCount; ++i)
    REQUIRE(ValueAt(i) >= kSettingInfo[i].least && ValueAt(i) <= kSettingInfo[i].most, "a setting is out of range");
  for (int i = 1; i <= 3; ++i) REQUIRE(UsableOnColour(lightcolour[i]), "an ON colour is grey or black");
  REQUIRE(lightcolour[1] != lightcolour[2] && lightcolour[1] != lightcolour[3] &&
              lightcolour[2] != lightcolour[3],
          "two ON colours are the same");
  REQUIRE(ReadBytes("vornix.cfg") == bytes, "loading rewrote the settings file");
  REQUIRE(NamesHere() == std::vector<std::string>{"vornix.cfg"}, "loading left another file");

  short loaded[7];
  std::string expected;
  for (int i = 0; i < 7; ++i) {
    loaded[i] = ValueAt(static_cast<size_t>(i));
    expected += std::to_string(loaded[i]) + "\r\n";
  }
  REQUIRE(SaveSettings(settings), "the settings could not be saved");
  REQUIRE(ReadBytes("vornix.cfg") == expected, "the saved file is not seven CR LF lines");
  REQUIRE(NamesHere() == std::vector<std::string>{"vornix.cfg"}, "saving left another file");

  Scramble();
  GetSettings(settings);
  for (int i = 0; i < 7; ++i) REQUIRE(ValueAt(static_cast<size_t>(i)) == loaded[i], "a saved setting loads back different");
  return 0;
}
