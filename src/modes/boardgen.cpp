// Placeholder until this mode is built: returns to the menu at once.
#include "modes/modes.h"

void BoardGen(int) {}
