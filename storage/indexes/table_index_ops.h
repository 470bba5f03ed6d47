// The index operations that work from a table's record buffers: entries of
// the primary key built from a record, and the opening of the field and
// link indexes that one record operation changes. Every index file is
// opened before any is changed, so a refusal changes none.
#pragma once

#include "platform/files/file_api.h"

class cArrayInt;
class cLinkIndex;
class cTable;

// Inserts / removes the primary key of the record with its physical
// number in the open primary-key index. A null handle: "File handle error
// in _FiAppendKey().". The key is built with cTableKey::keySetData (no key
// fields, an empty key field: its message). A key already present is
// refused by the index ("기본항목은 중복될 수 없습니다.").
int _FiAppendKey(HFILE file, cTable* table, const char* record, long recordNumber);
int fiRemoveKey(HFILE file, cTable* table, const char* record, long recordNumber);
// Finds the record's primary key (whole width); *outRecordNumber is -1
// first, then the physical number found. 0 with "해당 자료가 없습니다."
// when it is not there.
int fiFindKey(HFILE file, cTable* table, const char* record, long* outRecordNumber);

// Opens the field index of each listed field for writing, in order, into
// files; on the first failure closes those already opened and returns 0,
// otherwise count.
int fiOpenFieldIndexes(cTable* table, HFILE* files, const int* fieldNumbers, int count);
// Opens the link index of each listed parent number for writing (every
// parent when the list is empty) into indexes (room for 10); on the first
// failure frees those already made and returns 0, otherwise the number
// opened.
int fiOpenLinkIndexes(cTable* table, cLinkIndex** indexes, const cArrayInt& parentNumbers);
void fiFreeLinkIndexes(cLinkIndex** indexes, int count);
