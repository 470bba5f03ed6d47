// Exercised by tests/core/value_arrays_test.cpp.
// Exercised by tests/core/page_vector_test.cpp.
#include "core/array_growth.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/error_state.h"
#include "core/memory.h"
#include "platform/system/huge_pages.h"

namespace {

// Large blocks grow into a new block on huge pages, advised before
// anything is copied into it. Growing in place would save the copy only
// where the system can move the pages; elsewhere it copies into fresh
// small pages.

void* growLarge(void* block, size_t bytes, size_t kept) {
  void* grown = qoAllocHugePaged(bytes);
  if (!grown) return nullptr;
  if (block) {
    std::memcpy(grown, block, kept);
    qo_free(block);
  }
  return grown;
}

}  // namespace

void* qoAllocHugePaged(size_t bytes) {
  size_t whole = (bytes + qoplat::kHugePageBytes - 1) & ~(qoplat::kHugePageBytes - 1);
  if (whole < bytes) return nullptr;
  void* block = std::aligned_alloc(qoplat::kHugePageBytes, whole);
  if (block) qoplat::adviseHugePages(block, whole);
  return block;
}

bool qoGrowBlock(void** items, long long newCapacity, size_t elementSize, int keep, bool zero) {
  long long bytes = newCapacity * static_cast<long long>(elementSize);
  if (newCapacity <= 0 || newCapacity > INT_MAX || bytes > static_cast<long long>(UINT_MAX)) {
    checkMemory(nullptr);
    return false;
  }
  size_t kept = static_cast<size_t>(std::max(0, keep)) * elementSize;
  bool large = bytes >= static_cast<long long>(kQoHugePagedFrom) && kept <= static_cast<size_t>(bytes);
  void* grown = large ? growLarge(*items, static_cast<size_t>(bytes), kept)
                      : qo_realloc(*items, static_cast<unsigned>(bytes));
  if (!grown) {
    checkMemory(nullptr);
    return false;
  }
  if (zero) {
    std::memset(static_cast<char*>(grown) + kept, 0, static_cast<size_t>(bytes) - kept);
  }
  *items = grown;
  return true;
}

long long qoNextCapacity(int capacity) {
  const long long step = 10000;
  return static_cast<long long>(capacity) + (capacity > step ? capacity : step);
}
