// Exercised by tests/core/buffers_test.cpp.
#include "core/data_block.h"

#include <cstring>

// Copying and moving keep data_ and size_ together: an empty object holds null and 0, and each
// operation that takes new content frees the old block first.
cData::cData(const cData& other) : data_(nullptr), size_(0) { copyIn(other); }

cData& cData::operator=(const cData& other) {
  copyIn(other);
  return *this;
}

cData::~cData() { qo_free(data_); }

void cData::copyIn(const cData& other) {
  // Copying from itself would free the source before reading it.
  if (this == &other) return;
  copyIn(other.data_, other.size_);
}

void cData::copyIn(const void* bytes, int n) {
  free_mem();
  if (!bytes || n <= 0) return;
  data_ = static_cast<char*>(qo_malloc(static_cast<unsigned>(n)));
  if (!data_) return;
  std::memcpy(data_, bytes, n);
  // Set only after the allocation succeeded, so a failed copy leaves the object empty.
  size_ = n;
}

void cData::free_mem() {
  qo_free(data_);
  data_ = nullptr;
  size_ = 0;
}

void cData::movePtrIn(void* block, int n) {
  // The block is already owned; freeing it first would leave data_ dangling.
  if (block == data_) {
    size_ = block ? n : 0;
    return;
  }
  free_mem();
  data_ = static_cast<char*>(block);
  size_ = block ? n : 0;
}

char* cData::movePtrOut(int* size) {
  char* block = data_;
  if (size) *size = size_;
  data_ = nullptr;
  size_ = 0;
  return block;
}
