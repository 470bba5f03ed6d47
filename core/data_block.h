// cData: an owned byte block with deep copies and ownership transfer.
#pragma once

#include "core/memory.h"

class cData : public cBase {
 public:
  cData() : data_(nullptr), size_(0) {}
  cData(const cData& other);
  cData& operator=(const cData& other);
  ~cData();

  // Frees the own block, then copies the other's (nothing when it is empty).
  void copyIn(const cData& other);
  // Frees the own block, then copies n bytes when bytes is not null.
  void copyIn(const void* bytes, int n);
  void free_mem();
  const char* dataptr() const { return data_; }
  int size() const { return size_; }
  // Takes ownership of a block from qo_malloc, without copying.
  void movePtrIn(void* block, int n);
  // Gives the block up (the caller frees it with qo_free) and stores its size
  // when size is not null; the object is left empty.
  char* movePtrOut(int* size);

 private:
  char* data_;
  int size_;
};
