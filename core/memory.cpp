// Exercised by tests/core/linked_list_test.cpp.
#include "core/memory.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <new>

extern "C" {

void* qo_malloc(unsigned size) { return std::malloc(size); }

void* qo_calloc(unsigned count, unsigned size) { return std::calloc(count, size); }

void* qo_realloc(void* block, unsigned size) { return std::realloc(block, size); }

void* qo_malloc_pages(size_t size) {
  constexpr size_t kLargePage = size_t{1} << 21;
  // Below 4 MB, two large pages, alignment would waste too much, so plain malloc serves; a block
  // of exactly 4 MB takes the aligned path.
  if (size < 2 * kLargePage) return std::malloc(size);
  void* block = nullptr;
  if (posix_memalign(&block, kLargePage, size) != 0) return nullptr;
  // Only a hint, so its result is ignored: where huge pages are refused, the block works on
  // ordinary ones.
  madvise(block, size, MADV_HUGEPAGE);
  return block;
}

void qo_free(void* block) {
  if (block) std::free(block);
}

void* memClear(void* block, unsigned size) {
  if (block && size) std::memset(block, 0, size);
  return block;
}
}

namespace {

// Fails the way the global allocator fails (its new-handler, then
// std::bad_alloc), and zero-fills only a block it really got.
void* zeroedBlock(size_t size) {
  // Throws instead of returning null, so the memset below needs no check.
  void* block = ::operator new(size);
  std::memset(block, 0, size);
  return block;
}

}  // namespace

void* cBase::operator new(size_t size) { return zeroedBlock(size); }

void* cBase::operator new[](size_t size) { return zeroedBlock(size); }

void cBase::operator delete(void* block) { ::operator delete(block); }

// Both forms of new obtain their block from the same scalar operator new, so the scalar delete is
// the matching release for arrays too.
void cBase::operator delete[](void* block) { ::operator delete(block); }
