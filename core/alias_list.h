// cAliasList: the ordered path aliases of the application program (alias
// name of at most 40 bytes, folder of at most 259 bytes) that file names
// may use as a prefix "NAME:". The list owns its entries; the order of the
// list is the order of the lookup.
#pragma once

#include "core/cstring.h"
#include "core/linked_list.h"
#include "core/memory.h"

struct qoAliasEntry : public cBase {
  char alias[41];
  char path[260];
};

class cAliasList : public cBase {
 public:
  cAliasList();
  cAliasList(const cAliasList& other);
  cAliasList& operator=(const cAliasList& other);
  ~cAliasList();

  int count() const { return entries.count(); }
  // Empty when the index is out of range.
  cString alias(int index) const;
  cString path(int index) const;

  // Longer texts are cut to the field, never through a two-byte character.
  int append(const char* alias, const char* path);
  int insert(int index, const char* alias, const char* path);
  int remove(int index);
  void removeAll();
  void setAlias(int index, const char* alias);
  void setPath(int index, const char* path);

 private:
  qoAliasEntry* entry(int index) const { return static_cast<qoAliasEntry*>(entries.data(index)); }
  static qoAliasEntry* makeEntry(const char* alias, const char* path);

  cLL entries;
};
