// The settings editor: one screen that walks through the five settings in a fixed order, SPACE
// changing the value in place and ENTER accepting it, and then saves them all to "vornix.cfg".
#include <cstring>

#include "console/console.h"
#include "platform/platform.h"
#include "records/records.h"

namespace {

constexpr int kSpace = ' ';
constexpr int kEnter = 13;

// A counter: its label at column 1 of `row`, its value just after the label; SPACE adds one and
// wraps from the top of its range to the bottom.
void EditCounter(int row, const char* label, const SettingInfo& setting) {
  TextColour(kLightGrey);
  GotoXY(1, row);
  CPrintf("%s", label);
  const int column = 1 + static_cast<int>(std::strlen(label));
  short& value = *setting.value;
  int key;
  do {
    GotoXY(column, row);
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

void EditColour(int i) {
  const int row = 2 * i + 3;
  TextColour(kLightGrey);
  GotoXY(1, row);
  CPrintf("\"ON\" colour #%d: ", i);
  DrawSample(row, i);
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
  EditCounter(3, "Colours (difficulty): ", kSettings[Slot(Setting::kColours)]);
  for (int i = 1; i <= nocolours; ++i) EditColour(i);
  EditCounter(11, "Depth of starting level: ", kSettings[Slot(Setting::kFirstLevel)]);
  EditCounter(13,
              "Number of extra moves allowed on each level: ", kSettings[Slot(Setting::kGrace)]);
  EditCounter(15, "Number of levels between extra lives: ", kSettings[Slot(Setting::kExtraLife)]);
  // The new settings hold until the game ends either way; the player is told when they will not
  // last.
  switch (SaveChangedSettings(before)) {
    case SaveOutcome::kSaved:
    case SaveOutcome::kOutdone:
    case SaveOutcome::kEqualled:
      return;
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
