// The settings editor: one screen that walks through the five settings in a fixed order, SPACE
// changing the value in place and ENTER accepting it, and then saves them all to "vornix.cfg".
#include <cstring>

#include "console/console.h"
#include "platform/platform.h"
#include "records/records.h"

namespace {

constexpr int kSpace = ' ';
constexpr int kEnter = 13;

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
int DrawCounter(const Counter& counter) {
  TextColour(kLightGrey);
  GotoXY(1, counter.row);
  CPrintf("%s", counter.label);
  const int column = 1 + static_cast<int>(std::strlen(counter.label));
  GotoXY(column, counter.row);
  CPrintf("%d ", *kSettings[Slot(counter.setting)].value);
  return column;
}

// A counter: SPACE adds one and wraps from the top of its range to the bottom.
void EditCounter(const Counter& counter) {
  const SettingInfo& setting = kSettings[Slot(counter.setting)];
  const int column = DrawCounter(counter);
  short& value = *setting.value;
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
  } while (key != kEnter);
  Tune(Cue::kThreeNote);
}

// The next colour for ON state i: the next of 1..15 in circular order that is neither light grey,
// dark grey nor the colour of another state. The five passes let one skip lead to another.
void StepColour(int i) {
  short& value = lightcolour[i];
  const SettingInfo& setting = kSettings[Slot(OnColour(i))];
  ++value;
  for (int pass = 0; pass < 5; ++pass) {
    if (value > setting.most) value = setting.least;
    if (value == kDarkGrey) ++value;
    if (value == kLightGrey) ++value;
    for (int other = 1; other <= 3; ++other)
      if (other != i && value == lightcolour[other]) ++value;
  }
}

void DrawSample(int row, int i) {
  TextColour(lightcolour[i]);
  GotoXY(17, row);
  CPrintf("\xDB");
}

int ColourRow(int i) { return 2 * i + 3; }

// The label of ON colour i and its sample.
void DrawColour(int i) {
  TextColour(kLightGrey);
  GotoXY(1, ColourRow(i));
  CPrintf("\"ON\" colour #%d: ", i);
  DrawSample(ColourRow(i), i);
}

void EditColour(int i) {
  const int row = ColourRow(i);
  DrawColour(i);
  int key;
  do {
    key = ReadKey();
    if (key == kSpace) {
      Tune(Cue::kClick);
      StepColour(i);
    }
    DrawSample(row, i);
  } while (key != kEnter);
  Tune(Cue::kThreeNote);
}

}  // namespace

void PutSettings() {
  const SettingValues before = CurrentSettings();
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
  EditCounter(kColoursCounter);
  for (int i = 1; i <= nocolours; ++i) EditColour(i);
  for (const Counter& counter : kLaterCounters) EditCounter(counter);
  const SettingValues chosen = CurrentSettings();
  // The new settings hold until the game ends either way; the player is told when they will not
  // last.
  switch (SaveChangedSettings(before)) {
    case SaveOutcome::kSaved:
    case SaveOutcome::kOutdone:
    case SaveOutcome::kEqualled:
    case SaveOutcome::kDamaged:
      if (CurrentSettings() == chosen) return;
      // Another copy saved settings this player left alone: the saved ones hold now, and the
      // screen shows them.
      DrawCounter(kColoursCounter);
      for (int i = 1; i <= 3; ++i) {
        Statement(ColourRow(i));
        if (i <= nocolours) DrawColour(i);
      }
      for (const Counter& counter : kLaterCounters) DrawCounter(counter);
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
