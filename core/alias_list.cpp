// Exercised by tests/core/name_lists_test.cpp.
#include "core/alias_list.h"

#include "core/str_functions.h"

cAliasList::cAliasList() {}

// Starts from an empty list and copies the entries themselves, so each list deletes only its own.
cAliasList::cAliasList(const cAliasList& other) : cBase() { *this = other; }

cAliasList& cAliasList::operator=(const cAliasList& other) {
  // Without this test, assigning a list to itself would empty it before the copy.
  if (this == &other) return *this;
  removeAll();
  for (int i = 0; i < other.count(); ++i) append(other.entry(i)->alias, other.entry(i)->path);
  return *this;
}

cAliasList::~cAliasList() { removeAll(); }

cString cAliasList::alias(int index) const {
  qoAliasEntry* e = entry(index);
  return e ? cString(e->alias) : cString();
}

cString cAliasList::path(int index) const {
  qoAliasEntry* e = entry(index);
  return e ? cString(e->path) : cString();
}

// The caller owns the entry until the list accepts it.
qoAliasEntry* cAliasList::makeEntry(const char* alias, const char* path) {
  qoAliasEntry* e = new qoAliasEntry;
  strCopyToField(e->alias, alias);
  strCopyToField(e->path, path);
  return e;
}

int cAliasList::append(const char* alias, const char* path) {
  qoAliasEntry* e = makeEntry(alias, path);
  int result = entries.append(e);
  // A negative result means the list did not take the entry, so it is freed here.
  if (result < 0) delete e;
  return result;
}

int cAliasList::insert(int index, const char* alias, const char* path) {
  qoAliasEntry* e = makeEntry(alias, path);
  int result = entries.insert(index, e);
  if (result < 0) delete e;
  return result;
}

// Frees the entry, then drops its place in the list; -1 when there is no such entry.
int cAliasList::remove(int index) {
  qoAliasEntry* e = entry(index);
  if (!e) return -1;
  delete e;
  return entries.remove(index);
}

void cAliasList::removeAll() {
  // Runs from the end so that the remaining indexes stay valid. Counting up over three entries
  // would remove the first and third and leave the second.
  for (int i = count() - 1; i >= 0; --i) remove(i);
}

void cAliasList::setAlias(int index, const char* alias) {
  if (qoAliasEntry* e = entry(index)) strCopyToField(e->alias, alias);
}

void cAliasList::setPath(int index, const char* path) {
  if (qoAliasEntry* e = entry(index)) strCopyToField(e->path, path);
}
