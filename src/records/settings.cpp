// The five settings and the settings file "vornix.cfg": seven lines, each a decimal value.
#include <string>

#include "platform/platform.h"
#include "records/records.h"

short nocolours = 1;
short lightcolour[4] = {kDarkGrey, kLightBlue, kLightRed, kYellow};
short firstlevel = 1;
short GRACE = 8;
short XLIFE = 5;

namespace {
constexpr const char* kSettingsFile = "vornix.cfg";
}

const SettingInfo kSettings[7] = {
    {&lightcolour[1], kLightBlue, 1, 15}, {&lightcolour[2], kLightRed, 1, 15},
    {&lightcolour[3], kYellow, 1, 15},
    {&nocolours, 1, 1, 3},        {&firstlevel, 1, 1, 15},      {&GRACE, 8, 2, 15},
    {&XLIFE, 5, 5, 15},
};

namespace {

// An ON colour is never black, nor the light grey of the texts or the dark grey of an off light.
bool UsableOnColour(short colour) {
  return colour >= kBlue && colour <= kWhite && colour != kLightGrey && colour != kDarkGrey;
}

}  // namespace

bool ReadWholeLine(TextStream& file, std::string& line) {
  line.clear();
  int c;
  while ((c = file.GetChar()) != EOF && c != '\n') line += static_cast<char>(c);
  return c != EOF || !line.empty();
}

bool SaveSettings() {
  TextStream file;
  if (!file.Open(kSettingsFile, "w")) return false;
  file.Print("%d\n%d\n%d\n%d\n%d\n%d\n%d\n", lightcolour[1], lightcolour[2], lightcolour[3],
                nocolours, firstlevel, GRACE, XLIFE);
  return file.Close();
}

void InitSettings() {
  lightcolour[0] = kDarkGrey;
  for (const SettingInfo& setting : kSettings) *setting.value = setting.fallback;
  SaveSettings();
}

void GetSettings() {
  TextStream file;
  if (!file.Open(kSettingsFile, "r")) {
    InitSettings();
    return;
  }
  lightcolour[0] = kDarkGrey;
  for (const SettingInfo& setting : kSettings) {
    std::string line;
    if (ReadWholeLine(file, line))
      *setting.value = DecimalValue(line.c_str());
    else
      *setting.value = setting.fallback;
  }
  file.Close();
  // Repair in memory what a hand-edited file got wrong; the file keeps it until the next save.
  for (const SettingInfo& setting : kSettings)
    if (*setting.value < setting.least || *setting.value > setting.most) *setting.value = setting.fallback;
  for (int i = 1; i <= 3; ++i)
    if (!UsableOnColour(lightcolour[i])) lightcolour[i] = kSettings[i - 1].fallback;
  if (lightcolour[1] == lightcolour[2] || lightcolour[1] == lightcolour[3] ||
      lightcolour[2] == lightcolour[3]) {
    for (int i = 1; i <= 3; ++i) lightcolour[i] = kSettings[i - 1].fallback;
  }
}
