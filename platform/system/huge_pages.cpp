#include "platform/system/huge_pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace qoplat {

void adviseHugePages(void* block, size_t bytes) {
  uintptr_t from = (reinterpret_cast<uintptr_t>(block) + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
  uintptr_t to = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(kHugePageBytes - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

}  // namespace qoplat
