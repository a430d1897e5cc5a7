// The program entry: the game in the player's terminal.
#include <memory>

#include "platform/terminal.h"
#include "shell/shell.h"

int main() {
  const std::unique_ptr<Host> terminal = StartTerminal();
  if (terminal == nullptr) return 2;
  GameMain();
}
