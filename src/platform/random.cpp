// The calendar clock, the random generator of the scrambles and decimal conversion.
#include <cctype>
#include <ctime>

#include "platform/host.h"
#include "platform/platform.h"

namespace {
unsigned long randomstate = 1;
}

long CalendarSeconds() { return CurrentHost() ? CurrentHost()->CalendarSeconds() : 0; }

Date Today() {
  // The machine's clock itself: the day is asked for before the host starts.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void SeedRandom(unsigned seed) { randomstate = seed; }

// A linear congruential generator with the classic 15-bit output.
int Random() {
  randomstate = (randomstate * 214013UL + 2531011UL) & 0xFFFFFFFFUL;
  return static_cast<int>((randomstate >> 16) & 0x7FFF);
}

short DecimalValue(const char* text) {
  while (std::isspace(static_cast<unsigned char>(*text))) ++text;
  bool negative = false;
  if (*text == '-' || *text == '+') negative = *text++ == '-';
  unsigned value = 0;
  while (std::isdigit(static_cast<unsigned char>(*text))) value = (value * 10 + (*text++ - '0')) & 0xFFFF;
  if (negative) value = (0x10000 - value) & 0xFFFF;
  return static_cast<short>(static_cast<unsigned short>(value));
}
