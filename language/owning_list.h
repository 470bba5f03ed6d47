// An ordered list of pointers that owns its items: removing an entry, or
// destroying the list, deletes the item. The typed lists of the language
// (variables, library functions) are built on it.
#pragma once

#include "core/linked_list.h"

template <class T>
class cOwningList {
 public:
  cOwningList() {}
  ~cOwningList() { removeAll(); }
  cOwningList(const cOwningList&) = delete;
  cOwningList& operator=(const cOwningList&) = delete;

  int count() const { return list_.count(); }
  // Null out of range.
  T* item(int index) const {
    if (index < 0 || index >= list_.count()) return nullptr;
    return static_cast<T*>(list_.data(index));
  }
  // Takes ownership; the index, or -1 (and the item deleted) when no node
  // could be made.
  int append(T* item) {
    int index = list_.append(item);
    if (index < 0) delete item;
    return index;
  }
  int insert(int index, T* item) {
    int at = list_.insert(index, item);
    if (at < 0) delete item;
    return at;
  }
  // Puts item at index; the item it replaces is not deleted.
  int change(int index, T* item) { return list_.change(index, item); }
  void remove(int index) {
    T* doomed = item(index);
    if (!doomed) return;
    list_.remove(index);
    delete doomed;
  }
  // Takes the item at index out of the list without deleting it: the
  // caller owns it. Null out of range.
  T* release(int index) {
    T* taken = item(index);
    if (taken) list_.remove(index);
    return taken;
  }
  void removeAll() {
    while (list_.count() > 0) remove(list_.count() - 1);
  }
  // The index of that very item, searched from the end, or -1.
  int indexOf(const T* wanted) const {
    for (int i = list_.count() - 1; i >= 0; --i) {
      if (list_.data(i) == wanted) return i;
    }
    return -1;
  }
  // Swaps two entries in place.
  void swap(int a, int b) {
    void* first = list_.data(a);
    list_.change(a, list_.data(b));
    list_.change(b, first);
  }

 private:
  cLL list_;
};
