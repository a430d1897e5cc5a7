// The README's tables of boards (the sample boards, the course): a row a board, with the name,
// title, colours, kind and fewest presses the README claims for it.
#pragma once

#include <string>
#include <vector>

struct Claimed {
  std::string name, title, colours, kind;
  int fewest = 0;
};

// The rows of the README's table under the heading line `heading` (the table's first line), up to
// its end; the board's name is given without the backquotes around it.
std::vector<Claimed> ReadmeTable(const std::string& heading);
