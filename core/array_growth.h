// Growing the element block of an array.
#pragma once

#include <cstddef>

// Resizes *items (from qo_malloc, or null) to hold newCapacity elements of
// elementSize bytes, keeping the first `keep` elements; zero-fills the new
// room when zero is set. False with the out-of-memory error when the block
// cannot be had (the old block stays as it was).
bool qoGrowBlock(void** items, long long newCapacity, size_t elementSize, int keep, bool zero);

// The capacity after one more element is appended to a full array: a step
// of at least 10000 elements, doubling beyond that so that long arrays grow
// in amortised constant time.
long long qoNextCapacity(int capacity);
