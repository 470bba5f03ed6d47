// Exercised by tests/core/buffers_test.cpp.
#include "core/buffer.h"

#include <climits>
#include <cstring>
#include <string>

#include "core/error_state.h"
#include "core/messages.h"
#include "core/str_functions.h"

// Gives each buffer sole ownership of one heap block, and the list sole ownership of the buffers
// it holds. Data crosses between them by copying: adding or changing an entry duplicates the
// caller's block, and fetching one duplicates it back, so neither side sees later edits of the
// other. Sequential reading rests on the offset, which a plain allocation resets but a counted
// allocation or an assignment leaves where it was.
cBuffer::cBuffer() : data_(nullptr), size_(0), offset_(0) {}

cBuffer::cBuffer(const cBuffer& other) : data_(nullptr), size_(0), offset_(0) { copyBlock(other); }

cBuffer::cBuffer(LONG size) : data_(nullptr), size_(0), offset_(0) { alloc(size); }

cBuffer::cBuffer(LONG size, int count) : data_(nullptr), size_(0), offset_(0) { alloc(size, count); }

cBuffer::~cBuffer() { qo_free(data_); }

int cBuffer::alloc(LONG size) {
  free_mem();
  if (size < 0) return 0;
  if (size == 0) return 1;
  data_ = static_cast<char*>(qo_malloc(static_cast<unsigned>(size)));
  if (!data_) return 0;
  size_ = size;
  return 1;
}

// The old block goes first, so its memory can serve the new request, and its contents are lost
// even on failure.
int cBuffer::alloc(LONG size, int count) {
  qo_free(data_);
  data_ = nullptr;
  size_ = 0;
  if (size <= 0) return 0;
  long long wanted = static_cast<long long>(size) * (count > 1 ? count : 1);
  if (wanted > INT_MAX) wanted = INT_MAX;  // a size is a 32-bit count
  char* block = static_cast<char*>(qo_malloc(static_cast<unsigned>(wanted)));
  if (!block) {
    // With size 1000 and count 5, a refused 5000 is followed by tries at 4096, 3072, 2048 and
    // 1024; the next step, 0, is below size and ends the loop.
    for (wanted -= wanted % 1024; !block && wanted >= size; wanted -= 1024)
      block = static_cast<char*>(qo_malloc(static_cast<unsigned>(wanted)));
    wanted += 1024;  // the loop stepped past the amount obtained
  }
  if (!block) return 0;
  data_ = block;
  size_ = static_cast<LONG>(wanted);
  return 1;
}

void cBuffer::free_mem() {
  qo_free(data_);
  data_ = nullptr;
  size_ = 0;
  offset_ = 0;
}

void cBuffer::copyBlock(const cBuffer& other) {
  qo_free(data_);
  data_ = nullptr;
  size_ = 0;
  if (other.size_ <= 0 || !other.data_) return;
  data_ = static_cast<char*>(qo_malloc(static_cast<unsigned>(other.size_)));
  if (!data_) return;
  std::memcpy(data_, other.data_, other.size_);
  size_ = other.size_;
}

cBuffer& cBuffer::operator=(const cBuffer& other) {
  // Copying a buffer onto itself would free the block before reading it.
  if (this != &other) copyBlock(other);
  return *this;
}

int cBuffer::copy(const void* source, int n) {
  if (!source || n <= 0 || !data_) return 0;
  int count = n < size_ ? n : size_;
  std::memcpy(data_, source, count);
  return count;
}

int cBuffer::copyOut(void* target, LONG n) {
  if (n <= 0) return n == 0 ? 1 : 0;
  // Summed in 64 bits, since offset plus n can exceed a 32-bit count.
  long long end = static_cast<long long>(offset_) + n;
  // A read is all or nothing: with size 10 and offset 8, asking for 4 bytes copies none of the
  // last 2, zeroes the target and leaves the offset at 12, so following reads of one byte or more
  // fail too.
  bool inside = data_ && offset_ >= 0 && end <= size_;
  if (target) {
    if (inside)
      std::memcpy(target, data_ + offset_, n);
    else
      std::memset(target, 0, n);
  }
  offset_ = static_cast<LONG>(end > INT_MAX ? INT_MAX : end);
  return inside ? 1 : 0;
}

namespace {

int missing(const char* name) {
  std::string message = kMsgSpecifiedBufferHead;
  message += name;
  message += kMsgSpecifiedMacroTail;
  return qoErrorSetMsg(message.c_str());
}

bool blank(const char* name) { return !name || !*name; }

}  // namespace

cBufferList::~cBufferList() { removeAll(); }

// Searching backwards lets a later entry hide an earlier one of the same name until it is removed.
int cBufferList::findLast(const char* name) const {
  for (int i = count() - 1; i >= 0; --i)
    if (strIsEqual(item(i)->name(), name)) return i;
  return -1;
}

int cBufferList::add(const char* name, cBuffer& buffer) {
  if (blank(name)) return qoErrorSetMsg(kMsgBufferNameIsNotSpecified);
  cBuffer* copy = new cBuffer(buffer);
  copy->setName(name);
  if (append(copy) < 0) {
    delete copy;
    return 0;
  }
  return 1;
}

int cBufferList::change(const char* name, cBuffer& buffer) {
  int index = blank(name) ? -1 : findLast(name);
  // A blank name also lands here, and add reports it.
  if (index < 0) return add(name, buffer);
  *item(index) = buffer;
  return 1;
}

int cBufferList::buffer(const char* name, cBuffer& target) {
  if (blank(name)) return qoErrorSetMsg(kMsgBufferNameIsNotSpecified);
  int index = findLast(name);
  if (index < 0) return missing(name);
  target = *item(index);
  return 1;
}

int cBufferList::buffer(int index, cBuffer& target) {
  // An index out of range is no error here: the target is emptied and the result is still 1.
  if (index >= 0 && index < count())
    target = *item(index);
  else
    target.free_mem();
  return 1;
}

const char* cBufferList::name(int index) const {
  cBuffer* b = item(index);
  return b ? b->name().data() : nullptr;
}

int cBufferList::remove(const char* name) {
  if (blank(name)) return qoErrorSetMsg(kMsgBufferNameIsNotSpecified);
  int index = findLast(name);
  if (index < 0) return missing(name);
  delete item(index);
  cLL::remove(index);
  return 1;
}

void cBufferList::removeAll() {
  // Going from the end keeps the remaining indices valid.
  for (int i = count() - 1; i >= 0; --i) {
    delete item(i);
    cLL::remove(i);
  }
}
