// Putting the records of a table file in a new physical order: every
// record (deleted ones too) is placed by the values of a list of fields,
// each ascending or descending, with the shared sort (text without regard
// to case); records with equal values keep their order.
#pragma once

#include "storage/sort_engine.h"

class cTable;

// Sorts the records of the table's file. The caller holds the whole-file
// lock as the table's only user. The sorted file is written beside the
// table and put in its place in one rename, so a failure leaves the table
// file as it was. 1, or 0 with the message.
int tableSortRecords(cTable* table, const cSortField* fields, int count);
