// Putting the records of a table file in a new physical order: every
// record (deleted ones too) is placed by the values of a list of fields,
// each ascending or descending, with the shared sort (text without regard
// to case); records with equal values keep their order.
#pragma once

#include <cstdint>
#include <vector>

#include "storage/sorting/sort_engine.h"

class cTable;

// Puts a rewritten copy of the table file in the file's place and works
// on the copy from then on. staleIndexes: the index kinds (FI_REBUILD_*
// flags) that the copy puts out of step (other records, or the same at
// other numbers), which the caller builds anew: they are marked unsettled
// before the rename.
int replaceTableFile(cTable* table, const char* rewritten, int staleIndexes);

// Sorts the records of the table's file. The caller holds the whole-file
// lock as the table's only user. The sorted file is written beside the
// table and put in its place in one rename, so a failure leaves the table
// file as it was. 1, or 0 with the message.
int tableSortRecords(cTable* table, const cSortField* fields, int count);

// Rewrites the table file with the records of logicalOrder (physical
// numbers) first, then the records it leaves out in file order; builds
// every index file anew when a record moved, and the logical index again.
// The caller holds the whole-file lock as the table's only user. 1, or 0
// with the message: a failed rewrite leaves the file as it was, a failed
// rebuild leaves indexes the checks at open find out.
int tableRewriteAlong(cTable* table, const std::vector<int32_t>& logicalOrder);
