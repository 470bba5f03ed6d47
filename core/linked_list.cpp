#include "core/linked_list.h"

#include <cstring>
#include <new>

cLL::cLL() : items_(nullptr), count_(0), capacity_(0) {}

cLL::~cLL() { qo_free(items_); }

bool cLL::reserveOne() {
  if (count_ < capacity_) return true;
  int grown = capacity_ < 8 ? 8 : capacity_ * 2;
  void* block = qo_realloc(items_, static_cast<unsigned>(grown) * sizeof(void*));
  if (!block) return false;
  items_ = static_cast<void**>(block);
  capacity_ = grown;
  return true;
}

int cLL::append(void* item) {
  if (!reserveOne()) return -1;
  items_[count_] = item;
  return count_++;
}

int cLL::insert(int index, void* item) {
  if (index < 0 || index >= count_) return append(item);
  if (!reserveOne()) return -1;
  std::memmove(items_ + index + 1, items_ + index, static_cast<size_t>(count_ - index) * sizeof(void*));
  items_[index] = item;
  ++count_;
  return index;
}

int cLL::change(int index, void* item) {
  if (index < 0 || index >= count_) return -1;
  items_[index] = item;
  return index;
}

int cLL::remove(int index) {
  if (index < 0 || index >= count_) return -1;
  std::memmove(items_ + index, items_ + index + 1, static_cast<size_t>(count_ - index - 1) * sizeof(void*));
  return --count_;
}

extern "C" {

cLL* new_cLL(void) {
  try {
    return new cLL();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void delete_cLL(cLL* list) { delete list; }
}
