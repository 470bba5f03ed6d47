// Exercised by tests/core/page_vector_test.cpp.
#include "platform/system/huge_pages.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace qoplat {

namespace {

uintptr_t hugePageAbove(uintptr_t address) { return (address + kHugePageBytes - 1) & ~(kHugePageBytes - 1); }

// The heap below the first huge page of the advised part: never handed out,
// so never touched, and kept for the life of the process (volatile: nothing
// reads it, and the block must not be optimised away).
void* volatile gHeapBelowHugePages = nullptr;

}  // namespace

void adviseHugePages(void* block, size_t bytes) {
  uintptr_t from = hugePageAbove(reinterpret_cast<uintptr_t>(block));
  uintptr_t to = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(kHugePageBytes - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

void keepHeapOnHugePages(size_t bytes) {
  static std::once_flag once;
  std::call_once(once, [bytes] {
    // Blocks below the threshold come from the heap, and a heap this size is
    // never given back, so its huge pages are made once.
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(bytes));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(4 * bytes));
    // A block just below the threshold comes from the top of the heap and,
    // freed, goes back to it: the heap's next blocks are carved from the
    // same addresses.
    size_t reserved = bytes - (size_t{64} << 10);
    void* block = std::malloc(reserved);
    if (!block) return;
    uintptr_t start = reinterpret_cast<uintptr_t>(block);
    adviseHugePages(block, reserved);
    std::free(block);
    // The part below the first huge page would be touched 4 KB at a time:
    // a block that fills it, never touched, keeps the next ones on huge pages.
    size_t below = hugePageAbove(start) - start;
    if (below > 64) gHeapBelowHugePages = std::malloc(below - 32);
  });
}

}  // namespace qoplat
