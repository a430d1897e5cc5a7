// The five settings and the settings file "vornix.cfg": seven lines, each a decimal value.
#include <string>

#include "platform/platform.h"
#include "records/records.h"

namespace {
constexpr const char* kSettingsFile = "vornix.cfg";
}

// In the order of Setting.
const SettingInfo kSettingInfo[kSettingCount] = {
    {kLightBlue, 1, 15},  // lightcolour[1]
    {kLightRed, 1, 15},   // lightcolour[2]
    {kYellow, 1, 15},     // lightcolour[3]
    {1, 1, 3},            // nocolours
    {1, 1, 15},           // firstlevel
    {8, 2, 15},           // GRACE
    {5, 5, 15},           // XLIFE
};

namespace {

// The member of `settings` (a Settings or a const Settings) that holds the stored setting `which`.
template <typename AnySettings>
auto& ValueIn(AnySettings& settings, Setting which) {
  switch (which) {
    case Setting::kOnColour1: return settings.lightcolour[1];
    case Setting::kOnColour2: return settings.lightcolour[2];
    case Setting::kOnColour3: return settings.lightcolour[3];
    case Setting::kColours: return settings.nocolours;
    case Setting::kFirstLevel: return settings.firstlevel;
    case Setting::kGrace: return settings.GRACE;
    case Setting::kExtraLife: break;
  }
  return settings.XLIFE;
}

}  // namespace

short& Settings::Value(Setting which) { return ValueIn(*this, which); }
short Settings::Value(Setting which) const { return ValueIn(*this, which); }

namespace {

// Seven lines of at most two digits and a line end make 28 bytes; a hand edit may add blanks.
constexpr long kSettingsFileMost = 64;

// An ON colour is never black, nor the light grey of the texts or the dark grey of an off light.
bool UsableOnColour(short colour) {
  return colour >= kBlue && colour <= kWhite && colour != kLightGrey && colour != kDarkGrey;
}

SettingValues Defaults() {
  SettingValues values;
  for (size_t i = 0; i < values.size(); ++i) values[i] = kSettingInfo[i].fallback;
  return values;
}

// What a hand-edited file got wrong takes its default: a value out of its range, an ON colour
// that cannot be an ON colour, or two equal ON colours (all three then).
void Repair(SettingValues& values) {
  for (size_t i = 0; i < values.size(); ++i)
    if (values[i] < kSettingInfo[i].least || values[i] > kSettingInfo[i].most)
      values[i] = kSettingInfo[i].fallback;
  const size_t one = Slot(OnColour(1)), two = Slot(OnColour(2)), three = Slot(OnColour(3));
  for (size_t i : {one, two, three})
    if (!UsableOnColour(values[i])) values[i] = kSettingInfo[i].fallback;
  if (values[one] == values[two] || values[one] == values[three] || values[two] == values[three])
    for (size_t i : {one, two, three}) values[i] = kSettingInfo[i].fallback;
}

// Reads the settings file into `values`, repaired; the defaults when it gives none.
FileState ReadSettingsFile(SettingValues& values) {
  values = Defaults();
  TextStream file;
  if (!file.Open(kSettingsFile, "r", kSettingsFileMost)) return StateOfFault(file.Fault());
  for (size_t i = 0; i < values.size(); ++i) {
    std::string line;
    if (ReadWholeLine(file, line)) values[i] = DecimalValue(line.c_str());
  }
  if (file.Fault() != FileFault::kNone) {
    values = Defaults();
    return StateOfFault(file.Fault());
  }
  Repair(values);
  return FileState::kRead;
}

void PutInForce(Settings& settings, const SettingValues& values) {
  settings.lightcolour[0] = kDarkGrey;
  for (size_t i = 0; i < values.size(); ++i) settings.Value(static_cast<Setting>(i)) = values[i];
}

// Writes `values` as the settings file; false when the old file had to be kept.
bool WriteSettingsFile(const SettingValues& values) {
  TextStream file;
  if (!file.Open(kSettingsFile, "w")) return false;
  file.Print("%d\n%d\n%d\n%d\n%d\n%d\n%d\n", values[0], values[1], values[2], values[3], values[4],
             values[5], values[6]);
  return file.Close();
}

}  // namespace

FileState StateOfFault(FileFault fault) {
  switch (fault) {
    case FileFault::kNone: return FileState::kRead;
    case FileFault::kMissing: return FileState::kMissing;
    case FileFault::kTooLong: return FileState::kDamaged;
    default: return FileState::kUnreadable;
  }
}

bool ReadWholeLine(TextStream& file, std::string& line) {
  line.clear();
  int c;
  while ((c = file.GetChar()) != EOF && c != '\n') line += static_cast<char>(c);
  return c != EOF || !line.empty();
}

SettingValues CurrentSettings(const Settings& settings) {
  SettingValues values;
  for (size_t i = 0; i < values.size(); ++i) values[i] = settings.Value(static_cast<Setting>(i));
  return values;
}

bool SaveSettings(const Settings& settings) { return WriteSettingsFile(CurrentSettings(settings)); }

FileState SettingsFileState() {
  SettingValues values;
  return ReadSettingsFile(values);
}

void InitSettings(Settings& settings) {
  PutInForce(settings, Defaults());
  SaveSettings(settings);
}

FileState GetSettings(Settings& settings) {
  SettingValues values;
  FileState state = ReadSettingsFile(values);
  if (state == FileState::kMissing) {
    // Another copy starting at the same moment may make the file first; then it is read.
    SaveLock lock;
    state = ReadSettingsFile(values);
    if (state == FileState::kMissing && lock.Held()) WriteSettingsFile(values);
  }
  PutInForce(settings, values);
  return state;
}

SaveOutcome SaveChangedSettings(Settings& settings, const SettingValues& before) {
  SaveLock lock;
  if (!lock.Held()) return SaveOutcome::kFailed;
  SettingValues ondisk;
  const FileState state = ReadSettingsFile(ondisk);
  if (state == FileState::kUnreadable) return SaveOutcome::kUnreadable;
  const SettingValues ours = CurrentSettings(settings);
  SettingValues merged = ours;
  if (state == FileState::kRead) {
    for (size_t i = 0; i < merged.size(); ++i)
      if (ours[i] == before[i]) merged[i] = ondisk[i];
    // Colours from both copies that clash: this player's three.
    SettingValues check = merged;
    Repair(check);
    if (check != merged)
      for (int i = 1; i <= 3; ++i) merged[Slot(OnColour(i))] = ours[Slot(OnColour(i))];
  }
  if (!WriteSettingsFile(merged)) return SaveOutcome::kFailed;
  // What the file holds now is what this copy plays by.
  PutInForce(settings, merged);
  return SaveOutcome::kSaved;
}
