// The selections and sorts of an open table: each selection pushes its
// result as a new level of the table's logical order; the sorts order the
// logical index, or rewrite the file's records in a new order.
// Exercised by tests/storage/sorting/table_select_test.cpp.
// Exercised by tests/storage/sorting/table_sort_test.cpp.
#pragma once

#include "storage/tables/table_part.h"

class cArrayInt;
class cSorti;
class cVarList;

class cTableSelection : public cTablePart {
 public:
  using cTablePart::cTablePart;

  // Selections (storage/sorting/table_select.cpp): 1, or 0 with the
  // message and nothing pushed.
  int recSelectRange(long first, long last, long* count);
  int recSelectGroup(const char* names);
  int recSelectIf(const char* condition, void* view, cVarList* locals, long* count, long* count2, int allowEmpty);
  int recSelectDeleted(int deleted, long* count);
  int recSelectNull();
  int recSelectQuick(const char* text, int field, int flags);

  // Sorting (storage/sorting/table_sort.cpp): the logical order by up to 20
  // fields, by one field (through its index where that gives the same
  // order), and the records of the file rewritten in a new order.
  int sort(const cSorti& keys);
  int sortFld(int field, int descending);
  int sortFile(const cSorti& keys);

  // The logical index shuffled, inverted, and the file's records rewritten
  // in its order (storage/sorting/logical_reorder.cpp).
  int shuffle();
  int invert();
  int reorderWithSI();
};
