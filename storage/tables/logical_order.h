// The logical order of an open table's records: the logical index (the
// physical record numbers in the order the table presents its records)
// and the levels of selections, each of which saves the index it replaces
// to a level file that unselect brings back.
#pragma once

#include "core/value_arrays.h"

class cTable;

class cLogicalOrder {
 public:
  explicit cLogicalOrder(cTable& table) : owner(table) {}
  ~cLogicalOrder() { delete logicalIdx; }
  cLogicalOrder(const cLogicalOrder&) = delete;
  cLogicalOrder& operator=(const cLogicalOrder&) = delete;

  // The number of selection levels pushed.
  int selected() const { return selectionDepth; }
  // The logical index, or null when the table reads its records in file
  // order.
  cArrayInt* logicalIndex() const { return logicalIdx; }
  // The physical records the logical index has taken in: those at and
  // beyond this number were appended by others since.
  long covered() const { return coveredRecords; }
  void setCovered(long n) { coveredRecords = n; }

  // Makes the logical index anew: the records in file order, or, for a
  // table that hides its deleted records and has a primary key, those its
  // key index holds in key order (storage/indexes/logical_order_by_key.cpp).
  int siCreate();
  void siDestroy();
  long siPno(long index) const;
  int siPno(long index, long* out, long n) const;
  int siSetPno(long index, long pno);
  int siSetPno(long index, const long* values, long n);
  int siRno(long pno, long* index) const;
  int siAppend(long pno);
  int siInsert(long index, int n);
  int siEmpty();
  // Pushes a selection's result as the new level (storage/tables/selection_levels.cpp).
  int siPushLevel(const cArrayInt& result);
  int unselect();
  int unselectAll();

 private:
  int popLevel(bool restore);

  cTable& owner;
  cArrayInt* logicalIdx = nullptr;
  long coveredRecords = 0;
  char previousLevel[260] = {};
  int selectionDepth = 0;
};
