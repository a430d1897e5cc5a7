// The settings editor: one screen that walks through the five settings in a fixed order, and
// then the light numbers, SPACE changing the value in place and ENTER accepting it, and then saves
// them all to "vornix.cfg" and "vornix.opt". Escape at any step leaves with nothing changed.
#include <cstring>

#include "console/console.h"
#include "platform/platform.h"
#include "records/records.h"

namespace {

constexpr int kSpace = ' ';
constexpr int kEnter = 13;
constexpr int kEscape = 27;

// The four counters: the row, the label and the setting of each.
struct Counter {
  int row;
  const char* label;
  Setting setting;
};
constexpr Counter kColoursCounter{3, "Colours (difficulty): ", Setting::kColours};
constexpr Counter kLaterCounters[] = {
    {11, "Depth of starting level: ", Setting::kFirstLevel},
    {13, "Number of extra moves allowed on each level: ", Setting::kGrace},
    {15, "Number of levels between extra lives: ", Setting::kExtraLife},
};

// A counter's label at column 1 of its row and its value just after the label; returns the
// value's column.
int DrawCounter(const Settings& settings, const Counter& counter) {
  TextColour(kLightGrey);
  GotoXY(1, counter.row);
  CPrintf("%s", counter.label);
  const int column = 1 + static_cast<int>(std::strlen(counter.label));
  GotoXY(column, counter.row);
  CPrintf("%d ", settings.Value(counter.setting));
  return column;
}

// A counter: SPACE adds one and wraps from the top of its range to the bottom. True once ENTER
// accepts it, false for Escape.
bool EditCounter(Settings& settings, const Counter& counter) {
  const SettingInfo& setting = kSettingInfo[Slot(counter.setting)];
  const int column = DrawCounter(settings, counter);
  short& value = settings.Value(counter.setting);
  int key;
  do {
    GotoXY(column, counter.row);
    CPrintf("%d ", value);
    key = ReadKey();
    if (key == kSpace) {
      Tune(Cue::kClick);
      ++value;
      if (value > setting.most) value = setting.least;
    }
  } while (key != kEnter && key != kEscape);
  if (key == kEscape) return false;
  Tune(Cue::kThreeNote);
  return true;
}

// The next colour for ON state i: the next of 1..15 in circular order that is neither light grey,
// dark grey nor the colour of another state. The five passes let one skip lead to another.
void StepColour(Settings& settings, int i) {
  const auto& lightcolour = settings.lightcolour;
  short& value = settings.lightcolour[i];
  const SettingInfo& setting = kSettingInfo[Slot(OnColour(i))];
  ++value;
  for (int pass = 0; pass < 5; ++pass) {
    if (value > setting.most) value = setting.least;
    if (value == kDarkGrey) ++value;
    if (value == kLightGrey) ++value;
    for (int other = 1; other <= 3; ++other)
      if (other != i && value == lightcolour[other]) ++value;
  }
}

void DrawSample(const Settings& settings, int row, int i) {
  TextColour(settings.lightcolour[i]);
  GotoXY(17, row);
  CPrintf("\xDB");
}

int ColourRow(int i) { return 2 * i + 3; }

// The label of ON colour i and its sample.
void DrawColour(const Settings& settings, int i) {
  TextColour(kLightGrey);
  GotoXY(1, ColourRow(i));
  CPrintf("\"ON\" colour #%d: ", i);
  DrawSample(settings, ColourRow(i), i);
}

bool EditColour(Settings& settings, int i) {
  const int row = ColourRow(i);
  DrawColour(settings, i);
  int key;
  do {
    key = ReadKey();
    if (key == kSpace) {
      Tune(Cue::kClick);
      StepColour(settings, i);
    }
    DrawSample(settings, row, i);
  } while (key != kEnter && key != kEscape);
  if (key == kEscape) return false;
  Tune(Cue::kThreeNote);
  return true;
}

// The step after the five settings: whether the lit lights show their colour's number.
constexpr int kNumbersRow = 17;
constexpr const char* kNumbersLabel = "Colour numbers on the lit lights: ";

int DrawNumbers(const Settings& settings) {
  TextColour(kLightGrey);
  GotoXY(1, kNumbersRow);
  CPrintf("%s", kNumbersLabel);
  const int column = 1 + static_cast<int>(std::strlen(kNumbersLabel));
  CPrintf("%s", settings.numberedlights ? "Yes" : "No ");
  return column;
}

// SPACE switches the numbers on or off.
bool EditNumbers(Settings& settings) {
  const int column = DrawNumbers(settings);
  int key;
  do {
    GotoXY(column, kNumbersRow);
    CPrintf("%s", settings.numberedlights ? "Yes" : "No ");
    GotoXY(column, kNumbersRow);
    key = ReadKey();
    if (key == kSpace) {
      Tune(Cue::kClick);
      settings.numberedlights = !settings.numberedlights;
    }
  } while (key != kEnter && key != kEscape);
  if (key == kEscape) return false;
  Tune(Cue::kThreeNote);
  return true;
}

// Every step in its order; false when the player left with Escape.
bool EditAll(Settings& settings) {
  if (!EditCounter(settings, kColoursCounter)) return false;
  for (int i = 1; i <= settings.nocolours; ++i)
    if (!EditColour(settings, i)) return false;
  for (const Counter& counter : kLaterCounters)
    if (!EditCounter(settings, counter)) return false;
  return EditNumbers(settings);
}

}  // namespace

void PutSettings(Settings& settings) {
  const Settings start = settings;
  const SettingValues before = CurrentSettings(settings);
  ClearScreen();
  TextColour(kLightGrey);
  GotoXY(1, 1);
  CPrintf("Press SPACE to change an option, press ENTER to accept.");
  if (SettingsFileState() == FileState::kDamaged) {
    // A hand-edited file too long to be read was not read: the player learns it before the save
    // replaces it.
    Message("The settings file is too long to be read, so it is left as it is for now.");
    Statement(23);
    TextColour(kLightGrey);
    CPrintf("These settings replace it once you accept the last one.");
  }
  if (!EditAll(settings)) {
    // Escape: what was in force before holds, and nothing is saved.
    settings = start;
    return;
  }
  const Settings chosen = settings;
  // The new settings hold until the game ends either way; the player is told when they will not
  // last.
  const SaveOutcome outcome = SaveChangedSettings(settings, before);
  if (outcome == SaveOutcome::kSaved && SaveChangedOptions(settings, start) != SaveOutcome::kSaved) {
    Message("The light numbers cannot be saved: they last until you quit.");
    Pause();
    return;
  }
  switch (outcome) {
    case SaveOutcome::kSaved:
    case SaveOutcome::kOutdone:
    case SaveOutcome::kEqualled:
    case SaveOutcome::kDamaged:
      if (settings == chosen) {
        Message("Settings saved.");
        Hold();
        return;
      }
      // Another copy saved settings this player left alone: the saved ones hold now, and the
      // screen shows them.
      DrawCounter(settings, kColoursCounter);
      for (int i = 1; i <= 3; ++i) {
        Statement(ColourRow(i));
        if (i <= settings.nocolours) DrawColour(settings, i);
      }
      for (const Counter& counter : kLaterCounters) DrawCounter(settings, counter);
      DrawNumbers(settings);
      Message("Another copy of the game changed other settings meanwhile: they are kept too.");
      break;
    case SaveOutcome::kFailed:
      Message("The settings file cannot be written.  These settings last until you quit.");
      break;
    case SaveOutcome::kUnreadable:
      Message("The settings file cannot be read, so it is left as it is.");
      Statement(23);
      TextColour(kLightGrey);
      CPrintf("These settings last until you quit.");
      break;
  }
  Pause();
}
