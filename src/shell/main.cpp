// The program entry: the game in the player's terminal.
#include "platform/terminal.h"
#include "shell/shell.h"

int main() {
  if (!StartTerminal()) return 2;
  GameMain();
}
