// Placeholder terminal host.
#include <cstdio>

#include "platform/terminal.h"

// Starts nothing: it prints one line on stderr and returns false.
bool StartTerminal() {
  std::fputs("quendarium: the terminal host is not built yet\n", stderr);
  return false;
}
