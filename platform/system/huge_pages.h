// Large blocks of memory backed by huge pages where the system offers them:
// memory touched for the first time costs a page fault per 4 KB page, which
// a block of many megabytes filled in one go (the order of a large table,
// a sort) pays thousands of times over.
#pragma once

#include <cstddef>

namespace qoplat {

// Blocks of at least this size are worth advising.
inline constexpr size_t kHugePageBytes = size_t{2} << 20;

// Asks that the untouched parts of the block that cover whole huge pages be
// backed by huge pages when first touched. Only advice: nothing changes
// where the system has no huge pages.
void adviseHugePages(void* block, size_t bytes);

// Keeps blocks of up to a few megabytes on the heap (freed ones stay for
// reuse) and has the next `bytes` of fresh heap backed by huge pages, so
// that the many small blocks a program makes as it starts are served from
// a few huge pages instead of a fault for every 4 KB page. Done once a
// process; later calls do nothing.
void keepHeapOnHugePages(size_t bytes);

}  // namespace qoplat
