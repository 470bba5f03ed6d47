// Finding a record of a server-linked table by its primary key. Its
// records are the server's rows in key order and it keeps no key index of
// its own, so the key is sought by halving the record numbers: about
// twenty reads of one row for a million rows, never the whole table.
#pragma once

class cTable;

enum ServerKeyFound { kServerKeyError = -1, kServerKeyMissing = 0, kServerKeyFound = 1 };

// The record whose key fields (the table's primary-key fields, in field
// order, which follow the server's key order) equal those of `record`:
// its physical number in *outPhysical and, with `found`, the record as
// read. Missing leaves "해당 자료가 없습니다."; an error (no key fields, a
// failed read) leaves its message.
ServerKeyFound serverKeyFind(cTable* table, const char* record, long* outPhysical, char* found);
