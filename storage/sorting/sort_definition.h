// Sort keys and named sort definitions. cSorti holds the keys of one sort
// by field number; cSort is a named list of field names with directions,
// kept as the text "SORT01;" name ";" order ";" ... in a table's
// dictionary or a form document; cSortList keeps several by name.
#pragma once

#include "core/cstring.h"
#include "core/linked_list.h"
#include "core/memory.h"
#include "core/value_arrays.h"

// The most fields one sort orders by.
constexpr int kMaxSortFields = 20;

class cSorti : public cBase {
 public:
  cSorti() {}
  ~cSorti() {}
  // Replaces the keys by the field numbers, all ascending.
  cSorti& operator=(const cArrayInt& fieldNumbers);
  int count() const { return fields.count(); }
  int fldno(int index) const { return fields[index]; }
  int order(int index) const { return orders[index]; }
  // A negative order is kept as -1 (descending), any other as +1.
  int append(int field, int order);
  void removeAll();

 private:
  cArrayInt fields, orders;
};

class cSortItem : public cBase {
 public:
  cSortItem() {}
  ~cSortItem() {}
  cString name;
  // 1 ascending, -1 descending.
  int order = 1;
};

class cSort : public cBase {
 public:
  cSort() {}
  cSort(const cSort& other);
  cSort& operator=(const cSort& other);
  ~cSort();

  int count() const { return items.count(); }
  // The item at index, or null.
  cSortItem* item(int index) const;
  // The definition takes the items it is given and destroys them with itself.
  int append(cSortItem* item);
  int insert(int position, cSortItem* item);
  // The item at index is replaced (and destroyed).
  int change(int index, cSortItem* item);
  int remove(int index);
  void removeAll();

  // The text form: "SORT01;" then name;order; per item.
  cString toString() const;
  // Reads the text form, or the older binary form (a 16-bit count, then
  // 24 bytes an item: name at 0, order text at 17) over length bytes. An
  // empty or missing text leaves the definition empty; a binary count
  // beyond the bytes given is refused (0) and leaves it empty.
  int fromBuffer(const char* data, long length);
  int fromBuffer(const char* text);

  cString name;

 private:
  void copyFrom(const cSort& other);
  cLL items;
};

class cSortList : public cBase {
 public:
  cSortList() {}
  ~cSortList();
  cSortList(const cSortList& other) = delete;
  cSortList& operator=(const cSortList& other);

  // Appends a copy of the definition under that name; an empty or missing
  // name fails with "Sort name is not specified.".
  int add(const char* name, const cSort& sort);
  // Replaces the copy kept under that exact name (the last one so named),
  // or adds one.
  int change(const char* name, const cSort& sort);
  int count() const { return sorts.count(); }
  // Copies the definition of that exact name (the last one so named) or
  // position into out, emptied first; "Specified sort name does not
  // exist." when there is none.
  int item(const char* name, cSort& out) const;
  int item(int index, cSort& out) const;
  // The name at index, or null.
  const char* name(int index) const;
  int remove(const char* name);

 private:
  int find(const char* name) const;
  void removeAll();
  cLL sorts;
};

// The sort kept in the table's dictionary under the name (kind 3): named
// and filled from its text. A missing or empty name fails with
// "재배열 이름이 지정되지 않았습니다.".
int dicGetSort(const char* tablePath, const char* name, cSort& out);
// Replaces the sort kept under the name; a null or empty sort only deletes.
int dicSetSort(const char* tablePath, const char* name, const cSort* sort);
