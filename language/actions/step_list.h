// The two shapes macros and menus share: an ordered list of steps (actions
// or menu entries) that the list owns, copied deep; and a list of named
// lists, looked up by name from the last entry to the first with a
// case-sensitive comparison, so that the entry added last wins.
// Exercised by tests/language/actions/macro_buffer_test.cpp.
// Exercised by tests/language/actions/menu_test.cpp.
#pragma once

#include "core/cstring.h"
#include "core/error_state.h"
#include "core/memory.h"
#include "language/variables/owning_list.h"

template <class Step>
class cStepList : public cBase {
 public:
  cStepList() {}
  cStepList(const cStepList& other) : cBase() { copySteps(other); }
  cStepList& operator=(const cStepList& other) {
    if (this != &other) copySteps(other);
    return *this;
  }

  const cString& name() const { return name_; }
  void setName(const char* name) { name_ = name; }

  int count() const { return steps_.count(); }
  // Null out of range.
  Step* item(int index) const { return steps_.item(index); }
  // Takes ownership; the index.
  int append(Step* step) { return steps_.append(step); }
  // Before the index; an index outside 0..count-1 appends.
  int insert(int index, Step* step) { return steps_.insert(index, step); }
  // Puts the step in place of the one at the index, which the caller keeps;
  // the index or -1.
  int change(int index, Step* step) { return steps_.change(index, step); }
  // Deletes the step; the new count or -1.
  int remove(int index) {
    if (!item(index)) return -1;
    steps_.remove(index);
    return count();
  }
  void removeAll() { steps_.removeAll(); }

 private:
  void copySteps(const cStepList& other) {
    removeAll();
    name_ = other.name_;
    for (int i = 0; i < other.count(); ++i) append(new Step(*other.item(i)));
  }

  cString name_;
  cOwningList<Step> steps_;
};

// The messages a named list gives: an empty name to add, a name or an index
// that is not in the list.
struct cNamedListTexts {
  const char* noName;
  const char* missingNameHead;
  const char* missingNameTail;
  const char* missingIndex;
};

template <class List>
class cNamedList : public cBase {
 public:
  explicit cNamedList(const cNamedListTexts& texts) : texts_(texts) {}
  cNamedList(const cNamedList&) = delete;
  cNamedList& operator=(const cNamedList&) = delete;

  int count() const { return lists_.count(); }
  // Null out of range.
  const char* name(int index) const {
    const List* list = lists_.item(index);
    return list ? list->name().data() : nullptr;
  }
  // Appends a copy named name, also when the name is there already.
  int add(const char* name, const List& list) {
    if (!name || !*name) return qoErrorSetMsg(texts_.noName);
    List* copy = new List(list);
    copy->setName(name);
    lists_.append(copy);
    return 1;
  }
  // Replaces the last entry of that name by a copy; adds it when missing.
  int change(const char* name, const List& list) {
    int at = indexOf(name);
    if (at < 0) return add(name, list);
    List* copy = new List(list);
    copy->setName(name);
    List* old = lists_.item(at);
    lists_.change(at, copy);
    delete old;
    return 1;
  }
  // Copies the last entry of that name (its name too) into out, emptied
  // first.
  int item(const char* name, List& out) const {
    out = List();
    int at = indexOf(name);
    if (at < 0) return missingName(name);
    out = *lists_.item(at);
    return 1;
  }
  int item(int index, List& out) const {
    out = List();
    const List* list = lists_.item(index);
    if (!list) return qoErrorSetMsg(texts_.missingIndex);
    out = *list;
    return 1;
  }
  // The entry itself, without a copy; null (no message) when missing.
  const List* find(const char* name, int* index = nullptr) const {
    int at = indexOf(name);
    if (index) *index = at;
    return at < 0 ? nullptr : lists_.item(at);
  }
  int remove(const char* name) {
    int at = indexOf(name);
    if (at < 0) return missingName(name);
    lists_.remove(at);
    return 1;
  }
  void removeAll() { lists_.removeAll(); }

 private:
  int indexOf(const char* name) const {
    if (!name) return -1;
    for (int i = lists_.count() - 1; i >= 0; --i)
      if (lists_.item(i)->name().equals(name)) return i;
    return -1;
  }
  int missingName(const char* name) const {
    if (!texts_.missingNameTail) return qoErrorSetMsg(texts_.missingNameHead);
    return qoErrorSetMsg(cString(texts_.missingNameHead) + (name ? name : "") + texts_.missingNameTail);
  }

  const cNamedListTexts& texts_;
  cOwningList<List> lists_;
};
