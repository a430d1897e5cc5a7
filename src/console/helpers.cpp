// The console helpers: the Enter prompt, the sound cues, the timed hold, the cursor, letter case,
// message rows and the two kinds of keyboard input.
#include <string>

#include "platform/platform.h"
#include "console/console.h"

namespace {
constexpr int kEnter = 13;
constexpr int kBackspace = 8;
constexpr int kEscape = 27;

// The Enter prompt on row 25, waiting for Enter or a click, or also for Escape or q when the
// player may leave there; returns the key that ended the wait (Enter for a click).
int PausePrompt(bool leavable) {
  GotoXY(49, 25);
  ShowCursor();
  TextColour(kLightGrey);
  CPrintf("Press ");
  TextColour(kBlinkingLightGrey);
  CPrintf("ENTER");
  TextColour(kLightGrey);
  CPrintf(" to continue . . .");
  // Enter goes on, and so does a click anywhere.
  Input input;
  do {
    input = ReadInput();
    if (input.action == Action::kKey) CPrintf("%c", input.key);  // echoed as it is typed
    // Whatever the key left at column 78 is blanked again at once.
    GotoXY(78, 25);
    Printf(" \b");
  } while (input.action == Action::kKey && input.key != kEnter &&
           !(leavable && (input.key == kEscape || input.key == 'q' || input.key == 'Q')));
  Tune(Cue::kThreeNote);
  HideCursor();
  return input.action == Action::kClick ? kEnter : input.key;
}

}  // namespace

void Pause() { PausePrompt(false); }

bool PauseOrLeave() { return PausePrompt(true) == kEnter; }

void Tune(Cue whichone) {
  switch (whichone) {
    case Cue::kClick:
      ToneOn(220);
      Wait(20);
      ToneOff();
      break;
    case Cue::kThreeNote:
      Wait(40);
      ToneOn(220);
      Wait(24);
      ToneOn(400);
      Wait(70);
      ToneOn(300);
      Wait(42);
      ToneOff();
      break;
    case Cue::kTwoNote:
      Wait(40);
      ToneOn(200);
      Wait(100);
      ToneOn(100);
      Wait(160);
      ToneOff();
      break;
    default:
      break;
  }
}

void Hold() {
  Wait(1500);
  Tune(Cue::kClick);
}

void HideCursor() { SetCursorVisible(false); }
void ShowCursor() { SetCursorVisible(true); }

char Lcase(char lookletter) {
  signed char code = static_cast<signed char>(lookletter);
  if (code <= 'Z') return static_cast<char>(static_cast<unsigned char>(code + 32));
  return lookletter;
}

char Ucase(char lookletter) {
  if (lookletter >= 'A' && lookletter <= 'Z') return lookletter;
  return static_cast<char>(static_cast<unsigned char>(lookletter - 32));
}

void Statement(int statementrow) {
  GotoXY(1, statementrow);
  for (int i = 0; i < 80; ++i) Printf(" ");
  GotoXY(1, statementrow);
}

void Message(const char* text) {
  Statement(22);
  TextColour(kLightGrey);
  CPrintf("%s", text);
}

namespace {

bool FileNameCharacter(int key) {
  return (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z') || (key >= '0' && key <= '9') ||
         key == '!' || key == '.';
}

bool FreeTextCharacter(int key) { return !IsControlCode(key); }

}  // namespace

bool GetString(int slength, InputKind kind, char* name,
               const std::function<std::string(int column, int row)>& clicked) {
  const int most = slength - 1;
  std::string held;
  ShowCursor();
  for (;;) {
    int key;
    int count;
    for (;;) {
      if (clicked) {
        const Input input = ReadInput();
        const std::string text = input.action == Action::kClick ? clicked(input.column, input.row) : "";
        if (!text.empty()) {
          // The typed line gives way to the text clicked, shown as if typed.
          for (size_t i = 0; i < held.size(); ++i) Printf("\b \b");
          held = text.substr(0, most);
          Printf("%s", held.c_str());
          key = kEnter;
          break;
        }
        if (input.action != Action::kKey) continue;
        key = input.key;
      } else {
        key = ReadKey();
      }
      count = static_cast<int>(held.size());
      if (key == kEscape && kind == InputKind::kFileName) {
        HideCursor();
        name[0] = '\0';
        return false;
      }
      if (key == kBackspace || key == kEnter) {
        if (count > 0) break;
      } else if (count < most && (kind == InputKind::kFileName ? FileNameCharacter(key) : FreeTextCharacter(key))) {
        break;
      }
    }
    if (key == kEnter) break;
    if (key == kBackspace) {
      held.pop_back();
      Printf("\b \b");
    } else {
      held += static_cast<char>(key);
      Printf("%c", key);
    }
  }
  HideCursor();
  held.copy(name, held.size());
  name[held.size()] = '\0';
  return true;
}

void ThrowAwayKeys() {
  while (KeyWaiting()) ReadKey();
}

bool YesOrNo() {
  // Only a key struck once the question is up answers it: keys typed ahead while the game was
  // busy (a design's last presses, say) must not decide a question the player has not seen.
  ThrowAwayKeys();
  for (;;) {
    const char key = Lcase(static_cast<char>(ReadKey()));
    if (key == 'y') return true;
    if (key == 'n') return false;
  }
}

bool IsControlCode(int code) { return (code >= 0 && code < 32) || code == 127; }

int GetNum() {
  ShowCursor();
  int key = ReadKey();
  HideCursor();
  return key - '0';
}
