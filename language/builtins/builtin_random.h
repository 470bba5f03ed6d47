// The language's random numbers: one generator for the process, seeded
// from the clock when first used, drawing uniformly over any integer
// range.
#pragma once

#include <cstdint>

// An integer from low to high inclusive, each equally likely; low itself
// when low is not below high.
int32_t builtinRandom(int32_t low, int32_t high);
// Seeds the generator afresh (tests repeat a draw with it).
void seedBuiltinRandom(uint64_t seed);
