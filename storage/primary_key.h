// The primary key of a table: up to 10 fields flagged FLD_PRIMARY, taken
// in field order, whose values together are never empty and never repeated
// among the records not marked deleted (text compared without regard to
// case). The key value of a record is the key fields' stored bytes one
// after the other; cTable::setKey, releaseKey, keyIsDiffer, keyIsNull and
// keySetData are the table's side of it.
#pragma once

class cTable;

constexpr int KEY_MAX_FIELDS = 10;

// Deletes the primary-key index file (extension FX) when there is one.
void keyDropIndexFile(cTable* table);
// Clears FLD_PRIMARY on every field in memory; returns the field count.
int keyClearFlags(cTable* table);
