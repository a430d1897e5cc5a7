// The monkey: the whole game, from the title screen on, driven by seeded random keys (menu digits,
// letters, Enter, Backspace, Escape, space, z, printable and control codes). When the game asks
// to end, it is started again in the same directory; the run ends when the key budget is spent.
//
// Before every key the directory is checked: every file the game saved since the last key is
// well-formed, no other file has appeared, the lights' states and the move record are within
// their bounds, and a long stretch without a key read counts as a hang. A failure names the seed
// and the key, and the same seed fails the same way again.
//
// QUENDARIUM_MONKEY_KEYS sets the keys per seed (default 5000) and QUENDARIUM_MONKEY_SEEDS the
// number of seeds (default 5); scripts/soak.sh runs the long versions.
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game_test.h"
#include "modes/modes.h"
#include "records/records.h"
#include "reliability_files.h"
#include "console/console.h"
#include "shell/shell.h"

namespace {

long EnvNumber(const char* name, long fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::atol(text) : fallback;
}

// What ends a monkey run early: a property that failed.
struct MonkeyFailure {
  std::string what;
};

// Boards put in the directory before the run, so that the board player has something to open.
const std::map<std::string, std::string> kStartingBoards = {
    {"a.brd", "Cross\r\n11AGM 100\r\n\r\n"},
    {"b.brd", "Three colours\r\n13ABC 100\r\n\r\n"},
    {"c.brd", "Wild\r\n22MMN 4    Ann                 "},
    {"d.brd", "Damaged\r\n11AGM 1"},
};

class MonkeyHost : public ScriptedHost {
 public:
  MonkeyHost(unsigned seed, long budget) : random_(seed), budget_(budget) {}

  int ReadKey() override {
    if (pending_ < 0) pending_ = NextKey();
    const int key = pending_;
    pending_ = -1;
    if (checker) checker();
    if (struck >= budget_) throw ScriptExhausted{};
    ++struck;
    waits_ = 0;
    recent_ += static_cast<char>(key);
    if (recent_.size() > 60) recent_.erase(0, recent_.size() - 60);
    return key;
  }
  // Now and then a key was struck while the game was busy.
  bool KeyWaiting() override {
    if (pending_ >= 0) return true;
    if (struck >= budget_ || random_() % 8 != 0) return false;
    pending_ = NextKey();
    return true;
  }
  void Wait(int milliseconds) override {
    ScriptedHost::Wait(milliseconds);
    ClearTones();
    if (++waits_ > 100000) throw MonkeyFailure{"the game waits on and on without reading a key"};
  }

  // The keys struck last, as C escapes.
  std::string Recent() const {
    std::string text;
    for (char c : recent_) {
      const unsigned char code = static_cast<unsigned char>(c);
      if (code >= 32 && code < 127 && code != '\\') {
        text += c;
      } else {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", code);
        text += escaped;
      }
    }
    return text;
  }

  std::function<void()> checker;
  long struck = 0;

 private:
  int NextKey() {
    const unsigned roll = random_() % 100;
    if (roll < 16) return 13;                                          // Enter
    if (roll < 34) return '0' + static_cast<int>(random_() % 9);       // menu digits
    if (roll < 54) return 'a' + static_cast<int>(random_() % 25);      // lights
    if (roll < 58) return 'z';
    if (roll < 62) return random_() % 2 ? 'y' : 'n';
    if (roll < 67) return 8;                                           // Backspace
    if (roll < 70) return 27;                                          // Escape
    if (roll < 73) return ' ';
    if (roll < 87) return 32 + static_cast<int>(random_() % 95);       // printable
    if (roll < 94) return static_cast<int>(random_() % 32);            // control codes
    if (roll < 95) return 127;
    return 128 + static_cast<int>(random_() % 128);                    // code page 437 glyphs
  }

  std::mt19937 random_;
  long budget_;
  int pending_ = -1;
  long waits_ = 0;
  std::string recent_;
};

std::string Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

bool IsBoardName(const std::string& name) {
  if (name.size() < 5 || name.size() > 12 || name.substr(name.size() - 4) != ".brd") return false;
  for (size_t i = 0; i + 4 < name.size(); ++i) {
    const char c = name[i];
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '!') return false;
  }
  return true;
}

// Watches the directory through inotify: every file written, created or renamed into it since
// the last look is checked whole, if it is still there.
class DirectoryWatch {
 public:
  DirectoryWatch() {
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ >= 0) ::inotify_add_watch(fd_, ".", IN_CLOSE_WRITE | IN_CREATE | IN_MOVED_TO | IN_MODIFY);
  }
  ~DirectoryWatch() {
    if (fd_ >= 0) ::close(fd_);
  }
  DirectoryWatch(const DirectoryWatch&) = delete;
  DirectoryWatch& operator=(const DirectoryWatch&) = delete;
  bool watching() const { return fd_ >= 0; }

  void Look() {
    std::set<std::string> touched;
    alignas(inotify_event) char buffer[16384];
    for (;;) {
      const ssize_t length = ::read(fd_, buffer, sizeof buffer);
      if (length <= 0) break;
      for (ssize_t at = 0; at < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->len > 0) touched.insert(event->name);
        if (event->mask & IN_Q_OVERFLOW) throw MonkeyFailure{"the directory watch overflowed"};
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    for (const std::string& name : touched) {
      struct stat st;
      if (::lstat(name.c_str(), &st) != 0) continue;  // a new version, already renamed into place
      if (!S_ISREG(st.st_mode)) throw MonkeyFailure{name + ": something other than a file appeared"};
      Check(name);
      ++saves[name.size() > 4 && name.substr(name.size() - 4) == ".brd" ? "*.brd" : name];
    }
  }

  // The saves checked, by file (boards together).
  std::map<std::string, long> saves;

 private:
  static void Check(const std::string& name) {
    const std::string bytes = Bytes(name);
    std::string fault;
    if (name == "vornix.cfg") {
      fault = SettingsFault(bytes);
    } else if (name == "vornix.opt") {
      fault = OptionsFault(bytes);
    } else if (name == "highsco1.sav" || name == "highsco2.sav" || name == "highsco3.sav") {
      fault = HighScoreFault(bytes);
    } else if (name == "rules.txt") {
      fault = "the instructions were written to";
    } else if (name == "d.brd" && bytes == kStartingBoards.at("d.brd")) {
      // The damaged board stays as it was, unless the designer saved a new one over it.
    } else if (IsBoardName(name)) {
      fault = BoardFileFault(bytes);
    } else {
      fault = "a file that is not the game's own appeared";
    }
    if (!fault.empty()) throw MonkeyFailure{name + ": " + fault};
  }

  int fd_ = -1;
};

void CheckPlayState(const Game& game) {
  const Board& b = game.board;
  const Settings& settings = game.settings;
  // Until the first board is set up every state is 0.
  bool untouched = true;
  for (int y = 1; y <= 5; ++y)
    for (int x = 1; x <= 5; ++x) untouched = untouched && b.status[y][x] == 0;
  for (int y = 0; y <= 6 && !untouched; ++y)
    for (int x = 0; x <= 6; ++x) {
      const int s = b.status[y][x];
      const bool border = y == 0 || y == 6 || x == 0 || x == 6;
      if (border ? s != 0 : !(s == -1 || (s >= 1 && s <= 3)))
        throw MonkeyFailure{"a light's state is out of bounds"};
    }
  // While a board waits for a move its lights stay within the colours in play.
  if (TheScreen().RowText(22).find("MOVE?") != std::string::npos)
    for (int y = 1; y <= 5; ++y)
      for (int x = 1; x <= 5; ++x)
        if (b.status[y][x] > b.boardcolours) throw MonkeyFailure{"a light is beyond the colours in play"};
  // Until the first record is begun every entry is 0.
  const bool blank = std::all_of(std::begin(b.gamerecord), std::end(b.gamerecord), [](char c) { return c == 0; });
  for (char entry : b.gamerecord)
    if (!blank && entry != ' ' && !((entry >= 'A' && entry <= 'Y') || (entry >= 'a' && entry <= 'y')))
      throw MonkeyFailure{"the move record holds something other than a light"};
  if (settings.nocolours < 1 || settings.nocolours > 3) throw MonkeyFailure{"the number of colours is out of range"};
  if (game.run.lives < 0) throw MonkeyFailure{"the lives went below zero"};
}

class MonkeyTest : public GameTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(MonkeyTest, RandomKeysLeaveEveryFileWellFormed) {
  const unsigned seed = GetParam();
  const long budget = EnvNumber("QUENDARIUM_MONKEY_KEYS", 5000);
  MonkeyHost monkey(seed, budget);
  SetHost(&monkey);
  for (const auto& [name, bytes] : kStartingBoards) WriteFile(name, bytes);
  if (std::filesystem::exists(RULES_FILE)) std::filesystem::copy_file(RULES_FILE, "rules.txt");
  DirectoryWatch watch;
  ASSERT_TRUE(watch.watching());
  monkey.checker = [&] {
    watch.Look();
    CheckPlayState(game);
  };

  const int open = OpenDescriptors();
  int starts = 0;
  std::string failure;
  try {
    for (;;) {
      ++starts;
      try {
        GameMain(game);
      } catch (const ProcessEnded& ended) {
        if (ended.status != 0) throw MonkeyFailure{"the game ended with status " + std::to_string(ended.status)};
      }
      if (OpenDescriptors() != open) throw MonkeyFailure{"a file was left open on the way out"};
    }
  } catch (const ScriptExhausted&) {
  } catch (const MonkeyFailure& failed) {
    failure = failed.what;
  }
  SetHost(&host);
  EXPECT_EQ(failure, "") << "seed " << seed << ", key " << monkey.struck << " of " << budget
                         << "; the keys before it: \"" << monkey.Recent() << "\"\n"
                         << ScreenText();
  RecordProperty("keys", static_cast<int>(monkey.struck));
  std::string saves;
  for (const auto& [name, count] : watch.saves) saves += " " + name + " " + std::to_string(count);
  std::printf("seed %u: %ld keys, %d starts; saves checked:%s\n", seed, monkey.struck, starts, saves.c_str());
}

std::vector<unsigned> Seeds() {
  std::vector<unsigned> seeds;
  const long count = EnvNumber("QUENDARIUM_MONKEY_SEEDS", 5);
  const long first = EnvNumber("QUENDARIUM_MONKEY_FIRST_SEED", 1);
  for (long i = 0; i < count; ++i) seeds.push_back(static_cast<unsigned>(first + i));
  return seeds;
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyTest, ::testing::ValuesIn(Seeds()),
                         [](const auto& info) { return "seed" + std::to_string(info.param); });

}  // namespace
