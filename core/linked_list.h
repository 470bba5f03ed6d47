// cLL: the ordered list of untyped pointers on which the typed lists of the
// system are built. It owns its nodes and never its items.
#pragma once

#include "core/memory.h"

struct tagQOLITEM {
  tagQOLITEM* prev;
  tagQOLITEM* next;
  void* data;
};

class cLL : public cBase {
 public:
  cLL();
  ~cLL();
  cLL(const cLL&) = delete;
  cLL& operator=(const cLL&) = delete;

  // Index of the new node (the count before the call), or -1 when no node
  // could be allocated.
  int append(void* item);
  // An index outside 0..count-1 appends; otherwise the item goes before
  // the node at index. Returns the index, or -1 when no node could be made.
  int insert(int index, void* item);
  // Replaces the item at index; returns index, or -1 outside the list.
  int change(int index, void* item);
  // Frees the node at index (not its item); returns the new count, or -1.
  int remove(int index);

  int count() const { return count_; }
  void* data(int index) const;

 private:
  tagQOLITEM* get_item(int index) const;
  void forgetCursor() {
    cursor = nullptr;
    cursorIndex = -1;
  }

  tagQOLITEM* head;
  tagQOLITEM* tail;
  int count_;
  // The node reached last and its index, so that going through the list
  // by index takes one step per item; forgotten when nodes move.
  mutable tagQOLITEM* cursor = nullptr;
  mutable int cursorIndex = -1;
};

extern "C" {
cLL* new_cLL(void);
void delete_cLL(cLL* list);
}
