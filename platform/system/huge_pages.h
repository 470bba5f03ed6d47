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

}  // namespace qoplat
