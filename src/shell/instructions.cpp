// Placeholder until the instructions viewer is built: returns to the menu at once.
#include "shell/shell.h"

void Instructions() {}
