// cLL: the ordered list of untyped pointers on which the typed lists of the
// system are built. It owns its slots and never its items. The slots lie
// in one growing block, so that reaching an item by its index (what the
// interpreter does for every variable it touches) takes constant time.
#pragma once

#include "core/memory.h"

class cLL : public cBase {
 public:
  cLL();
  ~cLL();
  cLL(const cLL&) = delete;
  cLL& operator=(const cLL&) = delete;

  // Index of the new item (the count before the call), or -1 when no room
  // could be allocated.
  int append(void* item);
  // An index outside 0..count-1 appends; otherwise the item goes before
  // the item at index. Returns the index, or -1 when no room could be made.
  int insert(int index, void* item);
  // Replaces the item at index; returns index, or -1 outside the list.
  int change(int index, void* item);
  // Takes out the entry at index (not its item); returns the new count, or
  // -1.
  int remove(int index);

  int count() const { return count_; }
  void* data(int index) const { return index >= 0 && index < count_ ? items_[index] : nullptr; }

 private:
  // Room for one more entry; false when it could not be had.
  bool reserveOne();

  void** items_;
  int count_;
  int capacity_;
};

extern "C" {
cLL* new_cLL(void);
void delete_cLL(cLL* list);
}
