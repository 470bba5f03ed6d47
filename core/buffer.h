// cBuffer: a named memory block with a read offset, for reading serialised
// records in sequence; cBufferList: named copies of buffers, looked up by
// name from the last entry to the first.
#pragma once

#include "core/cstring.h"
#include "core/linked_list.h"
#include "core/memory.h"
#include "platform/wintypes.h"

class cBuffer : public cBase {
 public:
  cBuffer();
  // Copies the other's block (not its name); offset 0.
  cBuffer(const cBuffer& other);
  explicit cBuffer(LONG size);
  cBuffer(LONG size, int count);
  ~cBuffer();

  // A new block of size bytes, offset 0: 1, or 0 with size 0.
  int alloc(LONG size);
  // Up to size * count bytes, at least size: when the whole cannot be had,
  // that amount rounded down to 1024 bytes, then 1024 less each time. 1
  // with size() what was obtained, or 0 with no block. The offset stays.
  int alloc(LONG size, int count);
  void free_mem();

  LONG size() const { return size_; }
  operator char*() const { return data_; }
  char* pointer() const { return data_ + offset_; }
  LONG setOffset(LONG offset) { return offset_ = offset; }
  LONG addOffset(LONG delta) { return offset_ += delta; }
  LONG offset() const { return offset_; }

  // Copies the other's block (not its name); the offset stays.
  cBuffer& operator=(const cBuffer& other);
  // Copies min(n, size) bytes to the start of the block; returns the count.
  int copy(const void* source, int n);
  // n bytes from the offset into target, 1; past the end target gets n
  // zero bytes and the result is 0. The offset moves on by n either way.
  int copyOut(void* target, LONG n);

  const cString& name() const { return name_; }
  void setName(const char* name) { name_ = name; }

 private:
  // Replaces the block with a copy of the other's (none when it cannot be had).
  void copyBlock(const cBuffer& other);

  cString name_;
  char* data_;
  LONG size_;
  LONG offset_;
};

// The list owns its buffers; several may bear one name.
class cBufferList : public cLL {
 public:
  cBufferList() {}
  ~cBufferList();
  cBufferList(const cBufferList&) = delete;
  cBufferList& operator=(const cBufferList&) = delete;

  int add(const char* name, cBuffer& buffer);
  int change(const char* name, cBuffer& buffer);
  int buffer(const char* name, cBuffer& target);
  int buffer(int index, cBuffer& target);
  int count() const { return cLL::count(); }
  const char* name(int index) const;
  int remove(const char* name);
  void removeAll();

 private:
  cBuffer* item(int index) const { return static_cast<cBuffer*>(data(index)); }
  // The index of the last buffer of that name, or -1.
  int findLast(const char* name) const;
};
