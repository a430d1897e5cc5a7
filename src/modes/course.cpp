// The course: the boards that come with the game, read from its data folder and never written,
// and the records set on them, each kept in the game directory in a board file of its own.
#include <string>
#include <vector>

#include "engine/engine.h"
#include "modes/modes.h"
#include "platform/platform.h"

namespace {

// The bytes of a board file, read only; "" when it cannot be read whole.
std::string ReadOnly(const std::string& path) {
  TextStream stream;
  std::string bytes;
  if (!stream.Open(path.c_str(), "r", kBoardFileMost) || !stream.ReadAll(bytes)) return "";
  return bytes;
}

// Whether two sound board files hold the same board: the same bytes up to their records.
bool SameBoard(const std::string& bytes, const BoardFile& file, const std::string& other) {
  BoardFile there;
  return ReadBoardBytes(other, there) == nullptr && there.scorepos == file.scorepos &&
         other.compare(0, static_cast<size_t>(file.scorepos), bytes, 0, static_cast<size_t>(file.scorepos)) == 0;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
  return true;
}

}  // namespace

std::string CourseRecordName(const std::string& name) { return "course-" + name; }

std::string CourseBoardPath(const std::string& name) {
  if (name.empty()) return "";
  for (const std::string& board : CourseBoardNames())
    if (SameIgnoringCase(board, name)) return CourseFolder() + "/" + board;
  return "";
}

Solution BoardFewest(const BoardHead& head) {
  return FewestPresses(
      LightsAfter(head.moves, head.colours - '0', ReplayReach(static_cast<BoardVersion>(head.version - '0'))));
}

bool RecordMatchesFewest(const BoardFile& file) {
  if (file.Best() >= kNoRecord) return false;
  const Solution fewest = BoardFewest(file.head);
  return fewest.solvable && fewest.presses > 0 && file.Best() <= fewest.presses;
}

std::vector<CourseStanding> CourseStandings() {
  std::vector<CourseStanding> standings;
  for (const std::string& name : CourseBoardNames()) {
    CourseStanding standing{name, false};
    const std::string bytes = ReadOnly(CourseFolder() + "/" + name);
    BoardFile course;
    if (ReadBoardBytes(bytes, course) == nullptr) {
      const std::string kept = ReadOnly(CourseRecordName(name));
      BoardFile record;
      if (SameBoard(bytes, course, kept) && ReadBoardBytes(kept, record) == nullptr)
        standing.matched = RecordMatchesFewest(record);
    }
    standings.push_back(standing);
  }
  return standings;
}

bool PrepareCourseRecord(const std::string& path, const std::string& bytes) {
  BoardFile file;
  if (ReadBoardBytes(bytes, file) != nullptr) return false;
  // Another copy of the game that sets a record on the same board meanwhile keeps it.
  SaveLock lock;
  if (!lock.Held()) return false;
  if (SameBoard(bytes, file, ReadOnly(path))) return true;
  TextStream out;
  if (!out.Open(path.c_str(), "w")) return false;
  out.PutBytes(bytes);
  return out.Close();
}
