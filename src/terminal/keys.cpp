// The keys of the terminal as the game gets them.
#include "terminal/keys.h"

#include "platform/screen.h"

int GameKey(Typed typed) {
  const char32_t value = typed.value;
  if (typed.named) {
    if (value == kNamedEnter) return 13;
    if (value == kNamedBackspace) return 8;
    return -1;  // arrows, function keys, a resize, the mouse
  }
  if (value == 10 || value == 13) return 13;
  if (value == 8 || value == 127) return 8;
  if (value == 0) return -1;  // a DOS key read gives 0 only before a key without a character
  if (value < 32) return static_cast<int>(value);  // Escape, Tab and the other control keys
  // A typed character is text, never a control key: a glyph whose code page 437 code is a
  // control code (the note is 13, Enter's code; the inverse bullet 8, Backspace's) is dropped,
  // as the prompts refuse control codes.
  int code = UnicodeToCp437(value);
  return code < 32 || code == 127 ? -1 : code;
}
