// The README's tables of boards, read row by row.
#include "readme_table.h"

#include <fstream>
#include <sstream>

// Skips README_FILE down to the heading line, then turns each table row below it into a Claimed,
// stopping at the first line that is not a five-cell row; with no such heading the result is
// empty.
std::vector<Claimed> ReadmeTable(const std::string& heading) {
  std::ifstream readme(README_FILE);
  std::vector<Claimed> rows;
  bool inside = false;
  for (std::string line; std::getline(readme, line);) {
    if (line == heading) {
      inside = true;
      continue;
    }
    if (!inside || line.rfind("|---", 0) == 0) continue;
    if (line.empty() || line[0] != '|') break;
    std::vector<std::string> cells;
    // Dropping the leading bar keeps an empty cell from coming first, which would make six.
    std::stringstream cut(line.substr(1));
    for (std::string cell; std::getline(cut, cell, '|');) {
      cell = cell.substr(cell.find_first_not_of(' '));
      cell.erase(cell.find_last_not_of(' ') + 1);
      cells.push_back(cell);
    }
    if (cells.size() != 5 || cells[0].size() < 3) break;
    rows.push_back({cells[0].substr(1, cells[0].size() - 2), cells[1], cells[2], cells[3], std::stoi(cells[4])});
  }
  return rows;
}
