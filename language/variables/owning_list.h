// An ordered list of pointers that owns its items: removing an entry, or
// destroying the list, deletes the item. The typed lists of the language
// (variables, library functions) are built on it. The pointers stand in one
// array, so that an item is found by its index at once: the interpreter
// reaches its variables by index, and adds and drops them at the end, on
// every statement.
#pragma once

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

template <class T>
class cOwningList {
 public:
  cOwningList() {}
  ~cOwningList() { removeAll(); }
  cOwningList(const cOwningList&) = delete;
  cOwningList& operator=(const cOwningList&) = delete;

  int count() const { return static_cast<int>(items_.size()); }
  // Null out of range.
  T* item(int index) const {
    if (index < 0 || index >= count()) return nullptr;
    return items_[static_cast<size_t>(index)];
  }
  // Takes ownership; the index, or -1 (and the item deleted) when no room
  // could be had.
  int append(T* item) { return insert(count(), item); }
  // An index outside 0..count-1 appends; otherwise the item goes before
  // the one at index.
  int insert(int index, T* item) {
    if (index < 0 || index > count()) index = count();
    try {
      items_.insert(items_.begin() + index, item);
    } catch (const std::bad_alloc&) {
      delete item;
      return -1;
    }
    return index;
  }
  // Puts item at index; the item it replaces is not deleted.
  int change(int index, T* item) {
    if (index < 0 || index >= count()) return -1;
    items_[static_cast<size_t>(index)] = item;
    return index;
  }
  void remove(int index) { delete release(index); }
  // Takes the item at index out of the list without deleting it: the
  // caller owns it. Null out of range.
  T* release(int index) {
    if (index < 0 || index >= count()) return nullptr;
    // An entry emptied by change(i, nullptr) goes too, or emptying the
    // list from its end would never finish.
    T* taken = items_[static_cast<size_t>(index)];
    items_.erase(items_.begin() + index);
    return taken;
  }
  // Newest first.
  void removeAll() {
    while (!items_.empty()) remove(count() - 1);
  }
  // The index of that very item, searched from the end, or -1.
  int indexOf(const T* wanted) const {
    for (int i = count() - 1; i >= 0; --i) {
      if (items_[static_cast<size_t>(i)] == wanted) return i;
    }
    return -1;
  }
  // Swaps two entries in place.
  void swap(int a, int b) {
    if (a < 0 || b < 0 || a >= count() || b >= count()) return;
    std::swap(items_[static_cast<size_t>(a)], items_[static_cast<size_t>(b)]);
  }

 private:
  std::vector<T*> items_;
};
