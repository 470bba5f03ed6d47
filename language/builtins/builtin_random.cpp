// Exercised by tests/language/builtins/builtin_dates_test.cpp.
#include "language/builtins/builtin_random.h"

#include <ctime>
#include <random>

namespace {

// Draws come from one shared Mersenne Twister engine, built on first use, so reseeding affects
// every later draw.
std::mt19937_64& generator() {
  static std::mt19937_64 engine([] {
    timespec now{};
    timespec_get(&now, TIME_UTC);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
  }());
  return engine;
}

}  // namespace

int32_t builtinRandom(int32_t low, int32_t high) {
  // Equal or reversed bounds return before drawing, so the engine does not advance.
  if (low >= high) return low;
  std::uniform_int_distribution<int64_t> draw(low, high);
  return static_cast<int32_t>(draw(generator()));
}

void seedBuiltinRandom(uint64_t seed) { generator().seed(seed); }
