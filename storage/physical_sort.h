// Putting the records of a table file in a new physical order: every
// record (deleted ones too) is placed by the values of a list of fields,
// each ascending or descending, with the shared field comparison (text
// without regard to case); records with equal values keep their order.
#pragma once

class cTable;

struct cSortField {
  int field;
  // 1 ascending, -1 descending.
  int order;
};

// Sorts the records of the table's file. The caller holds the whole-file
// lock as the table's only user. The sorted file is written beside the
// table and put in its place in one rename, so a failure leaves the table
// file as it was. Keys are held in memory: a table whose keys would need
// more than the allowed size fails with "Can not supply multi sort.".
// 1, or 0 with the message.
int tableSortRecords(cTable* table, const cSortField* fields, int count);
