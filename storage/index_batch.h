// One user operation over many records of a table (a batch append, a paste,
// an import, a procedure over a range) changes its index files in memory:
// every index file of the table opened during the batch stays locked against
// other users until the batch ends, and each changed node is written once at
// the end, followed by one flush of each index file touched.
#pragma once

class cTable;

// From now until the matching fiBatchEnd, index changes of this table may
// stay in memory. Batches of one table nest; only the outermost end writes.
void fiBatchBegin(cTable* table);
// Writes the batch's changed nodes of each index file in an order that
// leaves a file either agreeing with its nodes or found out by the checks at
// open (new nodes, the header's node counter, the root, the changed leaves,
// the header's entry count), flushes each file once and gives the locks
// back. 1, or 0 with the message of the failing write. 1 without a batch.
int fiBatchEnd(cTable* table);
// Drops the batch's unwritten index changes and gives the locks back.
void fiBatchAbandon(cTable* table);
