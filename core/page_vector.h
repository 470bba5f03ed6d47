// A vector for a large working area filled in one go (a join's sorted keys,
// a table read whole into memory): a block of a megabyte or more starts on
// a huge page (see qoAllocHugePaged), smaller ones come from the heap.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

#include "core/array_growth.h"
#include "core/memory.h"

template <class T>
class cPagesAllocator {
 public:
  using value_type = T;

  cPagesAllocator() = default;
  template <class U>
  cPagesAllocator(const cPagesAllocator<U>&) noexcept {}

  T* allocate(size_t n) {
    if (n > static_cast<size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    size_t bytes = n * sizeof(T);
    void* block = bytes >= kQoHugePagedFrom ? qoAllocHugePaged(bytes) : std::malloc(bytes);
    if (!block) throw std::bad_alloc();
    return static_cast<T*>(block);
  }
  void deallocate(T* block, size_t) noexcept { qo_free(block); }

  template <class U>
  bool operator==(const cPagesAllocator<U>&) const noexcept {
    return true;
  }
};

template <class T>
using cPagesVector = std::vector<T, cPagesAllocator<T>>;
