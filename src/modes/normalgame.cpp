// Placeholder until this mode is built: returns to the menu at once.
#include "modes/modes.h"

void PlayGame() {}

short score = 0;
short levels = 0;
short lives = 0;
