// One user operation over many records of a table (a batch append, a paste,
// an import, a procedure over a range) changes its index files in memory:
// every index file of the table opened during the batch stays locked against
// other users until the batch lets go of it, and each changed node is
// written once at the end, followed by one flush of each index file touched.
//
// The table side's order: fiBatchEnd, then the records and the record
// count, fiBatchAwaitWrites, the table's flush, then fiBatchRelease.
// Between the first write of fiBatchEnd and fiBatchRelease the index
// headers count more entries than any index holds, so that a kill in
// between leaves indexes the checks at open find out and build again from
// the records that were written.
#pragma once

class cTable;

// From now until the matching fiBatchEnd, index changes of this table may
// stay in memory. Batches of one table nest; only the outermost end writes.
void fiBatchBegin(cTable* table);
// Writes the batch's changes of each index file touched: the header with
// its entry count marked unsettled, new nodes, the root, the changed
// leaves; then one flush per file. tableFlushFollows: the table file is
// flushed after the records are written, and that flush may make the
// entries of a batch that only put entries in durable too; so it does for
// a batch that moves or takes out entries the files held once the disk
// holds the table's user counter with this open counted in
// (cTable::userCountDurable): a power cut in that flush may tear such a
// change, and the open that follows finds the counter left behind and
// checks every entry against the records. The locks are kept. 1, or 0
// with the message of the failing write. 1 without a batch.
int fiBatchEnd(cTable* table, bool tableFlushFollows = false);
// After fiBatchEnd(table, true), before the table's flush: waits until the
// index bytes that fiBatchEnd only sent on their way have reached the
// disk, so that the table's flush makes them durable with its own. 1, or
// 0 with the message when they could not be written.
int fiBatchAwaitWrites(cTable* table);
// After fiBatchEnd(table, true): whether it sent index bytes on their way
// that fiBatchAwaitWrites is to wait for.
bool fiBatchWritesSent(cTable* table);
// After fiBatchEnd: writes each index file's true entry count and gives the
// locks back. 1, or 0 with the message when a count could not be written
// (that index is then found out at the next open).
int fiBatchRelease(cTable* table);
// Drops the batch's unwritten index changes and gives the locks back
// without settling any count: after a failed fiBatchEnd, or when the
// records will not be written, the indexes are found out at the next open.
void fiBatchAbandon(cTable* table);
// Whether an index file of the table has taken part in its open batch: no
// index change of the batch is held while none has.
bool fiBatchTouched(cTable* table);
