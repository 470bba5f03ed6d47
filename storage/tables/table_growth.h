// Room made ahead of a table's records. A single durable append that
// makes the table file longer costs its flush a commit of the file
// system's journal (the new size and blocks) besides the data and the
// disk's cache flush; one that overwrites bytes the file already has costs
// only the latter, as an update does. So single appends make the file longer
// by a whole growth step of zero bytes at a time, and the appends that
// follow land inside it. (A batch of many appends makes the file longer
// once for all of them, and grows nothing ahead.)
//
// The record count in the header says which records there are: readers and
// writers take every position from it, and the zero bytes past the counted
// records are nobody's (a killed process may leave them too). The table's
// last user cuts them off at close, so that a closed table is as long as
// its records, as one that never grew ahead.
#pragma once

class cTable;

// After a batch's appended records are written and counted (records: the
// count now in the header, the last `appended` of them the batch's), under
// the append lock, before the flush that makes them durable: when the
// batch appended one record and the file ends where the records end,
// writes zero bytes after the records up to the next growth step boundary,
// which the same flush makes durable. Quiet: a file that cannot grow (a
// full disk) is left as long as its records.
void tableGrowAhead(cTable* table, long records, long appended);
// At close, before the file goes: when no other handle has the table file
// open and the bytes past the records are a growth made ahead of them,
// cuts the file after the records (under the append lock, so that no
// appender of another process that opens meanwhile writes there). Quiet.
void tableCutGrowth(cTable* table);
