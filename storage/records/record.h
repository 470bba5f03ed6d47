// The record operations of a table beyond its stored records
// (storage/tables/stored_records.h): the lock marks of other users,
// logical writes, and the stored flag bits a write keeps.
#pragma once

#include <cstdint>

#include "storage/tables/stored_records.h"

class cFld;
class cTable;

// Whether another user holds the lock mark of the record at the physical
// number (a mark this table's user holds, or one left by a user who is
// gone, does not count).
bool recLockedByOther(cTable* table, long physical);
int recWriteLogical(cTable* table, char* buffer, long logical, long count, unsigned char ownFlags = 0);
// Puts the stored deleted and locked bits of the count records in the file
// at the physical number into the records' flag bytes, except the bits
// that each record's writer sets itself (ownFlags, one per record), with
// one read per megabyte. The caller holds the counter lock. 1 or 0.
int keepStoredFlags(cTable* table, long physical, long count, char* records, const unsigned char* ownFlags);
// The same from the stored bytes of the count records, already read.
void takeStoredFlags(const cTable* table, const char* stored, long count, char* records,
                     const unsigned char* ownFlags);

// Whether the record of that logical number as stored in the file holds
// the offset in the field: then its block stays when the field takes a new
// value, until the changed record is written, so that an edit given up, a
// failed write or a stopped run still finds the value (the store's
// compaction drops the block once no record names it).
bool blobHeldByStoredRecord(cTable* table, long logical, const cFld& f, int32_t offset);
