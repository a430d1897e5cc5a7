// The board of the day: the same board for a date on every machine, harder through the week,
// always solvable and never already solved.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/engine.h"
#include "modes/modes.h"

namespace {

Date Next(Date date) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = date.year % 4 == 0 && (date.year % 100 != 0 || date.year % 400 == 0);
  const int last = date.month == 2 && leap ? 29 : kDays[date.month - 1];
  if (++date.day > last) {
    date.day = 1;
    if (++date.month > 12) {
      date.month = 1;
      ++date.year;
    }
  }
  return date;
}

int Fewest(const BoardHead& head) {
  const Solution solution = FewestPresses(LightsAfter(head.moves, head.colours - '0'));
  EXPECT_TRUE(solution.solvable) << head.title;
  return solution.presses;
}

TEST(DailyTest, DatesAreReadOnlyWhenTheyAreDatesOfTheCentury) {
  struct Case {
    const char* text;
    bool good;
  };
  const Case cases[] = {
      {"2026-12-22", true},  {"2000-01-01", true},  {"2099-12-31", true},
      {"2000-02-29", true},  {"2096-02-29", true},  {"2026-02-30", false},
      {"2001-02-29", false}, {"26-12-22", false},   {"", false},
      {"1999-12-31", false}, {"2100-01-01", false}, {"2026-13-01", false},
      {"2026-00-10", false}, {"2026-12-00", false}, {"2026-1-22", false},
      {"2026-12-22x", false}, {"2026/12/22", false}, {"+026-12-22", false},
  };
  for (const Case& c : cases) {
    const auto date = ReadDate(c.text);
    EXPECT_EQ(date.has_value(), c.good) << c.text;
    if (date) {
      EXPECT_EQ(DateText(*date), c.text);
    }
  }
}

TEST(DailyTest, TheDaysBoardIsPinnedForEveryMachine) {
  // These codes must never change: players compare their day's board by them.
  struct Case {
    const char* date;
    const char* code;
  };
  const Case cases[] = {
      {"2026-12-21", "DQhCb2FyZCBvZiB0aGUgZGF5IDIwMjYtMTItMjGSWzwUqy"},
      {"2026-12-22", "DQpCb2FyZCBvZiB0aGUgZGF5IDIwMjYtMTItMjKzZXcL4w1"},
      {"2026-12-26", "TQxCb2FyZCBvZiB0aGUgZGF5IDIwMjYtMTItMjZ5CEIoX1vJ"},
      {"2000-01-01", "TQxCb2FyZCBvZiB0aGUgZGF5IDIwMDAtMDEtMDEY3vw8nFVw"},
      {"2099-12-31", "LRBCb2FyZCBvZiB0aGUgZGF5IDIwOTktMTItMzFkIDMYwQXcTA"},
  };
  for (const Case& c : cases) {
    const BoardHead head = DailyBoard(*ReadDate(c.date));
    EXPECT_EQ(BoardCode(head), c.code) << c.date;
    EXPECT_EQ(head.title, std::string("Board of the day ") + c.date);
  }
  EXPECT_EQ(Weekday(*ReadDate("2026-12-22")), 1);
  EXPECT_EQ(Weekday(*ReadDate("2000-01-01")), 5);
  EXPECT_EQ(DailyFileName(*ReadDate("2026-12-22")), "D261222");
}

TEST(DailyTest, EveryWeekGrowsHarderAndEveryDayCanBeWon) {
  const int colours[7] = {1, 1, 2, 2, 2, 3, 3};
  // Every day of a whole year, from a Monday.
  Date date = *ReadDate("2025-12-29");
  int before = 0;
  for (int day = 0; day < 364; ++day, date = Next(date)) {
    const int weekday = day % 7;
    ASSERT_EQ(Weekday(date), weekday) << DateText(date);
    const BoardHead head = DailyBoard(date);
    ASSERT_EQ(head.colours - '0', colours[weekday]) << DateText(date);
    ASSERT_EQ(head.version, '1');
    ASSERT_FALSE(BoardCode(head).empty());
    const int fewest = Fewest(head);
    ASSERT_GE(fewest, 1) << DateText(date);
    // A day with the same colours as the day before needs no fewer presses.
    if (weekday > 0 && colours[weekday] == colours[weekday - 1]) {
      ASSERT_GE(fewest, before) << DateText(date);
    }
    before = fewest;
  }
}

// Every day from 2000-01-01 to 2099-12-31 keeps the board the game has always drawn for it: a
// checksum (64-bit FNV-1a) of the codes of each quarter of the century, each code followed by a
// line feed, taken before the draw was made faster. Four tests, so that they run side by side.
class CenturyTest : public testing::TestWithParam<int> {};

TEST_P(CenturyTest, EveryDayKeepsItsBoard) {
  struct Quarter {
    int first_year, days;
    std::uint64_t sum;
  };
  static constexpr Quarter kQuarters[4] = {
      {2000, 9132, 0x32e5e29d5024f9c2u},
      {2025, 9131, 0xb46aa2dacd9c1240u},
      {2050, 9131, 0x855f34327b9a603cu},
      {2075, 9131, 0x97718151f74b4376u},
  };
  const Quarter& quarter = kQuarters[GetParam()];
  std::uint64_t sum = 0xcbf29ce484222325u;
  int days = 0;
  for (Date date{quarter.first_year, 1, 1}; date.year < quarter.first_year + 25; date = Next(date), ++days) {
    for (const char c : BoardCode(DailyBoard(date)) + "\n") {
      sum ^= static_cast<unsigned char>(c);
      sum *= 0x100000001b3u;
    }
  }
  EXPECT_EQ(days, quarter.days);
  EXPECT_EQ(sum, quarter.sum) << "the boards of the days from " << quarter.first_year << " to "
                              << quarter.first_year + 24 << " changed";
}

INSTANTIATE_TEST_SUITE_P(Quarters, CenturyTest, testing::Range(0, 4));

}  // namespace
