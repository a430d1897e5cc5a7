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

char LowerCaseLetter(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

char UpperCaseLetter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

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

// The next key for a line being typed. Where `clicked` is given, a click on a cell for which it
// gives text replaces the line typed so far, `held`, with that text (shown as if typed, cut to
// `most` characters) and counts as Enter; other clicks are passed over.
int NextLineKey(std::string& held, size_t most,
                const std::function<std::string(int column, int row)>& clicked) {
  if (!clicked) return ReadKey();
  for (;;) {
    const Input input = ReadInput();
    if (input.action == Action::kKey) return input.key;
    const std::string text = clicked(input.column, input.row);
    if (text.empty()) continue;
    for (size_t i = 0; i < held.size(); ++i) Printf("\b \b");
    held = text.substr(0, most);
    Printf("%s", held.c_str());
    return kEnter;
  }
}

// Whether a line of `count` characters takes `key`: Enter and Backspace once it holds something,
// a character of its kind while it has room.
bool LineTakes(int key, size_t count, size_t most, InputKind kind) {
  if (key == kBackspace || key == kEnter) return count > 0;
  return count < most && (kind == InputKind::kFileName ? FileNameCharacter(key) : FreeTextCharacter(key));
}

}  // namespace

bool GetString(int slength, InputKind kind, char* name,
               const std::function<std::string(int column, int row)>& clicked) {
  const size_t most = static_cast<size_t>(slength - 1);
  std::string held;
  ShowCursor();
  for (;;) {
    int key;
    do {
      key = NextLineKey(held, most, clicked);
      if (key == kEscape && kind == InputKind::kFileName) {
        HideCursor();
        name[0] = '\0';
        return false;
      }
    } while (!LineTakes(key, held.size(), most, kind));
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
    const char key = LowerCaseLetter(static_cast<char>(ReadKey()));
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
