// The board of the day: one board for each date from 2000-01-01 to 2099-12-31, the same on every
// machine, made from the date alone by a generator of the game's own (no library random numbers,
// whose sequences differ between libraries). The week grows harder as newspaper puzzles do:
// Monday and Tuesday have one ON colour, Wednesday to Friday two, Saturday and Sunday three, and
// within each colour count the fewest presses never fall from one day to the next.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "modes/modes.h"

namespace {

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
long DaysFromCivil(int year, int month, int day) {
  const int y = month <= 2 ? year - 1 : year;
  const int era = y / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return static_cast<long>(era) * 146097 + doe - 719468;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// A generator of 64-bit numbers (splitmix64): the same sequence from the same seed everywhere.
class DayRandom {
 public:
  explicit DayRandom(uint64_t seed) : state_(seed) {}
  uint32_t Below(uint32_t bound) { return static_cast<uint32_t>(Next() % bound); }

 private:
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  uint64_t state_;
};

// What each day of the week asks for: its ON colours and the range of its fewest presses. The
// ranges of one colour count follow each other, so a later day never needs fewer presses.
struct DayKind {
  int colours;
  int fewest;
  int most;
};
constexpr DayKind kWeek[7] = {
    {1, 3, 4}, {1, 5, 6},             // Monday, Tuesday
    {2, 4, 5}, {2, 6, 7}, {2, 8, 9},  // Wednesday to Friday
    {3, 5, 6}, {3, 7, 9},             // Saturday, Sunday
};
// The most presses any day asks for; a scramble has up to three more than its day's fewest.
constexpr int kWeekMost = 9;
static_assert([] {
  for (const DayKind& kind : kWeek)
    if (kind.fewest > kind.most || kind.most > kWeekMost) return false;
  return true;
}());

}  // namespace

std::optional<Date> ReadDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int fields[3] = {0, 0, 0};
  const int starts[3] = {0, 5, 8};
  const int lengths[3] = {4, 2, 2};
  for (int f = 0; f < 3; ++f)
    for (int i = 0; i < lengths[f]; ++i) {
      const char c = text[starts[f] + i];
      if (c < '0' || c > '9') return std::nullopt;
      fields[f] = fields[f] * 10 + (c - '0');
    }
  const Date date{fields[0], fields[1], fields[2]};
  if (date.year < 2000 || date.year > 2099 || date.month < 1 || date.month > 12) return std::nullopt;
  if (date.day < 1 || date.day > DaysInMonth(date.year, date.month)) return std::nullopt;
  return date;
}

std::string DateText(const Date& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year % 10000, date.month % 100,
                date.day % 100);
  return text;
}

int Weekday(const Date& date) {
  // 1970-01-01 was a Thursday, day 3 of a week that starts on Monday.
  const long days = DaysFromCivil(date.year, date.month, date.day);
  return static_cast<int>(((days + 3) % 7 + 7) % 7);
}

int DailyColours(const Date& date) { return kWeek[Weekday(date)].colours; }

BoardHead DailyBoard(const Date& date) {
  const DayKind kind = kWeek[Weekday(date)];
  const long day = DaysFromCivil(date.year, date.month, date.day);
  DayRandom random(static_cast<uint64_t>(day) * 0x2545F4914F6CDD1DULL + 0x51A7E);
  BoardHead head;
  head.title = "Board of the day " + DateText(date);
  head.version = '1';
  head.colours = static_cast<char>('0' + kind.colours);
  // Scrambles by a few presses until the fewest presses back are what the day asks for. Some days
  // draw thousands of scrambles, so a draw costs little: its letters in place, and the fewest
  // presses found straight from them (a board made by presses can always be solved).
  for (;;) {
    const int count = kind.fewest + static_cast<int>(random.Below(4));
    char moves[kWeekMost + 3];
    std::uint32_t used = 0;
    for (int n = 0; n < count;) {
      const int light = static_cast<int>(random.Below(25));
      // With one colour a second press of a light would only undo the first.
      if (kind.colours == 1 && (used >> light & 1) != 0) continue;
      used |= std::uint32_t{1} << light;
      moves[n++] = static_cast<char>('A' + light);
    }
    const int fewest = FewestPressesAfter(std::string_view(moves, static_cast<std::size_t>(count)), kind.colours);
    if (fewest >= kind.fewest && fewest <= kind.most) {
      head.moves.assign(moves, static_cast<std::size_t>(count));
      return head;
    }
  }
}

std::string DailyFileName(const Date& date) {
  // "D" and YYMMDD of the date's text YYYY-MM-DD.
  const std::string text = DateText(date);
  std::string name = "D";
  name.append(text, 2, 2).append(text, 5, 2).append(text, 8, 2);
  return name;
}
