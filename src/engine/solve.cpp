// The fewest presses that switch a board off, in ten nanoseconds or so.
//
// A light with N ON colours has m = N + 1 places on its cycle, and a press moves each light it
// reaches one place on, so only how often each light is pressed counts (0..N times; m presses of
// one light change nothing), never the order. A way of solving is a count for each light, and
// counts add light by light modulo m. Every way of solving a board differs from any other by one
// of the press patterns that change nothing (4, 27 or 16 of them), and among them the game keeps
// the one with the lowest top row, counted in base m from light A: the one a chase of every top row
// in turn meets first, and so the hint players have always been shown.
//
// That lowest way adds up as the board does: the lowest way for two boards together is the sum of
// the lowest ways for each (checked below on every pair the tables are built from, and by the
// tests on every board), so it is the sum of a table per row of lights. Chasing the lights down
// from a top row of no presses (each light of a row brought to off by pressing the light below
// it) makes each table's way of the rows below the top one, and a top row from a small table
// finishes it. Beyond the bottom row each table entry keeps what of its row no presses reach;
// those add up too, and are nothing exactly when the board can be solved.
//
// The cheapest way is then the lowest way plus one of the patterns that change nothing. The
// presses of all of them at once come from tables of presses by groups of three lights (one lane
// per pattern: 27 lanes modulo 3, 16 modulo 4), added lane by lane; the first least lane wins.
//
// A press pattern is two bit planes in one 64-bit word: light i (A = 0) is pressed bit i plus
// twice bit 32 + i times; bits 25..29 and 57..61 hold what the chase left on the bottom row.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstddef>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/engine.h"

namespace {

using Pattern = std::uint64_t;
constexpr int kHighPlane = 32;
constexpr Pattern kLowPlane = 0xFFFFFFFFu;
// Where the bottom row's remainder sits in each plane.
constexpr int kLeftBit = 25;
constexpr Pattern kLightBits = (Pattern{1} << 25) - 1;
// Every bit that is not a light's: what a way's chase left below the board.
constexpr Pattern kLeftOver = ~(kLightBits | kLightBits << kHighPlane);
// A remainder that no top row leaves.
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

// Light i's count as a pattern, and the count back.
constexpr Pattern Digit(int i, int count) {
  return static_cast<Pattern>(count & 1) << i | static_cast<Pattern>(count >> 1) << (kHighPlane + i);
}
constexpr int CountOf(Pattern p, int i) { return static_cast<int>((p >> i & 1) + 2 * (p >> (kHighPlane + i) & 1)); }

// The rank of a top row, its counts in base M from light A: the order in which a chase of every
// top row meets the ways of solving.
template <int M>
constexpr int TopRank(Pattern p) {
  int rank = 0;
  for (int x = 0, power = 1; x < 5; ++x, power *= M) rank += power * CountOf(p, x);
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
  // The remainders some top row undoes (8, 9 or 64) differ in their first lights (3, 2 or 3):
  // those name one, and the rest of a remainder beyond it is what no presses reach.
  static constexpr int kFree = M == 3 ? 2 : 3;
  static constexpr int kUndone = M == 2 ? 8 : M == 3 ? 9 : 64;
  // The lowest way of switching off one row of the board, by the row's places, and below the
  // board what of the row no presses reach.
  Pattern row[5][kRows];
  // The press patterns that change nothing, in the order of their top rows.
  Pattern still[kStill];
  // The lowest top row's chase of a dark board that leaves the opposite of each remainder, or
  // kNoWay; and each remainder some top row undoes, by its first lights.
  Pattern answer[kAnswers];
  Pattern undone[kUndone];
  // Whether the remainders that are undone do differ in their first lights.
  bool first_lights_tell = true;
};

// The first kFree lights of a remainder as a number in base M.
template <int M>
constexpr int FirstLights(Pattern left) {
  int key = 0;
  for (int x = 0, power = 1; x < Tables<M>::kFree; ++x, power *= M) key += power * CountOf(left, kLeftBit + x);
  return key;
}

template <int M>
constexpr Tables<M> Build() {
  Tables<M> t{};
  for (Pattern& a : t.answer) a = kNoWay;
  for (Pattern& u : t.undone) u = kNoWay;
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
  int undone = 0;
  for (const Pattern a : t.answer) {
    if (a == kNoWay) continue;
    const Pattern left = Negate<M>(a) & kLeftOver;
    Pattern& u = t.undone[FirstLights<M>(left)];
    if (u != kNoWay) t.first_lights_tell = false;
    u = left;
    ++undone;
  }
  if (undone != Tables<M>::kUndone) t.first_lights_tell = false;
  const std::array<int, 5> no_top{};
  for (int y = 0; y < 5; ++y)
    for (int index = 0; index < Tables<M>::kRows; ++index) {
      std::array<int, 25> need{};
      for (int x = 0, rest = index; x < 5; ++x) {
        const int place = M == 3 ? rest % 3 : rest & 1;
        rest = M == 3 ? rest / 3 : rest >> 1;
        need[5 * y + x] = (M - place) % M;
      }
      // The chase leaves `left`; the top row that undoes the remainder with its first lights
      // leaves only what no presses reach.
      const Pattern chased = Chase<M>(need, no_top);
      const Pattern undoable = t.undone[FirstLights<M>(chased & kLeftOver)];
      t.row[y][index] = Add<M>(chased, t.answer[RowIndex<M>(undoable, kLeftBit)]);
    }
  return t;
}

template <int M>
constexpr Tables<M> kTables = Build<M>();

// What the solver reads as it runs: the rows' tables and the patterns that change nothing (the
// rest of the tables is for building these, and stays with the compiler).
template <int M>
struct Ways {
  Pattern row[5][Tables<M>::kRows];
  Pattern still[Tables<M>::kStill];
};
template <int M>
constexpr Ways<M> kWays = [] {
  Ways<M> w{};
  for (int y = 0; y < 5; ++y)
    for (int i = 0; i < Tables<M>::kRows; ++i) w.row[y][i] = kTables<M>.row[y][i];
  for (int j = 0; j < Tables<M>::kStill; ++j) w.still[j] = kTables<M>.still[j];
  return w;
}();

// The lowest way for two remainders together is the sum of their lowest ways: checked for every
// pair of remainders some top row undoes.
template <int M>
constexpr bool LowestWaysAdd() {
  const Tables<M>& t = kTables<M>;
  if (!t.first_lights_tell) return false;
  for (const Pattern a : t.undone)
    for (const Pattern b : t.undone) {
      const Pattern sum = t.answer[RowIndex<M>(Add<M>(a, b), kLeftBit)];
      if (sum != Add<M>(t.answer[RowIndex<M>(a, kLeftBit)], t.answer[RowIndex<M>(b, kLeftBit)])) return false;
    }
  return true;
}
static_assert(LowestWaysAdd<2>() && LowestWaysAdd<3>() && LowestWaysAdd<4>());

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

#if defined(__SSE2__)
// The presses of a way plus each pattern that changes nothing, by groups of three lights (A to C,
// D to F, ..., Y alone): a group's counts index its table by their low bits, then their high
// bits; lane j holds the group's presses with pattern j added. The lanes beyond the patterns
// count 255 in the first group, so that they are never the least.
template <int M>
struct PressTables {
  static constexpr int kLanes = M == 3 ? 32 : 16;
  alignas(32) std::uint8_t presses[9][64][kLanes];
};

template <int M>
constexpr PressTables<M> BuildPresses() {
  PressTables<M> p{};
  for (int group = 0; group < 9; ++group)
    for (int index = 0; index < 64; ++index)
      for (int lane = 0; lane < PressTables<M>::kLanes; ++lane) {
        if (lane >= Tables<M>::kStill) {
          p.presses[group][index][lane] = group == 0 ? 255 : 0;
          continue;
        }
        const Pattern still = kTables<M>.still[lane];
        int sum = 0;
        for (int i = 0; i < 3 && 3 * group + i < 25; ++i) {
          const int count = (index >> i & 1) + 2 * (index >> (3 + i) & 1);
          sum += (count + CountOf(still, 3 * group + i)) % M;
        }
        p.presses[group][index][lane] = static_cast<std::uint8_t>(sum);
      }
  return p;
}

template <int M>
constexpr PressTables<M> kPresses = BuildPresses<M>();

// Each pattern that changes nothing as the answer's last 32 bytes (see WriteAnswer): byte 4 + i
// is light i's count.
template <int M>
struct StillCounts {
  alignas(32) std::uint8_t bytes[Tables<M>::kStill][32];
};
template <int M>
constexpr StillCounts<M> kStillCounts = [] {
  StillCounts<M> c{};
  for (int j = 0; j < Tables<M>::kStill; ++j)
    for (int i = 0; i < 25; ++i) c.bytes[j][4 + i] = static_cast<std::uint8_t>(CountOf(kTables<M>.still[j], i));
  return c;
}();

// The index of a way's group of three lights in its press table.
[[gnu::always_inline]] inline unsigned GroupIndex(Pattern way, int group) {
  return static_cast<unsigned>((way >> 3 * group & 7) | (way >> (kHighPlane + 3 * group - 3) & 070));
}

// The least byte of v in every lane.
[[gnu::always_inline]] inline __m128i LeastEverywhere(__m128i v) {
  v = _mm_min_epu8(v, _mm_shuffle_epi32(v, 0x4E));
  v = _mm_min_epu8(v, _mm_shuffle_epi32(v, 0xB1));
  v = _mm_min_epu8(v, _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xB1), 0xB1));
  return _mm_min_epu8(v, _mm_or_si128(_mm_srli_epi16(v, 8), _mm_slli_epi16(v, 8)));
}
#endif

// The cheapest of way plus each pattern that changes nothing: its presses * 32 + the first
// pattern's number that makes them. The way leaves nothing below the board.
template <int M>
[[gnu::always_inline]] inline int Cheapest(Pattern way) {
#if defined(__SSE2__)
  if constexpr (M != 2) {
    const PressTables<M>& tables = kPresses<M>;
    const __m128i* lanes = reinterpret_cast<const __m128i*>(tables.presses[0][GroupIndex(way, 0)]);
    __m128i first = _mm_load_si128(lanes);
    __m128i second = M == 3 ? _mm_load_si128(lanes + 1) : _mm_set1_epi8(-1);
    for (int group = 1; group < 9; ++group) {
      lanes = reinterpret_cast<const __m128i*>(tables.presses[group][GroupIndex(way, group)]);
      first = _mm_add_epi8(first, _mm_load_si128(lanes));
      if constexpr (M == 3) second = _mm_add_epi8(second, _mm_load_si128(lanes + 1));
    }
    const __m128i least = LeastEverywhere(_mm_min_epu8(first, second));
    const unsigned at = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(first, least))) |
                        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(second, least))) << 16;
    return (_mm_cvtsi128_si32(least) & 255) << 5 | std::countr_zero(at);
  }
#endif
  // Modulo 2, or without lanes to add side by side (the page's build, which keeps its tables
  // small): pattern by pattern.
  int key = 32 * 25 * M;
  for (int j = 0; j < Tables<M>::kStill; ++j) key = std::min(key, Cost<M>(Add<M>(way, kWays<M>.still[j])) << 5 | j);
  return key;
}


#if defined(__x86_64__) && defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
// The wider instructions that some processors of the family have: 32-byte lanes, gathering bits
// by a mask, and a bit count. Functions built for them run only where the processor has them.
#define QUENDARIUM_WIDER gnu::target("avx2,bmi2,popcnt")

[[QUENDARIUM_WIDER]] inline Pattern GroupIndexWider(Pattern way, int group) {
  return _pext_u64(way, Pattern{7} << 3 * group | Pattern{7} << (kHighPlane + 3 * group));
}
[[QUENDARIUM_WIDER]] inline __m256i Load32(const std::uint8_t* bytes) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(bytes));
}
[[QUENDARIUM_WIDER]] inline __m128i Load16(const std::uint8_t* bytes) {
  return _mm_load_si128(reinterpret_cast<const __m128i*>(bytes));
}

// Cheapest(), with a group's index gathered in one step and 32 lanes added at once.
template <int M>
[[QUENDARIUM_WIDER]] inline int CheapestWider(Pattern way) {
  const PressTables<M>& tables = kPresses<M>;
  if constexpr (M == 3) {
    __m256i sum = Load32(tables.presses[0][GroupIndexWider(way, 0)]);
    for (int group = 1; group < 9; ++group)
      sum = _mm256_add_epi8(sum, Load32(tables.presses[group][GroupIndexWider(way, group)]));
    const __m128i least =
        LeastEverywhere(_mm_min_epu8(_mm256_castsi256_si128(sum), _mm256_extracti128_si256(sum, 1)));
    const __m256i where = _mm256_cmpeq_epi8(sum, _mm256_broadcastsi128_si256(least));
    const auto at = static_cast<unsigned>(_mm256_movemask_epi8(where));
    return (_mm_cvtsi128_si32(least) & 255) << 5 | std::countr_zero(at);
  } else {
    __m128i sum = Load16(tables.presses[0][GroupIndexWider(way, 0)]);
    for (int group = 1; group < 9; ++group)
      sum = _mm_add_epi8(sum, Load16(tables.presses[group][GroupIndexWider(way, group)]));
    const __m128i least = LeastEverywhere(sum);
    const auto at = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(sum, least)));
    return (_mm_cvtsi128_si32(least) & 255) << 5 | std::countr_zero(at);
  }
}

// The answer's bytes from its presses on (the presses, then the 25 counts, then padding) as one
// vector: byte 4 + i is light i's count, bit i of each plane, picked out of the way's bytes.
struct AnswerBytes {
  alignas(32) std::uint8_t low[32], high[32], bit[32];
};
constexpr AnswerBytes kAnswerBytes = [] {
  AnswerBytes a{};
  for (int k = 0; k < 32; ++k) {
    const int light = k - 4;
    const bool counts = light >= 0 && light < 25;
    // A byte shuffled in as 0 against bit 1: never a count.
    a.low[k] = counts ? static_cast<std::uint8_t>(light / 8) : 0x80;
    a.high[k] = counts ? static_cast<std::uint8_t>(4 + light / 8) : 0x80;
    a.bit[k] = counts ? static_cast<std::uint8_t>(1 << light % 8) : 1;
  }
  return a;
}();
// The answer for way plus the pattern that changes nothing that `key` names, its presses too.
template <int M>
[[QUENDARIUM_WIDER]] inline void WriteAnswerWider(Pattern way, int key, Solution& answer) {
  const __m256i planes = _mm256_set1_epi64x(static_cast<long long>(way));
  const __m256i bit = Load32(kAnswerBytes.bit);
  // Each light's bit of a plane as 0 or -1.
  const __m256i low =
      _mm256_cmpeq_epi8(_mm256_and_si256(_mm256_shuffle_epi8(planes, Load32(kAnswerBytes.low)), bit), bit);
  __m256i counts = _mm256_sub_epi8(Load32(kStillCounts<M>.bytes[key & 31]), low);
  if constexpr (M != 2) {
    const __m256i high =
        _mm256_cmpeq_epi8(_mm256_and_si256(_mm256_shuffle_epi8(planes, Load32(kAnswerBytes.high)), bit), bit);
    counts = _mm256_sub_epi8(counts, _mm256_add_epi8(high, high));
  }
  // The sums modulo M: modulo 3 a sum of 3 or 4 less 3, the others' their low bits.
  if constexpr (M == 3) counts = _mm256_min_epu8(counts, _mm256_sub_epi8(counts, _mm256_set1_epi8(3)));
  else counts = _mm256_and_si256(counts, _mm256_set1_epi8(M - 1));
  counts = _mm256_insert_epi32(counts, key >> 5, 0);
  answer.solvable = true;
  std::memcpy(reinterpret_cast<unsigned char*>(&answer) + offsetof(Solution, presses), &counts, 32);
}
#else
template <int M>
int CheapestWider(Pattern way) { return Cheapest<M>(way); }
template <int M>
void WriteAnswerWider(Pattern, int, Solution&) {}
#endif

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

// The answer for way plus the pattern that changes nothing that `key` names: solvable, the
// presses (key / 32) and each light's count, light A's first. The presses and the counts fill the
// answer's last 32 bytes.
static_assert(offsetof(Solution, times) == offsetof(Solution, presses) + 4 &&
              sizeof(Solution) == offsetof(Solution, presses) + 32);
template <int M>
[[gnu::always_inline]] inline void WriteAnswer(Pattern way, int key, Solution& answer) {
  answer.solvable = true;
#if defined(__SSE2__)
  // Byte i of the first sixteen and of the next sixteen: bit i of a plane, as 0 or -1.
  const auto spread = [](Pattern plane, __m128i& first, __m128i& second) {
    const __m128i v = _mm_cvtsi32_si128(static_cast<int>(plane & kLightBits));
    const __m128i bytes = _mm_unpacklo_epi8(v, v);
    const __m128i fours = _mm_unpacklo_epi16(bytes, bytes);
    const __m128i bit = _mm_set1_epi64x(static_cast<long long>(0x8040201008040201u));
    first = _mm_cmpeq_epi8(_mm_and_si128(_mm_unpacklo_epi32(fours, fours), bit), bit);
    second = _mm_cmpeq_epi8(_mm_and_si128(_mm_unpackhi_epi32(fours, fours), bit), bit);
  };
  __m128i first, second;
  spread(way, first, second);
  if constexpr (M != 2) {
    __m128i twice_first, twice_second;
    spread(way >> kHighPlane, twice_first, twice_second);
    first = _mm_add_epi8(first, _mm_add_epi8(twice_first, twice_first));
    second = _mm_add_epi8(second, _mm_add_epi8(twice_second, twice_second));
  }
  // Four bytes on, behind the presses; then the pattern's counts added.
  const auto* still = reinterpret_cast<const __m128i*>(kStillCounts<M>.bytes[key & 31]);
  __m128i head = _mm_sub_epi8(_mm_load_si128(still), _mm_slli_si128(first, 4));
  const __m128i shifted = _mm_or_si128(_mm_srli_si128(first, 12), _mm_slli_si128(second, 4));
  __m128i tail = _mm_sub_epi8(_mm_load_si128(still + 1), shifted);
  // The sums modulo M: modulo 3 a sum of 3 or 4 less 3, the others' their low bits.
  if constexpr (M == 3) {
    head = _mm_min_epu8(head, _mm_sub_epi8(head, _mm_set1_epi8(3)));
    tail = _mm_min_epu8(tail, _mm_sub_epi8(tail, _mm_set1_epi8(3)));
  } else {
    head = _mm_and_si128(head, _mm_set1_epi8(M - 1));
    tail = _mm_and_si128(tail, _mm_set1_epi8(M - 1));
  }
  head = _mm_or_si128(head, _mm_cvtsi32_si128(key >> 5));
  unsigned char* out = reinterpret_cast<unsigned char*>(&answer) + offsetof(Solution, presses);
  std::memcpy(out, &head, 16);
  std::memcpy(out + 16, &tail, 16);
#else
  const Pattern cheapest = Add<M>(way, kWays<M>.still[key & 31]);
  answer.presses = key >> 5;
  for (int i = 0; i < 25; ++i) answer.times[i / 5][i % 5] = static_cast<signed char>(CountOf(cheapest, i));
#endif
}

// The lowest way modulo 3 and what no presses reach: the rows' tables by their places in base 3.
[[gnu::always_inline]] inline Pattern LowestWay3(const Lights& lights) {
  const Ways<3>& t = kWays<3>;
  Pattern row[5];
#if defined(__SSE2__) && defined(__x86_64__)
  // A row's five places as bytes times 81, 27, 9, 3, 1 in the bytes of a multiplier: the fifth
  // byte of the product is the row in base 3 (no byte below it passes 255 to carry).
  const auto places = [](const signed char* state) {
    const __m128i states = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state));
    return _mm_and_si128(states, _mm_cmpgt_epi8(states, _mm_setzero_si128()));
  };
  const __m128i first = places(&lights.state[0][0]), second = places(&lights.state[0][0] + 9);
  const __m128i rows[5] = {first, _mm_srli_si128(first, 5), _mm_srli_si128(second, 1), _mm_srli_si128(second, 6),
                           _mm_srli_si128(second, 11)};
  for (int y = 0; y < 5; ++y)
    row[y] = t.row[y][static_cast<std::uint64_t>(_mm_cvtsi128_si64(rows[y])) * 0x0103091B51u >> 32 & 255];
#else
  const Pattern places = Places<3>(lights);
  for (int y = 0; y < 5; ++y) row[y] = t.row[y][RowIndex<3>(places, 5 * y)];
#endif
  return Add<3>(Add<3>(Add<3>(row[0], row[1]), Add<3>(row[2], row[3])), row[4]);
}

template <int M, bool Wider>
[[gnu::always_inline]] inline Solution Solve(const Lights& lights) {
  const Ways<M>& t = kWays<M>;
  Pattern way = 0;
  if constexpr (M == 4) {
    // The lights at 1 and 3 once, those at 2 and 3 twice; only the low plane counts when doubled.
    const Pattern places = Places<M>(lights);
    Pattern twice = 0;
    for (int y = 0; y < 5; ++y) {
      way = Add<M>(way, t.row[y][places >> 5 * y & 31]);
      twice ^= t.row[y][places >> (kHighPlane + 5 * y) & 31];
    }
    way = Add<M>(way, (twice & kLowPlane) << kHighPlane);
  } else if constexpr (M == 3) {
    way = LowestWay3(lights);
  } else {
    const Pattern places = Places<M>(lights);
    for (int y = 0; y < 5; ++y) way ^= t.row[y][places >> 5 * y & 31];
  }
  // One answer, returned from every branch, is built where the caller wants it.
  Solution best;
  if ((way & kLeftOver) != 0) {
    best = Solution{};
    return best;
  }
  const int key = Wider && M != 2 ? CheapestWider<M>(way) : Cheapest<M>(way);
  if constexpr (Wider) WriteAnswerWider<M>(way, key, best);
  else WriteAnswer<M>(way, key, best);
  return best;
}

// The light a move letter names ('A'..'Y', either case), or -1.
int LightOfLetter(char c) {
  const int n = c >= 'a' ? c - 'a' : c - 'A';
  return n >= 0 && n < 25 ? n : -1;
}

template <int M, bool Wider>
[[gnu::always_inline]] inline int FewestAfter(std::string_view moves) {
  Pattern pressed = 0;
  for (const char c : moves)
    if (const int light = LightOfLetter(c); light >= 0) pressed = Add<M>(pressed, Pattern{1} << light);
  const Pattern undo = Negate<M>(pressed);
  return (Wider && M != 2 ? CheapestWider<M>(undo) : Cheapest<M>(undo)) >> 5;
}

template <int M>
Solution SolvePlain(const Lights& lights) { return Solve<M, false>(lights); }
template <int M>
int FewestAfterPlain(std::string_view moves) { return FewestAfter<M, false>(moves); }

#if defined(__x86_64__) && defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
// The same with the processor's own bit count, and with the wider instructions too.
template <int M>
[[gnu::target("popcnt")]] Solution SolveCounting(const Lights& lights) { return Solve<M, false>(lights); }
template <int M>
[[gnu::target("popcnt")]] int FewestAfterCounting(std::string_view moves) { return FewestAfter<M, false>(moves); }
template <int M>
[[QUENDARIUM_WIDER, gnu::flatten]] Solution SolveWider(const Lights& lights) { return Solve<M, true>(lights); }
template <int M>
[[QUENDARIUM_WIDER, gnu::flatten]] int FewestAfterWider(std::string_view moves) { return FewestAfter<M, true>(moves); }

enum class Instructions { kPlain, kCounting, kWider };
Instructions ProcessorInstructions() {
  __builtin_cpu_init();
  if (__builtin_cpu_supports("popcnt") == 0) return Instructions::kPlain;
  // The first two generations of one maker's processors gather bits by a mask a bit at a time.
  const bool slow_gather = __builtin_cpu_is("znver1") != 0 || __builtin_cpu_is("znver2") != 0;
  if (__builtin_cpu_supports("avx2") != 0 && __builtin_cpu_supports("bmi2") != 0 && !slow_gather)
    return Instructions::kWider;
  return Instructions::kCounting;
}
#endif

// The solvers for one, two and three ON colours of one build.
struct Solvers {
  Solution (*solve[3])(const Lights&);
  int (*after[3])(std::string_view);
};
// The builds this processor can run, the widest first: the one the game uses.
struct Builds {
  Solvers build[3];
  int count;
};
// Found at the first call, whenever that is (even from another file's start-up).
const Builds& Runnable() {
  static const Builds builds = [] {
    Builds b{};
#if defined(__x86_64__) && defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
    const Instructions reach = ProcessorInstructions();
    if (reach == Instructions::kWider)
      b.build[b.count++] = Solvers{{SolveWider<2>, SolveWider<3>, SolveWider<4>},
                                   {FewestAfterWider<2>, FewestAfterWider<3>, FewestAfterWider<4>}};
    if (reach != Instructions::kPlain)
      b.build[b.count++] = Solvers{{SolveCounting<2>, SolveCounting<3>, SolveCounting<4>},
                                   {FewestAfterCounting<2>, FewestAfterCounting<3>, FewestAfterCounting<4>}};
#endif
    b.build[b.count++] = Solvers{{SolvePlain<2>, SolvePlain<3>, SolvePlain<4>},
                                 {FewestAfterPlain<2>, FewestAfterPlain<3>, FewestAfterPlain<4>}};
    return b;
  }();
  return builds;
}

const Solvers& SolversOf(int build) {
  const Builds& builds = Runnable();
  return builds.build[std::clamp(build, 0, builds.count - 1)];
}

// 0, 1 or 2 for one, two or three ON colours; one for anything else.
int Kind(int colours) { return colours == 2 ? 1 : colours == 3 ? 2 : 0; }

}  // namespace

Solution FewestPresses(const Lights& lights) { return Runnable().build[0].solve[Kind(lights.colours)](lights); }

int FewestPressesAfter(std::string_view moves, int colours) {
  return Runnable().build[0].after[Kind(colours)](moves);
}

int SolverBuilds() { return Runnable().count; }

Solution FewestPressesBy(int build, const Lights& lights) {
  return SolversOf(build).solve[Kind(lights.colours)](lights);
}

int FewestPressesAfterBy(int build, std::string_view moves, int colours) {
  return SolversOf(build).after[Kind(colours)](moves);
}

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

Lights LightsAfter(std::string_view moves, int colours, Reach reach) {
  Lights lights{};
  lights.colours = colours;
  for (auto& row : lights.state)
    for (signed char& state : row) state = -1;
  for (const char c : moves) {
    const int light = LightOfLetter(c);
    if (light < 0) continue;
    for (const LightStep& step : ReachOf(reach)) {
      const int y = light / 5 + step.dy;
      const int x = light % 5 + step.dx;
      if (y >= 0 && y < 5 && x >= 0 && x < 5) lights.state[y][x] = StepOn(lights.state[y][x], colours);
    }
  }
  return lights;
}
