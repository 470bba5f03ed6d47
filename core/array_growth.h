// Growing the element block of an array.
#pragma once

#include <cstddef>

// Blocks from this size on are worth starting on a huge page.
inline constexpr size_t kQoHugePagedFrom = size_t{1} << 20;

// A block of at least `bytes` that starts on a huge page, its size rounded
// up to whole huge pages, advised for huge pages: a block touched all over
// (the order of a million records, a sort) then costs a page fault per
// 2 MB where the system has huge pages, not one per 4 KB page. Not
// cleared; null when it cannot be had; freed with qo_free.
void* qoAllocHugePaged(size_t bytes);

// Resizes *items (from qo_malloc, or null) to hold newCapacity elements of
// elementSize bytes, keeping the first `keep` elements; zero-fills the new
// room when zero is set. False with the out-of-memory error when the block
// cannot be had (the old block stays as it was).
bool qoGrowBlock(void** items, long long newCapacity, size_t elementSize, int keep, bool zero);

// The capacity after one more element is appended to a full array: a step
// of at least 10000 elements, doubling beyond that so that long arrays grow
// in amortised constant time.
long long qoNextCapacity(int capacity);
