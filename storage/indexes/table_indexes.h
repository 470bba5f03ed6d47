// A table's index files as wholes: building one from a sorted projection of
// the table, rebuilding them by kind, the checks an open runs on them, and
// the walks that put the logical index in key or field order.
#pragma once

#include <functional>

#include "storage/indexes/index_file.h"

class cArrayInt;
class cTable;

// Writes the complete index file `indexPath` from an open projection whose
// fields are the key fields followed by a 32-bit record number, sorted by
// all its fields (INDEX_PRIMARY leaves out projection records marked
// deleted). keyFields, when given, supplies the key-field lists of the
// header. The new file takes the place of an old one only when complete;
// an index that would outgrow its two levels is refused before anything
// is written. 1, or 0 with the message set.
int fiBuild(const char* indexPath, cTable* projection, int kind, const FIHEADER* keyFields = nullptr);

// Projects the listed fields (in list order) of every physical record of
// the table, sorts the projection and builds one index file: INDEX_PRIMARY
// (FX; records marked deleted or with an empty key field left out),
// INDEX_FIELD (F and the first field's number; every record) or
// INDEX_FOREIGN (FF and `number`; records marked deleted left out). The
// header records the key fields. 1, or 0 with "서류를 만들 수 없습니다." and
// the index path noted (an overfull index keeps its own message).
int fiBuildIndex(cTable* table, const cArrayInt& fieldNumbers, int kind, int number);

// The checks an open runs: the primary-key index, the link index of every
// parent link, the index of every indexed field. 1, or 0 with
// "인덱스 서류가 이상합니다." (or the message of the failing open) and the
// table path noted.
int fiCheckKeyIndex(cTable* table);
int fiCheckLinkIndexes(cTable* table);
int fiCheckFieldIndexes(cTable* table);
// The diagnosis's check of every index of the table, entry by entry: the
// checks above, then every entry in order, naming a record that belongs in
// the index (once) and holding that record's key, and as many entries as
// such records. 1, or 0 with "인덱스 서류가 이상합니다." (or the message of
// the failing open) and the table path noted.
int fiCheckIndexEntries(cTable* table);
// The check of one link index against the link fields in key order.
int fiCheckLinkIndex(cTable* table, const cArrayInt& linkFields, int number);
// The checks of an open by its mode: the key unless 0x0020, the links
// unless 0x0040, the fields unless 0x0080. Indexes that fail them are
// built anew when the table can be had alone (the user is told so);
// otherwise 0 with the message of the check. everyEntry: each index is
// checked entry by entry against the records (fiCheckIndexEntries), as an
// open does after a user ended without closing: a power cut in the middle
// of a flush may have kept part of a change of entries the index held,
// which the counts and heads alone do not show.
int fiCheckIndexesOnOpen(cTable* table, uint16_t mode, bool everyEntry = false);

// Walks the primary-key index (the index of the field, backwards when
// descending) and stores its record numbers into the table's logical index
// from position 0 on. 0 when the table has no key (the field is not
// indexed), the index cannot be read or there is no logical index.
int fiOrderByKey(cTable* table);
int fiOrderByField(cTable* table, int fieldNumber, int descending);
// Hands every entry of the index of the field (record number and key), in
// index order, to visit, which answers false to stop. 0 when the field has
// no index or it cannot be read.
int fiWalkFieldEntries(cTable* table, int fieldNumber, const std::function<bool(long, const unsigned char*)>& visit);
// A new logical index in primary-key order: exactly the records the key
// index holds; 0 when the table has no key or the index cannot be read.
int fiOrderNewIndexByKey(cTable* table, cArrayInt& index);

extern "C" {
// Rebuilds index files of the open table: flag 1 the primary-key index,
// 2 the link indexes, 4 the field indexes. Only for the table's only user,
// not while a selection is active ("모으기를 한 상태입니다."), under the
// whole-file lock. 1 when every requested kind was built.
int dbRebuildIndexFiles(cTable* table, int flags);
// The same on a table opened by path for the call (without the index
// checks); 0 when it cannot be opened.
int dbxRebuildIndexFiles(const char* tablePath, int flags);
}
