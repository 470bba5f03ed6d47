/*
 * Keeps untyped pointers in a doubly linked list that callers address by index. The methods that
 * take an index find their node through get_item, which remembers where it stopped so that the
 * next search can start there. Insert and remove forget that place because they shift indexes or
 * free the node, while append and change leave it valid.
 */
#include "core/linked_list.h"

#include <cstdlib>
#include <new>

cLL::cLL() : head(nullptr), tail(nullptr), count_(0) {}

cLL::~cLL() {
  tagQOLITEM* node = head;
  while (node) {
    // Read before the node is freed.
    tagQOLITEM* next = node->next;
    qo_free(node);
    node = next;
  }
}

int cLL::append(void* item) {
  // The next link is not set below, so the end of the list relies on zeroed memory.
  tagQOLITEM* node = static_cast<tagQOLITEM*>(qo_calloc(1, sizeof(tagQOLITEM)));
  if (!node) return -1;
  node->data = item;
  node->prev = tail;
  if (tail) {
    tail->next = node;
  } else {
    head = node;
  }
  tail = node;
  return count_++;
}

int cLL::insert(int index, void* item) {
  tagQOLITEM* at = get_item(index);
  if (!at) return append(item);
  tagQOLITEM* node = static_cast<tagQOLITEM*>(qo_calloc(1, sizeof(tagQOLITEM)));
  if (!node) return -1;
  node->data = item;
  node->next = at;
  node->prev = at->prev;
  if (at->prev) {
    at->prev->next = node;
  } else {
    head = node;
  }
  at->prev = node;
  ++count_;
  // get_item left the cursor on the node at index, which now stands at index + 1.
  forgetCursor();
  return index;
}

int cLL::change(int index, void* item) {
  tagQOLITEM* node = get_item(index);
  if (!node) return -1;
  node->data = item;
  return index;
}

int cLL::remove(int index) {
  tagQOLITEM* node = get_item(index);
  if (!node) return -1;
  if (node->prev) {
    node->prev->next = node->next;
  } else {
    head = node->next;
  }
  if (node->next) {
    node->next->prev = node->prev;
  } else {
    tail = node->prev;
  }
  qo_free(node);
  // The cursor points at the node just freed.
  forgetCursor();
  return --count_;
}

void* cLL::data(int index) const {
  tagQOLITEM* node = get_item(index);
  return node ? node->data : nullptr;
}

tagQOLITEM* cLL::get_item(int index) const {
  if (index < 0 || index >= count_) return nullptr;
  // Walk from the nearest of the two ends and the node reached last; the
  // node found is the same.
  tagQOLITEM* node = head;
  int at = 0;
  // With 100 items, index 90 is 9 steps from the tail and 90 from the head; a cursor at 88 would
  // need only 2.
  if (count_ - 1 - index < index - at) {
    node = tail;
    at = count_ - 1;
  }
  if (cursor && std::abs(index - cursorIndex) < std::abs(index - at)) {
    node = cursor;
    at = cursorIndex;
  }
  for (; at < index; ++at) node = node->next;
  for (; at > index; --at) node = node->prev;
  cursor = node;
  cursorIndex = index;
  return node;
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
