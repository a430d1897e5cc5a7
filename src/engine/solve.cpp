// The fewest presses that switch a board off, in a few tens of nanoseconds.
//
// A light with N ON colours has m = N + 1 places on its cycle, and a press moves each light it
// reaches one place on, so only how often each light is pressed counts (0..N times; m presses of
// one light change nothing), never the order. A way of solving is a count for each light, and
// counts add light by light modulo m. Chasing the lights down from a top row of no presses (each
// light of a row brought to off by pressing the light below it, the only press left that reaches
// it) forces the presses of rows 2 to 5 and leaves something on the bottom row; the chase only
// adds, so both are the sum of what each row of the board gives alone, read from a table per row.
// A top row whose own chase leaves the opposite on the bottom row (one per remainder, from a
// second table; none at all when no presses solve the board) completes a way of solving. Every
// other way differs from it by one of the press patterns that change nothing (4, 27 or 16 of
// them), so the cheapest of those sums is the fewest presses. Among equally cheap ways the answer
// is the one with the lowest top row, counted in base m from light A: the one a chase of every top
// row in turn keeps, and so the hint players have always been shown.
//
// A press pattern is two bit planes in one 64-bit word: light i (A = 0) is pressed bit i plus
// twice bit 32 + i times; bits 25..29 and 57..61 hold what the chase left on the bottom row.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/engine.h"

namespace {

using Pattern = std::uint64_t;
constexpr int kHighPlane = 32;
constexpr Pattern kLowPlane = 0xFFFFFFFFu;
// Where the bottom row's remainder sits in each plane.
constexpr int kLeftBit = 25;
// A remainder that no top row leaves: the board cannot be solved.
constexpr Pattern kNoWay = ~Pattern{0};

constexpr Pattern SwapPlanes(Pattern p) { return (p << kHighPlane) | (p >> kHighPlane); }

// The press counts of a and b added light by light modulo M.
template <int M>
constexpr Pattern Add(Pattern a, Pattern b) {
  if constexpr (M == 2) {
    return a ^ b;
  } else if constexpr (M == 4) {
    // Two-bit counters: the low planes' carry goes into the high plane.
    return a ^ b ^ ((a & b & kLowPlane) << kHighPlane);
  } else {
    // Modulo 3 a count is 1 in the low plane or 2 in the high one: the sum is 1 for 0 + 1, 1 + 0
    // and 2 + 2, and 2 for the same with 1 and 2 exchanged.
    const Pattern as = SwapPlanes(a), bs = SwapPlanes(b);
    return (as & bs) | ((a ^ b) & ~(as | bs));
  }
}

// The counts that undo p: m - c for each count c.
template <int M>
constexpr Pattern Negate(Pattern p) {
  if constexpr (M == 2) return p;
  else if constexpr (M == 3) return SwapPlanes(p);
  else return p ^ ((p & kLowPlane) << kHighPlane);
}

// The number of presses of a pattern with nothing left on the bottom row.
template <int M>
int Cost(Pattern p) {
  if constexpr (M == 2) return std::popcount(p);
  else return std::popcount(p) + std::popcount(p >> kHighPlane);
}

// Light i's count as a pattern.
constexpr Pattern Digit(int i, int count) {
  return static_cast<Pattern>(count & 1) << i | static_cast<Pattern>(count >> 1) << (kHighPlane + i);
}

// The rank of a top row, its counts in base M from light A: the order in which a chase of every
// top row meets the ways of solving.
template <int M>
constexpr int TopRank(Pattern p) {
  int rank = 0;
  for (int x = 0, power = 1; x < 5; ++x, power *= M)
    rank += power * static_cast<int>((p >> x & 1) + 2 * (p >> (kHighPlane + x) & 1));
  return rank;
}

// Five bits as a number in base 3: the rank of five counts of 1.
constexpr std::array<int, 32> kBase3 = [] {
  std::array<int, 32> ranks{};
  for (int bits = 0; bits < 32; ++bits)
    for (int x = 0, power = 1; x < 5; ++x, power *= 3) ranks[bits] += (bits >> x & 1) * power;
  return ranks;
}();

// Five counts (or places) from bit `shift` on as a table index: modulo 2 their bits, modulo 3
// their number in base 3, modulo 4 the low plane's bits, then the high plane's.
template <int M>
constexpr int RowIndex(Pattern p, int shift) {
  const int low = static_cast<int>(p >> shift & 31);
  const int high = static_cast<int>(p >> (kHighPlane + shift) & 31);
  if constexpr (M == 2) return low;
  else if constexpr (M == 3) return kBase3[low] + 2 * kBase3[high];
  else return low | high << 5;
}

// Chases a board down from a top row of presses: `need` holds the steps each light still has to
// go to come round to off (light i at [i]), `top` the top row's counts. Returns every light's
// presses, with what is left on the bottom row in the remainder bits.
template <int M>
constexpr Pattern Chase(const std::array<int, 25>& need, const std::array<int, 5>& top) {
  int press[7][7] = {};
  for (int x = 1; x <= 5; ++x) press[1][x] = top[x - 1];
  for (int y = 1; y <= 5; ++y)
    for (int x = 1; x <= 5; ++x) {
      const int got = press[y][x] + press[y][x - 1] + press[y][x + 1] + press[y - 1][x];
      // The light below brings this one to off; under the bottom row it is what is left.
      press[y + 1][x] = ((need[5 * (y - 1) + x - 1] - got) % M + M) % M;
    }
  Pattern p = 0;
  for (int y = 1; y <= 5; ++y)
    for (int x = 1; x <= 5; ++x) p |= Digit(5 * (y - 1) + x - 1, press[y][x]);
  for (int x = 1; x <= 5; ++x) p |= Digit(kLeftBit + x - 1, press[6][x]);
  return p;
}

template <int M>
struct Tables {
  // A row's table is looked up by its places: modulo 2 by its lights on, modulo 3 by its places
  // in base 3, modulo 4 by its lights at 1 and 3 and again by those at 2 and 3, which add twice
  // what the same lights at 1 make; so each table stays small enough for the nearest cache.
  static constexpr int kRows = M == 3 ? 243 : 32;
  static constexpr int kAnswers = M == 2 ? 32 : M == 3 ? 243 : 1024;
  static constexpr int kStill = M == 2 ? 4 : M == 3 ? 27 : 16;
  // What the chase from an empty top row makes of one row of the board, by the row's places.
  Pattern row[5][kRows];
  // A top row's chase of a dark board that leaves the opposite of each remainder, or kNoWay.
  Pattern answer[kAnswers];
  // The press patterns that change nothing, in the order of their top rows.
  Pattern still[kStill];
};

template <int M>
constexpr Tables<M> Build() {
  Tables<M> t{};
  const std::array<int, 5> no_top{};
  for (int y = 0; y < 5; ++y)
    for (int index = 0; index < Tables<M>::kRows; ++index) {
      std::array<int, 25> need{};
      for (int x = 0, rest = index; x < 5; ++x) {
        const int place = M == 3 ? rest % 3 : rest & 1;
        rest = M == 3 ? rest / 3 : rest >> 1;
        need[5 * y + x] = (M - place) % M;
      }
      t.row[y][index] = Chase<M>(need, no_top);
    }
  for (Pattern& a : t.answer) a = kNoWay;
  const std::array<int, 25> dark{};
  int still = 0;
  int tops = 1;
  for (int x = 0; x < 5; ++x) tops *= M;
  for (int top = 0; top < tops; ++top) {
    std::array<int, 5> counts{};
    for (int x = 0, rest = top; x < 5; ++x, rest /= M) counts[x] = rest % M;
    const Pattern p = Chase<M>(dark, counts);
    Pattern& a = t.answer[RowIndex<M>(Negate<M>(p), kLeftBit)];
    if (a == kNoWay) a = p;
    if (RowIndex<M>(p, kLeftBit) == 0) t.still[still++] = p;
  }
  return t;
}

template <int M>
constexpr Tables<M> kTables = Build<M>();

// Modulo 3, adding a fixed pattern k moves each light's count by 0, 1 or 2 places: the sum's low
// plane (its 1s) takes x's 1s where k has 0, x's 0s where k has 1 and x's 2s where k has 2, and
// the high plane the same one place on. So a sum is three masks: of x, of its planes exchanged,
// and of its 0s in both planes.
struct StillMasks {
  Pattern same, zeros, exchanged;
};
constexpr std::array<StillMasks, 27> kStillMasks3 = [] {
  std::array<StillMasks, 27> masks{};
  for (int j = 0; j < 27; ++j) {
    const Pattern k = kTables<3>.still[j];
    const Pattern ones = k & kLowPlane, twos = k >> kHighPlane;
    const Pattern naughts = ~(ones | twos) & ((Pattern{1} << 25) - 1);
    masks[j] = {naughts | naughts << kHighPlane, ones | twos << kHighPlane, twos | ones << kHighPlane};
  }
  return masks;
}();

// way + still[j]; modulo 3 by the masks above.
template <int M>
[[gnu::always_inline]] inline Pattern AddStill(Pattern way, int j) {
  if constexpr (M == 3) {
    const Pattern zeros = ~(way | SwapPlanes(way));
    const StillMasks& m = kStillMasks3[j];
    return (way & m.same) | (zeros & m.zeros) | (SwapPlanes(way) & m.exchanged);
  } else {
    return Add<M>(way, kTables<M>.still[j]);
  }
}

// The cheapest way is found without comparing top rows: every remainder's answer is the lowest
// top row that leaves it, and the patterns that change nothing come in the order of their top
// rows, so that adding them keeps that order. Checked here for every remainder.
template <int M>
constexpr bool AddingKeepsTheTopRowOrder() {
  for (const Pattern answer : kTables<M>.answer) {
    if (answer == kNoWay) continue;
    for (int j = 1; j < Tables<M>::kStill; ++j)
      if (TopRank<M>(Add<M>(answer, kTables<M>.still[j - 1])) >= TopRank<M>(Add<M>(answer, kTables<M>.still[j])))
        return false;
  }
  return true;
}
static_assert(AddingKeepsTheTopRowOrder<2>() && AddingKeepsTheTopRowOrder<3>() && AddingKeepsTheTopRowOrder<4>());

// Every light's place on its cycle (0 off, k for ON colour k) as a pattern.
template <int M>
Pattern Places(const Lights& lights) {
#if defined(__SSE2__)
  // Sixteen lights at a time: the bytes of lights on, and the low and high bits of their places.
  const signed char* state = &lights.state[0][0];
  Pattern low = 0, high = 0;
  for (const int first : {0, 9}) {
    const __m128i states = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state + first));
    const __m128i places = _mm_and_si128(states, _mm_cmpgt_epi8(states, _mm_setzero_si128()));
    // Lights 0..15 from the first load, 16..24 from the second.
    const int keep = first == 0 ? 0 : 16 - first;
    low |= static_cast<Pattern>(_mm_movemask_epi8(_mm_slli_epi16(places, 7)) >> keep) << (first + keep);
    if constexpr (M != 2)
      high |= static_cast<Pattern>(_mm_movemask_epi8(_mm_slli_epi16(places, 6)) >> keep) << (first + keep);
  }
  return low | high << kHighPlane;
#else
  Pattern p = 0;
  for (int i = 0; i < 25; ++i) {
    const signed char state = lights.state[i / 5][i % 5];
    if (state > 0) p |= Digit(i, state);
  }
  return p;
#endif
}

// Five bits as the lowest bits of a row's five bytes, light A's first in memory.
std::uint64_t SpreadRow(Pattern bits) {
  const std::uint64_t spread = (bits & 31) * 0x10204081 & 0x0101010101;
  if constexpr (std::endian::native == std::endian::little) return spread;
  else return __builtin_bswap64(spread);
}

template <int M>
[[gnu::always_inline]] inline Solution Solve(const Lights& lights) {
  const Tables<M>& t = kTables<M>;
  const Pattern places = Places<M>(lights);
  Pattern way = 0;
  if constexpr (M == 4) {
    // The lights at 1 and 3 once, those at 2 and 3 twice; only the low plane counts when doubled.
    Pattern twice = 0;
    for (int y = 0; y < 5; ++y) {
      way = Add<M>(way, t.row[y][places >> 5 * y & 31]);
      twice ^= t.row[y][places >> (kHighPlane + 5 * y) & 31];
    }
    way = Add<M>(way, (twice & kLowPlane) << kHighPlane);
  } else {
    for (int y = 0; y < 5; ++y) way = Add<M>(way, t.row[y][RowIndex<M>(places, 5 * y)]);
  }
  Solution best{};
  const Pattern rest = t.answer[RowIndex<M>(way, kLeftBit)];
  if (rest == kNoWay) return best;
  way = Add<M>(way, rest);
  // The first cheapest way is the one with the lowest top row: the least of cost * 32 + its number.
  int key = 32 * 25 * M;
  for (int j = 0; j < Tables<M>::kStill; ++j) key = std::min(key, Cost<M>(AddStill<M>(way, j)) << 5 | j);
  const int fewest = key >> 5;
  const Pattern best_way = Add<M>(way, t.still[key & 31]);
  best.solvable = true;
  best.presses = fewest;
#pragma GCC unroll 5
  for (int y = 0; y < 5; ++y) {
    std::uint64_t row = SpreadRow(best_way >> 5 * y);
    if constexpr (M != 2) row += 2 * SpreadRow(best_way >> (kHighPlane + 5 * y));
    std::memcpy(best.times[y], &row, 5);
  }
  return best;
}

// The light a move letter names ('A'..'Y', either case), or -1.
int LightOfLetter(char c) {
  const int n = c >= 'a' ? c - 'a' : c - 'A';
  return n >= 0 && n < 25 ? n : -1;
}

template <int M>
[[gnu::always_inline]] inline int FewestAfter(std::string_view moves) {
  Pattern pressed = 0;
  for (const char c : moves)
    if (const int light = LightOfLetter(c); light >= 0) pressed = Add<M>(pressed, Pattern{1} << light);
  const Pattern undo = Negate<M>(pressed);
  int fewest = 25 * M;
  for (const Pattern still : kTables<M>.still) fewest = std::min(fewest, Cost<M>(Add<M>(undo, still)));
  return fewest;
}

template <int M>
Solution SolvePlain(const Lights& lights) { return Solve<M>(lights); }
template <int M>
int FewestAfterPlain(std::string_view moves) { return FewestAfter<M>(moves); }

// The same, with the processor's own bit count where it has one.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
template <int M>
[[gnu::target("popcnt")]] Solution SolveCounting(const Lights& lights) { return Solve<M>(lights); }
template <int M>
[[gnu::target("popcnt")]] int FewestAfterCounting(std::string_view moves) { return FewestAfter<M>(moves); }
bool CountsBits() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("popcnt") != 0;
}
#else
template <int M>
Solution SolveCounting(const Lights& lights) { return Solve<M>(lights); }
template <int M>
int FewestAfterCounting(std::string_view moves) { return FewestAfter<M>(moves); }
bool CountsBits() { return true; }
#endif

// The solvers for one, two and three ON colours, chosen once for this processor.
struct Solvers {
  Solution (*solve[3])(const Lights&);
  int (*after[3])(std::string_view);
};
// Chosen at the first call, whenever that is (even from another file's start-up).
const Solvers& Chosen() {
  static const Solvers solvers =
      CountsBits() ? Solvers{{SolveCounting<2>, SolveCounting<3>, SolveCounting<4>},
                             {FewestAfterCounting<2>, FewestAfterCounting<3>, FewestAfterCounting<4>}}
                   : Solvers{{SolvePlain<2>, SolvePlain<3>, SolvePlain<4>},
                             {FewestAfterPlain<2>, FewestAfterPlain<3>, FewestAfterPlain<4>}};
  return solvers;
}

// 0, 1 or 2 for one, two or three ON colours; one for anything else.
int Kind(int colours) { return colours == 2 ? 1 : colours == 3 ? 2 : 0; }

}  // namespace

Solution FewestPresses(const Lights& lights) { return Chosen().solve[Kind(lights.colours)](lights); }

int FewestPressesAfter(std::string_view moves, int colours) { return Chosen().after[Kind(colours)](moves); }

Lights LightsNow(const Board& b) {
  Lights lights{};
  lights.colours = b.boardcolours;
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) lights.state[y][x] = b.status[y + 1][x + 1];
  return lights;
}

char FirstPress(const Solution& solution) {
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x)
      if (solution.times[y][x] != 0) return static_cast<char>('A' + 5 * y + x);
  return ' ';
}

Lights LightsAfter(std::string_view moves, int colours) {
  Lights lights{};
  lights.colours = colours;
  for (auto& row : lights.state)
    for (signed char& state : row) state = -1;
  for (const char c : moves) {
    const int light = LightOfLetter(c);
    if (light < 0) continue;
    for (const LightStep& step : ReachOf(Reach::kCross)) {
      const int y = light / 5 + step.dy;
      const int x = light % 5 + step.dx;
      if (y >= 0 && y < 5 && x >= 0 && x < 5) lights.state[y][x] = StepOn(lights.state[y][x], colours);
    }
  }
  return lights;
}
