// Rewriting the record area of a table as a whole: packing removes the
// records marked deleted for good, emptying removes every record, inserting
// opens a gap of new records before a record. Each needs the table to be
// used by this user alone with no selection active, holds the whole-file
// lock while it works, and rebuilds the logical index and the index files
// afterwards. The table's part cTableRewrites packs and empties with these.
#pragma once

class cTable;

extern "C" {
// Inserts count new records (zero bytes with the table's default values)
// before logical record `before` (0 ... the record count); only for a
// table without primary key, links or indexed fields. 1 or 0.
int dbInsertFileRecords(cTable* table, long before, int count);
}
